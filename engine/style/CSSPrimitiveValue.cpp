/*
 * Stores one CSS value as a unit type, a payload and the text it is shown with. The unit decides
 * which payload member is in use: a number, a string the value owns or an object the value owns.
 * The copy constructor and clearCurrentValue() choose by it, so unit and payload have to change
 * together. Constructors fill a fresh value, while setFloatValue() and setStringValue() release
 * the old payload first. A colour given with its text and whole byte components waits as three
 * bytes in m_rgb until getRGBColorValue() is asked for the object.
 */
#include "CSSPrimitiveValue.h"

#include "XPStringUtils.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "CSSAtoms.h"
#include "CSSFunctionValues.h"
#include "CSSOwnedString.h"
#include "CSSSerialization.h"
#include "CSSValue.h"
#include "XPNumberReader.h"
#include "XPNumberWriter.h"

namespace {

// Relies on the number units being consecutive constants; a constant placed inside this range
// would have its payload treated as a number.
bool isNumberUnit(unsigned short unit)
{
    return unit >= CSS_NUMBER && unit <= CSS_DIMENSION;
}

// The number the text starts with; a long exponent such as 1e39 clamps
// to the float range.
float leadingNumber(const XPString& text)
{
    return XPStringUtils::narrowToFloat(XPReadNumber(text.c_str()));
}

bool isStringUnit(unsigned short unit)
{
    return unit >= CSS_STRING && unit <= CSS_ATTR;
}

// These units make clearCurrentValue() delete m_payload.object. Unicode ranges are listed too, but
// their pointer stays null, and deleting null does nothing.
bool isObjectUnit(unsigned short unit)
{
    switch (unit) {
    case CSS_COUNTER:
    case CSS_RECT:
    case CSS_RGBCOLOR:
    case CSS_UNICODE_RANGE:
    case CSS_FORMAT:
    case CSS_LOCAL:
    case CSS_ICC_COLOR:
        return true;
    default:
        return false;
    }
}

// The text a string payload is shown with: what the parser reads back as
// the same value. Strings and URIs keep their quotes, so that their content
// never reads as declarations, blocks or several values.
XPString stringUnitText(unsigned short unit, const XPString& text)
{
    switch (unit) {
    case CSS_STRING:
        return CSSQuotedString(text);
    case CSS_URI: {
        XPString shown("url(");
        shown += CSSQuotedString(text);
        shown += ")";
        return shown;
    }
    case CSS_ATTR: {
        XPString shown("attr(");
        shown += CSSIdentifierOrString(text);
        shown += ")";
        return shown;
    }
    default:
        return text;
    }
}

// Indexed by unit minus CSS_PERCENTAGE, so the order has to follow the constants up to CSS_KHZ:
// "%" is entry 0 and "kHz" entry 15. A unit added between them needs its suffix at the matching
// position.
const char* const kUnitSuffixes[] = {"%",  "em", "ex",  "px", "cm",  "mm", "in", "pt",
                                     "pc", "deg", "rad", "grad", "ms", "s",  "Hz", "kHz"};

} // namespace

XPString CSSFormatFloat(float number)
{
    // "nan" and "inf" would read back as identifiers: an infinite number is
    // written as the largest float of its sign, and no number at all as 0.
    if (std::isnan(number))
        number = 0;
    else if (std::isinf(number))
        number = number > 0 ? FLT_MAX : -FLT_MAX;
    char buffer[64];
    const int n = XPWriteFixedFloat(buffer, sizeof buffer, number);
    if (n < 0)
        return XPString::emptyNonNullXPString();
    return XPString(buffer);
}

XPString CSSPrimitiveValue::getCSSPrimitiveUnitSuffixString(unsigned short unit)
{
    // Units outside the table, such as CSS_NUMBER, get an empty suffix, which lets setFloatValue()
    // append the result without checking.
    if (unit < CSS_PERCENTAGE || unit > CSS_KHZ)
        return XPString::emptyNonNullXPString();
    return XPString(kUnitSuffixes[unit - CSS_PERCENTAGE]);
}

