// The conditions of one simple selector: id, class, attribute and
// pseudo-class tests, each with its specificity and text.
#ifndef CSS_SELECTOR_MODIFIERS_H
#define CSS_SELECTOR_MODIFIERS_H

#include <cstdint>

#include "CSSList.h"
#include "CSSObject.h"
#include "XPString.h"

class XPElement;

// One condition on an element. Lists hold conditions through this base alone, so a new kind needs
// only these four answers to take part in matching, weighing and printing.
class CSSSimpleSelectorModifier : public CSSObject {
public:
    enum ModifierType { kIDModifier = 1, kAttributeModifier = 2, kClassModifier = 3,
                        kPsuedoClassModifier = 4 };

    virtual unsigned long getType() const = 0;
    virtual XPString getText() const = 0;
    // Attributes take part only when they have no namespace; every
    // comparison is exact and case-sensitive.
    virtual bool elementIsSubject(const XPElement* element) const = 0;
    // Weights are summed by the list, with ids in units of 0x10000 and classes, attributes and
    // pseudo-classes in units of 0x100, which leaves the low byte for element names.
    virtual unsigned long getSpecificity() const = 0;
};

class CSSIDSelector : public CSSSimpleSelectorModifier {
public:
    explicit CSSIDSelector(const XPString& id);

    unsigned long getType() const override { return kIDModifier; }
    XPString getText() const override;
    bool elementIsSubject(const XPElement* element) const override;
    unsigned long getSpecificity() const override { return 0x10000; }

private:
    XPString m_id;
};

class CSSAttributeSelector : public CSSSimpleSelectorModifier {
public:
    // The kind is fixed at construction and steers both the text and the comparison, so a new
    // operator needs a case in the constructor, in getText and in elementIsSubject.
    enum Kind {
        kNoUsableOperator = 0,
        kPresent = 1,
        kEquals = 2,
        kContainsWord = 3,
        kStartsWithWord = 4
    };

    // The kind follows from the operator text: "", "=", "~=" or "|=".
    CSSAttributeSelector(const XPString& attributeName, const XPString& operatorText,
                         const XPString& value);

    unsigned long getType() const override { return kAttributeModifier; }
    XPString getText() const override;
    bool elementIsSubject(const XPElement* element) const override;
    unsigned long getSpecificity() const override { return 0x100; }
    uint32_t getKind() const { return m_kind; }

protected:
    // Protected because the class condition prints m_value in its own form.
    XPString m_attributeName;
    XPString m_value;
    uint32_t m_kind;
};

// Inherits matching and the weight of 0x100, and differs in type and text. getKind() reports
// kContainsWord here.
class CSSClassSelector : public CSSAttributeSelector {
public:
    explicit CSSClassSelector(const XPString& className);

    unsigned long getType() const override { return kClassModifier; }
    // [class.red]
    XPString getText() const override;
};

class CSSPsuedoClassSelector : public CSSSimpleSelectorModifier {
public:
    // Only kFirstChild, kLink and kLang can match; the other kinds are kept for text and weight.
    // The tests pass some of these values as plain numbers, so renumbering would change what they
    // check.
    enum Kind {
        kUnknownIdentifier = 0,
        kUnknownFunction = 1,
        kFirstChild = 2,
        kLink = 3,
        kVisited = 4,
        kActive = 5,
        kHover = 6,
        kFocus = 7,
        kLang = 8
    };

    CSSPsuedoClassSelector(unsigned long kind, const XPString& name);
    CSSPsuedoClassSelector(unsigned long kind, const XPString& name, const XPString& parameter);

    unsigned long getType() const override { return kPsuedoClassModifier; }
    XPString getText() const override;
    bool elementIsSubject(const XPElement* element) const override;
    unsigned long getSpecificity() const override { return 0x100; }
    unsigned long getPsuedoClassType() const { return m_kind; }
    XPString getFunctionParam() const { return m_parameter; }

private:
    XPString m_name;
    // Printed for the two function kinds and compared only for kLang; the two-argument constructor
    // leaves it empty.
    XPString m_parameter;
    uint32_t m_kind;
};

// The conditions of one simple selector, all of which must hold. It owns its modifiers and deletes
// them in the destructor, so copying is disabled: two lists with the same pointers would delete
// them twice.
class CSSSimpleSelectorModifierList : public CSSObject {
public:
    CSSSimpleSelectorModifierList() = default;
    CSSSimpleSelectorModifierList(const CSSSimpleSelectorModifierList&) = delete;
    CSSSimpleSelectorModifierList& operator=(const CSSSimpleSelectorModifierList&) = delete;
    ~CSSSimpleSelectorModifierList() override;

    // Takes ownership.
    void appendModifier(CSSSimpleSelectorModifier* modifier);
    unsigned long getLength() const { return m_modifiers.getLength(); }
    CSSSimpleSelectorModifier* item(unsigned long index) const
    {
        // The cast holds because appendModifier is the only way into the list and accepts nothing
        // but modifiers. The pointer returned stays owned by the list.
        return static_cast<CSSSimpleSelectorModifier*>(m_modifiers.item(index));
    }
    XPString getText() const;
    unsigned long getSpecificity() const;
    // True when every modifier matches.
    bool elementIsSubject(const XPElement* element) const;

private:
    CSSList m_modifiers;
};

#endif // CSS_SELECTOR_MODIFIERS_H
