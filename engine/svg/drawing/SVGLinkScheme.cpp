/*
 * Looks for the javascript scheme in one pass over the URL's bytes, without making a cleaned copy
 * and without regard to letter case.
 */
#include "SVGLinkScheme.h"

#include <cstring>

namespace {

bool isTabOrLineBreak(unsigned char c)
{
    return c == '\t' || c == '\n' || c == '\r';
}

char lowerASCII(unsigned char c)
{
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
}

} // namespace

bool SVGIsJavaScriptURL(const XPString& url)
{
    static const char kScheme[] = "javascript";
    const size_t schemeLength = std::strlen(kScheme);
    const char* text = url.c_str();
    const size_t length = url.length();
    size_t i = 0;
    while (i < length && static_cast<unsigned char>(text[i]) <= ' ')
        ++i;
    size_t matched = 0;
    for (; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (isTabOrLineBreak(c))
            continue;
        if (c == ':')
            return matched == schemeLength;
        // The length test comes first so that kScheme is not read past its last letter:
        // "javascripts:" fails here at the extra s.
        if (matched == schemeLength || lowerASCII(c) != kScheme[matched])
            return false;
        ++matched;
    }
    return false;
}
