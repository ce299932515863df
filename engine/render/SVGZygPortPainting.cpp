// Stand-ins for the painting half of the graphics-manager port until it is
// built: colour, gradients, patterns, fills, text, images, background
// merging, masks and intermediate images draw nothing and answer that
// nothing was made. Only the bookkeeping callers rely on is kept: the port
// options, the antialiasing gamma, and the destruction of children handed
// back.
#include "SVGZygPort.h"

void SVGZygPort::Set_sRGB_Color(float, float, float) {}
void SVGZygPort::SetDeviceRGBColor(float, float, float) {}
void SVGZygPort::SetICCColor(const SVGColorSpace*, float*) {}

unsigned long SVGZygPort::SetPortOptions(unsigned long options)
{
    const unsigned long previous = m_portOptions;
    m_portOptions = options;
    const uint32_t withBlending = uint32_t(options | (m_sRGBBlending ? 0x2000 : 0));
    onSurface<&_t_ZygPortInterface::PortOptions>(1, withBlending);
    return previous;
}

void SVGZygPort::SetColorInterpolation(SVGColorInterpolation) {}
void SVGZygPort::SetAlpha(float, bool) {}
void SVGZygPort::SetBlendingMode(SVGBlendingMode) {}
void SVGZygPort::SetAlphaServer(void*, bool) {}

void* SVGZygPort::GetAlphaServer(_SVGImageRecord*)
{
    return nullptr;
}

void SVGZygPort::DestroyAlphaServer(void*) {}

int SVGZygPort::SetGradient(SVGGradientType, SVGSpreadMethod, const SVGGradient*,
                            SVGColorInterpolation, SVGMatrix*, float, float, float, float, float,
                            float, SVGCache*)
{
    return 0;
}

SVGPort* SVGZygPort::beginPattern(const SVGMatrix&, const SVGRectangle&, const SVGRectangle&)
{
    return nullptr;
}

int SVGZygPort::endPattern(SVGCache*)
{
    return 0;
}

void SVGZygPort::Fill() {}
void SVGZygPort::FillClip() {}
void SVGZygPort::EOFill() {}
void SVGZygPort::Stroke() {}
void SVGZygPort::Show(const _SVGFloatTextRecord*, const CTextParentTree&,
                      const SVGTextFillAndStroke*)
{
}

void SVGZygPort::UnionWithIrregularShowBounds(const _SVGFloatTextRecord*, const CTextParentTree&,
                                              const SVGTextFillAndStroke*, SVGInt16Rect*)
{
}

void SVGZygPort::ImageNoCS(const _SVGImageRecord*, const SVGMatrix*, long) {}
void SVGZygPort::ImageCK(const _SVGImageRecord*, SVGColorSpace*, const SVGMatrix*, _SVGChromaKey*,
                         long)
{
}
void SVGZygPort::ImageCS(const _SVGImageRecord*, SVGColorSpace*, const SVGMatrix*, long) {}

bool SVGZygPort::mergeBackgroundImages(SVGPort*)
{
    return false;
}

SVGPort* SVGZygPort::beginMask(const SVGInt16Rect&)
{
    return nullptr;
}

_SVGImageRecord* SVGZygPort::endMask(SVGPort*)
{
    return nullptr;
}

SVGPort* SVGZygPort::beginIntermediateImage(const SVGInt16Rect&, ePortTypeRequest)
{
    return nullptr;
}

SVGPort* SVGZygPort::beginIntermediateImage(int, int, float, float, float, float, ePortTypeRequest)
{
    return nullptr;
}

void SVGZygPort::endIntermediateImage(SVGPort* child, float, SVGColorInterpolation,
                                      _SVGImageRecord*)
{
    if (child != this)
        delete child;
}

void SVGZygPort::InitLinearizedBlendingFunction(float gamma)
{
    m_aaGamma = gamma;
}
