/*
 * Builds, copies and prints the values behind CSS function notations. Each object with arguments
 * owns them as one CSSValue, copies them when it is copied and deletes them when it goes. The
 * rgb() and rect() objects bring their arguments into a padded list first, while format(), local()
 * and icc-color() keep what they are given. A colour made from numbers puts off creating its list
 * until something asks for it, and from then on the list replaces the numbers.
 */
#include "CSSFunctionValues.h"

#include <memory>
#include <new>

#include "CSSAtoms.h"
#include "CSSPrimitiveValue.h"
#include "CSSValue.h"

namespace {

CSSValue* copyOf(const CSSValue* value)
{
    return value ? new CSSValue(*value) : nullptr;
}

// rgb() and rect() take their arguments as one list; a single value becomes
// a list of one, and the list is padded to the function's arity.
CSSValue* argumentListOf(CSSValue* arguments, unsigned long arity, unsigned long padUnit,
                         const char* padText)
{
    CSSValue* list = arguments;
    // A value can have the list type and yet hold no list, so both are checked: such a value is
    // deleted, while a single ordinary value becomes the first item of a new list.
    if (list == nullptr || !list->isListValue()) {
        list = new CSSValue(CSS_VALUE_LIST);
        if (arguments != nullptr) {
            if (arguments->getCSSValueType() == CSS_VALUE_LIST)
                delete arguments; // a list value that lost its list has nothing to keep
            else
                list->appendValue(arguments, ',');
        }
    }
    // One argument for rgb() gets two zeros added, and null for rect() gives four "auto" items. A
    // list that is already longer is not cut.
    while (list->getLength() < arity)
        list->appendValue(new CSSValue(padUnit, XPString(padText)), ',');
    return list;
}

// The flag decides what null arguments print as: an empty string when it is set, otherwise the
// name with empty parentheses, such as "local()".
XPString functionText(const XPString& name, const CSSValue* arguments, bool nullWithoutArguments)
{
    if (arguments == nullptr && nullWithoutArguments)
        return XPString();
    XPString text(name);
    text += "(";
    if (arguments != nullptr)
        text += arguments->getCSSText();
    text += ")";
    return text;
}

} // namespace

CSSRGBColor::CSSRGBColor(float red, float green, float blue)
    : m_values(nullptr), m_numbers{red, green, blue}
{
}

CSSRGBColor::CSSRGBColor(CSSValue* arguments)
    : m_values(argumentListOf(arguments, 3, CSS_NUMBER, "0"))
{
}

// A colour whose list has not been made yet copies as numbers alone, and the copy makes its own
// list when needed.
CSSRGBColor::CSSRGBColor(const CSSRGBColor& other)
    : CSSObject(other)
    , m_values(copyOf(other.m_values))
    , m_numbers{other.m_numbers[0], other.m_numbers[1], other.m_numbers[2]}
{
}

CSSRGBColor::~CSSRGBColor()
{
    // Runs while the argument value still exists; the other destructors here keep the same order.
    retirePeers();
    delete m_values;
}

CSSValue* CSSRGBColor::arguments() const
{
    if (m_values)
        return m_values;
    // The list is stored only once all three numbers are in it. If memory runs out on the way,
    // unique_ptr frees the partial list, m_values stays null and the next call tries again.
    try {
        std::unique_ptr<CSSValue> list(new CSSValue(CSS_VALUE_LIST));
        for (const float number : m_numbers)
            list->appendValue(new CSSValue(CSS_NUMBER, number), ',');
        m_values = list.release();
    } catch (const std::bad_alloc&) {
    }
    return m_values;
}

bool CSSRGBColor::getNumbers(float& red, float& green, float& blue) const
{
    // Once the list exists its items may have been changed, so the numbers no longer count. The
    // output arguments are left untouched in that case.
    if (m_values)
        return false;
    red = m_numbers[0];
    green = m_numbers[1];
    blue = m_numbers[2];
    return true;
}

