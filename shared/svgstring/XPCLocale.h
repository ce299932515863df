// The C locale as an object of its own, for reading and writing numbers
// with a '.' decimal point whatever locale the host process runs in.
#ifndef XP_C_LOCALE_H
#define XP_C_LOCALE_H

#include <locale.h>

// Null only when the C library cannot make one.
locale_t XPCLocale();

#endif // XP_C_LOCALE_H
