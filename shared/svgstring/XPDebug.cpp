/*
 * Writes one fixed line to stderr and keeps no state.
 */
#include "XPDebug.h"

#include <cstdio>

void Debug()
{
    std::fputs("Debug() called\r\n", stderr);
}
