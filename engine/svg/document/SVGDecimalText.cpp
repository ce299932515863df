#include "SVGDecimalText.h"

#include <cstdlib>

#include "XPNumberWriter.h"

long SVGReadLong(const XPString& text)
{
    return std::strtol(text.c_str(), nullptr, 10);
}

XPString SVGLongText(long value)
{
    char digits[24];
    XPWriteNumbers(digits, sizeof digits, "%ld", value);
    return XPString(digits);
}
