#include "XPCLocale.h"

locale_t XPCLocale()
{
    // glibc hands out its built-in C locale here without allocating, so
    // there is nothing to free at unload.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}
