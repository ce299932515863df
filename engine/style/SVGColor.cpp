/*
 * Holds a paint colour as type bits plus sRGB bytes and an optional ICC colour that it owns, and
 * turns it into device values. The bits can combine, so one colour may carry both an ICC colour
 * and sRGB bytes. Every route to sRGB output passes through deviceChannels, which takes the bytes
 * stored here or, for currentColor, asks the property source; the getARGBInfo forms differ in
 * scale only. colorInfo prefers a usable ICC colour and otherwise falls back to those forms.
 */
#include "SVGColor.h"

#include <cmath>
#include <cstdlib>

#include "CSSPrimitiveValue.h"
#include "CSSValue.h"
#include "SVGColorPropertySource.h"
#include "SVGColorSpace.h"
#include "SVGICCColor.h"
#include "SVGRGBAQuad.h"

namespace {

// v * 255 + 0.5 truncated, kept inside the byte range: a conversion of an
// out-of-range float to a byte would be undefined.
uint8_t unitToByte(float v)
{
    // 0.5 gives 128.0 and so 128. The negated test also sends NaN to 0.
    const double scaled = double(v) * 255.0 + 0.5;
    if (!(scaled > 0))
        return 0;
    if (scaled >= 255)
        return 255;
    return uint8_t(scaled);
}

// Truncates where unitToByte rounds: 101 times 0.5 is 50.5 and gives 50. Results past either end
// are clamped, and NaN gives 0.
uint8_t scaleByte(uint8_t byte, float factor)
{
    const double scaled = double(factor) * byte;
    if (!(scaled > 0))
        return 0;
    if (scaled >= 255)
        return 255;
    return uint8_t(scaled);
}

// The element's opacity, 1 without an element; false when it cannot be
// resolved.
bool opacityFor(const SVGTraitElement* element, const CParentLink* link, float* opacity)
{
    if (element == nullptr) {
        *opacity = 1;
        return true;
    }
    SVGColorPropertySource* source = SVGColorPropertySource::get();
    return source != nullptr && source->getOpacity(element, link, opacity);
}

// Unlike the opacity there is no default: without an element currentColor cannot be resolved.
bool currentColorFor(const SVGTraitElement* element, const CParentLink* link, SVGRGBAQuad* color)
{
    if (element == nullptr)
        return false;
    SVGColorPropertySource* source = SVGColorPropertySource::get();
    return source != nullptr && source->getColor(element, link, color);
}

} // namespace

SVGColor::SVGColor()
    : m_type(kNone)
{
}

SVGColor::SVGColor(unsigned char r, unsigned char g, unsigned char b)
    : m_type(kSRGB), m_r(r), m_g(g), m_b(b)
{
}

SVGColor::SVGColor(float r, float g, float b)
    : m_type(kSRGB)
{
    storeFloats(r, g, b);
}

SVGColor::SVGColor(const SVGColor& other)
    : XPAllocated(), m_type(other.m_type), m_r(other.m_r), m_g(other.m_g), m_b(other.m_b)
{
    if ((other.m_type & kICC) != 0 && other.m_icc != nullptr)
        m_icc = new SVGICCColor(*other.m_icc);
}

SVGColor::~SVGColor()
{
    deleteICC();
}

void SVGColor::deleteICC()
{
    delete m_icc;
    m_icc = nullptr;
}

void SVGColor::copyColorFrom(const SVGColor& other)
{
    // Copy first so that a failed allocation leaves this colour unchanged.
    SVGICCColor* icc = nullptr;
    // Copied whenever the source has an ICC object, except for none, which carries no colour data.
    if (other.m_type != kNone && other.m_icc != nullptr)
        icc = new SVGICCColor(*other.m_icc);
    deleteICC();
    m_type = other.m_type;
    // Only the type matters for none, so the channel bytes keep their old values; the ICC object
    // is already gone.
    if (m_type == kNone)
        return;
    m_r = other.m_r;
    m_g = other.m_g;
    m_b = other.m_b;
    m_icc = icc;
}

SVGColor& SVGColor::operator=(const SVGColor& other)
{
    if (this != &other)
        copyColorFrom(other);
    return *this;
}

