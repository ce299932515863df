/*
 * Holds one property value and passes each request on to the child that carries its content, a
 * CSSPrimitiveValue or a CSSValueList. The type tag and the child pointers must agree; the
 * constructors set them together and absorbValueObject() replaces them together. New text is
 * parsed into a separate value whose children are then moved into this one, so the address of the
 * value stays the same for whoever holds it. The children point back to their value, and that link
 * has to be renewed whenever they move.
 */
#include "CSSValue.h"

#include "CSSAtoms.h"
#include "CSSPrimitiveValue.h"
#include "CSSTextParser.h"
#include "CSSValueList.h"

// CSS_INHERIT and CSS_CUSTOM make no child, so code that reads a child must test the pointer or go
// through isPrimitiveValue() and isListValue().
CSSValue::CSSValue(CSSValueUnitType type) : m_valueType(type)
{
    if (type == CSS_VALUE_LIST)
        m_list = new CSSValueList(this);
    else if (type == CSS_PRIMITIVE_VALUE)
        m_primitive = new CSSPrimitiveValue(CSS_UNKNOWN, XPString(), this);
}

CSSValue::CSSValue(unsigned long unit, const XPString& text) : m_valueType(CSS_PRIMITIVE_VALUE)
{
    m_primitive = new CSSPrimitiveValue(static_cast<unsigned short>(unit), text, this);
}

CSSValue::CSSValue(unsigned long unit, float number) : m_valueType(CSS_PRIMITIVE_VALUE)
{
    m_primitive = new CSSPrimitiveValue(static_cast<unsigned short>(unit), number, this);
}

CSSValue::CSSValue(unsigned long unit, CSSValue* arguments) : m_valueType(CSS_PRIMITIVE_VALUE)
{
    m_primitive = new CSSPrimitiveValue(static_cast<unsigned short>(unit), arguments, this);
}

CSSValue::CSSValue(unsigned long unit, const XPString& identifier, const XPString& listStyle,
                   const XPString& separator)
    : m_valueType(CSS_PRIMITIVE_VALUE)
{
    m_primitive = new CSSPrimitiveValue(static_cast<unsigned short>(unit), identifier, listStyle,
                                        separator, this);
}

CSSValue::CSSValue(unsigned long unit, float red, float green, float blue, const XPString& text)
    : m_valueType(CSS_PRIMITIVE_VALUE)
{
    m_primitive =
        new CSSPrimitiveValue(static_cast<unsigned short>(unit), red, green, blue, text, this);
}

// No text is handed on with the bytes, so the primitive value writes its own from the numbers:
// 255, 0, 0 reads "rgb(255.000000, 0.000000, 0.000000)".
CSSValue::CSSValue(unsigned long unit, unsigned char red, unsigned char green, unsigned char blue)
    : m_valueType(CSS_PRIMITIVE_VALUE)
{
    m_primitive = new CSSPrimitiveValue(static_cast<unsigned short>(unit), float(red),
                                        float(green), float(blue), this);
}

// The children are copied, not shared, and each copy gets this value as its owner. Both values can
// then change or be destroyed independently.
CSSValue::CSSValue(const CSSValue& other) : CSSObject(other), m_valueType(other.m_valueType)
{
    if (other.m_primitive != nullptr)
        m_primitive = new CSSPrimitiveValue(*other.m_primitive, this);
    if (other.m_list != nullptr)
        m_list = new CSSValueList(*other.m_list, this);
}

CSSValue::~CSSValue()
{
    retirePeers();
    deleteChildValueObject();
}

void CSSValue::deleteChildValueObject()
{
    // Whatever the type says, no child may outlive its value.
    delete m_primitive;
    // The pointers are cleared because absorbValueObject() also calls this on a value that lives
    // on; a stale pointer would be deleted again by the destructor.
    m_primitive = nullptr;
    delete m_list;
    m_list = nullptr;
    delete m_custom;
    m_custom = nullptr;
}

XPString CSSValue::getCSSText() const
{
    switch (m_valueType) {
    case CSS_PRIMITIVE_VALUE:
        return m_primitive ? m_primitive->getCSSText() : XPString();
    case CSS_VALUE_LIST:
        return m_list ? m_list->getCSSText() : XPString();
    case CSS_INHERIT:
        return CSSAtomText(kCSSAtomInherit);
    default:
        return XPString();
    }
}

// The parser returns a new value or null, and absorbValueObject() handles both, so nothing is left
// to free here.
void CSSValue::setCSSText(const XPString& text)
{
    absorbValueObject(CSSTextParser::get().parseCSSValue(text));
}

