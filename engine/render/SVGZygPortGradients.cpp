// Gradients: the stops of an SVGGradient become a gradient object of the
// graphics manager and a gradient paint server over it, installed and kept
// in the render cache. Gradients with fewer than two stops paint a solid
// colour.
#include <algorithm>

#include "CZygFactories.h"
#include "CZygUtils.h"
#include "SVGCache.h"
#include "SVGCachedCZygPaint.h"
#include "SVGColor.h"
#include "SVGColorSpace.h"
#include "SVGGradient.h"
#include "SVGICCColor.h"
#include "SVGZygPort.h"

namespace {

// Enough components for any stop: opacity and an ICC colour's components.
constexpr unsigned kMaxStopComponents = 16;

// What the render cache is told a gradient server takes.
int32_t gradientCacheSize(short stops)
{
    return int32_t(stops) * 800 + 300;
}

ZygExtendType extendFor(SVGSpreadMethod spread)
{
    switch (int32_t(spread)) {
    case 2: // reflect
        return kZygExtendReflect;
    case 3: // repeat
        return kZygExtendRepeat;
    default: // pad
        return kZygExtendPad;
    }
}

// The ICC colour of a stop when it can be drawn as one.
SVGICCColor* validICC(const SVGColor& color)
{
    return color.hasValidICC(true) ? color.getICCColor() : nullptr;
}

} // namespace

CZygColorSpace SVGZygPort::stopColor(const SVGColor& color, float opacity,
                                     float components[]) const
{
    components[0] = opacity;
    if (!usingUncalibratedColor()) {
        if (SVGICCColor* icc = validICC(color)) {
            const unsigned count =
                std::min<unsigned>(icc->getNumComponents(), kMaxStopComponents - 1);
            for (unsigned i = 0; i < count; ++i)
                components[1 + i] = icc->getComponent(i);
            SVGColorSpace* space = icc->GetColorSpace();
            return CZygColorSpace(space ? space->GetColorSpaceData() : nullptr);
        }
    }
    components[1] = color.getRedScaled();
    components[2] = color.getGreenScaled();
    components[3] = color.getBlueScaled();
    if (usingUncalibratedColor() || !GetDefaultARGBColorSpace())
        return m_deviceARGB;
    return CZygColorSpace(GetDefaultARGBColorSpace()->GetColorSpaceData());
}

bool SVGZygPort::installConstantStop(const SVGColor& color, float opacity)
{
    float components[kMaxStopComponents] = {};
    const CZygColorSpace space = stopColor(color, opacity, components);
    if (!space.isValid())
        return false;
    ZygLocker lock;
    const CZygPaint server(CZygNewPaint::NewConstantServer(space, components));
    if (!server.isValid())
        return false;
    SetZygColorServer(server);
    return true;
}

void SVGZygPort::resetGradient(SVGGradientType type, SVGSpreadMethod spread,
                               const SVGGradient* gradient)
{
    ZygLocker lock;
    if (m_gradient) {
        CZygUtils::ZygGradientRelease(m_gradient);
        m_gradient = nullptr;
    }
    const int32_t kind = int32_t(type);
    if (!gradient || gradient->getCount() <= 0 ||
        (kind != kZygGradientAxial && kind != kZygGradientRadial))
        return;
    const short count = gradient->getCount();
    m_gradient = CZygUtils::ZygGradientNew(kind, uint16_t(count), extendFor(spread));
    if (!m_gradient)
        return;
    for (short i = 0; i < count; ++i) {
        float offset = 0;
        SVGColor color;
        float opacity = 1.0f;
        gradient->getColorStop(i, &offset, color, &opacity);
        float components[kMaxStopComponents] = {};
        const CZygColorSpace space = stopColor(color, opacity, components);
        CZygUtils::ZygGradientSetColorStop(m_gradient, uint16_t(i), offset, 0.5f, space,
                                           components);
    }
}

SVGCacheKey SVGZygPort::SetGradient(SVGGradientType type, SVGSpreadMethod spread,
                                    const SVGGradient* gradient,
                                    SVGColorInterpolation interpolation,
                                    SVGMatrix* gradientMatrix, float g1, float g2, float g3,
                                    float g4, float g5, float g6, SVGCache* cache)
{
    if (!gradient || !surface())
        return SVGCacheKey::kNone;
    const short count = gradient->getCount();
    if (count <= 0) {
        paintBlack();
        return SVGCacheKey::kNone;
    }
    if (count == 1) {
        float offset = 0;
        SVGColor color;
        float opacity = 1.0f;
        gradient->getColorStop(0, &offset, color, &opacity);
        // The stop's opacity belongs to the paint: the fill's or stroke's
        // own opacity is set on the port afterwards and replaces the
        // port's alpha.
        if (installConstantStop(color, opacity))
            return SVGCacheKey::kNone;
        if (usingUncalibratedColor()) {
            SetAlpha(opacity, true);
            SetDeviceRGBColor(color.getRedScaled(), color.getGreenScaled(),
                              color.getBlueScaled());
        } else if (SVGICCColor* icc = validICC(color)) {
            float components[kMaxStopComponents] = {};
            stopColor(color, opacity, components);
            SetICCColor(icc->GetColorSpace(), components);
        } else {
            SetAlpha(opacity, true);
            Set_sRGB_Color(color.getRedScaled(), color.getGreenScaled(), color.getBlueScaled());
        }
        return SVGCacheKey::kNone;
    }

    resetGradient(type, spread, gradient);
    if (!m_gradient) {
        paintBlack();
        return SVGCacheKey::kNone;
    }
    _t_VLMMatrix matrix;
    SVGMatrixToVLMMatrix(&matrix, gradientMatrix);
    SetColorInterpolation(interpolation);
    ZygLocker lock;
    const CZygPaint server(
        CZygNewPaint::NewGradientServer(m_gradient, &matrix, g1, g2, g3, g4, g5, g6, 0,
                                        interpolation == kSVGColorInterpolationLinearRGB));
    if (!server.isValid()) {
        paintBlack();
        return SVGCacheKey::kNone;
    }
    m_gradientPaint = server;
    return installAndCache(server, cache, gradientCacheSize(count));
}

SVGCacheKey SVGZygPort::installAndCache(const CZygPaint& paint, SVGCache* cache, int32_t size)
{
    SetZygColorServer(paint);
    if (!cache)
        return SVGCacheKey::kNone;
    SVGCachedCZygPaint* item = new (std::nothrow) SVGCachedCZygPaint(paint);
    if (!item)
        return SVGCacheKey::kNone;
    const SVGCacheKey key = cache->AddCacheItem(item, size);
    if (key == SVGCacheKey::kNone) {
        delete item;
        return SVGCacheKey::kNone;
    }
    // The cache locked it for us; released, it waits in the cache for the
    // next draw.
    item->releaseLock();
    return key;
}
