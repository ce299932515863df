/*
 * Builds a scanned token. The constructor passes string text through a helper that joins continued
 * lines and stores other text unchanged.
 */
#include "CSSParserToken.h"

namespace {

// Removes backslash + (LF | CR | CR LF); other backslashes stay.
XPString withoutLineContinuations(const XPString& text)
{
    if (text.find('\\') == XPString::npos)
        return text;
    XPString result = XPString::emptyNonNullXPString();
    const char* s = text.data();
    const XPString::size_type n = text.length();
    for (XPString::size_type i = 0; i < n; ++i) {
        if (s[i] == '\\' && i + 1 < n && (s[i + 1] == '\n' || s[i + 1] == '\r')) {
            ++i;
            // CR LF is one line end, so backslash, CR and LF go together; otherwise the LF would
            // stay in the string.
            if (s[i] == '\r' && i + 1 < n && s[i + 1] == '\n')
                ++i;
            continue;
        }
        result += s[i];
    }
    return result;
}

} // namespace

CSSParserToken::CSSParserToken(uint32_t code, const XPString& text)
    : m_code(code), m_text(code == kCSSString ? withoutLineContinuations(text) : text)
{
}