bool SVGColor::operator!=(const SVGColor& other) const
{
    // The whole bit set is compared, so an sRGB colour differs from one with the same bytes plus
    // an ICC part.
    if (m_type != other.m_type)
        return true;
    // These kinds have no numbers of their own to compare, so equal types are enough.
    if (m_type == kNone || (m_type & kCurrentColor) != 0 || m_type == kUnknown ||
        (m_type & (kSRGB | kICC)) == 0)
        return false;
    if ((m_type & kSRGB) != 0 && (m_r != other.m_r || m_g != other.m_g || m_b != other.m_b))
        return true;
    if ((m_type & kICC) != 0) {
        // With a pointer missing, the colours differ unless both are missing.
        if (m_icc == nullptr || other.m_icc == nullptr)
            return m_icc != other.m_icc;
        return *m_icc != *other.m_icc;
    }
    return false;
}

void SVGColor::storeFloats(float r, float g, float b)
{
    m_type |= kSRGB;
    m_r = unitToByte(r);
    m_g = unitToByte(g);
    m_b = unitToByte(b);
}

void SVGColor::setRGB(float r, float g, float b)
{
    // Clears the none and currentColor bits, since an explicit colour replaces them. The ICC bit
    // and object stay, so the bytes can be set beside an ICC colour.
    m_type = (m_type & ~uint32_t(kNone | kCurrentColor)) | kSRGB;
    storeFloats(r, g, b);
}

void SVGColor::setRGB(unsigned char r, unsigned char g, unsigned char b)
{
    m_type = (m_type & ~uint32_t(kNone | kCurrentColor)) | kSRGB;
    m_r = r;
    m_g = g;
    m_b = b;
}

unsigned int SVGColor::getNumComponents() const
{
    return hasICC() ? m_icc->getNumComponents() : 3;
}

void SVGColor::setComponents(unsigned int count, const unsigned char* values)
{
    // The count must match exactly, so a caller asks getNumComponents first; a mismatch changes
    // nothing.
    if (values == nullptr || count != getNumComponents())
        return;
    if (hasICC()) {
        for (unsigned i = 0; i < count; ++i)
            m_icc->setComponent(i, float(values[i]));
        return;
    }
    if (m_type == kNone || (m_type & kCurrentColor) != 0 || m_type == kUnknown)
        return;
    m_r = values[0];
    m_g = values[1];
    m_b = values[2];
}

// Takes ownership of the object, which must come from new because deleteICC deletes it. Passing
// the pointer already held must not delete it, hence the test. The sRGB bit and bytes are
// untouched.
void SVGColor::setICC(SVGICCColor* icc)
{
    if (icc != m_icc) {
        deleteICC();
        m_icc = icc;
    }
    m_type |= kICC;
}

void SVGColor::setICC(const SVGICCColor& icc)
{
    // The colour's own object needs no copy; any other is copied, and the caller keeps the
    // original.
    if (&icc == m_icc) {
        m_type |= kICC;
        return;
    }
    setICC(new SVGICCColor(icc));
}

bool SVGColor::isCloseColor(const SVGColor& other) const
{
    if ((m_type & kSRGB) == 0 || (other.m_type & kSRGB) == 0)
        return false;
    // The limit holds for each channel separately: 100 and 125 are close, 100 and 126 are not. The
    // bytes are widened to int so that the difference can be negative.
    return std::abs(int(m_r) - int(other.m_r)) <= 25 && std::abs(int(m_g) - int(other.m_g)) <= 25 &&
           std::abs(int(m_b) - int(other.m_b)) <= 25;
}

// Tells whether two colours can be added: the same type bits and, with ICC, congruent ICC colours.
// A colour is congruent with itself whatever its type.
bool SVGColor::isCongruent(const SVGColor& other) const
{
    if (this == &other)
        return true;
    if (m_type != other.m_type || m_type == kNone || (m_type & kCurrentColor) != 0)
        return false;
    if (hasICC())
        return other.hasICC() && m_icc->isCongruent(*other.m_icc);
    return m_type != kUnknown;
}

bool SVGColor::addTo(const SVGColor& other)
{
    if (!isCongruent(other))
        return false;
    // isCongruent has made sure that the other colour has an ICC part too. Only the ICC components
    // are added then; the sRGB bytes stay as they are.
    if (hasICC())
        return m_icc->addTo(*other.m_icc);
    m_r = uint8_t(m_r + other.m_r);
    m_g = uint8_t(m_g + other.m_g);
    m_b = uint8_t(m_b + other.m_b);
    return true;
}

