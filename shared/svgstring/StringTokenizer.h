// Splits a text into tokens separated by runs of delimiter bytes. The
// position only moves forward; a new delimiter set applies from it on.
#ifndef STRING_TOKENIZER_H
#define STRING_TOKENIZER_H

#include "XPString.h"

class StringTokenizer {
public:
    StringTokenizer(const XPString& text, const XPString& delimiters);
    virtual ~StringTokenizer();

    // A byte that is not a delimiter follows the position.
    bool hasMoreTokens() const;
    // The next token, or an empty string once the text is exhausted.
    XPString nextToken();
    XPString nextToken(const XPString& delimiters);
    // nextToken without the blanks, tabs, line breaks and form feeds at
    // either end.
    XPString nextTokenStripLeadingAndTrailingWhitespace();
    // Tokens left, without moving.
    int countTokens() const;
    // From the next token to the end of the text, without moving.
    XPString remainingTokenString() const;

private:
    XPString m_delimiters;
    XPString m_text;
    uint32_t m_position;  // XPString::npos once exhausted
};

#endif // STRING_TOKENIZER_H
