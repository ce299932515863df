/*
 * Reads a small XML text in one pass while the object is being constructed, and keeps the values
 * of a few known elements that sit directly under the root. The parse loop takes one tag or text
 * run at a time from processNextTagOrText, tracks the open elements on a fixed stack and hands
 * text to storeValue, which notes in m_found what has been seen. The outcome is left in m_status;
 * it is complete only when the elements are closed and the required values were found.
 */
#include "MiniXMLParser.h"

#include "SVGDecimalText.h"
#include "XPNumberReader.h"

namespace {

const char kRootName[] = "KelvoVistane";

} // namespace

MiniXMLParser::MiniXMLParser(const XPString& text)
    : m_text(text)
{
    // Has to come before the parse: it also sets the blanks that the scanning relies on.
    resetValues();
    parse();
}

void MiniXMLParser::resetValues()
{
    m_whitespace = XPString(" \r\n\t");
    m_versionText = XPString();
    m_version = 0;
    m_buildText = XPString();
    m_build = 0;
    m_sizeText = XPString();
    m_size = 0;
    m_url = XPString();
    m_minimumIntervalText = XPString();
    m_minimumInterval = -1;
    m_intervalText = XPString();
    m_interval = 0;
}

bool MiniXMLParser::isWhitespace(char c) const
{
    return c != '\0' && m_whitespace.find(c) != XPString::npos;
}

unsigned long MiniXMLParser::skipWhitespace(unsigned long position) const
{
    while (position < m_text.length() && isWhitespace(m_text[position]))
        ++position;
    return position;
}

void MiniXMLParser::parse()
{
    XPString stack[kMaxDepth];
    int depth = 0;
    bool rootSeen = false;
    unsigned long position = 0;
    XPString token;
    while (position < m_text.length()) {
        switch (processNextTagOrText(position, token)) {
        case kStartTag:
            // Checked before the push, which would otherwise write past the end of the stack.
            if (depth == kMaxDepth) {
                m_status = kTooDeep;
                return;
            }
            stack[depth++] = token;
            if (depth == 1) {
                // Depth 1 is reached again only after the first root was closed. This test
                // precedes the one on the name, so a second root is reported as such whatever it
                // is called.
                if (rootSeen) {
                    m_status = kSecondRoot;
                    return;
                }
                if (token != XPString(kRootName)) {
                    m_status = kWrongRoot;
                    return;
                }
                rootSeen = true;
            }
            break;
        case kEndTag:
            // The depth test comes first so that an end tag with nothing open does not index below
            // the stack. With "ver" open under the root, "</ver>" is compared with stack[1] and
            // leaves a depth of 1.
            if (depth == 0 || stack[--depth] != token) {
                m_status = kUnmatchedEndTag;
                return;
            }
            break;
        case kText:
            // The innermost open element names the value and the one below it must be the root, so
            // text nested deeper or lying directly in the root is ignored. A repeated element
            // overwrites the earlier value.
            if (depth >= 2 && stack[depth - 2] == XPString(kRootName))
                storeValue(stack[depth - 1], token);
            break;
        default:
            // Blanks alone at the end are no error.
            if (position < m_text.length()) {
                m_status = kMalformed;
                return;
            }
            break;
        }
    }
    if (depth == 0 && (m_found & kFoundRequired) == kFoundRequired) {
        m_status = kComplete;
        return;
    }
    resetValues();
}

void MiniXMLParser::storeValue(const XPString& name, const XPString& text)
{
    if (name == XPString("ver")) {
        m_versionText = text;
        m_version = XPReadNumber(text.c_str());
        m_found |= kFoundVersion;
    } else if (name == XPString("build")) {
        m_buildText = text;
        m_build = XPReadNumber(text.c_str());
        m_found |= kFoundBuild;
    } else if (name == XPString("size")) {
        m_sizeText = text;
        m_size = static_cast<unsigned long>(SVGReadLong(text));
        m_found |= kFoundSize;
    } else if (name == XPString("url")) {
        m_url = text;
        m_found |= kFoundURL;
    } else if (name == XPString("intervalMin")) {
        // Sets no found bit, so a text without this element can still be complete; the value then
        // stays at -1.
        m_minimumIntervalText = text;
        m_minimumInterval = SVGReadLong(text);
    } else if (name == XPString("interval")) {
        m_intervalText = text;
        m_interval = SVGReadLong(text);
        m_found |= kFoundInterval;
    }
}

int MiniXMLParser::processNextTagOrText(unsigned long& position, XPString& token)
{
    const unsigned long length = m_text.length();
    unsigned long pos = skipWhitespace(position);
    // Moving to the end tells the caller that only blanks were left. The other kNoItem returns
    // leave the position where it was, below the length, and the caller takes that as malformed.
    if (pos >= length) {
        position = length;
        return kNoItem;
    }
    unsigned long close = 0;
    unsigned long nameEnd = 0;
    if (m_text[pos] == '<') {
        ++pos;
        if (pos < length && m_text[pos] == '/') {
            if (!getTagName(pos + 1, close, nameEnd, token))
                return kNoItem;
            // Only blanks may stand between the name and ">": "</ver >" is accepted, "</ver x>" is
            // not.
            if (skipWhitespace(nameEnd) != close)
                return kNoItem;
            position = skipWhitespace(close + 1);
            return kEndTag;
        }
        if (!getTagName(pos, close, nameEnd, token))
            return kNoItem;
        // Attributes are passed over unread.
        position = close + 1;
        return kStartTag;
    }
    // Text has to be followed by a tag, so characters after the last one make the input malformed.
    // Leading blanks are already skipped and trailing ones are cut off below, so " 12 <" yields
    // "12".
    const unsigned long next = m_text.find('<', pos);
    if (next == XPString::npos)
        return kNoItem;
    unsigned long end = next;
    while (end > pos && isWhitespace(m_text[end - 1]))
        --end;
    token = m_text.substr(pos, end - pos);
    position = next;
    return kText;
}

bool MiniXMLParser::getTagName(unsigned long start, unsigned long& closePosition,
                               unsigned long& nameEnd, XPString& name)
{
    if (start >= m_text.length())
        return false;
    closePosition = m_text.find('>', start);
    // A blank right after "<" or "</" is refused, and "<>" fails further down because its name is
    // empty.
    if (closePosition == XPString::npos || isWhitespace(m_text[start]))
        return false;
    nameEnd = start;
    while (nameEnd < closePosition && !isWhitespace(m_text[nameEnd]))
        ++nameEnd;
    if (nameEnd == start)
        return false;
    name = m_text.substr(start, nameEnd - start);
    return true;
}
