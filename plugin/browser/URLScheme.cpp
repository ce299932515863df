/*
 * Matches the scheme in one pass without copying or changing the URL.
 */
#include "URLScheme.h"

bool isJavaScriptURL(const char* url)
{
    if (!url)
        return false;
    const unsigned char* at = reinterpret_cast<const unsigned char*>(url);
    while (*at && *at <= ' ')
        ++at;
    static const char kScheme[] = "javascript:";
    // The URL advances on every turn but the scheme only on a match, so "Java", a tab and
    // "Script:" match, while "javascript" without its colon fails.
    for (const char* wanted = kScheme; *wanted; ++at) {
        if (!*at)
            return false;
        if (*at == '\t' || *at == '\n' || *at == '\r')
            continue;
        const unsigned char lower = (*at >= 'A' && *at <= 'Z') ? static_cast<unsigned char>(*at + 32) : *at;
        if (lower != static_cast<unsigned char>(*wanted))
            return false;
        ++wanted;
    }
    return true;
}
