#include "SVGContext.h"

#include <cstring>

#include "XPDOMStrings.h"

namespace {

const char* const kWebSchemes[] = {"http://", "https://", "ftp://"};

} // namespace

SVGContext::~SVGContext() = default;

void SVGContext::messageBox(const char*, const char*) {}

XPString SVGContext::getDomainOfAbsoluteURL(const XPString& url)
{
    if (url.isNull())
        return XPString();
    const char* text = url.c_str();
    const XPString::size_type length = url.length();
    for (const char* scheme : kWebSchemes) {
        const XPString::size_type schemeLength = std::strlen(scheme);
        if (length < schemeLength || std::strncmp(text, scheme, schemeLength) != 0)
            continue;
        // The host part ends at the path; a URL without one, or with an
        // empty host, names no origin.
        const XPString::size_type slash = url.find('/', schemeLength);
        if (slash == XPString::npos || slash == schemeLength)
            return XPString();
        XPString::size_type end = schemeLength;
        while (end < slash && text[end] != '?' && text[end] != '#')
            ++end;
        // A user part is no part of the origin: two URLs that differ only
        // in it, or in the letter case of the host, share one domain.
        XPString::size_type start = schemeLength;
        for (XPString::size_type i = schemeLength; i < end; ++i) {
            if (text[i] == '@')
                start = i + 1;
        }
        if (start >= end)
            return XPString();
        XPString domain(text, schemeLength);
        domain += XPLowerCaseASCII(XPString(text + start, end - start));
        return domain;
    }
    if (length >= 5 && std::strncmp(text, "file:", 5) == 0)
        return XPString("/");
    return XPString();
}

XPString SVGContext::getHostNameOfDomain(const XPString& domain)
{
    if (domain.isNull())
        return XPString();
    const XPString::size_type separator = domain.find("://");
    if (separator == XPString::npos)
        return XPString("");
    const XPString::size_type start = separator + 3;
    const char* text = domain.c_str();
    XPString::size_type end = domain.length();
    // The port follows the last colon, unless that colon lies inside a
    // bracketed IPv6 address.
    for (XPString::size_type i = end; i > start; --i) {
        if (text[i - 1] == ']')
            break;
        if (text[i - 1] == ':') {
            end = i - 1;
            break;
        }
    }
    return XPString(text + start, end - start);
}