// Asking for a component makes the whole list, so getNumbers() returns false from then on. The
// same holds for getCSSText().
CSSValue* CSSRGBColor::getRed() const
{
    CSSValue* list = arguments();
    return list ? list->item(0) : nullptr;
}

CSSValue* CSSRGBColor::getGreen() const
{
    CSSValue* list = arguments();
    return list ? list->item(1) : nullptr;
}

CSSValue* CSSRGBColor::getBlue() const
{
    CSSValue* list = arguments();
    return list ? list->item(2) : nullptr;
}

XPString CSSRGBColor::getCSSText() const
{
    // The list is null only when it could not be allocated; the text is then empty and not
    // "rgb()".
    return functionText(XPString("rgb"), arguments(), true);
}

CSSRect::CSSRect(CSSValue* arguments)
    : m_values(argumentListOf(arguments, 4, CSS_IDENT, "auto"))
{
}

CSSRect::CSSRect(const CSSRect& other) : CSSObject(other), m_values(copyOf(other.m_values))
{
}

CSSRect::~CSSRect()
{
    retirePeers();
    delete m_values;
}

CSSValue* CSSRect::getRectEdge(unsigned long index) const
{
    return m_values ? m_values->item(index) : nullptr;
}

XPString CSSRect::getCSSText() const
{
    return functionText(CSSAtomText(kCSSAtomRect), m_values, true);
}

CSSCounter::CSSCounter(const XPString& identifier, const XPString& listStyle,
                       const XPString& separator)
    : m_identifier(identifier), m_listStyle(listStyle), m_separator(separator)
{
}

CSSUnicodeRange::CSSUnicodeRange(unsigned long first, unsigned long second)
    : m_first(static_cast<uint32_t>(first)), m_second(static_cast<uint32_t>(second))
{
}

// Takes the value as it comes, without wrapping or padding, so it may be null or a single value.
CSSFormat::CSSFormat(CSSValue* arguments) : m_values(arguments)
{
}

CSSFormat::CSSFormat(const CSSFormat& other) : CSSObject(other), m_values(copyOf(other.m_values))
{
}

CSSFormat::~CSSFormat()
{
    retirePeers();
    delete m_values;
}

CSSValue* CSSFormat::item(unsigned long index) const
{
    // A single value that is not a list gives null even for index 0; getValues() still returns it.
    if (m_values == nullptr || !m_values->isListValue() || m_values->getLength() <= index)
        return nullptr;
    return m_values->item(index);
}

XPString CSSFormat::getCSSText() const
{
    return functionText(XPString("format"), m_values, false);
}

CSSLocal::CSSLocal(CSSValue* arguments) : m_values(arguments)
{
}

CSSLocal::CSSLocal(const CSSLocal& other) : CSSObject(other), m_values(copyOf(other.m_values))
{
}

CSSLocal::~CSSLocal()
{
    retirePeers();
    delete m_values;
}

XPString CSSLocal::getCSSText() const
{
    return functionText(XPString("local"), m_values, false);
}

// The length is taken once, here, and a copy takes over the stored number without counting again.
// Null arguments give 0.
CSSICCColor::CSSICCColor(CSSValue* arguments)
    : m_length(arguments ? static_cast<uint32_t>(arguments->getLength()) : 0), m_values(arguments)
{
}

CSSICCColor::CSSICCColor(const CSSICCColor& other)
    : CSSObject(other), m_length(other.m_length), m_values(copyOf(other.m_values))
{
}

CSSICCColor::~CSSICCColor()
{
    retirePeers();
    delete m_values;
}

CSSValue* CSSICCColor::item(unsigned long index) const
{
    return m_values ? m_values->item(index) : nullptr;
}

XPString CSSICCColor::getCSSText() const
{
    return functionText(CSSAtomText(kCSSAtomICCColor), m_values, false);
}
