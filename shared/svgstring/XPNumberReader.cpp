#include "XPNumberReader.h"

#include <cstdlib>

#include "XPCLocale.h"

double XPReadNumber(const char* text, const char** end)
{
    char* stop = nullptr;
    double value = 0;
    if (const locale_t locale = XPCLocale())
        value = strtod_l(text, &stop, locale);
    else
        value = std::strtod(text, &stop); // only when the C library has no C locale object
    if (end)
        *end = stop;
    return value;
}
