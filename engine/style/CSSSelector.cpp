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
    return name.empty() || name == XPString("*");
}

} // namespace

CSSSimpleSelector::CSSSimpleSelector(const XPString& elementName,
                                     CSSSimpleSelectorModifierList* modifiers)
    : m_elementName(elementName), m_modifiers(modifiers)
{
}

CSSSimpleSelector::~CSSSimpleSelector()
{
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

    const XPElement* e = element;
    while (true) {
        if (e == nullptr || !simpleSelectorAt(position)->elementIsSubject(e))
            return false;
        if (position == 0)
            return true;
        const char combinator = CSSList::entryChar(m_entries.item(position - 1));
        const unsigned long left = position - 2;
        switch (combinator) {
        case ' ': {
            // Every ancestor is tried: a failure higher up does not end the search.
            const XPDocument* document = e->getXPOwnerDocument();
            for (const XPNode* ancestor = e->getParentNode();
                 ancestor != nullptr && ancestor != document;
                 ancestor = ancestor->getParentNode()) {
                const XPElement* candidate = asElement(ancestor);
                if (candidate != nullptr && elementIsSubject(candidate, left))
                    return true;
            }
            return false;
        }
        case '>':
            // The document above the root element is not an element.
            e = asElement(e->getParentNode());
            if (e == nullptr)
                return false;
            break;
        case '+': {
            const XPNode* sibling = e->getPreviousSibling();
            while (sibling != nullptr && sibling->getNodeType() != ELEMENT_NODE)
                sibling = sibling->getPreviousSibling();
            e = asElement(sibling);
            if (e == nullptr)
                return false;
            break;
        }
        default:
            return false;
        }
        position = left;
    }
}

CSSSelectorList::~CSSSelectorList()
{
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
