// A property value: the keyword inherit, one primitive value, or a list of
// values with their separators. Every value owns its primitive value or list.
#ifndef CSS_VALUE_H
#define CSS_VALUE_H

#include <cstdint>

#include "CSSObject.h"
#include "XPString.h"

class CSSCounter;
class CSSICCColor;
class CSSPrimitiveValue;
class CSSRGBColor;
class CSSRect;
class CSSUnicodeRange;
class CSSValueList;

enum CSSValueUnitType : uint16_t {
    CSS_INHERIT = 0,
    CSS_PRIMITIVE_VALUE = 1,
    CSS_VALUE_LIST = 2,
    CSS_CUSTOM = 3
};

class CSSValue : public CSSObject {
public:
    // CSS_INHERIT, an empty list, or a primitive of unit 0 with a null text.
    explicit CSSValue(CSSValueUnitType type);
    // A primitive value from its text (numbers read in the C locale; the text stays).
    CSSValue(unsigned long unit, const XPString& text);
    // A primitive value from a number; its text is the number in "%f" form.
    CSSValue(unsigned long unit, float number);
    // A function value (attr, rect, rgb, format, local, icc-color); takes
    // ownership of the arguments.
    CSSValue(unsigned long unit, CSSValue* arguments);
    CSSValue(unsigned long unit, const XPString& identifier, const XPString& listStyle,
             const XPString& separator);
    CSSValue(unsigned long unit, float red, float green, float blue, const XPString& text);
    CSSValue(unsigned long unit, unsigned char red, unsigned char green, unsigned char blue);
    CSSValue(const CSSValue& other);
    CSSValue& operator=(const CSSValue&) = delete;
    ~CSSValue() override;

    int getClass() const override { return 41; }

    uint16_t getCSSValueType() const { return m_valueType; }
    uint16_t getCSSValueTypeInternal() const { return m_valueType; }
    bool isPrimitiveValue() const { return m_valueType == CSS_PRIMITIVE_VALUE && m_primitive; }
    bool isListValue() const { return m_valueType == CSS_VALUE_LIST && m_list; }
    bool isInheritValue() const { return m_valueType == CSS_INHERIT; }

    XPString getCSSText() const;
    // Text the parser rejects leaves a primitive of unit 0 with the empty text.
    void setCSSText(const XPString& text);
    // Takes over other's type and children and deletes other; null makes
    // this a primitive of unit 0 with the empty text.
    void absorbValueObject(CSSValue* other);
    void deleteChildValueObject();

    // A non-list value acts as a list of one.
    unsigned long getLength() const;
    CSSValue* item(unsigned long index) { return itemWorkhorse(index); }
    const CSSValue* item(unsigned long index) const { return itemWorkhorse(index); }
    char itemSeparator(unsigned long index) const;
    // Lists only. The value is owned afterwards either way: a value that a
    // non-list cannot take is deleted rather than left without an owner.
    void appendValue(CSSValue* value, char separator);
    // Copies of at most count items from first on; free with deleteSubList.
    CSSValue* createSubList(unsigned long first, unsigned long count) const;
    static void deleteSubList(CSSValue* subList);

    // Primitive forwarders: 0, a null string or null for a value that is not
    // primitive; the setters then do nothing.
    unsigned short getPrimitiveType() const;
    float getFloatValue(unsigned short unit) const;
    void setFloatValue(unsigned short unit, float number);
    XPString getStringValue() const;
    void setStringValue(unsigned short unit, const XPString& text);
    CSSCounter* getCounterValue() const;
    CSSRect* getRectValue() const;
    CSSRGBColor* getRGBColorValue() const;
    // The numbers of a primitive colour that has made no object yet.
    bool peekRGBNumbers(float& red, float& green, float& blue) const;
    CSSUnicodeRange* getUnicodeRangeValue() const;
    CSSValue* getFormatParameters() const;
    CSSValue* getLocalParameters() const;
    CSSValue* getICCColorParameters() const;

    CSSPrimitiveValue* getPrimitiveValue() const { return m_primitive; }
    CSSValueList* getValueList() const { return m_list; }

private:
    CSSValue* itemWorkhorse(unsigned long index) const;

    uint16_t m_valueType;
    CSSPrimitiveValue* m_primitive = nullptr;
    CSSValueList* m_list = nullptr;
    // No producer exists; a custom value has no content.
    CSSObject* m_custom = nullptr;
};

#endif // CSS_VALUE_H
