/*
 * Parses, stores and compares colour traits of three kinds: four-byte quads, typed colours that
 * may carry ICC components, and paints that may also name a paint server. Text is parsed as a CSS
 * property and its single value converted to the trait's type, with a fallback put in the output
 * on failure. The setValueOpaque methods write only a value that differs and report whether they
 * did. The getDistance methods measure how far apart two values are and give 1 where they cannot
 * be compared. getTraitAnimator creates the matching animator, which calls back into parseValue,
 * processColor and processPaint.
 */
#include "CColorTraitContainers.h"

#include <cmath>

#include "CColorTraitAnimators.h"
#include "CSSParser.h"
#include "CSSPrimitiveValue.h"
#include "CSSPropertyDeclaration.h"
#include "CSSStyleDeclaration.h"
#include "CSSValue.h"
#include "CStringTraitContainers.h"
#include "CTraitContainerSupport.h"
#include "SVGElementConverters.h"
#include "SVGTraitElement.h"
#include "TraitAtoms.h"
#include "XPMemory.h"
#include "XPStringUtils.h"
#include "XPZString.h"

namespace {

float euclideanDistance(const float* a, const float* b, unsigned int count)
{
    // The sum is kept in double to limit rounding; differences of 3 and 4 give a distance of 5.
    double sum = 0;
    for (unsigned int i = 0; i < count; ++i) {
        const double difference = double(a[i]) - b[i];
        sum += difference * difference;
    }
    return float(std::sqrt(sum));
}

// The colour components of a colour (alpha first) with their count; the
// caller frees them with svg_free.
struct Components {
    // Both fields have values from the start because the destructor also runs when the call that
    // should fill them fails.
    float* values = nullptr;
    unsigned int count = 0;
    // A copy would free the same array twice, so instances stay local and are passed by reference.
    ~Components() { svg_free(values); }
};

bool scaledICCComponents(const SVGTraitElement* element, const CParentLink* link,
                         const SVGColor& color, Components& out)
{
    // The call has to be given a place for the colour space, but a distance needs only the count
    // and the values.
    SVGColorSpace* space = nullptr;
    return color.getColorInfoScaled(element, link, &space, &out.count, &out.values);
}

const CSSValue* valueOf(const CSSStyleDeclaration& block, unsigned long index)
{
    const CSSPropertyDeclaration* declaration = block.getPropertyDeclaration(index);
    return declaration ? declaration->getCSSValue() : nullptr;
}

} // namespace

// Both animate and animateColor are allowed on each trait of this kind, whatever flags the caller
// passes.
CColorTraitContainer::CColorTraitContainer(CTraitContainer*& list, int atom,
                                           int defaultAttributeAtom, unsigned int flags,
                                           long namespaceType, PAFlag mask,
                                           const SVGRGBAQuad& defaultValue)
    : CTraitContainer(list, atom, defaultAttributeAtom,
                      flags | kAnimatedByAnimate | kAnimatedByAnimateColor, namespaceType, mask,
                      sizeof(SVGRGBAQuad), alignof(SVGRGBAQuad))
    , m_colorDefault(defaultValue)
{
    setDefaultValue(&m_colorDefault);
}

