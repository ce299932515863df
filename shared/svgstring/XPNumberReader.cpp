#include "XPNumberReader.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace {

// The C locale as an object of its own. glibc hands out its built-in
// C locale here without allocating, so there is nothing to free at unload.
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

double XPReadNumber(const char* text, const char** end)
{
    char* stop = nullptr;
    double value = 0;
    if (const locale_t locale = cLocale())
        value = strtod_l(text, &stop, locale);
    else
        value = std::strtod(text, &stop); // only when the C library has no C locale object
    if (end)
        *end = stop;
    return value;
}
