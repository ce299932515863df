/*
 * Cuts tokens out of m_text by moving m_position. nextToken skips delimiters from there, takes the
 * bytes up to the next delimiter and stops on it, so the following call does the skipping.
 * XPString::npos in m_position means exhausted, and methods test for it before searching. The
 * const methods repeat the same searches without storing a position.
 */
#include "StringTokenizer.h"

#include "XPStringUtils.h"

StringTokenizer::StringTokenizer(const XPString& text, const XPString& delimiters)
    : m_delimiters(delimiters), m_text(text), m_position(0)
{
}

StringTokenizer::~StringTokenizer() {}

bool StringTokenizer::hasMoreTokens() const
{
    return m_position != XPString::npos &&
           m_text.find_first_not_of(m_delimiters, m_position) != XPString::npos;
}

XPString StringTokenizer::nextToken()
{
    // An exhausted tokenizer answers the empty (not null) text.
    if (m_position == XPString::npos)
        return XPString("");
    const uint32_t start = m_text.find_first_not_of(m_delimiters, m_position);
    // Stored before the test, so a tail of delimiters only also marks the tokenizer exhausted.
    m_position = start;
    if (start == XPString::npos)
        return XPString("");
    const uint32_t end = m_text.find_first_of(m_delimiters, start);
    m_position = end;
    // When no delimiter follows, npos is passed on as the length to take the rest; npos - start
    // would be a meaningless count.
    return m_text.substr(start, end == XPString::npos ? XPString::npos : end - start);
}

XPString StringTokenizer::nextToken(const XPString& delimiters)
{
    // The new set stays in force for later calls without an argument.
    m_delimiters = delimiters;
    return nextToken();
}

XPString StringTokenizer::nextTokenStripLeadingAndTrailingWhitespace()
{
    XPString token = nextToken();
    XPStringUtils::stripWhitespace(token, true, true);
    return token;
}

int StringTokenizer::countTokens() const
{
    int count = 0;
    uint32_t position = m_position;
    while (position != XPString::npos) {
        const uint32_t start = m_text.find_first_not_of(m_delimiters, position);
        if (start == XPString::npos)
            break;
        ++count;
        // For " a  b " split at blanks, the searches start at 0, 2 and 5 and count two tokens.
        position = m_text.find_first_of(m_delimiters, start);
    }
    return count;
}

XPString StringTokenizer::remainingTokenString() const
{
    if (m_position == XPString::npos)
        return XPString("");
    const uint32_t start = m_text.find_first_not_of(m_delimiters, m_position);
    if (start == XPString::npos)
        return XPString("");
    return m_text.substr(start);
}
