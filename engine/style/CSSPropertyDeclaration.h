// One declaration of a block: property name, value and priority.
#ifndef CSS_PROPERTY_DECLARATION_H
#define CSS_PROPERTY_DECLARATION_H

#include "CSSObject.h"
#include "XPString.h"

class CSSValue;

class CSSPropertyDeclaration : public CSSObject {
public:
    // Takes ownership of the value, which may be null.
    CSSPropertyDeclaration(const XPString& property, CSSValue* value, const XPString& priority);
    // Deep-copies the value.
    CSSPropertyDeclaration(const CSSPropertyDeclaration& other);
    CSSPropertyDeclaration& operator=(const CSSPropertyDeclaration&) = delete;
    ~CSSPropertyDeclaration() override;

    const XPString& getProperty() const { return m_property; }
    // The priority word without "!", or empty.
    const XPString& getPriority() const { return m_priority; }
    CSSValue* getCSSValue() const { return m_value; }
    XPString getValue() const;
    // fill:red !important
    XPString getCSSText() const;

    // Deletes the declaration and hands its value to the caller.
    static CSSValue* deleteAndRemoveCSSValue(CSSPropertyDeclaration* declaration);

private:
    XPString m_property;
    XPString m_priority;
    CSSValue* m_value;
};

#endif // CSS_PROPERTY_DECLARATION_H