// other must be a heap value that nothing else owns, since it is deleted at the end.
void CSSValue::absorbValueObject(CSSValue* other)
{
    // Without this test the value would delete its own children and then itself.
    if (other == this)
        return;
    deleteChildValueObject();
    if (other == nullptr) {
        m_valueType = CSS_PRIMITIVE_VALUE;
        m_primitive =
            new CSSPrimitiveValue(CSS_UNKNOWN, XPString::emptyNonNullXPString(), this);
        return;
    }
    m_valueType = other->m_valueType;
    m_primitive = other->m_primitive;
    m_list = other->m_list;
    m_custom = other->m_custom;
    // The pointers in other must be null before it is deleted, or its destructor would free the
    // children that now belong to this value.
    other->m_primitive = nullptr;
    other->m_list = nullptr;
    other->m_custom = nullptr;
    // The moved children still name other as their owner, which is about to be gone.
    if (m_primitive != nullptr)
        m_primitive->setOwner(this);
    if (m_list != nullptr)
        m_list->setOwner(this);
    delete other;
}

unsigned long CSSValue::getLength() const
{
    if (m_valueType == CSS_VALUE_LIST)
        return m_list ? m_list->getLength() : 0;
    return 1;
}

// Serves both forms of item(), hence the cast. For a value that is not a list, item 0 is the value
// itself and not a copy, so the caller must not delete it.
CSSValue* CSSValue::itemWorkhorse(unsigned long index) const
{
    if (m_valueType == CSS_VALUE_LIST)
        return m_list ? m_list->item(index) : nullptr;
    return index == 0 ? const_cast<CSSValue*>(this) : nullptr;
}

char CSSValue::itemSeparator(unsigned long index) const
{
    if (isListValue())
        return m_list->separator(index);
    return ' ';
}

void CSSValue::appendValue(CSSValue* value, char separator)
{
    if (!isListValue() || value == this) {
        // A value appended to itself is left alone, as deleting it would destroy the object whose
        // method is running.
        if (value != this)
            delete value;
        return;
    }
    m_list->appendValue(value, separator);
}

CSSValue* CSSValue::createSubList(unsigned long first, unsigned long count) const
{
    CSSValue* subList = new CSSValue(CSS_VALUE_LIST);
    const unsigned long length = getLength();
    // Comparing i - first with count, rather than i with first + count, keeps a very large count
    // from overflowing the sum. With 3 items, first 1 and count 5, the loop copies items 1 and 2;
    // a first at or past the end gives an empty list.
    for (unsigned long i = first; i < length && i - first < count; ++i) {
        const CSSValue* value = item(i);
        // Each copy keeps its own separator, including the first, although the list text never
        // writes that one. A null item stays a null entry.
        subList->appendValue(value ? new CSSValue(*value) : nullptr, itemSeparator(i));
    }
    return subList;
}

void CSSValue::deleteSubList(CSSValue* subList)
{
    delete subList;
}

// The 0 for a value that is not primitive equals the unit of an unknown primitive value, so use
// isPrimitiveValue() to tell the two apart.
unsigned short CSSValue::getPrimitiveType() const
{
    return isPrimitiveValue() ? m_primitive->getPrimitiveType() : 0;
}

float CSSValue::getFloatValue(unsigned short unit) const
{
    return isPrimitiveValue() ? m_primitive->getFloatValue(unit) : 0.0f;
}

void CSSValue::setFloatValue(unsigned short unit, float number)
{
    if (isPrimitiveValue())
        m_primitive->setFloatValue(unit, number);
}

// The null string marks a value that is not primitive; a numeric primitive answers a string that
// is empty but not null.
XPString CSSValue::getStringValue() const
{
    return isPrimitiveValue() ? m_primitive->getStringValue() : XPString();
}

void CSSValue::setStringValue(unsigned short unit, const XPString& text)
{
    if (isPrimitiveValue())
        m_primitive->setStringValue(unit, text);
}

CSSCounter* CSSValue::getCounterValue() const
{
    return isPrimitiveValue() ? m_primitive->getCounterValue() : nullptr;
}

CSSRect* CSSValue::getRectValue() const
{
    return isPrimitiveValue() ? m_primitive->getRectValue() : nullptr;
}

CSSRGBColor* CSSValue::getRGBColorValue() const
{
    return isPrimitiveValue() ? m_primitive->getRGBColorValue() : nullptr;
}

// When the value is not primitive this answers false and leaves the three numbers untouched.
bool CSSValue::peekRGBNumbers(float& red, float& green, float& blue) const
{
    return isPrimitiveValue() && m_primitive && m_primitive->peekRGBNumbers(red, green, blue);
}

CSSUnicodeRange* CSSValue::getUnicodeRangeValue() const
{
    return isPrimitiveValue() ? m_primitive->getUnicodeRangeValue() : nullptr;
}

CSSValue* CSSValue::getFormatParameters() const
{
    return isPrimitiveValue() ? m_primitive->getFormatParameters() : nullptr;
}

CSSValue* CSSValue::getLocalParameters() const
{
    return isPrimitiveValue() ? m_primitive->getLocalParameters() : nullptr;
}

CSSValue* CSSValue::getICCColorParameters() const
{
    return isPrimitiveValue() ? m_primitive->getICCColorParameters() : nullptr;
}
