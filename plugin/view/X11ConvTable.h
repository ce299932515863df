// Conversion of "RGB" pixels for windows the view object cannot render
// into directly: a 5×5×5 colour cube allocated in a palette visual's
// colormap, or channel tables that place each colour under a true-colour
// visual's masks. Tables are shared by every buffer of the same colormap
// or masks and counted; the last release frees a table and its colours.
#ifndef X11_CONV_TABLE_H
#define X11_CONV_TABLE_H

#include <cstdint>

#include <X11/Xlib.h>

struct X11ConvTable {
    X11ConvTable* next = nullptr;
    int refCount = 0;
    Display* display = nullptr;
    Colormap colormap = 0;
    unsigned long redMask = 0;
    unsigned long greenMask = 0;
    unsigned long blueMask = 0;
    uint32_t red[256] = {};
    uint32_t green[256] = {};
    uint32_t blue[256] = {};
    // The cube's colours, red outermost, for colormap tables only.
    unsigned long* palette = nullptr;

    static constexpr int kCubeLevels = 5;
    static constexpr int kPaletteSize = kCubeLevels * kCubeLevels * kCubeLevels;

    // The counted table of a colormap, made (and its colours allocated)
    // when new.
    static X11ConvTable* forColormap(Display* display, Colormap colormap);
    // The counted table of three masks, made when new.
    static X11ConvTable* forMasks(unsigned long red, unsigned long green, unsigned long blue);
    static void release(X11ConvTable* table);
    // Tables alive in the process.
    static int count();

    // A new buffer of `width` × `height` pixels of 8 or 16 bits (16 for 15
    // too; two bytes least significant first) from 3-byte R, G, B pixels;
    // null for other sizes or when memory runs out. Freed with svg_free.
    uint8_t* convert(int bitsPerPixel, const uint8_t* source, int sourceByteWidth, int width, int height) const;
};

#endif // X11_CONV_TABLE_H
