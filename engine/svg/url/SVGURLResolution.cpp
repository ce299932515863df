#include "SVGURLResolution.h"

#include "SVGContext.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

// Drops "segment/.." pairs. The search starts one past the separators
// after the scheme, so the first name (the host) is never dropped.
void removeDotSegments(std::string& s)
{
    const size_t colon = s.find(':');
    size_t p = colon == std::string::npos ? 0 : colon + 1;
    while (p < s.size() && isSeparator(s[p]))
        ++p;
    ++p;
    size_t from = p;
    for (;;) {
        const size_t at = from < s.size() ? s.find("..", from) : std::string::npos;
        if (at == std::string::npos)
            return;
        const bool openedBySeparator = at > 0 && isSeparator(s[at - 1]);
        const bool closed = at + 2 == s.size() || isSeparator(s[at + 2]);
        if (!openedBySeparator || !closed) {
            from = at + 2;
            continue;
        }
        // The separator that opens the segment in front of the "..".
        size_t opener = std::string::npos;
        for (size_t i = at >= 2 ? at - 2 + 1 : 0; i-- > 0;) {
            if (isSeparator(s[i])) {
                opener = i;
                break;
            }
        }
        // The separator may close a one-letter host or stand first in a
        // file: path; anything before it is the host.
        if (opener == std::string::npos || opener < p)
            return;
        s.erase(opener, at + 2 - opener);
        from = p;
    }
}

} // namespace

XPString resolveURLAgainst(const XPString& base, const XPString& domain, const XPString& url)
{
    if (url.empty())
        return url;
    const std::string text(url.c_str(), url.length());
    const std::string baseText(base.c_str(), base.length());
    if (isSeparator(text[0])) {
        const size_t colon = baseText.find(':');
        if (colon == std::string::npos || domain.empty())
            return url;
        // A file: base has the domain "/": the path follows "file://"
        // directly, or it would start with four slashes.
        if (std::strcmp(domain.c_str(), "/") == 0)
            return XPString((baseText.substr(0, colon) + "://" + text).c_str());
        return XPString((std::string(domain.c_str(), domain.length()) + text).c_str());
    }
    if (text.find(':') != std::string::npos)
        return url;
    // A fragment alone names a place in the base document itself.
    if (text[0] == '#') {
        if (baseText.empty())
            return url;
        return XPString((baseText.substr(0, baseText.find('#')) + text).c_str());
    }
    const size_t last = baseText.find_last_of("/\\:");
    if (last == std::string::npos)
        return url;
    std::string s = baseText.substr(0, last + 1) + text;
    removeDotSegments(s);
    return XPString(s.c_str(), s.size());
}

bool isJavaScriptURL(const XPString& url)
{
    static const char kScheme[] = "javascript:";
    const char* at = url.c_str();
    const char* end = at + url.length();
    while (at < end && static_cast<unsigned char>(*at) <= 0x20)
        ++at;
    size_t matched = 0;
    for (; at < end && matched < sizeof kScheme - 1; ++at) {
        if (*at == '\t' || *at == '\n' || *at == '\r')
            continue;
        if (std::tolower(static_cast<unsigned char>(*at)) != kScheme[matched])
            return false;
        ++matched;
    }
    return matched == sizeof kScheme - 1;
}

XPString resolveURLAgainst(const XPString& base, const XPString& url)
{
    return resolveURLAgainst(base, SVGContext::getDomainOfAbsoluteURL(base), url);
}
