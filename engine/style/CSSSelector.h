// Selectors: a list of comma-separated alternatives, each a chain of simple
// selectors joined by descendant (" "), child (">") or adjacent-sibling
// ("+") combinators whose last simple selector is the subject.
#ifndef CSS_SELECTOR_H
#define CSS_SELECTOR_H

#include "CSSList.h"
#include "CSSObject.h"
#include "XPString.h"

class CSSSimpleSelectorModifierList;
class XPElement;

class CSSSimpleSelector : public CSSObject {
public:
    // An empty name or "*" matches any element. Takes ownership of the
    // modifiers, which may be null.
    CSSSimpleSelector(const XPString& elementName, CSSSimpleSelectorModifierList* modifiers);
    CSSSimpleSelector(const CSSSimpleSelector&) = delete;
    CSSSimpleSelector& operator=(const CSSSimpleSelector&) = delete;
    ~CSSSimpleSelector() override;

    const XPString& getElementName() const { return m_elementName; }
    CSSSimpleSelectorModifierList* getModifiers() const { return m_modifiers; }
    XPString getText() const;
    unsigned long getSpecificity() const;
    // Compares the local name only, exactly; the namespace is not looked at.
    bool elementIsSubject(const XPElement* element) const;

private:
    XPString m_elementName;
    CSSSimpleSelectorModifierList* m_modifiers;
};

class CSSSelector : public CSSObject {
public:
    static constexpr unsigned long kLastPosition = 0xFFFFFFFFul;

    CSSSelector() = default;
    CSSSelector(const CSSSelector&) = delete;
    CSSSelector& operator=(const CSSSelector&) = delete;
    ~CSSSelector() override;

    // The combinator joins the new simple selector to the previous one; the
    // first simple selector's combinator is dropped. Takes ownership.
    void appendSimpleSelector(char combinator, CSSSimpleSelector* simple);
    // Simple selectors and combinators together.
    unsigned long getListLength() const { return m_entries.getLength(); }
    XPString getText() const;
    unsigned long getSpecificity() const;
    // Matches the simple selector at `position` (kLastPosition: the last)
    // against the element and the combinators to its left against the
    // element's ancestors and siblings.
    bool elementIsSubject(const XPElement* element, unsigned long position) const;

private:
    CSSSimpleSelector* simpleSelectorAt(unsigned long position) const
    {
        return static_cast<CSSSimpleSelector*>(m_entries.item(position));
    }
    const XPElement* matchRigidRun(const XPElement* anchor, unsigned long position,
                                   unsigned long* leftmost) const;

    CSSList m_entries;
};

class CSSSelectorList : public CSSObject {
public:
    CSSSelectorList() = default;
    CSSSelectorList(const CSSSelectorList&) = delete;
    CSSSelectorList& operator=(const CSSSelectorList&) = delete;
    ~CSSSelectorList() override;

    unsigned long getLength() const { return m_selectors.getLength(); }
    CSSSelector* item(unsigned long index) const
    {
        return static_cast<CSSSelector*>(m_selectors.item(index));
    }
    // The list takes ownership; CSSListIndexError beyond the end.
    void insert(CSSSelector* selector, unsigned long index);
    void append(CSSSelector* selector);
    // Take a selector out without deleting it.
    void remove(CSSSelector* selector);
    CSSSelector* remove(unsigned long index);
    // The alternatives joined by " , ".
    XPString getText() const;
    // True when any alternative matches; the specificity (always written
    // when given) is the largest among the matching alternatives, else 0.
    bool elementIsSubject(const XPElement* element, unsigned long* specificity) const;

private:
    CSSList m_selectors;
};

#endif // CSS_SELECTOR_H
