// The document model's rectangle of four 16-bit device coordinates.
#ifndef XP_RECT_H
#define XP_RECT_H

#include <cstdint>

struct XPRect {
    int16_t left;
    int16_t top;
    int16_t right;
    int16_t bottom;
};

#endif // XP_RECT_H
