/*
 * Parses, stores, compares and measures the geometric trait values: clip-style rectangles of
 * lengths, plain number rectangles, transform matrices, rotation angles and enable-background.
 * Each text is parsed into a local value, which setValueOpaque then compares with the stored one,
 * so that an unchanged value is not reported as a change. The rectangle of lengths differs from
 * the rest: it is read through CSS values, can be inherited, and allocates memory, so it needs
 * construction, destruction and handling of failed allocations. The distance methods parse both
 * texts afresh and touch no stored value. Where a text does not parse, the fallback differs from
 * type to type.
 */
#include "CGeometryTraitContainers.h"

#include <cmath>
#include <new>

#include "CLengthTraitAnimators.h"
#include "CNumberTraitAnimators.h"
#include "CSSFunctionValues.h"
#include "CSSPrimitiveValue.h"
#include "CSSValue.h"
#include "CTraitContainerSupport.h"
#include "CTransformTraitAnimators.h"
#include "SVGElementConverters.h"
#include "SVGElementValues.h"
#include "SVGTraitElement.h"
#include "StringTokenizer.h"
#include "TraitAtoms.h"
#include "XPAtom.h"
#include "XPNumberReader.h"
#include "XPStringUtils.h"

CSVGRectTraitContainer::CSVGRectTraitContainer(CTraitContainer*& list, int atom,
                                               int defaultAttributeAtom, unsigned int flags,
                                               long namespaceType, PAFlag mask,
                                               const SVGRectType& defaultValue)
    : CTraitContainer(list, atom, defaultAttributeAtom, flags, namespaceType, mask,
                      sizeof(SVGRectType), alignof(SVGRectType))
    , m_rectDefault(defaultValue)
{
    // The default is handed over in the body, once the member has been constructed from
    // defaultValue.
    setDefaultValue(&m_rectDefault);
}

// Accepts only a CSS rect() value; null or any other kind returns false before out is touched. A
// true result means that the value was a rect, not that all four edges were converted.
bool CSVGRectTraitContainer::rectFromCSSValue(const CSSValue* value, SVGRectType& out)
{
    const CSSRect* rect = value ? value->getRectValue() : nullptr;
    if (!rect || value->getPrimitiveType() != CSS_RECT)
        return false;
    // setLengths makes room for the four lengths and may run out of memory. That is reported like
    // a value that is no rectangle, so callers have a single failure to handle.
    SVGLength* lengths = nullptr;
    try {
        lengths = out.setLengths();
    } catch (const std::bad_alloc&) {
        return false;
    }
    const ISVGElementConverters& converters = SVGElementConverters::get();
    // Edges keep their CSS index, so edge 2 of the value lands in lengths[2]. An edge that is
    // absent keeps the length setLengths gave it.
    for (unsigned long edge = 0; edge < 4; ++edge) {
        const CSSValue* length = rect->getRectEdge(edge);
        if (length)
            converters.getSVGLengthFromCSSValue(*length, &lengths[edge]);
    }
    return true;
}

bool CSVGRectTraitContainer::parseValue(const XPString& text, SVGRectType& out) const
{
    // No element is passed to the parser, so the text is read without any context from one. The
    // block must outlive the conversion, which reads a value taken from it.
    const auto block = CTraitContainerSupport::parseAsProperty(getTraitAtomID(), text, nullptr);
    return rectFromCSSValue(CTraitContainerSupport::singleValue(block.get()), out);
}

bool CSVGRectTraitContainer::setTraitValueCSS(SVGTraitElement* element, ValuesBlockSelector block,
                                              const CSSValue* value) const
{
    if (!element || !value)
        return false;
    // The inherit keyword carries no rectangle, so it is recorded as a state of the values block.
    // A block that already inherits returns false, as nothing changes.
    if (value->isInheritValue()) {
        SVGElementValues* values = element->getTraitList().getValuesBlock(block);
        if (isInherited(values))
            return false;
        setInherited(values);
        return true;
    }
    SVGRectType rect;
    // A value that is no rectangle resets the trait to its default instead of being refused.
    if (!rectFromCSSValue(value, rect))
        return setDefault(element, block);
    return setValueOpaque(element, block, &rect);
}