bool SVGColor::multiplyBy(float factor)
{
    // None, currentColor and unknown have no components to scale, which the caller learns from
    // false.
    if (m_type == kNone || (m_type & kCurrentColor) != 0 || m_type == kUnknown)
        return false;
    if (hasICC()) {
        m_icc->multiplyBy(factor);
        return true;
    }
    // Clamped by scaleByte: 200 times 1.5 stops at 255.
    m_r = scaleByte(m_r, factor);
    m_g = scaleByte(m_g, factor);
    m_b = scaleByte(m_b, factor);
    return true;
}

void SVGColor::setToZero()
{
    // The type bits stay, so the zeroed colour still has the type that isCongruent compares.
    m_r = m_g = m_b = 0;
    if (m_icc != nullptr)
        m_icc->setToZero();
}

bool SVGColor::hasValidICC(bool checkComponents) const
{
    if (!hasICC())
        return false;
    const SVGColorSpace* space = m_icc->GetColorSpace();
    if (space == nullptr)
        return false;
    // Without the component check, having a colour space is enough.
    if (!checkComponents)
        return true;
    // Brings both sides to a count that includes alpha. A space of 3 components without alpha
    // gives 3 + 1, matching 3 stored components + 1; a space with alpha already counts it.
    const unsigned spaceCount = space->GetNumComponents() + (space->hasAlpha() ? 0 : 1);
    const unsigned count = m_icc->getNumComponents();
    if (spaceCount != count + 1u)
        return false;
    const float* ranges = space->GetComponentRange();
    for (unsigned i = 0; i < count; ++i) {
        const float v = m_icc->getComponent(i);
        // The ranges are low and high pairs with pair 0 skipped as the alpha slot, so component 0
        // reads entries 2 and 3. Without ranges each component must lie within 0 to 1.
        const float lo = ranges ? ranges[2 * (i + 1)] : 0.0f;
        const float hi = ranges ? ranges[2 * (i + 1) + 1] : 1.0f;
        // Written as a negation so that NaN fails as well.
        if (!(v >= lo && v <= hi))
            return false;
    }
    return true;
}

CSSValue* SVGColor::createCSSValueRepresentation() const
{
    // The order decides for combined bits: currentColor wins over stored bytes, and an ICC part
    // beside sRGB bytes is not written. A colour with ICC alone gives null. The caller receives a
    // new object.
    if ((m_type & kCurrentColor) != 0)
        return new CSSValue(CSS_IDENT, XPString("currentcolor"));
    if ((m_type & kSRGB) != 0)
        return new CSSValue(CSS_RGBCOLOR, m_r, m_g, m_b);
    if (m_type == kNone)
        return new CSSValue(CSS_IDENT, XPString("none"));
    return nullptr;
}

// Fills the channels and says where they came from. For currentColor the alpha in the quad counts
// and the opacity is left untouched, which is why callers preset it to 1; for sRGB the alpha is a
// fixed 255 and the opacity counts. ICC alone fails here.
bool SVGColor::deviceChannels(const SVGTraitElement* element, const CParentLink* link,
                              SVGRGBAQuad* channels, float* opacity, bool* fromColorProperty) const
{
    if (m_type == kUnknown)
        return false;
    *fromColorProperty = (m_type & kCurrentColor) != 0;
    if (*fromColorProperty)
        return currentColorFor(element, link, channels);
    if ((m_type & kSRGB) == 0)
        return false;
    *channels = SVGRGBAQuad{m_r, m_g, m_b, 255};
    return opacityFor(element, link, opacity);
}

bool SVGColor::getARGBInfo(const SVGTraitElement* element, const CParentLink* link,
                           unsigned char argb[4]) const
{
    SVGRGBAQuad channels;
    float opacity = 1;
    bool fromColorProperty = false;
    if (argb == nullptr || !deviceChannels(element, link, &channels, &opacity, &fromColorProperty))
        return false;
    // The order is alpha, red, green, blue. An opacity of 0.5 is stored as 128.
    argb[0] = fromColorProperty ? channels.a : unitToByte(opacity);
    argb[1] = channels.r;
    argb[2] = channels.g;
    argb[3] = channels.b;
    return true;
}

bool SVGColor::getARGBInfo(const SVGTraitElement* element, const CParentLink* link,
                           float argb[4]) const
{
    if (argb == nullptr || !getARGBInfoScaled(element, link, argb))
        return false;
    for (int i = 0; i < 4; ++i)
        argb[i] *= 1.0f / 255.0f;
    // Replaces the alpha with the opacity itself, so it does not pass through the multiplication
    // by 255 and back. With currentColor the alpha of the resolved colour stays.
    if ((m_type & kCurrentColor) == 0) {
        float opacity;
        opacityFor(element, link, &opacity);
        argb[0] = opacity;
    }
    return true;
}

