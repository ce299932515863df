#include "CSSSelector.h"

#include <cstdint>

#include "CSSSelectorModifiers.h"
#include "XPDocument.h"
#include "XPElement.h"

namespace {

const XPElement* asElement(const XPNode* node)
{
    if (node == nullptr || node->getNodeType() != ELEMENT_NODE)
        return nullptr;
    return dynamic_cast<const XPElement*>(node);
}

bool isAnyElementName(const XPString& name)
{
    // Asked for every element a rule is tried on: no string is made.
    return name.empty() || (name.length() == 1 && name.c_str()[0] == '*');
}

} // namespace

CSSSimpleSelector::CSSSimpleSelector(const XPString& elementName,
                                     CSSSimpleSelectorModifierList* modifiers)
    : m_elementName(elementName), m_modifiers(modifiers)
{
}

CSSSimpleSelector::~CSSSimpleSelector()
{
    retirePeers();
    delete m_modifiers;
}

XPString CSSSimpleSelector::getText() const
{
    XPString text = m_elementName.isNull() ? XPString::emptyNonNullXPString() : m_elementName;
    if (m_modifiers != nullptr)
        text += m_modifiers->getText();
    return text;
}

unsigned long CSSSimpleSelector::getSpecificity() const
{
    uint32_t specificity = isAnyElementName(m_elementName) ? 0 : 1;
    if (m_modifiers != nullptr)
        specificity += static_cast<uint32_t>(m_modifiers->getSpecificity());
    return specificity;
}

bool CSSSimpleSelector::elementIsSubject(const XPElement* element) const
{
    if (element == nullptr)
        return false;
    if (!isAnyElementName(m_elementName) && m_elementName != element->getLocalName())
        return false;
    return m_modifiers == nullptr || m_modifiers->elementIsSubject(element);
}

CSSSelector::~CSSSelector()
{
    retirePeers();
    while (m_entries.getLength() != 0) {
        const unsigned long last = m_entries.getLength() - 1;
        void* entry = m_entries.remove(last);
        if (last % 2 == 0)
            delete static_cast<CSSSimpleSelector*>(entry);
    }
}

void CSSSelector::appendSimpleSelector(char combinator, CSSSimpleSelector* simple)
{
    if (simple == nullptr)
        return;
    const bool first = m_entries.getLength() == 0;
    try {
        if (!first)
            m_entries.append(CSSList::charEntry(combinator));
        try {
            m_entries.append(simple);
        } catch (...) {
            if (!first)
                m_entries.remove(m_entries.getLength() - 1);
            throw;
        }
    } catch (...) {
        delete simple;
        throw;
    }
}

XPString CSSSelector::getText() const
{
    XPString text = XPString::emptyNonNullXPString();
    const unsigned long length = m_entries.getLength();
    for (unsigned long position = 0; position < length; position += 2) {
        if (position != 0) {
            text += " ";
            const char combinator = CSSList::entryChar(m_entries.item(position - 1));
            if (combinator == '+')
                text += "+ ";
            else if (combinator == '>')
                text += "> ";
        }
        text += simpleSelectorAt(position)->getText();
    }
    return text;
}

unsigned long CSSSelector::getSpecificity() const
{
    uint32_t specificity = 0;
    for (unsigned long position = 0; position < m_entries.getLength(); position += 2)
        specificity += static_cast<uint32_t>(simpleSelectorAt(position)->getSpecificity());
    return specificity;
}

