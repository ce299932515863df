/*
 * Keeps an ordered list of rules and deletes those still in it when it dies. Rules enter by
 * appending, inserting or merging, and leave by deleteRule or, with ownership passing to the
 * caller, by removeRule. The exception paths keep each rule with exactly one owner.
 */
#include "CSSRuleList.h"

#include "CSSRule.h"
#include "CSSTextParser.h"

CSSRuleList::~CSSRuleList()
{
    retirePeers();
    while (m_rules.getLength() != 0)
        delete static_cast<CSSRule*>(m_rules.remove(m_rules.getLength() - 1));
}

void CSSRuleList::appendRule(CSSRule* rule)
{
    if (rule == nullptr)
        return;
    try {
        m_rules.append(rule);
    } catch (...) {
        // Ownership passed with the call, so a failed append must not leak the rule.
        delete rule;
        throw;
    }
}

unsigned long CSSRuleList::insertRule(const XPString& text, unsigned long index)
{
    CSSRule* rule = CSSTextParser::get().parseRule(text);
    if (rule == nullptr)
        return kNoIndex;
    try {
        return insertRule(rule, index);
    } catch (...) {
        // The pointer overload leaves the rule with its caller when it throws, so the rule parsed
        // here has to be deleted.
        delete rule;
        throw;
    }
}

unsigned long CSSRuleList::insertRule(CSSRule* rule, unsigned long index)
{
    if (rule == nullptr)
        return kNoIndex;
    m_rules.insert(rule, index);
    return index;
}

void CSSRuleList::deleteRule(unsigned long index)
{
    delete removeRule(index);
}

CSSRule* CSSRuleList::removeRule(unsigned long index)
{
    return static_cast<CSSRule*>(m_rules.remove(index));
}

CSSRuleList* CSSRuleList::MergeAndDeleteCSSRuleLists(CSSRuleList** target, CSSRuleList** source)
{
    CSSRuleList* into = target ? *target : nullptr;
    CSSRuleList* from = source ? *source : nullptr;
    if (target != nullptr)
        *target = nullptr;
    if (source != nullptr)
        *source = nullptr;
    if (into == nullptr)
        return from;
    // Merging a list with itself would append to the list being walked and never reach its end.
    if (from == nullptr || from == into)
        return into;
    const unsigned long originalLength = into->getLength();
    try {
        for (unsigned long i = 0; i < from->getLength(); ++i)
            into->m_rules.append(from->item(i));
    } catch (...) {
        // No rule may end up owned by both lists.
        while (into->getLength() > originalLength)
            into->m_rules.remove(into->getLength() - 1);
        *target = into;
        *source = from;
        throw;
    }
    // Emptied before the delete, since the destructor would delete the rules that now belong to
    // the joined list.
    while (from->m_rules.getLength() != 0)
        from->m_rules.remove(from->m_rules.getLength() - 1);
    delete from;
    return into;
}
