#include "XPNumberWriter.h"

#include <cstdarg>
#include <cstdio>

#include "XPCLocale.h"

int XPWriteNumbers(char* buffer, std::size_t size, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // Only this thread switches, and only for the one call.
    const locale_t cLocale = XPCLocale();
    const locale_t previous = cLocale ? uselocale(cLocale) : static_cast<locale_t>(nullptr);
    const int written = std::vsnprintf(buffer, size, format, arguments);
    if (previous)
        uselocale(previous);
    va_end(arguments);
    return written;
}