bool CColorTraitContainer::parseValue(const XPString& text, SVGRGBAQuad& out) const
{
    // Each failing return below leaves opaque black here, which setTraitValueString and the
    // animator's parseChannels rely on because they ignore the result.
    out = SVGRGBAQuad{0, 0, 0, 255};
    // The block stays in a local variable for the whole method because value is a plain pointer
    // obtained from it.
    const auto block = CTraitContainerSupport::parseAsProperty(getTraitAtomID(), text, nullptr);
    const CSSValue* value = CTraitContainerSupport::singleValue(block.get());
    if (!value)
        return false;
    switch (value->getPrimitiveType()) {
    case CSS_IDENT: {
        XPString keyword = value->getStringValue();
        // CSS keywords ignore case, so Red and RED must decode like red.
        XPStringUtils::tolower(keyword);
        // Decoding goes into a separate quad so that an unknown word cannot disturb the black
        // already in out.
        SVGRGBAQuad decoded;
        if (!SVGRGBAQuad::decode(keyword, &decoded))
            return false;
        out = decoded;
        return true;
    }
    case CSS_RGBCOLOR: {
        float red = 0;
        float green = 0;
        float blue = 0;
        // A part of 127.5 is stored as 128. Alpha is fixed at 255, as only red, green and blue are
        // read.
        SVGElementConverters::get().getRGBFloatsFromCSSRGBColor(value->getRGBColorValue(), &red,
                                                                &green, &blue);
        // The converter keeps each component within 0 to 255.
        out = SVGRGBAQuad{uint8_t(red + 0.5f), uint8_t(green + 0.5f), uint8_t(blue + 0.5f), 255};
        return true;
    }
    default:
        return false;
    }
}

float CColorTraitContainer::fourDimensionalDistance(const float a[4], const float b[4])
{
    return euclideanDistance(a, b, 4);
}

bool CColorTraitContainer::setTraitValueString(SVGTraitElement* element, void* value,
                                               const XPString& text) const
{
    SVGRGBAQuad color;
    // The result is ignored on purpose of the fallback: text that does not parse stores opaque
    // black, whereas the paint container keeps its old value.
    parseValue(text, color);
    return setValueOpaque(element, value, &color);
}

bool CColorTraitContainer::setValueOpaque(SVGTraitElement*, void* destination,
                                          const void* source) const
{
    return storeIfDifferent<SVGRGBAQuad>(destination, source);
}

void CColorTraitContainer::getValueOpaque(void* out, const void* value) const
{
    *static_cast<SVGRGBAQuad*>(out) = *static_cast<const SVGRGBAQuad*>(value);
}

float CColorTraitContainer::getDistance(const SVGTraitElement*, const CParentLink*,
                                        const XPString& a, const XPString& b) const
{
    SVGRGBAQuad first;
    SVGRGBAQuad second;
    if (!parseValue(a, first) || !parseValue(b, second))
        return 1.0f;
    // Channels run from 0 to 255 here, so opaque black and opaque white are about 441.7 apart, the
    // root of three times 255 squared.
    const float p[4] = {float(first.r), float(first.g), float(first.b), float(first.a)};
    const float q[4] = {float(second.r), float(second.g), float(second.b), float(second.a)};
    return fourDimensionalDistance(p, q);
}

CSVGColorTraitContainer::CSVGColorTraitContainer(CTraitContainer*& list, int atom,
                                                 int defaultAttributeAtom, unsigned int flags,
                                                 long namespaceType, PAFlag mask,
                                                 const SVGColor& defaultValue)
    : CSVGColorTraitContainer(list, atom, defaultAttributeAtom, flags, namespaceType, mask,
                              sizeof(SVGColor))
{
    // The delegated constructor has already passed this member's address to setDefaultValue, so
    // the default is filled in place.
    m_svgColorDefault = defaultValue;
}

// Shared with the paint container, which passes a larger size for its slot. The alignment of
// SVGPaint suits both types, since SVGPaint derives from SVGColor.
CSVGColorTraitContainer::CSVGColorTraitContainer(CTraitContainer*& list, int atom,
                                                 int defaultAttributeAtom, unsigned int flags,
                                                 long namespaceType, PAFlag mask,
                                                 unsigned int valueByteSize)
    : CTraitContainer(list, atom, defaultAttributeAtom,
                      flags | kAnimatedByAnimate | kAnimatedByAnimateColor, namespaceType, mask,
                      valueByteSize, alignof(SVGPaint))
{
    setDefaultValue(&m_svgColorDefault);
}

