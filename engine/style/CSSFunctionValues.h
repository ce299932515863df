// The objects behind function values: rgb(), rect(), counter(), unicode
// ranges, format(), local() and icc-color(). Each owns its argument value.
#ifndef CSS_FUNCTION_VALUES_H
#define CSS_FUNCTION_VALUES_H

#include <cstdint>

#include "CSSObject.h"
#include "XPString.h"

class CSSValue;

class CSSRGBColor : public CSSObject {
public:
    // Three numbers, each written in "%f" form.
    CSSRGBColor(float red, float green, float blue);
    // Missing arguments are padded with the number 0.
    explicit CSSRGBColor(CSSValue* arguments);
    CSSRGBColor(const CSSRGBColor& other);
    CSSRGBColor& operator=(const CSSRGBColor&) = delete;
    ~CSSRGBColor() override;

    CSSValue* getRed() const;
    CSSValue* getGreen() const;
    CSSValue* getBlue() const;
    CSSValue* getFunctionParameters() const { return arguments(); }
    XPString getCSSText() const;

    // The three numbers a colour made from numbers holds, as long as its
    // argument values (which scripts may change) have not been made;
    // false once they have, or for a colour made from arguments.
    bool getNumbers(float& red, float& green, float& blue) const;

private:
    // The argument list. A colour made from numbers makes it on first use:
    // most colours are only ever read as numbers. Null when memory runs
    // out.
    CSSValue* arguments() const;

    mutable CSSValue* m_values;
    float m_numbers[3] = {0, 0, 0};
};

class CSSRect : public CSSObject {
public:
    // Missing edges are padded with the identifier auto.
    explicit CSSRect(CSSValue* arguments);
    CSSRect(const CSSRect& other);
    CSSRect& operator=(const CSSRect&) = delete;
    ~CSSRect() override;

    CSSValue* getRectEdge(unsigned long index) const;
    CSSValue* getTop() const { return getRectEdge(0); }
    CSSValue* getRight() const { return getRectEdge(1); }
    CSSValue* getBottom() const { return getRectEdge(2); }
    CSSValue* getLeft() const { return getRectEdge(3); }
    CSSValue* getFunctionParameters() const { return m_values; }
    XPString getCSSText() const;

private:
    CSSValue* m_values;
};

class CSSCounter : public CSSObject {
public:
    CSSCounter(const XPString& identifier, const XPString& listStyle, const XPString& separator);
    CSSCounter(const CSSCounter& other) = default;
    CSSCounter& operator=(const CSSCounter&) = delete;

    int getClass() const override { return 42; }
    XPString getIdentifier() const { return m_identifier; }
    XPString getListStyle() const { return m_listStyle; }
    XPString getSeparator() const { return m_separator; }

private:
    XPString m_identifier;
    XPString m_listStyle;
    XPString m_separator;
};

class CSSUnicodeRange : public CSSObject {
public:
    CSSUnicodeRange(unsigned long first, unsigned long second);
    CSSUnicodeRange(const CSSUnicodeRange& other) = default;
    CSSUnicodeRange& operator=(const CSSUnicodeRange&) = delete;

    uint32_t getFirst() const { return m_first; }
    uint32_t getSecond() const { return m_second; }

private:
    uint32_t m_first;
    uint32_t m_second;
};

class CSSFormat : public CSSObject {
public:
    explicit CSSFormat(CSSValue* arguments);
    CSSFormat(const CSSFormat& other);
    CSSFormat& operator=(const CSSFormat&) = delete;
    ~CSSFormat() override;

    CSSValue* getValues() const { return m_values; }
    // An item of a list argument; null otherwise.
    CSSValue* item(unsigned long index) const;
    XPString getCSSText() const;

private:
    CSSValue* m_values;
};

class CSSLocal : public CSSObject {
public:
    explicit CSSLocal(CSSValue* arguments);
    CSSLocal(const CSSLocal& other);
    CSSLocal& operator=(const CSSLocal&) = delete;
    ~CSSLocal() override;

    CSSValue* getName() const { return m_values; }
    XPString getCSSText() const;

private:
    CSSValue* m_values;
};

class CSSICCColor : public CSSObject {
public:
    explicit CSSICCColor(CSSValue* arguments);
    CSSICCColor(const CSSICCColor& other);
    CSSICCColor& operator=(const CSSICCColor&) = delete;
    ~CSSICCColor() override;

    uint32_t getLength() const { return m_length; }
    CSSValue* getValues() const { return m_values; }
    CSSValue* item(unsigned long index) const;
    XPString getCSSText() const;

private:
    uint32_t m_length;
    CSSValue* m_values;
};

#endif // CSS_FUNCTION_VALUES_H
