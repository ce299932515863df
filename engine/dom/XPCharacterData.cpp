/*
 * Stores text as UTF-8 but edits it by UTF-16 position. An offset operation expands the bytes into
 * an XPUString, checks the offset against its length, edits there and stores the result back. A
 * completed public edit ends in notifyOwnerElement, which passes the change on when the node is
 * the child of an owned attribute. The shared node names are filled on first use and can be
 * emptied again.
 */
#include "XPCharacterData.h"

#include "XPAttr.h"
#include "XPDOMException.h"
#include "XPElement.h"
#include "XPUString.h"

XPString XPCharacterData::s_poundText;
XPString XPCharacterData::s_poundComment;
XPString XPCharacterData::s_poundCDATASection;

namespace {

XPUString unicodeOf(const XPString& data)
{
    return XPUString(data.c_str(), static_cast<long>(data.length()));
}

// The number of positions the offset operations address.
uint32_t positionsOf(const XPUString& text)
{
    return text.unicodeLength();
}

// Readers get an empty but non-null string even when the stored string is null.
XPString nonNull(const XPString& text)
{
    return text.empty() ? XPString::emptyNonNullXPString() : text;
}

} // namespace

XPCharacterData::XPCharacterData(XPDocument* document, uint16_t nodeType, const XPString& data)
    : XPNode(document, nodeType, 0)
    , m_data(data)
{
}

XPCharacterData::XPCharacterData(const XPCharacterData& other)
    : XPNode(other)
    , m_data(other.m_data)
{
}

XPCharacterData::~XPCharacterData() = default;

const XPString& XPCharacterData::poundText()
{
    // The null test also refills the name after releaseStatics has emptied it.
    if (s_poundText.isNull())
        s_poundText = "#text";
    return s_poundText;
}

const XPString& XPCharacterData::poundComment()
{
    if (s_poundComment.isNull())
        s_poundComment = "#comment";
    return s_poundComment;
}

const XPString& XPCharacterData::poundCDATASection()
{
    if (s_poundCDATASection.isNull())
        s_poundCDATASection = "#cdata-section";
    return s_poundCDATASection;
}

int XPCharacterData::releaseStatics()
{
    s_poundText = XPString();
    s_poundComment = XPString();
    s_poundCDATASection = XPString();
    return 1;
}

XPString XPCharacterData::getNodeName() const
{
    switch (getXPNodeType()) {
    case TEXT_NODE:
        return poundText();
    case CDATA_SECTION_NODE:
        return poundCDATASection();
    case COMMENT_NODE:
        return poundComment();
    default:
        return XPString::emptyNonNullXPString();
    }
}

XPString XPCharacterData::getData() const
{
    return nonNull(m_data);
}

void XPCharacterData::setData(const XPString& data)
{
    m_data = data;
    notifyOwnerElement();
}

uint32_t XPCharacterData::getLength() const
{
    return positionsOf(unicodeOf(m_data));
}

uint32_t XPCharacterData::checkedOffset(uint32_t offset) const
{
    // The length is returned so that a caller can go on to trim a count without measuring the text
    // again.
    const uint32_t n = getLength();
    if (offset > n)
        XPCheckErr::ThrowDOMException(INDEX_SIZE_ERR);
    return n;
}

namespace {

// Trims a count to the text that is left; the offset must already be known not to exceed n. With n
// = 5, offset 3 and count 100 the result is 2.
uint32_t cutCount(uint32_t offset, uint32_t count, uint32_t n)
{
    // Testing count alone first keeps the sum from wrapping: offset 3 plus count 0xFFFFFFFF would
    // give 2 and pass as in range.
    if (count > n || offset + count > n)
        return n - offset;
    return count;
}

} // namespace

XPString XPCharacterData::substringData(uint32_t offset, uint32_t count) const
{
    const XPUString text = unicodeOf(m_data);
    const uint32_t n = positionsOf(text);
    if (offset > n)
        XPCheckErr::ThrowDOMException(INDEX_SIZE_ERR);
    count = cutCount(offset, count, n);
    return nonNull(text.unicodeSubstr(offset, count).getXPString());
}

void XPCharacterData::append(const char* bytes, uint32_t count)
{
    if (!bytes || count == 0)
        return;
    const XPString::size_type needed = m_data.length() + count;
    // Growing by half as much again spares a reallocation for each small piece of a long run: 200
    // bytes plus 100 reserves 450 if the capacity is below 300. The first piece put into an empty
    // node reserves nothing extra.
    if (!m_data.empty() && needed > m_data.capacity())
        m_data.reserve(needed + needed / 2);
    m_data.append(bytes, count);
    notifyOwnerElement();
}

void XPCharacterData::appendData(const XPString& data)
{
    m_data.append(data);
    notifyOwnerElement();
}

void XPCharacterData::insertData(uint32_t offset, const XPString& data)
{
    XPUString text = unicodeOf(m_data);
    // An offset equal to the length is valid and inserts at the end.
    if (offset > positionsOf(text))
        XPCheckErr::ThrowDOMException(INDEX_SIZE_ERR);
    text.insert(offset, unicodeOf(data));
    m_data = text.getXPString();
    notifyOwnerElement();
}

void XPCharacterData::deleteData(uint32_t offset, uint32_t count)
{
    XPUString text = unicodeOf(m_data);
    const uint32_t n = positionsOf(text);
    if (offset > n)
        XPCheckErr::ThrowDOMException(INDEX_SIZE_ERR);
    // A count that runs past the end deletes up to the end and is no error; only the offset can
    // raise.
    count = cutCount(offset, count, n);
    text.erase(offset, count);
    m_data = text.getXPString();
    notifyOwnerElement();
}

void XPCharacterData::replaceData(uint32_t offset, uint32_t count, const XPString& data)
{
    XPUString text = unicodeOf(m_data);
    const uint32_t n = positionsOf(text);
    if (offset > n)
        XPCheckErr::ThrowDOMException(INDEX_SIZE_ERR);
    count = cutCount(offset, count, n);
    text.replace(offset, count, unicodeOf(data));
    m_data = text.getXPString();
    notifyOwnerElement();
}

void XPCharacterData::notifyOwnerElement()
{
    XPNode* parent = getXPParentNode();
    if (!parent || parent->getXPNodeType() != ATTRIBUTE_NODE)
        return;
    XPAttr* attribute = static_cast<XPAttr*>(parent);
    // A detached attribute has no element to tell. Otherwise the element receives the attribute's
    // whole joined value, not just this node's part of it.
    if (XPElement* element = attribute->getXPOwnerElement())
        element->attributeChangedNS(attribute->getNamespace(), attribute->getName(),
                                    attribute->getValue(), false);
}
