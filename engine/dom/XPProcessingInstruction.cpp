/*
 * Stores a processing instruction's data as the node value and reads name="value" pairs out of it
 * on request. The pairs live in a singly linked chain that the node owns, and lookups search that
 * chain, not the data. Neither construction nor setData fills it, so computePseudoAttributeValues
 * must run before a lookup and again after the data changes.
 */
#include "XPProcessingInstruction.h"

#include "XPLinkedChain.h"
#include "XPStringUtils.h"

XPPseudoNameValuePair::XPPseudoNameValuePair(const XPString& name, const XPString& value,
                                             XPPseudoNameValuePair* next)
    : m_name(name)
    , m_value(value)
    , m_next(next)
{
}

XPPseudoNameValuePair::XPPseudoNameValuePair(const XPPseudoNameValuePair& other)
    : m_name(other.m_name)
    , m_value(other.m_value)
    , m_next(nullptr)
{
    // Appending at the tail keeps the source's order, which lookups depend on when a name occurs
    // twice.
    XPPseudoNameValuePair* tail = this;
    for (const XPPseudoNameValuePair* pair = other.m_next; pair; pair = pair->m_next) {
        tail->m_next = new XPPseudoNameValuePair(pair->m_name, pair->m_value, nullptr);
        tail = tail->m_next;
    }
}

XPPseudoNameValuePair::~XPPseudoNameValuePair()
{
    XPDeleteChain(m_next, &XPPseudoNameValuePair::m_next);
}

XPProcessingInstruction::XPProcessingInstruction(XPDocument* document, const XPString& target,
                                                 const XPString& data)
    : XPContainerNode(document, PROCESSING_INSTRUCTION_NODE, target, XPString(), XPString(),
                      nullptr, &data, nullptr, 0)
    , m_pseudoAttributes(nullptr)
{
}

XPProcessingInstruction::XPProcessingInstruction(const XPProcessingInstruction& other)
    : XPContainerNode(other)
    , m_pseudoAttributes(nullptr)
{
}

XPProcessingInstruction::~XPProcessingInstruction()
{
    delete m_pseudoAttributes;
}

XPString XPProcessingInstruction::getData() const
{
    const XPString data = XPContainerNode::getNodeValue();
    // Null and empty data both come back as the non-null empty string.
    return data.empty() ? XPString::emptyNonNullXPString() : data;
}

void XPProcessingInstruction::setData(const XPString& data)
{
    setNodeValueInPlace(data);
}

namespace {

bool isPseudoWhitespace(char c)
{
    return c == ' ' || c == '\r' || c == '\n' || c == '\t';
}

} // namespace

void XPProcessingInstruction::computePseudoAttributeValues()
{
    // Dropping the old chain first makes a second call replace the pairs instead of adding to
    // them, and leaves a valid empty chain if parsing stops at once.
    delete m_pseudoAttributes;
    m_pseudoAttributes = nullptr;

    const XPString text = getData();
    const char* bytes = text.c_str();
    const XPString::size_type length = text.length();
    XPString::size_type pos = 0;
    auto skipWhitespace = [&] {
        while (pos < length && isPseudoWhitespace(bytes[pos]))
            ++pos;
    };

    // Each malformed spot ends the parse but keeps the pairs already read: a="1" b=2 yields only
    // a, because 2 is unquoted. No white space is required between a closing quote and the next
    // name.
    for (;;) {
        skipWhitespace();
        if (pos >= length)
            return;
        const XPString::size_type nameStart = pos;
        while (pos < length && !isPseudoWhitespace(bytes[pos]) && bytes[pos] != '=')
            ++pos;
        if (pos >= length)
            return;
        const XPString name = text.substr(nameStart, pos - nameStart);
        skipWhitespace();
        if (pos >= length || bytes[pos] != '=')
            return;
        ++pos;
        skipWhitespace();
        if (pos >= length || (bytes[pos] != '"' && bytes[pos] != '\''))
            return;
        // Only the same kind of quote closes the value, so a="it's" gives it's.
        const char quote = bytes[pos++];
        const XPString::size_type close = text.find(quote, pos);
        if (close == XPString::npos)
            return;
        XPString value = text.substr(pos, close - pos);
        if (!XPStringUtils::expandEntities(value, true, false, nullptr))
            return;
        // Prepending reverses the order: a="1" b="2" is stored as b, then a.
        m_pseudoAttributes = new XPPseudoNameValuePair(name, value, m_pseudoAttributes);
        pos = close + 1;
    }
}

bool XPProcessingInstruction::findPseudoAttributeValue(const XPString& name,
                                                       XPString& value) const
{
    // The chain runs from the last pair of the data to the first, and the
    // first occurrence in the data answers.
    const XPPseudoNameValuePair* found = nullptr;
    for (const XPPseudoNameValuePair* pair = m_pseudoAttributes; pair; pair = pair->getNext()) {
        if (pair->getName() == name)
            found = pair;
    }
    if (!found)
        return false;
    // The output argument is written only on a match; otherwise it keeps the caller's value.
    value = found->getValue();
    return true;
}

XPString XPProcessingInstruction::findPseudoAttributeValue(const XPString& name) const
{
    XPString value;
    // A missing name and an empty value give the same result here; the two-argument overload tells
    // them apart.
    if (!findPseudoAttributeValue(name, value) || value.empty())
        return XPString::emptyNonNullXPString();
    return value;
}

void XPProcessingInstruction::printNode(XPString& output) const
{
    output += "<?";
    output += getNodeName();
    // The blank is written even when the data is empty, so target t prints as <?t ?>.
    output += ' ';
    output += getData();
    output += "?>";
}

XPNode* XPProcessingInstruction::cloneNodeShallow() const
{
    return new XPProcessingInstruction(*this);
}
