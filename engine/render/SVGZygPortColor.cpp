// What the next fill or stroke paints: solid colours as constant paint
// servers, alpha, blending mode, alpha servers made from mask images, and
// the blending functions that decide whether colours mix in sRGB or in
// linear light.
#include <algorithm>
#include <cmath>

#include "CZygFactories.h"
#include "SVGCachedCZygPaint.h"
#include "SVGColorSpace.h"
#include "SVGPimColorSpace.h"
#include "SVGZygPort.h"
#include "ZygPCItems.h"

namespace {

// The port option that blends in sRGB, shaped by the linearisation
// function, rather than in linear light.
constexpr unsigned long kSRGBBlendingOption = 0x2000;

// One 0 to 1 range serves as both the domain and the output range of the two functions that
// InitLinearizedBlendingFunction makes.
const _t_ZygBounds kUnitBounds = {0, 1};

using zygpc::op;
using zygpc::procedure;
using zygpc::real;

// The sRGB decoding curve as a calculator program:
// dup 0.04045 le { 12.92 div } { 0.055 add 1.055 div 2.4 exp } ifelse
const _t_ZygPCItem kLinearPart[] = {real(12.92f), op(kZygPCOpDiv)};
// An input of 0.5 gives (0.5 + 0.055) / 1.055 = 0.526, and that to the power 2.4 is about 0.214.
const _t_ZygPCItem kCurvedPart[] = {real(0.055f), op(kZygPCOpAdd),  real(1.055f),
                                    op(kZygPCOpDiv), real(2.4f), op(kZygPCOpExp)};
// The number before each array is its item count, written by hand: an item added to or taken from
// an array has to be counted here too.
const _t_ZygPCFunction kLinearProcedure = {2, kLinearPart};
const _t_ZygPCFunction kCurvedProcedure = {6, kCurvedPart};
// The comparison uses up a value, so the input is duplicated first to leave one for the chosen
// branch. An input of 0.04 takes the linear branch and gives about 0.0031.
const _t_ZygPCItem kDecodingItems[] = {op(kZygPCOpDup),
                                       real(0.04045f),
                                       op(kZygPCOpLe),
                                       procedure(&kLinearProcedure),
                                       procedure(&kCurvedProcedure),
                                       op(kZygPCOpIfElse)};
const _t_ZygPCFunction kSRGBDecoding = {6, kDecodingItems};

// An alpha server, as the port hands it out.
struct AlphaServer : XPAllocated {
    explicit AlphaServer(const CZygPaint& server) : paint(server) {}
    CZygPaint paint;
};

// Not a number is opaque, the initial alpha.
float validAlpha(float alpha)
{
    // Not a number has to be caught before the clamp, whose comparisons would all be false and let
    // it through. An alpha of 7 becomes 1 and one of -3 becomes 0.
    return std::isnan(alpha) ? 1.0f : std::clamp(alpha, 0.0f, 1.0f);
}

} // namespace

// Makes a new constant server at each call, whereas installRGBColor asks m_recentColors, which can
// hand back a paint made earlier.
void SVGZygPort::installColor(const CZygColorSpace& space, const float* components)
{
    ZygLocker lock;
    if (!surface() || !space.isValid())
        return;
    SetZygColorServer(CZygPaint(CZygNewPaint::NewConstantServer(space, components)));
}

void SVGZygPort::installRGBColor(const CZygColorSpace& space, float red, float green, float blue)
{
    ZygLocker lock;
    // Without a surface or a valid space the call returns before anything is set, so the colour
    // set earlier stays in force.
    if (!surface() || !space.isValid())
        return;
    const float components[] = {red, green, blue};
    SetZygColorServer(m_recentColors.paintOf(space, components));
}

void SVGZygPort::Set_sRGB_Color(float red, float green, float blue)
{
    // Uncalibrated drawing takes the same three numbers as device colour, without conversion.
    if (usingUncalibratedColor()) {
        SetDeviceRGBColor(red, green, blue);
        return;
    }
    installRGBColor(m_defaultRGBSpace, red, green, blue);
}

void SVGZygPort::SetDeviceRGBColor(float red, float green, float blue)
{
    installRGBColor(m_deviceRGB, red, green, blue);
}

void SVGZygPort::SetICCColor(const SVGColorSpace* space, float* components)
{
    // The cast also answers null for a null space, so one test below covers both a missing space
    // and one of another kind. In those cases the current colour is left alone.
    const SVGPimColorSpace* calibrated = dynamic_cast<const SVGPimColorSpace*>(space);
    if (usingUncalibratedColor() || !calibrated || !components)
        return;
    installColor(calibrated->GetPlatformColorSpace(), components);
}

void SVGZygPort::paintBlack()
{
    SetDeviceRGBColor(0, 0, 0);
    // The alpha is set as well, since a lower one left from earlier painting would make the black
    // translucent.
    SetAlpha(1.0f, true);
}

