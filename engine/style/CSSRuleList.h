// The rules of a sheet or a media rule, in order; owned.
#ifndef CSS_RULE_LIST_H
#define CSS_RULE_LIST_H

#include "CSSList.h"
#include "CSSObject.h"
#include "XPString.h"

class CSSRule;

class CSSRuleList : public CSSObject {
public:
    // insertRule's answer for text that does not parse.
    static constexpr unsigned long kNoIndex = 0xFFFFFFFFul;

    CSSRuleList() = default;
    CSSRuleList(const CSSRuleList&) = delete;
    CSSRuleList& operator=(const CSSRuleList&) = delete;
    ~CSSRuleList() override;

    int getClass() const override { return 31; }

    unsigned long getLength() const { return m_rules.getLength(); }
    CSSRule* item(unsigned long index) const { return static_cast<CSSRule*>(m_rules.item(index)); }
    // The list takes ownership.
    void appendRule(CSSRule* rule);
    // Parses the first rule of the text; kNoIndex when there is none. An
    // index beyond the end throws CSSListIndexError and keeps nothing.
    unsigned long insertRule(const XPString& text, unsigned long index);
    unsigned long insertRule(CSSRule* rule, unsigned long index);
    void deleteRule(unsigned long index);
    // Takes the rule out; the caller owns it.
    CSSRule* removeRule(unsigned long index);

    // Moves every rule of source to the end of target, deletes the source
    // list, clears both pointers and answers the joined list.
    static CSSRuleList* MergeAndDeleteCSSRuleLists(CSSRuleList** target, CSSRuleList** source);

private:
    CSSList m_rules;
};

#endif // CSS_RULE_LIST_H
