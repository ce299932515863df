/*
 * Answers three questions about the conditions on one simple selector: whether an element meets
 * them, how much they weigh, and how they read as text. The modifier list asks its modifiers in
 * order and stops at the first that fails, while texts and weights are gathered from every one.
 * Id, attribute and class conditions look up attributes that have no namespace, whereas the
 * language pseudo-class reads xml:lang up the ancestors. A class condition is an attribute
 * condition fixed to the word operator, so it shares the attribute matching and supplies only its
 * own text. Matching changes neither the element nor the modifier.
 */
#include "CSSSelectorModifiers.h"

#include <cstring>

#include "CSSAtoms.h"
#include "CSSSerialization.h"
#include "XPElement.h"
#include "XPNamedNodeMap.h"

namespace {

// Attribute conditions look only at attributes without a namespace.
const XPString& noNamespace()
{
    // Built on the first call and kept for the rest of the run, so handing out a reference is
    // sound and no string is made per lookup.
    static const XPString s_none;
    return s_none;
}

const XPElement* asElement(const XPNode* node)
{
    // The document above a root element is not an element, so a walk up the parents ends here with
    // null.
    if (node == nullptr || node->getNodeType() != ELEMENT_NODE)
        return nullptr;
    return dynamic_cast<const XPElement*>(node);
}

// Words are separated by the space character only.
bool hasWord(const XPString& text, const XPString& word)
{
    XPString::size_type start = 0;
    const XPString::size_type length = text.length();
    while (start < length) {
        if (text[start] == ' ') {
            ++start;
            continue;
        }
        // start is on a non-space character here, so the word found is never empty. An empty
        // wanted word therefore matches nothing. For "red blue" the first pass compares "red" (0
        // to 3) and the next, after the space, "blue" (4 to 8).
        XPString::size_type end = text.find(' ', start);
        if (end == XPString::npos)
            end = length;
        if (text.compare(start, end - start, word) == 0)
            return true;
        start = end;
    }
    return false;
}

// "en" matches "en" and "en-US", "en-US" matches "en-US" and "en-US-x".
bool equalsOrStartsWithWordAndHyphen(const XPString& text, const XPString& word)
{
    if (text == word)
        return true;
    // The length test comes first, so that indexing at word.length() stays inside the text. For
    // "en" against "english" the character at index 2 is "g", not a hyphen, and the match fails.
    return text.length() > word.length() && text[word.length()] == '-' &&
           text.compare(0, word.length(), word) == 0;
}

// False only when the element surely has no attribute of that local name
// without a namespace: a look at its records' names, cheaper than the
// namespace lookup for the usual element that lacks the attribute. Attribute
// nodes, and any record whose name ends in the local name, leave the answer
// to the general lookup.
bool mayHaveAttributeWithoutNamespace(const XPElement& element, const XPString& localName)
{
    const XPNamedNodeMap* attributes = element.getXPAttributes();
    if (attributes == nullptr)
        return false;
    // The scan below sees only the name records, so once attribute nodes exist it can no longer
    // prove absence.
    if (attributes->getLastAttr() != nullptr)
        return true;
    const XPString::size_type n = localName.length();
    if (n == 0)
        return attributes->getPairCount() != 0;
    for (int32_t i = 0; i < attributes->getPairCount(); ++i) {
        const XPString& name = attributes->getPair(i).m_name;
        // Comparing the tail lets a prefixed name through: "xml:space" ends in "space" and gives
        // true, and the caller's namespace lookup then decides. A wrong true costs only time, but
        // a wrong false would lose a match.
        if (name.length() >= n
            && std::memcmp(name.c_str() + (name.length() - n), localName.c_str(), n) == 0)
            return true;
    }
    return false;
}

} // namespace

CSSIDSelector::CSSIDSelector(const XPString& id) : m_id(id)
{
}

XPString CSSIDSelector::getText() const
{
    XPString text("#");
    text += m_id;
    return text;
}

bool CSSIDSelector::elementIsSubject(const XPElement* element) const
{
    return element != nullptr && element->getAttributeNS(noNamespace(), XPString("id")) == m_id;
}

CSSAttributeSelector::CSSAttributeSelector(const XPString& attributeName,
                                           const XPString& operatorText, const XPString& value)
    : m_attributeName(attributeName), m_value(value), m_kind(kNoUsableOperator)
{
    // Operator text that is none of these, such as "^=", keeps kNoUsableOperator. The object is
    // still built and carries its usual weight, but matches no element.
    if (operatorText.empty())
        m_kind = kPresent;
    else if (operatorText == XPString("="))
        m_kind = kEquals;
    else if (operatorText == XPString("~="))
        m_kind = kContainsWord;
    else if (operatorText == XPString("|="))
        m_kind = kStartsWithWord;
}

XPString CSSAttributeSelector::getText() const
{
    XPString text("[");
    text += m_attributeName;
    const char* operatorText = nullptr;
    switch (m_kind) {
    case kEquals:
        operatorText = "=";
        break;
    case kContainsWord:
        operatorText = "~=";
        break;
    case kStartsWithWord:
        operatorText = "|=";
        break;
    default:
        break;
    }
    if (operatorText != nullptr) {
        text += operatorText;
        text += CSSQuotedString(m_value);
    }
    text += "]";
    return text;
}