// Child and adjacent-sibling combinators leave no choice: from the element
// matched at `position`, each one names the one element the simple selector
// to its left must match. This walks such a rigid run leftwards, from
// `anchor` at `position`, up to the first simple selector or the first
// descendant combinator, and answers the element the run's leftmost simple
// selector matched (its position in `*leftmost`), or null when the run
// fails.
const XPElement* CSSSelector::matchRigidRun(const XPElement* anchor, unsigned long position,
                                             unsigned long* leftmost) const
{
    const XPElement* e = anchor;
    while (true) {
        if (e == nullptr || !simpleSelectorAt(position)->elementIsSubject(e))
            return nullptr;
        if (position == 0)
            break;
        const char combinator = CSSList::entryChar(m_entries.item(position - 1));
        if (combinator == ' ')
            break;
        if (combinator == '>') {
            // The document above the root element is not an element.
            e = asElement(e->getParentNode());
        } else if (combinator == '+') {
            const XPNode* sibling = e->getPreviousSibling();
            while (sibling != nullptr && sibling->getNodeType() != ELEMENT_NODE)
                sibling = sibling->getPreviousSibling();
            e = asElement(sibling);
        } else {
            return nullptr;
        }
        position -= 2;
    }
    *leftmost = position;
    return e;
}

bool CSSSelector::elementIsSubject(const XPElement* element, unsigned long position) const
{
    const unsigned long length = m_entries.getLength();
    if (length == 0)
        return false;
    if (position == kLastPosition)
        position = length - 1;
    // Combinators sit at odd positions; only simple selectors are tried.
    if (position >= length || position % 2 != 0)
        return false;

    // The selector falls into rigid runs joined by descendant combinators.
    // The run to the left of a descendant combinator may match at any
    // ancestor of the element where the run to its right ended; taking the
    // nearest ancestor at which it matches loses nothing: what lies further
    // left looks only at the ancestors of where this run ends, and the
    // nearer the run is anchored, the more of those there are. So the
    // first success of each search is the answer of a full backtracking
    // search, found in one upward pass and without a call per combinator.
    const XPElement* left = matchRigidRun(element, position, &position);
    if (left == nullptr)
        return false;
    while (position != 0) {
        const unsigned long next = position - 2;
        const XPDocument* document = left->getXPOwnerDocument();
        const XPElement* found = nullptr;
        for (const XPNode* ancestor = left->getParentNode();
             ancestor != nullptr && ancestor != document && found == nullptr;
             ancestor = ancestor->getParentNode()) {
            // An ancestor that is not an element does not match.
            if (const XPElement* candidate = asElement(ancestor))
                found = matchRigidRun(candidate, next, &position);
        }
        if (found == nullptr)
            return false;
        left = found;
    }
    return true;
}

CSSSelectorList::~CSSSelectorList()
{
    retirePeers();
    while (m_selectors.getLength() != 0)
        delete static_cast<CSSSelector*>(m_selectors.remove(m_selectors.getLength() - 1));
}

void CSSSelectorList::insert(CSSSelector* selector, unsigned long index)
{
    if (selector != nullptr)
        m_selectors.insert(selector, index);
}

void CSSSelectorList::append(CSSSelector* selector)
{
    if (selector != nullptr)
        m_selectors.append(selector);
}

void CSSSelectorList::remove(CSSSelector* selector)
{
    m_selectors.remove(static_cast<void*>(selector));
}

CSSSelector* CSSSelectorList::remove(unsigned long index)
{
    return static_cast<CSSSelector*>(m_selectors.remove(index));
}

XPString CSSSelectorList::getText() const
{
    XPString text = XPString::emptyNonNullXPString();
    for (unsigned long i = 0; i < getLength(); ++i) {
        if (i != 0)
            text += " , ";
        text += item(i)->getText();
    }
    return text;
}

bool CSSSelectorList::elementIsSubject(const XPElement* element,
                                       unsigned long* specificity) const
{
    bool matched = false;
    unsigned long best = 0;
    for (unsigned long i = 0; i < getLength(); ++i) {
        const CSSSelector* selector = item(i);
        if (selector == nullptr || !selector->elementIsSubject(element, CSSSelector::kLastPosition))
            continue;
        const unsigned long value = selector->getSpecificity();
        if (!matched || value > best)
            best = value;
        matched = true;
    }
    if (specificity != nullptr)
        *specificity = best;
    return matched;
}
