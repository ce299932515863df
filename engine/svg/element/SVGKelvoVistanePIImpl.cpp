/*
 * Looks an option up by plain text search in the instruction's data, without parsing the data into
 * names and values.
 */
#include "SVGKelvoVistanePIImpl.h"

// For the data `zoom="no" pan`, "zoom" gives "no", "pan" gives "yes", and "oom" gives "no" too.
XPString SVGKelvoVistanePIImpl::getOption(const XPString& name) const
{
    const XPString data = getData();
    // An empty name is turned away first, since find would match it at 0.
    const XPString::size_type found = name.empty() ? XPString::npos : data.find(name);
    if (found == XPString::npos)
        return XPString::emptyNonNullXPString();
    XPString::size_type next = found + name.length();
    if (next >= data.length() || data[next] != '=')
        return XPString("yes");
    ++next;
    if (next >= data.length() || (data[next] != '"' && data[next] != '\''))
        return XPString::emptyNonNullXPString();
    const XPString::size_type start = next + 1;
    const XPString::size_type end = data.find(data[next], start);
    if (end == XPString::npos)
        return XPString::emptyNonNullXPString();
    return data.substr(start, end - start);
}
