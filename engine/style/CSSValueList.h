// The items of a list value, each with the separator that stands before it
// (the first item's is never written).
#ifndef CSS_VALUE_LIST_H
#define CSS_VALUE_LIST_H

#include "CSSList.h"
#include "XPMemory.h"
#include "XPString.h"

class CSSValue;

class CSSValueList : public XPAllocated {
public:
    explicit CSSValueList(CSSValue* owner);
    CSSValueList(const CSSValueList& other, CSSValue* owner);
    CSSValueList(const CSSValueList&) = delete;
    CSSValueList& operator=(const CSSValueList&) = delete;
    ~CSSValueList();

    // The list owns the value.
    void appendValue(CSSValue* value, char separator);
    unsigned long getLength() const { return m_values.getLength(); }
    CSSValue* item(unsigned long index) const;
    // The separator stored with the item; a blank out of range.
    char separator(unsigned long index) const;
    // "a b, c": a blank follows every "," separator; null for an empty list.
    XPString getCSSText() const;

    CSSValue* getOwner() const { return m_owner; }
    void setOwner(CSSValue* owner) { m_owner = owner; }

private:
    CSSList m_values;
    CSSList m_separators;
    CSSValue* m_owner;
};

#endif // CSS_VALUE_LIST_H