bool CSVGColorTraitContainer::parseValue(const SVGTraitElement* element, const XPString& text,
                                         SVGColor& out) const
{
    const unsigned char zero = 0;
    out = SVGColor(zero, zero, zero);
    const auto block = CTraitContainerSupport::parseAsProperty(getTraitAtomID(), text, nullptr);
    const CSSValue* value = CTraitContainerSupport::singleValue(block.get());
    // The element does the conversion, so without one even correct text ends in the default.
    if (element && value && element->getSVGColorFromCSSValue(*value, &out))
        return true;
    // A failed conversion may have touched out, so the whole default is copied over it. Callers
    // that ignore the result still get a usable colour.
    out = *static_cast<const SVGColor*>(getDefaultValue());
    return false;
}

float CSVGColorTraitContainer::getDistance(const SVGTraitElement* element,
                                           const CParentLink* link, const SVGColor& a,
                                           const SVGColor& b) const
{
    // Two congruent ICC colours are compared by their own scaled components. If either list cannot
    // be had, or the counts differ, the comparison falls through to ARGB below.
    if (a.hasValidICC(true) && b.hasValidICC(true) && a.isCongruent(b)) {
        Components first;
        Components second;
        // The counts must agree because euclideanDistance reads the same number of values from
        // both arrays.
        if (scaledICCComponents(element, link, a, first)
            && scaledICCComponents(element, link, b, second) && first.count == second.count)
            return euclideanDistance(first.values, second.values, first.count);
    }
    float p[4];
    float q[4];
    if (a.getARGBInfoScaled(element, link, p) && b.getARGBInfoScaled(element, link, q))
        return CColorTraitContainer::fourDimensionalDistance(p, q);
    return 1.0f;
}

float CSVGColorTraitContainer::getDistance(const SVGTraitElement* element,
                                           const CParentLink* link, const XPString& a,
                                           const XPString& b) const
{
    SVGColor first;
    SVGColor second;
    // The results are ignored, so text that does not parse is measured as the trait's default
    // colour and does not give 1 by itself.
    parseValue(element, a, first);
    parseValue(element, b, second);
    return getDistance(element, link, first, second);
}

bool CSVGColorTraitContainer::processColor(const SVGTraitElement* element,
                                           const CParentLink* link, const SVGColor& color,
                                           SVGObjectArray<float>& out) const
{
    if (color.hasNone())
        return false;
    if (color.hasCurrent()) {
        // currentColor stands for the computed color property, read here from the animated values
        // so that an animation of color shows through.
        const CTraitContainer* colorProperty =
            CTraitContainer::m_pGlobalTraitContainers[kTraitAtomColor];
        const void* computed =
            colorProperty ? colorProperty->getComputedTraitValue(element, kAnimatedValues, true,
                                                                 false, link, nullptr)
                          : nullptr;
        if (!computed || !out.resize(4))
            return false;
        const SVGRGBAQuad& quad = *static_cast<const SVGRGBAQuad*>(computed);
        // The quad holds red, green, blue, alpha, but component lists start with alpha: an opaque
        // red quad becomes 255, 255, 0, 0.
        out[0] = quad.a;
        out[1] = quad.r;
        out[2] = quad.g;
        out[3] = quad.b;
        return true;
    }
    // This frees the array on the failing return as well as after the copy into out.
    Components components;
    SVGColorSpace* space = nullptr;
    if (!color.getColorInfo(element, link, &space, &components.count, &components.values)
        || !out.resize(components.count))
        return false;
    for (unsigned int i = 0; i < components.count; ++i)
        out[i] = components.values[i];
    return true;
}

bool CSVGColorTraitContainer::setTraitValueString(SVGTraitElement* element, void* value,
                                                  const XPString& text) const
{
    SVGColor color;
    // Text that does not parse stores the trait's default colour.
    parseValue(element, text, color);
    return setValueOpaque(element, value, &color);
}

