// The engine's one way of writing numbers into text that is read back
// (style values, transforms, script strings): with a '.' decimal point,
// whatever locale the host process has switched to. The counterpart of
// XPReadNumber.
#ifndef XP_NUMBER_WRITER_H
#define XP_NUMBER_WRITER_H

#include <cstddef>

// snprintf in the C locale: the same format, result and truncation.
int XPWriteNumbers(char* buffer, std::size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// XPWriteNumbers(buffer, size, "%f", double(number)), bit for bit, without
// the C library for the numbers documents hold (style values write one for
// each number they keep).
int XPWriteFixedFloat(char* buffer, std::size_t size, float number);

#endif // XP_NUMBER_WRITER_H
