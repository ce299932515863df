// The port's surface geometry, layout tightening, its targets (window,
// off-screen surface, temporary bitmap), saved regions, and the
// conversions between the engine's and the graphics manager's values.
#include <algorithm>
#include <cmath>

#include "CZygFactories.h"
#include "IOffscreenPort.h"
#include "SVGZygPort.h"

namespace {

// Keeps a port's size, origin and scale in step with its view rectangle, selects the surface it
// draws to, and sets a piece of the off-screen surface aside for later. The target is whatever
// m_currentPort holds: initPorts builds the candidates and the switching methods reassign it among
// them. saveRegion and restoreRegion work as a pair around one stored copy. Coordinates narrowed
// to 16 bits pass through the clamp here, so 40000 becomes 32767 instead of wrapping to a negative
// number.
int16_t saturated(int32_t value)
{
    return int16_t(std::clamp(value, -32768, 32767));
}

} // namespace

void SVGZygPort::getSize(short* width, short* height) const
{
    if (width)
        *width = m_width;
    if (height)
        *height = m_height;
}

// m_width and m_height keep the unscaled size while the view holds the scaled one: width 30 at
// scale 2 gives a view 60 wide.
void SVGZygPort::setSize(short width, short height)
{
    SVGRectangle& view = currentViewRect();
    view.width = width * m_scale;
    view.height = height * m_scale;
    m_width = width;
    m_height = height;
}

// The view's corner is the negated origin, so origin 10 puts it at -10. A later setScale
// multiplies that corner along with the size.
void SVGZygPort::setOrigin(const SVGInt16Point& origin)
{
    SVGRectangle& view = currentViewRect();
    view.x = -origin.x;
    view.y = -origin.y;
    m_origin = origin;
}

void SVGZygPort::setScale(float scale)
{
    // Zero must never be stored, since the next call divides by m_scale. Values that are not
    // finite would spoil the view for good, because it is only ever multiplied here.
    if (!std::isfinite(scale) || scale <= 0)
        return;
    // Only the change of scale is applied, so going from 1 to 2 doubles the view and setting 2
    // again leaves it alone.
    const float k = scale / m_scale;
    SVGRectangle& view = currentViewRect();
    view.x *= k;
    view.y *= k;
    view.width *= k;
    view.height *= k;
    m_scale = scale;
}

bool SVGZygPort::canTightenLayout(const SVGLayout& layout, SVGLayoutStatusValue wanted) const
{
    if (layout.status >= wanted)
        return false;
    // Without an applied clip, or without any layout yet, nothing can be cut off, so the
    // rectangles need no comparing.
    if (!m_clipRectIsApplied || layout.status == 0)
        return true;
    // With a clip applied, a layout reaching beyond it was possibly only partly seen, so it
    // qualifies only if its corners lie within the clip. Empty layouts and a full clip pass at
    // once.
    return layout.rect.isEmpty() || m_clipRect.isFull() ||
           m_clipRect.containsCornersOf(layout.rect);
}

void SVGZygPort::initPorts(void* window, IOffscreenPort* offscreen)
{
    ZygLocker lock;
    // All five are cleared first, so a target not supplied this time stays invalid. The choice of
    // current port below and drawOnlyToOffscreenPort both rely on that.
    m_windowPort = CZygRasterPort();
    m_bitmapPort = CZygRasterPort();
    m_imagePort = CZygRasterPort();
    m_offscreenPort = CZygRasterPort();
    m_currentPort = CZygRasterPort();
    if (window)
        m_windowPort = CZygRasterPort(CZygNewRasterPort::NewWindowPort(window, 0));
    if (offscreen) {
        // An off-screen surface that offers a valid image is drawn to through that image, and its
        // platform bitmap is used only otherwise. Either way m_offscreenPort refers to the same
        // port as the one chosen.
        const CZygImage image = offscreen->getImage();
        if (image.isValid()) {
            m_imagePort = CZygRasterPort(CZygNewRasterPort::NewImagePort(image));
            m_offscreenPort = m_imagePort;
        } else {
            m_bitmapPort =
                CZygRasterPort(CZygNewRasterPort::NewBitmapPort(0, offscreen->getPlatformBitmap()));
            m_offscreenPort = m_bitmapPort;
        }
    }
    // An off-screen target takes precedence over the window when both are given.
    m_currentPort = m_offscreenPort.isValid() ? m_offscreenPort : m_windowPort;
    if (colorManagementOn()) {
        SetDstColorProfile(m_colorMgr->GetDisplayProfile());
        SetSrcColorSpace(m_colorMgr->GetDefaultColorSpace(true));
    }
}

bool SVGZygPort::drawingToWindow()
{
    // The first test keeps a missing surface from matching a missing window port, as two nulls
    // would compare equal.
    return surface() && surface() == m_windowPort.getObject();
}

void SVGZygPort::drawOnlyToOffscreenPort(bool only)
{
    if (!only) {
        m_currentPort = m_windowPort;
        return;
    }
    // If neither port is valid the current one stays in place.
    if (m_imagePort.isValid())
        m_currentPort = m_imagePort;
    else if (m_bitmapPort.isValid())
        m_currentPort = m_bitmapPort;
}