// The destination must be a constructed rectangle, since it is compared and assigned as one. False
// means either that both were equal or that memory ran out, so it does not prove that the wanted
// value is stored.
bool CSVGRectTraitContainer::setValueOpaque(SVGTraitElement*, void* destination,
                                            const void* source) const
{
    SVGRectType& stored = *static_cast<SVGRectType*>(destination);
    const SVGRectType& wanted = *static_cast<const SVGRectType*>(source);
    if (stored == wanted)
        return false;
    // Assigning an unset rectangle would leave a set one as it is.
    if (!wanted.isSet()) {
        stored.reset();
        return true;
    }
    // A copy of a set rectangle can need memory. The exception stops here, so callers see an
    // ordinary false.
    try {
        stored = wanted;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The value block is raw memory, and this type manages memory of its own. It must be constructed
// here before the first store, and destroyTraitValue must run before the block is released, or its
// lengths leak.
void CSVGRectTraitContainer::initialize(void* value) const
{
    constructValue<SVGRectType>(value);
}

void CSVGRectTraitContainer::destroyTraitValue(void* value) const
{
    destroyValue<SVGRectType>(value);
}

CSVGRectangleTraitContainer::CSVGRectangleTraitContainer(CTraitContainer*& list, int atom,
                                                         int defaultAttributeAtom,
                                                         unsigned int flags, long namespaceType,
                                                         PAFlag mask,
                                                         const SVGRectangle& defaultValue)
    : CTraitContainer(list, atom, defaultAttributeAtom, flags | kAnimatedByAnimate, namespaceType,
                      mask, sizeof(SVGRectangle), alignof(SVGRectangle))
    , m_rectangleDefault(defaultValue)
{
    setDefaultValue(&m_rectangleDefault);
}

// Never fails: missing numbers stay 0 and tokens after the fourth are ignored. "10,20" gives x 10,
// y 20, width 0 and height 0, and an empty text gives four zeros, not the container's default.
SVGRectangle CSVGRectangleTraitContainer::parseValue(const XPString& text)
{
    // Commas separate the numbers as blanks do ("0,0,100,100").
    StringTokenizer tokens(text, XPAtom::atom(kTraitAtomCommaAndBlanks));
    float numbers[4] = {0, 0, 0, 0};
    for (float& number : numbers) {
        if (!tokens.hasMoreTokens())
            break;
        // The token is a temporary string, but it lives until the end of this statement, long
        // enough for its characters to be read.
        number = XPStringUtils::narrowToFloat(XPReadNumber(tokens.nextToken().c_str()));
    }
    return SVGRectangle{numbers[0], numbers[1], numbers[2], numbers[3]};
}

bool CSVGRectangleTraitContainer::setTraitValueString(SVGTraitElement* element, void* value,
                                                      const XPString& text) const
{
    const SVGRectangle rectangle = parseValue(text);
    return setValueOpaque(element, value, &rectangle);
}

bool CSVGRectangleTraitContainer::setValueOpaque(SVGTraitElement*, void* destination,
                                                 const void* source) const
{
    return storeIfDifferent<SVGRectangle>(destination, source);
}

void CSVGRectangleTraitContainer::getValueOpaque(void* out, const void* value) const
{
    *static_cast<SVGRectangle*>(out) = *static_cast<const SVGRectangle*>(value);
}

// Takes the larger movement of the two vertical edges and the larger of the two horizontal ones,
// and combines them as the sides of a right triangle. From "0 0 10 10" to "3 0 10 14" the left and
// right edges move by 3, the top by 0 and the bottom by 4, so the distance is 5.
float CSVGRectangleTraitContainer::getDistance(const SVGTraitElement*, const CParentLink*,
                                               const XPString& a, const XPString& b) const
{
    const SVGRectangle p = parseValue(a);
    const SVGRectangle q = parseValue(b);
    const double left = std::fabs(double(p.x) - q.x);
    // The far edges are compared by position, not by size, so a rectangle that only moves counts
    // the same at both edges. The sums are made in double to avoid float rounding before the
    // subtraction.
    const double right = std::fabs((double(p.x) + p.width) - (double(q.x) + q.width));
    const double top = std::fabs(double(p.y) - q.y);
    const double bottom = std::fabs((double(p.y) + p.height) - (double(q.y) + q.height));
    const double horizontal = std::fmax(left, right);
    const double vertical = std::fmax(bottom, top);
    return XPStringUtils::narrowToFloat(std::sqrt(horizontal * horizontal + vertical * vertical));
}

// Adds the transform animation flag rather than the one for plain animate that number rectangles
// get.
CTransformTraitContainer::CTransformTraitContainer(CTraitContainer*& list, int atom,
                                                   int defaultAttributeAtom, unsigned int flags,
                                                   long namespaceType, PAFlag mask,
                                                   const SVGMatrix& defaultValue)
    : CTraitContainer(list, atom, defaultAttributeAtom, flags | kAnimatedByTransform,
                      namespaceType, mask, sizeof(SVGMatrix), alignof(SVGMatrix))
    , m_matrixDefault(defaultValue)
{
    setDefaultValue(&m_matrixDefault);
}

bool CTransformTraitContainer::setTraitValueString(SVGTraitElement* element, void* value,
                                                   const XPString& text) const
{
    // Without an element there is nothing to read the text with, so the default is used. It also
    // replaces whatever a failed conversion left in matrix, so no half-read transform is stored.
    SVGMatrix matrix = SVGMatrix::identity;
    if (!element || !element->getMatrixFromTransformString(text, matrix))
        matrix = m_matrixDefault;
    return setValueOpaque(element, value, &matrix);
}

// Compares and copies the whole matrix, so both pointers must refer to an SVGMatrix.
bool CTransformTraitContainer::setValueOpaque(SVGTraitElement*, void* destination,
                                              const void* source) const
{
    return storeIfDifferent<SVGMatrix>(destination, source);
}

void CTransformTraitContainer::getValueOpaque(void* out, const void* value) const
{
    *static_cast<SVGMatrix*>(out) = *static_cast<const SVGMatrix*>(value);
}

CRotateAngleContainer::CRotateAngleContainer(CTraitContainer*& list, int atom,
                                             int defaultAttributeAtom, unsigned int flags,
                                             long namespaceType, PAFlag mask,
                                             const CRotateAngle& defaultValue,
                                             bool autoReverseAllowed)
    : CTraitContainer(list, atom, defaultAttributeAtom, flags, namespaceType, mask,
                      sizeof(CRotateAngle), alignof(CRotateAngle))
    , m_angleDefault(defaultValue)
    , m_autoReverseAllowed(autoReverseAllowed)
{
    setDefaultValue(&m_angleDefault);
}

// Tries the keywords first and reads everything else as an angle. Where auto-reverse is not
// allowed, that word goes to the angle reader too. The fallback given to the reader is the angle
// of the default alone; the default's kind plays no part.
CRotateAngle CRotateAngleContainer::parseValue(const XPString& text) const
{
    CRotateAngle angle;
    const int16_t atom = XPAtom::stringID(text);
    if (atom == kTraitAtomAuto) {
        angle.kind = CRotateAngle::kAuto;
    } else if (atom == kTraitAtomAutoReverse && m_autoReverseAllowed) {
        angle.kind = CRotateAngle::kAutoReverse;
    } else {
        angle.angle = SVGElementConverters::get().getAngleFromString(text, m_angleDefault.angle);
    }
    return angle;
}

bool CRotateAngleContainer::setTraitValueString(SVGTraitElement* element, void* value,
                                                const XPString& text) const
{
    const CRotateAngle angle = parseValue(text);
    return setValueOpaque(element, value, &angle);
}

bool CRotateAngleContainer::setValueOpaque(SVGTraitElement*, void* destination,
                                           const void* source) const
{
    return storeIfDifferent<CRotateAngle>(destination, source);
}

void CRotateAngleContainer::getValueOpaque(void* out, const void* value) const
{
    *static_cast<CRotateAngle*>(out) = *static_cast<const CRotateAngle*>(value);
}

// A keyword has no measurable angle, so a pair with auto or auto-reverse on either side counts as
// 1. Two angles give their plain difference without wrapping round a full turn: 10 and 350 are 340
// apart, not 20.
float CRotateAngleContainer::getDistance(const SVGTraitElement*, const CParentLink*,
                                         const XPString& a, const XPString& b) const
{
    const CRotateAngle p = parseValue(a);
    const CRotateAngle q = parseValue(b);
    if (p.kind != CRotateAngle::kAngle || q.kind != CRotateAngle::kAngle)
        return 1.0f;
    return std::fabs(p.angle - q.angle);
}

CEnableBackgroundContainer::CEnableBackgroundContainer(CTraitContainer*& list, int atom,
                                                       int defaultAttributeAtom,
                                                       unsigned int flags, long namespaceType,
                                                       PAFlag mask,
                                                       const CEnableBackground& defaultValue)
    : CTraitContainer(list, atom, defaultAttributeAtom, flags, namespaceType, mask,
                      sizeof(CEnableBackground), alignof(CEnableBackground))
    , m_backgroundDefault(defaultValue)
{
    setDefaultValue(&m_backgroundDefault);
}

// Resets out first, so a text that is neither form leaves a default-constructed background and
// returns false. "accumulate" leaves that same value but returns true.
bool CEnableBackgroundContainer::parseValue(const XPString& text, CEnableBackground& out)
{
    out = CEnableBackground();
    // The length test comes first, so a shorter text is turned down before the prefix is compared.
    if (text.length() >= 3 && text.compare(0, 3, "new") == 0) {
        out.isNew = 1;
        // Parentheses separate the numbers just as blanks do. "new 0 0 100 50" gives the rectangle
        // 0, 0, 100, 50, while "new 0 0 100" sets isNew and leaves the rectangle as constructed.
        StringTokenizer tokens(text.substr(3), XPAtom::atom(kTraitAtomParenAndBlanks));
        const float x = XPStringUtils::parseNumber(tokens.nextToken(), 0);
        const float y = XPStringUtils::parseNumber(tokens.nextToken(), 0);
        const float width = XPStringUtils::parseNumber(tokens.nextToken(), 0);
        // The rectangle counts only when all four numbers are given.
        if (tokens.hasMoreTokens())
            out.rect = SVGRectangle{x, y, width, XPStringUtils::parseNumber(tokens.nextToken(), 0)};
        return true;
    }
    return text == "accumulate";
}

// Ignores the result of parseValue on purpose of its reset: an unreadable text stores the
// default-constructed background, not m_backgroundDefault.
bool CEnableBackgroundContainer::setTraitValueString(SVGTraitElement* element, void* value,
                                                     const XPString& text) const
{
    CEnableBackground background;
    parseValue(text, background);
    return setValueOpaque(element, value, &background);
}

// The flag and the rectangle form one value, so a change in either one replaces both.
bool CEnableBackgroundContainer::setValueOpaque(SVGTraitElement*, void* destination,
                                                const void* source) const
{
    return storeIfDifferent<CEnableBackground>(destination, source);
}

void CEnableBackgroundContainer::getValueOpaque(void* out, const void* value) const
{
    *static_cast<CEnableBackground*>(out) = *static_cast<const CEnableBackground*>(value);
}

// As with the other two animator methods below, the container keeps no pointer to the new object
// and the caller takes it over. The animator keeps a pointer to this container, which must
// therefore outlive it.
CTraitAnimator* CSVGRectTraitContainer::getTraitAnimator(SVGTraitElement* element,
                                                         unsigned int valueOffset) const
{
    return new CSVGRectTraitAnimator(element, this, valueOffset);
}

CTraitAnimator* CSVGRectangleTraitContainer::getTraitAnimator(SVGTraitElement* element,
                                                              unsigned int valueOffset) const
{
    return new CSVGRectangleTraitAnimator(element, this, valueOffset);
}

// Transforms get an animator of their own type, in line with the transform flag set in the
// constructor.
CTraitAnimator* CTransformTraitContainer::getTraitAnimator(SVGTraitElement* element,
                                                           unsigned int valueOffset) const
{
    return new CTransformTraitAnimator(element, this, valueOffset);
}
