// One primitive value: a unit code of the DOM Level 2 Style numbering (plus
// four of this system), the number, string or function object the unit
// calls for, and the value's CSS text. The text is fixed when the payload is
// set, so parsed values keep the text they were written with.
#ifndef CSS_PRIMITIVE_VALUE_H
#define CSS_PRIMITIVE_VALUE_H

#include <cstdint>

#include "XPMemory.h"
#include "XPString.h"

class CSSCounter;
class CSSFormat;
class CSSICCColor;
class CSSLocal;
class CSSObject;
class CSSRGBColor;
class CSSRect;
class CSSUnicodeRange;
class CSSValue;

enum CSSPrimitiveUnitType : unsigned short {
    CSS_UNKNOWN = 0,
    CSS_NUMBER = 1,
    CSS_PERCENTAGE = 2,
    CSS_EMS = 3,
    CSS_EXS = 4,
    CSS_PX = 5,
    CSS_CM = 6,
    CSS_MM = 7,
    CSS_IN = 8,
    CSS_PT = 9,
    CSS_PC = 10,
    CSS_DEG = 11,
    CSS_RAD = 12,
    CSS_GRAD = 13,
    CSS_MS = 14,
    CSS_S = 15,
    CSS_HZ = 16,
    CSS_KHZ = 17,
    CSS_DIMENSION = 18,
    CSS_STRING = 19,
    CSS_URI = 20,
    CSS_IDENT = 21,
    CSS_ATTR = 22,
    CSS_COUNTER = 23,
    CSS_RECT = 24,
    CSS_RGBCOLOR = 25,
    CSS_UNICODE_RANGE = 50,
    CSS_FORMAT = 51,
    CSS_LOCAL = 52,
    CSS_ICC_COLOR = 100
};

// The C library's "%f" form of a number (12 gives 12.000000).
XPString CSSFormatFloat(float number);

class CSSPrimitiveValue : public XPAllocated {
public:
    CSSPrimitiveValue(unsigned short unit, float number, CSSValue* owner);
    CSSPrimitiveValue(unsigned short unit, const XPString& text, CSSValue* owner);
    CSSPrimitiveValue(unsigned short unit, float red, float green, float blue, CSSValue* owner);
    CSSPrimitiveValue(unsigned short unit, float red, float green, float blue,
                      const XPString& text, CSSValue* owner);
    CSSPrimitiveValue(unsigned short unit, const XPString& identifier, const XPString& listStyle,
                      const XPString& separator, CSSValue* owner);
    // Takes ownership of the arguments (kept by a function object or deleted).
    CSSPrimitiveValue(unsigned short unit, CSSValue* arguments, CSSValue* owner);
    CSSPrimitiveValue(const CSSPrimitiveValue& other, CSSValue* owner);
    CSSPrimitiveValue(const CSSPrimitiveValue&) = delete;
    CSSPrimitiveValue& operator=(const CSSPrimitiveValue&) = delete;
    ~CSSPrimitiveValue();

    // The suffix of units 2 to 17; the empty text for every other code.
    static XPString getCSSPrimitiveUnitSuffixString(unsigned short unit);

    unsigned short getPrimitiveType() const { return m_unitType; }
    const XPString& getCSSText() const { return m_text; }
    CSSValue* getOwner() const { return m_owner; }
    void setOwner(CSSValue* owner) { m_owner = owner; }

    void clearCurrentValue();
    void setFloatValue(unsigned short unit, float number);
    // 0 when the stored unit cannot be converted to the requested one.
    float getFloatValue(unsigned short unit) const;
    void setStringValue(unsigned short unit, const XPString& text);
    XPString getStringValue() const;

    CSSCounter* getCounterValue() const;
    CSSRect* getRectValue() const;
    // Made on first request for a colour read from a hash text; null when
    // memory runs out then.
    CSSRGBColor* getRGBColorValue() const;
    // The three numbers of a colour that has not made its object yet;
    // false for every other value.
    bool peekRGBNumbers(float& red, float& green, float& blue) const;
    CSSUnicodeRange* getUnicodeRangeValue() const;
    CSSValue* getFormatParameters() const;
    CSSValue* getLocalParameters() const;
    CSSValue* getICCColorParameters() const;

private:
    void setFromText(unsigned short unit, const XPString& text);
    void setFunctionObject(unsigned short unit, CSSObject* object, const XPString& text);
    CSSObject* objectFor(unsigned short unit) const;

    CSSValue* m_owner;
    // Written by getRGBColorValue when it makes a waiting colour's object.
    mutable union {
        float number;
        XPString* string;
        CSSObject* object;
    } m_payload;
    XPString m_text;
    uint16_t m_unitType = CSS_UNKNOWN;
    // A colour from a hash text ("#8090dd") keeps its bytes here, in room
    // the value has anyway, until someone asks for its object: a document
    // gives thousands of elements a fill and a stroke, and hardly any of
    // them is ever asked for, while each object costs a block.
    uint8_t m_rgb[3] = {0, 0, 0};
    mutable bool m_rgbWaiting = false;
};

#endif // CSS_PRIMITIVE_VALUE_H
