// A declaration block: the body of a rule, an element's style attribute or
// its presentation attributes. Changes made through the script-visible
// operations reach the owning element, which rewrites its style attribute.
#ifndef CSS_STYLE_DECLARATION_H
#define CSS_STYLE_DECLARATION_H

#include "CSSList.h"
#include "CSSObject.h"
#include "XPString.h"

class CSSPropertyDeclaration;
class CSSRule;
class CSSValue;
class ICSSStyleParentElement;
class XPElement;

class CSSStyleDeclaration : public CSSObject {
public:
    CSSStyleDeclaration() = default;
    // Copies every declaration; the references of the copy start null.
    CSSStyleDeclaration(const CSSStyleDeclaration& other);
    CSSStyleDeclaration& operator=(const CSSStyleDeclaration&) = delete;
    // Tells the owner document's host context when the block carried its data.
    ~CSSStyleDeclaration() override;

    int getClass() const override { return 40; }

    // "fill:red;stroke-width:2;"; the empty non-null text for an empty block.
    virtual XPString getCSSText() const;
    // Text that does not parse leaves the block empty; the element is told
    // the text either way.
    virtual void setCSSText(const XPString& text);
    virtual XPString getPropertyValue(const XPString& name) const;
    virtual CSSValue* getPropertyCSSValue(const XPString& name) const;
    // The removed value's text, or a null string when nothing was removed.
    virtual XPString removeProperty(const XPString& name);
    virtual XPString getPropertyPriority(const XPString& name) const;
    // A value or priority that does not parse changes nothing.
    virtual void setProperty(const XPString& name, const XPString& value,
                             const XPString& priority);
    virtual XPString item(unsigned long index) const;

    // For a presentation attribute's text that may end in "!" and a priority.
    void setPropertyWithValueAndPriorityInSingleString(const XPString& name,
                                                       const XPString& valueAndPriority);

    unsigned long getLength() const { return m_declarations.getLength(); }
    CSSRule* getParentRule() const { return m_parentRule; }
    void setParentRule(CSSRule* rule) { m_parentRule = rule; }
    ICSSStyleParentElement* getStyleParentElement() const { return m_styleParentElement; }
    void setStyleParentElement(ICSSStyleParentElement* element) { m_styleParentElement = element; }
    XPElement* getXPOwnerElement() const { return m_ownerElement; }
    void setXPOwnerElement(XPElement* element) { m_ownerElement = element; }
    void* getExternalContextData() const { return m_externalContextData; }
    void setExternalContextData(void* data) { m_externalContextData = data; }

    // Exact (case-sensitive) lookups used by the engine.
    long getPropertyDeclarationIndex(const XPString& name) const;
    // With remove, the declaration leaves the list and belongs to the caller.
    CSSPropertyDeclaration* getPropertyDeclaration(const XPString& name, bool remove);
    CSSPropertyDeclaration* getPropertyDeclaration(const XPString& name) const;
    CSSPropertyDeclaration* getPropertyDeclaration(unsigned long index, bool remove);
    CSSPropertyDeclaration* getPropertyDeclaration(unsigned long index) const;
    bool deletePropertyDeclaration(const XPString& name, bool notify);
    // The block takes ownership.
    void appendPropertyDeclaration(CSSPropertyDeclaration* declaration);
    void replaceOrAppendPropertyDeclaration(const XPString& name,
                                            CSSPropertyDeclaration* declaration);
    void transferAllPropertyDeclarationsFrom(CSSStyleDeclaration* other);
    void deleteListEntries();

private:
    void applyParsedDeclaration(const XPString& name, CSSPropertyDeclaration* declaration);

    CSSList m_declarations;
    CSSRule* m_parentRule = nullptr;
    ICSSStyleParentElement* m_styleParentElement = nullptr;
    XPElement* m_ownerElement = nullptr;
    void* m_externalContextData = nullptr;
};

#endif // CSS_STYLE_DECLARATION_H
