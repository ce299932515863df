/*
 * Builds text and CDATA nodes from raw bytes or a byte range, prints them and splits them. Short
 * runs of white space take their string from a shared pool, while other text gets a string of its
 * own. Both kinds share this code, so where it matters the node type, not the C++ class, decides
 * how a node is printed or split.
 */
#include "XPText.h"

#include <cstring>

#include "XPDOMException.h"
#include "XPDocument.h"
#include "XPSharedTexts.h"
#include "XPUString.h"

namespace {

// An empty run counts as blank, so textOf tests for zero length itself before using the pool.
bool isBlank(const char* bytes, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c != ' ' && c != '\n' && c != '\t' && c != '\r')
            return false;
    }
    return true;
}

// The white space between the tags of an indented document makes as many
// text nodes as there are tags, most of them with one of a few texts: those
// share their strings (a node that changes its text gets its own copy).
const size_t kLongestSharedBlankRun = 48;

XPSharedTexts<64, kLongestSharedBlankRun>& blankRuns()
{
    static XPSharedTexts<64, kLongestSharedBlankRun> s_runs;
    return s_runs;
}

XPString rangeOf(const XPString& data, uint32_t start, uint32_t count)
{
    // A start at or past the end gives the null string, so substr is only asked for a start inside
    // the data.
    if (start >= data.length())
        return XPString();
    return data.substr(start, count);
}

void printCDATA(XPString& output, const XPString& data)
{
    output += "<![CDATA[";
    output += data;
    output += "]]>";
}

} // namespace

XPString XPText::textOf(const char* bytes, int32_t count)
{
    if (!bytes)
        return XPString();
    // Any negative count means NUL-terminated, not just -1.
    const size_t n = count < 0 ? std::strlen(bytes) : static_cast<size_t>(count);
    if (n != 0 && n <= kLongestSharedBlankRun && isBlank(bytes, n))
        return blankRuns().get(bytes, n);
    return XPString(bytes, static_cast<XPString::size_type>(n));
}

XPText::XPText(XPDocument* document, const char* bytes, int32_t count)
    : XPCharacterData(document, TEXT_NODE, textOf(bytes, count))
{
}

XPText::XPText(XPDocument* document, const XPString& data, uint32_t start, uint32_t count)
    : XPCharacterData(document, TEXT_NODE, rangeOf(data, start, count))
{
}

XPText::XPText(const XPText& other) = default;

XPText::~XPText() = default;

void XPText::printNode(XPString& output) const
{
    // coerceToCDATASection can turn a plain XPText into a CDATA node in place, so the type has to
    // be checked here as well as in the subclass override.
    if (getXPNodeType() == CDATA_SECTION_NODE) {
        printCDATA(output, getData());
        return;
    }
    appendEscapedMarkup(output, getData(), kMarkupText);
}

XPNode* XPText::cloneNodeShallow() const
{
    return new XPText(*this);
}

XPText* XPText::splitText(uint32_t offset)
{
    const XPString data = getData();
    // The offset counts characters while the stored data is bytes, so the cut is made on the
    // XPUString form. Splitting "abcd" at 1 leaves "a" here and puts "bcd" in the new node.
    XPUString text(data.c_str(), static_cast<long>(data.length()));
    const uint32_t n = text.unicodeLength();
    if (offset > n)
        XPCheckErr::ThrowDOMException(INDEX_SIZE_ERR);

    XPString tail;
    // At offset equal to the length the tail stays empty and this node's data is left untouched.
    if (offset < n) {
        tail = text.unicodeSubstr(offset, n - offset).getXPString();
        text.erase(offset, n - offset);
        setDataQuietly(text.getXPString());
    }

    XPDocument* document = getXPOwnerDocument();
    XPText* made = nullptr;
    if (document) {
        made = getXPNodeType() == CDATA_SECTION_NODE
            ? static_cast<XPText*>(document->createCDATASection(tail))
            : document->createTextNode(tail);
    }
    // Without a document the node is made directly, keeping the kind of the node being split.
    if (!made) {
        made = getXPNodeType() == CDATA_SECTION_NODE
            ? new XPCDATASection(document, tail, 0, tail.length())
            : new XPText(document, tail, 0, tail.length());
    }
    // The tail goes right after this node; with no parent it is only returned, linked to nothing.
    if (XPNode* parent = getXPParentNode())
        parent->insertBefore(made, getXPNextSibling());
    return made;
}

XPCDATASection::XPCDATASection(XPDocument* document, const char* bytes, int32_t count)
    : XPText(document, bytes, count)
{
    // The XPText constructor has set TEXT_NODE, so the type is changed once the base is built.
    coerceToCDATASection();
}

XPCDATASection::XPCDATASection(XPDocument* document, const XPString& data, uint32_t start,
                               uint32_t count)
    : XPText(document, data, start, count)
{
    coerceToCDATASection();
}

XPCDATASection::XPCDATASection(const XPCDATASection& other) = default;

XPCDATASection::~XPCDATASection() = default;

void XPCDATASection::printNode(XPString& output) const
{
    printCDATA(output, getData());
}

XPNode* XPCDATASection::cloneNodeShallow() const
{
    return new XPCDATASection(*this);
}