bool CSVGColorTraitContainer::setValueOpaque(SVGTraitElement*, void* destination,
                                             const void* source) const
{
    SVGColor& stored = *static_cast<SVGColor*>(destination);
    const SVGColor& wanted = *static_cast<const SVGColor*>(source);
    // Returning false for an equal colour tells the caller that nothing changed.
    if (!(stored != wanted))
        return false;
    stored = wanted;
    return true;
}

void CSVGColorTraitContainer::getValueOpaque(void* out, const void* value) const
{
    *static_cast<SVGColor*>(out) = *static_cast<const SVGColor*>(value);
}

void CSVGColorTraitContainer::initialize(void* value) const
{
    // The slot must hold a constructed SVGColor before setValueOpaque compares with it or assigns
    // to it.
    constructValue<SVGColor>(value);
}

void CSVGColorTraitContainer::destroyTraitValue(void* value) const
{
    destroyValue<SVGColor>(value);
}

// A paint may name a paint server, hence the added reference flag; idType is passed along whenever
// such a reference is registered or dropped.
CSVGPaintTraitContainer::CSVGPaintTraitContainer(CTraitContainer*& list, int atom,
                                                 int defaultAttributeAtom, unsigned int flags,
                                                 long namespaceType, PAFlag mask,
                                                 const SVGPaint& defaultValue, SVGIdType idType)
    : CSVGColorTraitContainer(list, atom, defaultAttributeAtom, flags | kCanReferenceElement,
                              namespaceType, mask, sizeof(SVGPaint))
    , m_idType(idType)
    , m_paintDefault(defaultValue)
{
    // This replaces the colour default set by the base constructor, so that the default is a full
    // SVGPaint. The member is already initialized when the body runs.
    setDefaultValue(&m_paintDefault);
}

bool CSVGPaintTraitContainer::parseValue(SVGTraitElement* element, SVGPaint* out,
                                         const XPString& text) const
{
    // The fill property's syntax serves stroke as well.
    const auto block = CTraitContainerSupport::parseAsProperty(kTraitAtomFill, text, element);
    const CSSValue* value = CTraitContainerSupport::singleValue(block.get());
    // On failure out receives the default paint, so only the return value tells a caller whether
    // the text was good.
    if (element && value && element->getSVGPaintFromCSSValue(*value, out))
        return true;
    *out = m_paintDefault;
    return false;
}

bool CSVGPaintTraitContainer::hasValidPaintServer(const SVGTraitElement* element,
                                                  const SVGPaint& paint) const
{
    // The element resolves the reference, so without one no paint server counts as valid.
    return element && paint.hasPaintServer()
           && element->urlIsValidPaintServer(paint.getPaintServerReference());
}

bool CSVGPaintTraitContainer::processPaint(const SVGTraitElement* element,
                                           const CParentLink* link, const SVGPaint& paint,
                                           SVGObjectArray<float>& out) const
{
    // Only a valid server is refused. A paint whose reference is not valid goes on to processColor
    // and is treated as a colour.
    if (hasValidPaintServer(element, paint) || paint.hasNone())
        return false;
    return processColor(element, link, paint, out);
}

bool CSVGPaintTraitContainer::setTraitValueString(SVGTraitElement* element, void* value,
                                                  const XPString& text) const
{
    SVGPaint paint;
    // Unlike the two colour containers, a failed parse leaves the stored paint and its registered
    // reference untouched.
    if (!parseValue(element, &paint, text))
        return false;
    return setValueOpaque(element, value, &paint);
}

bool CSVGPaintTraitContainer::setValueOpaque(SVGTraitElement* element, void* destination,
                                             const void* source) const
{
    SVGPaint& stored = *static_cast<SVGPaint*>(destination);
    const SVGPaint& wanted = *static_cast<const SVGPaint*>(source);
    // Equal paints return before any reference is dropped or registered again.
    if (!(stored != wanted))
        return false;
    // A detached element keeps its old paint, to be parsed again when it
    // is inserted.
    if (!element || !element->isInDocument())
        return false;
    // Only a paint server names an element (the others' reference is the
    // empty text).
    if (stored.hasPaintServer())
        registerTraitReference(element, stored.getPaintServerReference(), m_idType, false);
    // The old reference must be dropped before this assignment and the new one registered after
    // it, because both calls take the id from stored. A change of colour with the same server
    // drops and registers it once each, which keeps the two balanced.
    stored = wanted;
    if (stored.hasPaintServer())
        registerTraitReference(element, stored.getPaintServerReference(), m_idType, true);
    return true;
}