bool CSSAttributeSelector::elementIsSubject(const XPElement* element) const
{
    // The cheap scan stands before the namespace lookup so that elements lacking the attribute
    // leave early. Presence is settled here for all kinds, so an absent attribute is never
    // compared as if it were an empty value.
    if (element == nullptr || !mayHaveAttributeWithoutNamespace(*element, m_attributeName)
        || !element->hasAttributeNS(noNamespace(), m_attributeName))
        return false;
    if (m_kind == kPresent)
        return true;
    const XPString value = element->getAttributeNS(noNamespace(), m_attributeName);
    switch (m_kind) {
    case kEquals:
        return value == m_value;
    case kContainsWord:
        return hasWord(value, m_value);
    case kStartsWithWord:
        return equalsOrStartsWithWordAndHyphen(value, m_value);
    default:
        return false;
    }
}

// "class" with "~=" selects kContainsWord, so .red matches class="red blue" through the inherited
// elementIsSubject, word by word.
CSSClassSelector::CSSClassSelector(const XPString& className)
    : CSSAttributeSelector(XPString("class"), XPString("~="), className)
{
}

XPString CSSClassSelector::getText() const
{
    // The form a class condition is written in, so that it reads back.
    XPString text(".");
    text += m_value;
    return text;
}

CSSPsuedoClassSelector::CSSPsuedoClassSelector(unsigned long kind, const XPString& name)
    : m_name(name), m_parameter(XPString::emptyNonNullXPString()),
      m_kind(static_cast<uint32_t>(kind))
{
}

CSSPsuedoClassSelector::CSSPsuedoClassSelector(unsigned long kind, const XPString& name,
                                               const XPString& parameter)
    : m_name(name), m_parameter(parameter), m_kind(static_cast<uint32_t>(kind))
{
}

XPString CSSPsuedoClassSelector::getText() const
{
    XPString text(":");
    text += m_name;
    // Only the two function kinds print parentheses, so kLang with "en" gives ":lang(en)" and
    // kFirstChild gives ":first-child".
    if (m_kind == kUnknownFunction || m_kind == kLang) {
        // The name is kept without its opening parenthesis.
        text += "(";
        text += m_parameter;
        text += ")";
    }
    return text;
}

bool CSSPsuedoClassSelector::elementIsSubject(const XPElement* element) const
{
    if (element == nullptr)
        return false;
    switch (m_kind) {
    case kFirstChild:
        // Text and comments before the element are stepped over; one earlier element is enough to
        // fail. A root element with no element before it counts as a first child.
        for (const XPNode* sibling = element->getPreviousSibling(); sibling != nullptr;
             sibling = sibling->getPreviousSibling()) {
            if (sibling->getNodeType() == ELEMENT_NODE)
                return false;
        }
        return true;
    case kLink: {
        // The link test rests on the local name and the namespace alone, and the name is compared
        // first because it rules out most elements.
        if (element->getLocalName() != XPString("a"))
            return false;
        const XPString uri = element->getNamespaceURI();
        return uri == CSSAtomText(kCSSAtomSVGNamespace) ||
               uri == CSSAtomText(kCSSAtomSVGStylableNamespace);
    }
    case kLang: {
        const XPString xmlNamespace = CSSAtomText(kCSSAtomXMLNamespace);
        const XPString lang("lang");
        // The walk starts at the element itself and does not stop at a nearer, different value:
        // with "fr" on the parent and "en" further up, "en" still matches. The comparison is of
        // the whole value, so "en-GB" does not satisfy "en".
        for (const XPElement* e = element; e != nullptr; e = asElement(e->getParentNode())) {
            const XPString value = e->getAttributeNS(xmlNamespace, lang);
            if (!value.empty() && value == m_parameter)
                return true;
        }
        return false;
    }
    default:
        // visited, active, hover, focus and unknown pseudo-classes never apply.
        return false;
    }
}

CSSSimpleSelectorModifierList::~CSSSimpleSelectorModifierList()
{
    retirePeers();
    // The list entry is taken out before its modifier is deleted, so the list never holds a
    // pointer to a deleted object. The length is tested first, which keeps the index from going
    // below zero.
    while (m_modifiers.getLength() != 0)
        delete static_cast<CSSSimpleSelectorModifier*>(
            m_modifiers.remove(m_modifiers.getLength() - 1));
}

void CSSSimpleSelectorModifierList::appendModifier(CSSSimpleSelectorModifier* modifier)
{
    if (modifier == nullptr)
        return;
    try {
        // Ownership passes even when the append throws: the modifier is deleted and the exception
        // goes on, so a caller must not delete it afterwards.
        m_modifiers.append(modifier);
    } catch (...) {
        delete modifier;
        throw;
    }
}

XPString CSSSimpleSelectorModifierList::getText() const
{
    XPString text = XPString::emptyNonNullXPString();
    for (unsigned long i = 0; i < getLength(); ++i)
        text += item(i)->getText();
    return text;
}

unsigned long CSSSimpleSelectorModifierList::getSpecificity() const
{
    // The sum is kept in 32 bits. One id, one class and one attribute give 0x10000 + 0x100 + 0x100
    // = 0x10200.
    uint32_t specificity = 0;
    for (unsigned long i = 0; i < getLength(); ++i)
        specificity += static_cast<uint32_t>(item(i)->getSpecificity());
    return specificity;
}

bool CSSSimpleSelectorModifierList::elementIsSubject(const XPElement* element) const
{
    // An empty list accepts any element. The null check is left to the single modifiers.
    for (unsigned long i = 0; i < getLength(); ++i) {
        if (!item(i)->elementIsSubject(element))
            return false;
    }
    return true;
}