CSSPrimitiveValue::CSSPrimitiveValue(unsigned short unit, float number, CSSValue* owner)
    : m_owner(owner)
{
    m_payload.object = nullptr;
    if (isNumberUnit(unit))
        setFloatValue(unit, number);
}

CSSPrimitiveValue::CSSPrimitiveValue(unsigned short unit, const XPString& text, CSSValue* owner)
    : m_owner(owner)
{
    m_payload.object = nullptr;
    setFromText(unit, text);
}

CSSPrimitiveValue::CSSPrimitiveValue(unsigned short unit, float red, float green, float blue,
                                     CSSValue* owner)
    : m_owner(owner)
{
    m_payload.object = nullptr;
    if (unit == CSS_RGBCOLOR) {
        CSSRGBColor* color = new CSSRGBColor(red, green, blue);
        setFunctionObject(unit, color, color->getCSSText());
    }
}

// Keeps the caller's text and puts off making the colour object when the components are whole
// numbers from 0 to 255. For example 10, 11, 12 are stored as bytes, while a 12.5 among them leads
// to a CSSRGBColor at once, as a byte could not hold it.
CSSPrimitiveValue::CSSPrimitiveValue(unsigned short unit, float red, float green, float blue,
                                     const XPString& text, CSSValue* owner)
    : m_owner(owner), m_text(text)
{
    m_payload.object = nullptr;
    if (unit != CSS_RGBCOLOR)
        return;
    const float numbers[3] = {red, green, blue};
    bool bytes = true;
    for (int i = 0; i < 3; ++i) {
        // The range is tested before the conversion to int, because converting a float that does
        // not fit is undefined; NaN fails the comparisons as well. Once one component fails, bytes
        // stays false for the rest.
        bytes = bytes && numbers[i] >= 0 && numbers[i] <= 255 && numbers[i] == float(int(numbers[i]));
        m_rgb[i] = bytes ? uint8_t(numbers[i]) : 0;
    }
    if (bytes) {
        m_unitType = unit;
        m_rgbWaiting = true;
    } else {
        setFunctionObject(unit, new CSSRGBColor(red, green, blue), text);
    }
}

CSSPrimitiveValue::CSSPrimitiveValue(unsigned short unit, const XPString& identifier,
                                     const XPString& listStyle, const XPString& separator,
                                     CSSValue* owner)
    : m_owner(owner)
{
    m_payload.object = nullptr;
    if (unit != CSS_COUNTER)
        return;
    // An empty separator selects the two-part form, such as counter(item,decimal); otherwise the
    // quoted separator goes between the two parts in counters(...).
    XPString text(separator.empty() ? "counter(" : "counters(");
    text += CSSIdentifierOrString(identifier);
    text += ",";
    if (!separator.empty()) {
        text += CSSQuotedString(separator);
        text += ",";
    }
    text += CSSIdentifierOrString(listStyle);
    text += ")";
    setFunctionObject(unit, new CSSCounter(identifier, listStyle, separator), text);
}

// The caller gives up arguments: the attr and default branches delete them here, and the others
// pass them to the new object.
CSSPrimitiveValue::CSSPrimitiveValue(unsigned short unit, CSSValue* arguments, CSSValue* owner)
    : m_owner(owner)
{
    m_payload.object = nullptr;
    switch (unit) {
    case CSS_ATTR: {
        const CSSValue* first = arguments ? arguments->item(0) : nullptr;
        const unsigned short firstUnit = first ? first->getPrimitiveType() : 0u;
        // setStringValue() copies the string, so it has to run before arguments, which first comes
        // from, is deleted. With no first item firstUnit is 0 and no string is set.
        if (firstUnit == CSS_STRING || firstUnit == CSS_IDENT)
            setStringValue(CSS_ATTR, first->getStringValue());
        delete arguments;
        return;
    }
    case CSS_RECT: {
        CSSRect* rect = new CSSRect(arguments);
        setFunctionObject(unit, rect, rect->getCSSText());
        return;
    }
    case CSS_RGBCOLOR: {
        CSSRGBColor* color = new CSSRGBColor(arguments);
        setFunctionObject(unit, color, color->getCSSText());
        return;
    }
    case CSS_FORMAT: {
        CSSFormat* format = new CSSFormat(arguments);
        setFunctionObject(unit, format, format->getCSSText());
        return;
    }
    case CSS_LOCAL: {
        CSSLocal* local = new CSSLocal(arguments);
        setFunctionObject(unit, local, local->getCSSText());
        return;
    }
    case CSS_ICC_COLOR: {
        CSSICCColor* color = new CSSICCColor(arguments);
        setFunctionObject(unit, color, color->getCSSText());
        return;
    }
    default:
        delete arguments;
        return;
    }
}

