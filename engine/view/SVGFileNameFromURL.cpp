/*
 * Finds the last separator by searching from the end and returns the text after it.
 */
#include "SVGFileNameFromURL.h"

XPString fileNameFromURL(const XPString& url)
{
    if (url.isNull())
        return XPString("Image");
    const XPString::size_type slash = url.rfind('/');
    XPString::size_type backslash = url.rfind('\\');
    if (backslash == XPString::npos)
        backslash = url.rfind(':');
    XPString::size_type separator = slash;
    if (separator == XPString::npos || (backslash != XPString::npos && backslash > separator))
        separator = backslash;
    if (separator == XPString::npos)
        return url;
    return url.substr(separator + 1);
}