bool SVGColor::getARGBInfoScaled(const SVGTraitElement* element, const CParentLink* link,
                                 float argb[4]) const
{
    SVGRGBAQuad channels;
    float opacity = 1;
    bool fromColorProperty = false;
    if (argb == nullptr || !deviceChannels(element, link, &channels, &opacity, &fromColorProperty))
        return false;
    // Not rounded, unlike the byte form: an opacity of 0.5 gives 127.5.
    argb[0] = fromColorProperty ? float(channels.a) : opacity * 255.0f;
    argb[1] = channels.r;
    argb[2] = channels.g;
    argb[3] = channels.b;
    return true;
}

// On success the caller gets a newly allocated array with alpha in slot 0, and a null space means
// sRGB. The three outputs are written only just before returning true, so after a failure they
// hold what the caller put there.
bool SVGColor::colorInfo(const SVGTraitElement* element, const CParentLink* link, InfoScale scale,
                         SVGColorSpace** space, unsigned* count, float** values) const
{
    if (space == nullptr || count == nullptr || values == nullptr || m_type == kUnknown)
        return false;
    float opacity;
    // An ICC colour with a missing space, a wrong count or a component out of range is passed
    // over, and the sRGB bytes serve instead if there are any.
    if (hasValidICC(true)) {
        // Looked up before the array is allocated, so this return has nothing to free.
        if (!opacityFor(element, link, &opacity))
            return false;
        SVGColorSpace* iccSpace = m_icc->GetColorSpace();
        const unsigned n = m_icc->getNumComponents() + 1u;
        float* out = static_cast<float*>(svg_calloc(n, sizeof(float)));
        if (out == nullptr)
            return false;
        const float* ranges = iccSpace->GetComponentRange();
        for (unsigned i = 1; i < n; ++i) {
            float v = m_icc->getComponent(i - 1);
            // Maps the component's range to 0 to 255: with a range of -100 to 100, 50 becomes 150
            // / 200 = 0.75 and then 191.25. An empty range gives 0 instead of a division by zero.
            // The other two scales return the ICC value as stored.
            if (scale == InfoScale::Scaled) {
                if (ranges != nullptr) {
                    const float lo = ranges[2 * i];
                    const float width = ranges[2 * i + 1] - lo;
                    v = width != 0 ? (v - lo) / width : 0.0f;
                }
                v *= 255.0f;
            }
            out[i] = v;
        }
        out[0] = scale == InfoScale::Scaled ? opacity * 255.0f : opacity;
        *space = iccSpace;
        *count = n;
        *values = out;
        return true;
    }
    float argb[4];
    // Stored and Scaled both start from channels of 0 to 255; only Normalized asks for 0 to 1.
    const bool ok = scale == InfoScale::Normalized ? getARGBInfo(element, link, argb)
                                                   : getARGBInfoScaled(element, link, argb);
    if (!ok)
        return false;
    // Here the element's opacity replaces the alpha even for currentColor; Stored keeps the alpha
    // of the resolved colour.
    if (scale != InfoScale::Stored) {
        if (!opacityFor(element, link, &opacity))
            return false;
        argb[0] = scale == InfoScale::Scaled ? opacity * 255.0f : opacity;
    }
    float* out = static_cast<float*>(svg_malloc(4 * sizeof(float)));
    if (out == nullptr)
        return false;
    for (int i = 0; i < 4; ++i)
        out[i] = argb[i];
    *space = nullptr;
    *count = 4;
    *values = out;
    return true;
}

bool SVGColor::getColorInfo(const SVGTraitElement* element, const CParentLink* link,
                            SVGColorSpace** space, unsigned* count, float** values) const
{
    return colorInfo(element, link, InfoScale::Stored, space, count, values);
}

bool SVGColor::getColorInfoScaled(const SVGTraitElement* element, const CParentLink* link,
                                  SVGColorSpace** space, unsigned* count, float** values) const
{
    return colorInfo(element, link, InfoScale::Scaled, space, count, values);
}

bool SVGColor::getColorInfoNormalized(const SVGTraitElement* element, const CParentLink* link,
                                      SVGColorSpace** space, unsigned* count, float** values) const
{
    return colorInfo(element, link, InfoScale::Normalized, space, count, values);
}