// Copies strings and objects instead of sharing them, so that both values can release their own
// payload. The owner is the one passed in, not the other value's.
CSSPrimitiveValue::CSSPrimitiveValue(const CSSPrimitiveValue& other, CSSValue* owner)
    : m_owner(owner), m_text(other.m_text), m_unitType(other.m_unitType)
{
    m_payload.object = nullptr;
    const unsigned short unit = other.m_unitType;
    // Tested first because a waiting colour has a null object: the object branch would skip it and
    // the copy would lose its components. The copy waits in turn.
    if (other.m_rgbWaiting) {
        std::memcpy(m_rgb, other.m_rgb, sizeof m_rgb);
        m_rgbWaiting = true;
    } else if (isNumberUnit(unit)) {
        m_payload.number = other.m_payload.number;
    } else if (isStringUnit(unit)) {
        m_payload.string = other.m_payload.string ? CSSNewString(*other.m_payload.string) : nullptr;
    } else if (other.m_payload.object != nullptr) {
        switch (unit) {
        case CSS_COUNTER:
            m_payload.object = new CSSCounter(*other.getCounterValue());
            break;
        case CSS_RECT:
            m_payload.object = new CSSRect(*other.getRectValue());
            break;
        case CSS_RGBCOLOR:
            m_payload.object = new CSSRGBColor(*other.getRGBColorValue());
            break;
        case CSS_FORMAT:
            m_payload.object = new CSSFormat(*static_cast<const CSSFormat*>(other.m_payload.object));
            break;
        case CSS_LOCAL:
            m_payload.object = new CSSLocal(*static_cast<const CSSLocal*>(other.m_payload.object));
            break;
        case CSS_ICC_COLOR:
            m_payload.object =
                new CSSICCColor(*static_cast<const CSSICCColor*>(other.m_payload.object));
            break;
        default:
            break;
        }
    }
}

CSSPrimitiveValue::~CSSPrimitiveValue()
{
    clearCurrentValue();
}

// Writes over the payload without releasing anything, so it needs a value that holds nothing yet,
// as in the constructor. A number keeps its text as given: "007" stays "007" beside the number 7,
// where setFloatValue() would write the text from the number.
void CSSPrimitiveValue::setFromText(unsigned short unit, const XPString& text)
{
    if (isNumberUnit(unit)) {
        m_unitType = unit;
        m_payload.number = leadingNumber(text);
        m_text = text;
    } else if (isStringUnit(unit)) {
        m_unitType = unit;
        m_payload.string = CSSNewString(text);
        m_text = stringUnitText(unit, text);
    } else if (unit == CSS_UNKNOWN || unit == CSS_UNICODE_RANGE) {
        m_unitType = unit;
        m_text = text;
    } else {
        m_unitType = CSS_UNKNOWN;
        m_text = XPString();
    }
}

// Takes ownership of object and, like setFromText(), releases nothing beforehand.
void CSSPrimitiveValue::setFunctionObject(unsigned short unit, CSSObject* object,
                                          const XPString& text)
{
    m_unitType = unit;
    m_payload.object = object;
    m_rgbWaiting = false;
    m_text = text;
}

// The unit tells how to release the payload, so it is reset only afterwards. m_text is left alone
// here; the setters assign it themselves.
void CSSPrimitiveValue::clearCurrentValue()
{
    if (isStringUnit(m_unitType))
        CSSDeleteString(m_payload.string);
    else if (isObjectUnit(m_unitType))
        delete m_payload.object;
    m_payload.object = nullptr;
    m_rgbWaiting = false;
    m_unitType = CSS_UNKNOWN;
}

