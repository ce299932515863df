/*
 * Builds the URL unit by unit: the fixed ASCII parts through append, the value through
 * appendEscaped wherever a unit can't stand as it is. A null property or value counts as empty.
 */
#include "JSAssignmentURL.h"

namespace {

void append(std::vector<unsigned short>& out, const char* ascii)
{
    while (*ascii)
        out.push_back(static_cast<unsigned char>(*ascii++));
}

void appendEscaped(std::vector<unsigned short>& out, unsigned short unit)
{
    static const char kHex[] = "0123456789ABCDEF";
    out.push_back('\\');
    if (unit >= 0x7F) {
        out.push_back('u');
        for (int shift = 12; shift >= 0; shift -= 4)
            out.push_back(static_cast<unsigned short>(kHex[(unit >> shift) & 0xF]));
        return;
    }
    // Always three digits, so a digit that follows in the value is not drawn into the escape: a
    // line feed and then "1" give \012 and 1. An apostrophe, 0x27, gives \047.
    const unsigned low = unit & 0x1FF;
    out.push_back(static_cast<unsigned short>('0' + ((low >> 6) & 7)));
    out.push_back(static_cast<unsigned short>('0' + ((low >> 3) & 7)));
    out.push_back(static_cast<unsigned short>('0' + (low & 7)));
}

} // namespace

std::vector<unsigned short> makeJSAssignmentUnits(const unsigned short* property, int propertyLength,
                                                  const unsigned short* value, int valueLength)
{
    std::vector<unsigned short> out;
    append(out, "javascript:");
    for (int i = 0; property && i < propertyLength; ++i)
        out.push_back(property[i]);
    append(out, "='");
    for (int i = 0; value && i < valueLength; ++i) {
        const unsigned short unit = value[i];
        if (unit == '\'' || unit == '\\' || unit == '%' || unit < 0x20 || unit >= 0x7F)
            appendEscaped(out, unit);
        else
            out.push_back(unit);
    }
    // The script ends in undefined because a browser may replace the page with any other result.
    append(out, "';undefined");
    return out;
}
