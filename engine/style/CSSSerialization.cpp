#include "CSSSerialization.h"

#include <initializer_list>

#include "CSSAtoms.h"
#include "CSSParserState.h"
#include "CSSParserToken.h"
#include "CSSScanner.h"
#include "XPStringUtils.h"

namespace {

bool isControl(unsigned char c)
{
    return (c < 0x20 && c != '\t') || c == 0x7F;
}

// Whether the scanner reads `"text"` (or with single quotes) as one string
// whose text is `text`: no line break or control byte, every quote of that
// kind preceded by a backslash, and no backslash at the end, where it would
// escape the closing quote.
bool fitsVerbatim(const XPString& text, char quote)
{
    const char* data = text.c_str();
    const XPString::size_type length = text.length();
    for (XPString::size_type i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        if (isControl(c))
            return false;
        if (c == static_cast<unsigned char>(quote) && (i == 0 || data[i - 1] != '\\'))
            return false;
    }
    return length == 0 || data[length - 1] != '\\';
}

void appendHexEscape(XPString& out, unsigned char c)
{
    static const char kDigits[] = "0123456789abcdef";
    out += '\\';
    if (c >= 16)
        out += kDigits[c >> 4];
    out += kDigits[c & 15];
    out += ' ';  // ends the escape, whatever follows
}

} // namespace

XPString CSSQuotedString(const XPString& text)
{
    for (const char quote : {'"', '\''}) {
        if (fitsVerbatim(text, quote)) {
            XPString out(1, quote);
            out += text;
            out += quote;
            return out;
        }
    }
    XPString out("\"");
    const char* data = text.c_str();
    for (XPString::size_type i = 0; i < text.length(); ++i) {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        const bool afterBackslash = !out.empty() && out[out.length() - 1] == '\\';
        if (isControl(c))
            appendHexEscape(out, c);
        else if (c == '"' && !afterBackslash)
            out += "\\\"";
        else
            out += static_cast<char>(c);
    }
    if (out[out.length() - 1] == '\\') {
        out.erase(out.length() - 1);
        appendHexEscape(out, '\\');
    }
    out += '"';
    return out;
}

bool CSSIsPlainIdentifier(const XPString& text)
{
    if (text.empty())
        return false;
    const CSSParserState state;
    CSSScanner scanner(text.c_str(), text.length(), state);
    const CSSScannedToken token = scanner.next();
    if (token.code != kCSSIdent || token.length != text.length())
        return false;
    XPString lowered(text);
    XPStringUtils::tolower(lowered);
    return lowered != CSSAtomText(kCSSAtomInherit);
}

XPString CSSIdentifierOrString(const XPString& text)
{
    return CSSIsPlainIdentifier(text) ? text : CSSQuotedString(text);
}