void CSSPrimitiveValue::setFloatValue(unsigned short unit, float number)
{
    clearCurrentValue();
    m_text = CSSFormatFloat(number);
    m_text += getCSSPrimitiveUnitSuffixString(unit);
    if (isNumberUnit(unit)) {
        m_unitType = unit;
        m_payload.number = number;
    }
}

// A unit that holds no string leaves the old value in place. The copy is made before the old
// payload is released, so if making it throws, the value is unchanged.
void CSSPrimitiveValue::setStringValue(unsigned short unit, const XPString& text)
{
    if (!isStringUnit(unit))
        return;
    XPString* copy = CSSNewString(text);
    clearCurrentValue();
    m_unitType = unit;
    m_payload.string = copy;
    m_text = stringUnitText(unit, text);
}

XPString CSSPrimitiveValue::getStringValue() const
{
    if (isStringUnit(m_unitType) && m_payload.string != nullptr)
        return *m_payload.string;
    return CSSAtomText(kCSSAtomEmpty);
}

// The unit check is what makes the casts in the getters below valid. The value keeps ownership of
// the object it returns.
CSSObject* CSSPrimitiveValue::objectFor(unsigned short unit) const
{
    return m_unitType == unit ? m_payload.object : nullptr;
}

CSSCounter* CSSPrimitiveValue::getCounterValue() const
{
    return static_cast<CSSCounter*>(objectFor(CSS_COUNTER));
}

CSSRect* CSSPrimitiveValue::getRectValue() const
{
    return static_cast<CSSRect*>(objectFor(CSS_RECT));
}

CSSRGBColor* CSSPrimitiveValue::getRGBColorValue() const
{
    // The first call builds the object from the bytes, so this const method changes state. If
    // memory runs out it returns null and leaves m_rgbWaiting set, so a later call can try again.
    // m_text is not touched.
    if (m_unitType == CSS_RGBCOLOR && m_rgbWaiting) {
        auto* color = new (std::nothrow) CSSRGBColor(m_rgb[0], m_rgb[1], m_rgb[2]);
        if (!color)
            return nullptr;
        m_payload.object = color;
        m_rgbWaiting = false;
    }
    return static_cast<CSSRGBColor*>(objectFor(CSS_RGBCOLOR));
}

// Gives the components without making an object, but only while they wait as bytes. False does not
// mean the value is no colour: once getRGBColorValue() has built the object this returns false
// too, with the arguments left untouched.
bool CSSPrimitiveValue::peekRGBNumbers(float& red, float& green, float& blue) const
{
    if (m_unitType != CSS_RGBCOLOR || !m_rgbWaiting)
        return false;
    red = m_rgb[0];
    green = m_rgb[1];
    blue = m_rgb[2];
    return true;
}

CSSUnicodeRange* CSSPrimitiveValue::getUnicodeRangeValue() const
{
    // Unicode ranges keep only their text; no object is ever made for them.
    return static_cast<CSSUnicodeRange*>(objectFor(CSS_UNICODE_RANGE));
}

// Null when the value has another unit; otherwise the result comes from the format object, which
// is deleted when the value is cleared or destroyed.
CSSValue* CSSPrimitiveValue::getFormatParameters() const
{
    const CSSFormat* format = static_cast<const CSSFormat*>(objectFor(CSS_FORMAT));
    return format ? format->getValues() : nullptr;
}

CSSValue* CSSPrimitiveValue::getLocalParameters() const
{
    const CSSLocal* local = static_cast<const CSSLocal*>(objectFor(CSS_LOCAL));
    return local ? local->getName() : nullptr;
}

CSSValue* CSSPrimitiveValue::getICCColorParameters() const
{
    const CSSICCColor* color = static_cast<const CSSICCColor*>(objectFor(CSS_ICC_COLOR));
    return color ? color->getValues() : nullptr;
}