void CSVGPaintTraitContainer::getValueOpaque(void* out, const void* value) const
{
    *static_cast<SVGPaint*>(out) = *static_cast<const SVGPaint*>(value);
}

void CSVGPaintTraitContainer::initialize(void* value) const
{
    // The base version would construct only the SVGColor part of the larger slot, so paints need
    // their own.
    constructValue<SVGPaint>(value);
}

void CSVGPaintTraitContainer::destroyTraitValue(void* value) const
{
    // The type destroyed must match the one initialize constructed, or the members SVGPaint adds
    // would be left behind.
    destroyValue<SVGPaint>(value);
}

float CSVGPaintTraitContainer::getDistance(const SVGTraitElement* element,
                                           const CParentLink* link, const XPString& a,
                                           const XPString& b) const
{
    // Both texts are parsed together, as the fill and stroke of one style attribute.
    XPString style = "fill: ";
    style += a;
    style += "; stroke: ";
    style += b;
    XPZString message;
    std::unique_ptr<CSSStyleDeclaration> block(CSSParser::parseStyleAttribute(style, message));
    // Anything but two declarations means that a text was refused or brought in more of its own:
    // red; color: blue as the first text would make three.
    if (!element || !block || block->getLength() != 2)
        return 1.0f;
    // The distance is the same in both directions, so it does not matter which declaration comes
    // first.
    const CSSValue* firstValue = valueOf(*block, 0);
    const CSSValue* secondValue = valueOf(*block, 1);
    SVGPaint first;
    SVGPaint second;
    if (!firstValue || !secondValue || !element->getSVGPaintFromCSSValue(*firstValue, &first)
        || !element->getSVGPaintFromCSSValue(*secondValue, &second))
        return 1.0f;
    // A valid server or none has no colour to measure. A server that is not valid passes, as in
    // processPaint.
    if (hasValidPaintServer(element, first) || first.hasNone()
        || hasValidPaintServer(element, second) || second.hasNone())
        return 1.0f;
    // Both paints are handed on as SVGColor, so only their colours count from here.
    return CSVGColorTraitContainer::getDistance(element, link, first, second);
}

const XPString& CSVGPaintTraitContainer::getReferencedElementId(const void* value) const
{
    // The result is a reference and not a copy, so it should not be kept beyond a change of the
    // value.
    return static_cast<const SVGPaint*>(value)->getPaintServerReference();
}

CTraitAnimator* CColorTraitContainer::getTraitAnimator(SVGTraitElement* element,
                                                       unsigned int valueOffset) const
{
    // The caller receives a new object to own. Passing this container is what makes the cast of
    // m_container in parseChannels valid.
    return new CColorTraitAnimator(element, this, valueOffset);
}

CTraitAnimator* CSVGColorTraitContainer::getTraitAnimator(SVGTraitElement* element,
                                                          unsigned int valueOffset) const
{
    // The animator casts its container back to CSVGColorTraitContainer, so it must be created with
    // one.
    return new CSVGColorTraitAnimator(element, this, valueOffset);
}

CTraitAnimator* CSVGPaintTraitContainer::getTraitAnimator(SVGTraitElement* element,
                                                          unsigned int valueOffset) const
{
    // The inherited version would create an animator that treats the stored SVGPaint as a mere
    // SVGColor and knows nothing of paint servers.
    return new CSVGPaintTraitAnimator(element, this, valueOffset);
}