unsigned long SVGZygPort::SetPortOptions(unsigned long options)
{
    // The stored options are the caller's own, without the blending bit added below. A caller can
    // therefore restore the returned value later without bringing back an old blending choice.
    const unsigned long previous = m_portOptions;
    m_portOptions = options;
    // With sRGB blending on, options of 16 reach the surface as 0x2010.
    const uint32_t withBlending = uint32_t(options | (m_sRGBBlending ? kSRGBBlendingOption : 0));
    onSurface<&_t_ZygPortInterface::PortOptions>(1, withBlending);
    return previous;
}

void SVGZygPort::SetColorInterpolation(SVGColorInterpolation interpolation)
{
    // Every value but linearRGB, auto included, blends in sRGB.
    const bool sRGB = interpolation != kSVGColorInterpolationLinearRGB;
    if (sRGB == m_sRGBBlending)
        return;
    m_sRGBBlending = sRGB;
    const uint32_t options = uint32_t(m_portOptions | (sRGB ? kSRGBBlendingOption : 0));
    onSurface<&_t_ZygPortInterface::PortOptions>(1, options);
    // The option bit and the function belong together, so a change of interpolation passes both to
    // the surface.
    ZygFunction* function = (sRGB ? m_sRGBFunction : m_linearRGBFunction).getObject();
    onSurface<&_t_ZygPortInterface::SetLinearizationFunction>(function);
}

void SVGZygPort::InitLinearizedBlendingFunction(float gamma)
{
    ZygLocker lock;
    m_linearRGBFunction = CZygFunction(
        CZygNewFunction::NewPCFunction(1, &kUnitBounds, 1, &kUnitBounds, &kSRGBDecoding));
    const float zero = 0.0f;
    const float one = 1.0f;
    // The curve runs from 0 to 1 as the input to the power gamma: with a gamma of 2, 0.5 gives
    // 0.25.
    const ZygInterpFunction_t power = {&zero, &one, gamma};
    m_sRGBFunction =
        CZygFunction(CZygNewFunction::NewInterpFunction(1, &kUnitBounds, 1, &kUnitBounds, &power));
    m_aaGamma = gamma;
    onSurface<&_t_ZygPortInterface::SetLinearizationFunction>(m_sRGBFunction.getObject());
    onSurface<&_t_ZygPortInterface::PortOptions>(1,
                                                 uint32_t(m_portOptions | kSRGBBlendingOption));
}

void SVGZygPort::SetAlpha(float alpha, bool flag)
{
    onSurface<&_t_ZygPortInterface::SetAlpha>(validAlpha(alpha), int32_t(flag ? 1 : 0));
}

void SVGZygPort::SetBlendingMode(SVGBlendingMode mode)
{
    onSurface<&_t_ZygPortInterface::SetBlendingMode>(int32_t(mode));
}

void SVGZygPort::SetAlphaServer(void* server, bool flag)
{
    ZygPaint* paint = server ? static_cast<AlphaServer*>(server)->paint.getObject() : nullptr;
    onSurface<&_t_ZygPortInterface::SetAlphaServer>(paint, static_cast<void*>(nullptr),
                                                    int32_t(flag ? 1 : 0));
}

// The caller owns the result and gives it back through DestroyAlphaServer. Null comes back for a
// null mask, an image or paint that could not be made, or a failed allocation. No surface is
// needed.
void* SVGZygPort::GetAlphaServer(_SVGImageRecord* mask)
{
    if (!mask)
        return nullptr;
    ZygLocker lock;
    const _t_ZygImageRecord record = zygImageRecordOf(*mask);
    const CZygImage image(CZygNewImage::NewImageImageRec(&record, CZygColorProfile(), CZygOPI()));
    if (!image.isValid())
        return nullptr;
    const CZygPaint paint(CZygNewPaint::NewImageServer(image, nullptr, 0));
    if (!paint.isValid())
        return nullptr;
    return new (std::nothrow) AlphaServer(paint);
}

void SVGZygPort::DestroyAlphaServer(void* server)
{
    ZygLocker lock;
    delete static_cast<AlphaServer*>(server);
}

void SVGZygPort::SetZygColorServer(const CZygPaint& paint)
{
    onSurface<&_t_ZygPortInterface::SetColorServer>(paint.getObject(), static_cast<void*>(nullptr),
                                                    int32_t(0));
}

// Answers false, leaving the colour as it was, when the cached item is not a paint.
bool SVGZygPort::SetZygColorServer(const SVGCacheItem& item)
{
    const SVGCachedCZygPaint* cached = dynamic_cast<const SVGCachedCZygPaint*>(&item);
    if (!cached)
        return false;
    SetZygColorServer(cached->getPaint());
    return true;
}