void SVGZygPort::overrideToNewTempBitmapPort(IOffscreenPort* offscreen)
{
    ZygLocker lock;
    m_bitmapPort =
        offscreen
            ? CZygRasterPort(CZygNewRasterPort::NewBitmapPort(0, offscreen->getPlatformBitmap()))
            : CZygRasterPort();
    // There is a single slot for the previous port, so each override needs its
    // releaseTempBitmapPort before the next one.
    m_savedCurrentPort = m_currentPort;
    m_currentPort = m_bitmapPort;
}

void SVGZygPort::releaseTempBitmapPort()
{
    ZygLocker lock;
    m_bitmapPort = CZygRasterPort();
    m_currentPort = m_savedCurrentPort;
}

bool SVGZygPort::saveRegion(const SVGInt16Rect& region)
{
    IOffscreenPort* offscreen = getOffscreenPort();
    // Only one region can be held at a time; a second request is refused until restoreRegion has
    // run.
    if (!offscreen || m_savedRegion)
        return false;
    // The origin is subtracted to get surface coordinates: left 30 with origin 10 reads from
    // column 20.
    SVGInt16Rect area(saturated(region.left - m_origin.x), saturated(region.top - m_origin.y),
                      saturated(region.right - m_origin.x), saturated(region.bottom - m_origin.y));
    if (area.isEmpty())
        return false;
    IOffscreenPort* copy =
        offscreen->newOffscreenPort(short(area.right - area.left), short(area.bottom - area.top));
    if (!copy)
        return false;
    offscreen->copyRect(area, *copy, SVGInt16Point());
    // Recorded only after the copy exists. From here the port owns it, and restoreRegion deletes
    // it.
    m_savedRegion = copy;
    m_savedRegionRect = area;
    return true;
}

void SVGZygPort::restoreRegion()
{
    IOffscreenPort* offscreen = getOffscreenPort();
    if (!m_savedRegion)
        return;
    if (offscreen) {
        const SVGInt16Rect whole(0, 0, short(m_savedRegionRect.right - m_savedRegionRect.left),
                                 short(m_savedRegionRect.bottom - m_savedRegionRect.top));
        m_savedRegion->copyRect(whole, *offscreen,
                                SVGInt16Point{m_savedRegionRect.left, m_savedRegionRect.top});
    }
    // The copy is deleted even if the off-screen port has gone meanwhile, which also frees the
    // slot for another saveRegion.
    delete m_savedRegion;
    m_savedRegion = nullptr;
    m_savedRegionRect.makeEmpty();
}

// A null matrix stands for the identity, in this direction and in the reverse one below.
void SVGZygPort::SVGMatrixToVLMMatrix(_t_VLMMatrix* out, const SVGMatrix* in)
{
    const SVGMatrix& m = in ? *in : SVGMatrix::identity;
    *out = {m.a, m.b, m.c, m.d, m.e, m.f};
}

void SVGZygPort::VLMMatrixToSVGMatrix(SVGMatrix* out, const _t_VLMMatrix* in)
{
    *out = in ? SVGMatrix{in->a, in->b, in->c, in->d, in->tx, in->ty} : SVGMatrix::identity;
}

void SVGZygPort::ConvertSVGInt16RectToVLMInt32Rect(_t_VLMInt32Rect* out, const SVGInt16Rect* in)
{
    *out = {in->left, in->top, in->right, in->bottom};
}

void SVGZygPort::ConvertVLMInt32RectToSVGInt16Rect(SVGInt16Rect* out, const _t_VLMInt32Rect* in)
{
    *out = SVGInt16Rect(saturated(in->left), saturated(in->top), saturated(in->right),
                        saturated(in->bottom));
}

void SVGZygPort::ConvertSVGInt16RectToVLMInt16Rect(_t_VLMInt16Rect* out, const SVGInt16Rect* in)
{
    *out = {in->left, in->top, in->right, in->bottom};
}

void SVGZygPort::ConvertVLMInt16RectToSVGInt16Rect(SVGInt16Rect* out, const _t_VLMInt16Rect* in)
{
    *out = SVGInt16Rect(in->left, in->top, in->right, in->bottom);
}

// Pixels, decode array and palette are shared by pointer, so they must outlive the result. The
// format bits go into colorSpace unchanged.
_t_ZygImageRecord SVGZygPort::zygImageRecordOf(const _SVGImageRecord& record)
{
    _t_ZygImageRecord out = {};
    out.left = record.bounds.left;
    out.top = record.bounds.top;
    out.right = record.bounds.right;
    out.bottom = record.bounds.bottom;
    out.baseAddress = record.baseAddress;
    out.rowBytes = uint32_t(record.rowBytes);
    out.colorSpace = record.format;
    out.bitsPerPixel = record.bitsPerPixel;
    out.decode = record.decode;
    out.paletteEntries = record.paletteEntries;
    out.palette = record.palette;
    return out;
}

WynEncodingObj* SVGZygPort::getNativeUnicodeEncoding()
{
    if (!s_nativeUnicodeEncoding) {
        ZygLocker lock;
        const uint16_t probe = 1;
        // The number 1 has its low byte first in memory only on a little-endian machine, so
        // reading that byte tells the byte order and picks the matching encoding.
        const bool littleEndian = *reinterpret_cast<const uint8_t*>(&probe) == 1;
        s_nativeUnicodeEncoding = WynGetPreDefinedEncoding(littleEndian ? 9 : 8);
    }
    return s_nativeUnicodeEncoding;
}
