/*
 * Turns 3-byte R, G, B pixels into 8- or 16-bit ones by table lookup, and keeps the tables in one
 * process-wide list. Asking for a table first searches that list and adds a reference; only a miss
 * fills three 256-entry channel arrays and links a new table in. Converting then takes one entry
 * per channel and combines them. Nothing here locks the list or the counts, so calls must not
 * overlap.
 */
#include "X11ConvTable.h"

#include "XPMemory.h"

namespace {

X11ConvTable* s_tables = nullptr;

X11ConvTable* link(X11ConvTable* table)
{
    table->next = s_tables;
    s_tables = table;
    table->refCount = 1;
    return table;
}

// Maps a channel byte to a cube level from 0 to 4, times the channel's weight in the palette
// index. With four steps, 63 stays at level 0 (254 / 255), 64 reaches level 1 (258 / 255) and 255
// reaches level 4 (1022 / 255).
void fillCubeChannel(uint32_t* entries, uint32_t multiplier)
{
    const uint32_t steps = X11ConvTable::kCubeLevels - 1;
    for (uint32_t i = 0; i < 256; ++i)
        entries[i] = multiplier * (((steps >> 1) + i * steps) / 255);
}

// Scales a byte to the mask's width and moves it under the mask, whose set bits must be
// contiguous. For 0xF800 the shift is 11 and the scale 31, so 255 becomes 31 << 11 = 0xF800.
void fillMaskChannel(uint32_t* entries, unsigned long mask)
{
    unsigned shift = 0;
    unsigned long scale = 255;
    // A zero mask has no bit for the loop to stop at; it keeps shift 0 and scale 255, which makes
    // each entry its own index.
    if (mask) {
        while (!((mask >> shift) & 1))
            ++shift;
        scale = mask >> shift;
    }
    for (unsigned long i = 0; i < 256; ++i)
        entries[i] = static_cast<uint32_t>((((scale >> 1) + i * scale) / 255) << shift);
}

} // namespace

X11ConvTable* X11ConvTable::forColormap(Display* display, Colormap colormap)
{
    for (X11ConvTable* table = s_tables; table; table = table->next) {
        // Colormap ids are only unique within one display, so both must match.
        if (table->colormap == colormap && table->display == display) {
            ++table->refCount;
            return table;
        }
    }
    auto* table = new X11ConvTable;
    table->display = display;
    table->colormap = colormap;
    // The weights 25, 5 and 1 must follow the loop order below, so that 25r + 5g + b is the
    // colour's place in the palette.
    fillCubeChannel(table->red, kCubeLevels * kCubeLevels);
    fillCubeChannel(table->green, kCubeLevels);
    fillCubeChannel(table->blue, 1);
    table->palette = new unsigned long[kPaletteSize];
    int index = 0;
    for (int r = 0; r < kCubeLevels; ++r) {
        for (int g = 0; g < kCubeLevels; ++g) {
            for (int b = 0; b < kCubeLevels; ++b) {
                XColor colour{};
                colour.red = static_cast<unsigned short>(r * 65535 / 4);
                colour.green = static_cast<unsigned short>(g * 65535 / 4);
                colour.blue = static_cast<unsigned short>(b * 65535 / 4);
                colour.flags = DoRed | DoGreen | DoBlue;
                // A full colormap leaves the colour at pixel 0 rather than
                // failing the buffer.
                table->palette[index++] = XAllocColor(display, colormap, &colour) ? colour.pixel : 0;
            }
        }
    }
    return link(table);
}

X11ConvTable* X11ConvTable::forMasks(unsigned long red, unsigned long green, unsigned long blue)
{
    for (X11ConvTable* table = s_tables; table; table = table->next) {
        // Cube tables have all masks zero; the colormap test keeps them from answering a request
        // for three zero masks.
        if (!table->colormap && table->redMask == red && table->greenMask == green && table->blueMask == blue) {
            ++table->refCount;
            return table;
        }
    }
    auto* table = new X11ConvTable;
    table->redMask = red;
    table->greenMask = green;
    table->blueMask = blue;
    fillMaskChannel(table->red, red);
    fillMaskChannel(table->green, green);
    fillMaskChannel(table->blue, blue);
    return link(table);
}

// Only the last reference goes past the first test. For a colormap table the display must still be
// open then, as its colours are given back to the server.
void X11ConvTable::release(X11ConvTable* table)
{
    if (!table || --table->refCount > 0)
        return;
    for (X11ConvTable** at = &s_tables; *at; at = &(*at)->next) {
        if (*at == table) {
            *at = table->next;
            break;
        }
    }
    if (table->palette) {
        XFreeColors(table->display, table->colormap, table->palette, kPaletteSize, 0);
        delete[] table->palette;
    }
    delete table;
}

int X11ConvTable::count()
{
    int tables = 0;
    for (X11ConvTable* table = s_tables; table; table = table->next)
        ++tables;
    return tables;
}

uint8_t* X11ConvTable::convert(int bitsPerPixel, const uint8_t* source, int sourceByteWidth, int width,
                               int height) const
{
    int bytesPerPixel = 0;
    if (bitsPerPixel == 8)
        bytesPerPixel = 1;
    else if (bitsPerPixel == 15 || bitsPerPixel == 16)
        bytesPerPixel = 2;
    if (!bytesPerPixel || width <= 0 || height <= 0)
        return nullptr;
    auto* converted = static_cast<uint8_t*>(
        svg_malloc(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(bytesPerPixel)));
    if (!converted)
        return nullptr;
    uint8_t* out = converted;
    for (int row = 0; row < height; ++row) {
        const uint8_t* in = source + static_cast<ptrdiff_t>(row) * sourceByteWidth;
        for (int column = 0; column < width; ++column, in += 3) {
            uint32_t pixel = red[in[0]] | green[in[1]] | blue[in[2]];
            // Cube entries share bits, so they are added, not ORed: white is 100 + 20 + 4 = 124,
            // the last palette index, while the OR gives 116.
            if (palette)
                pixel = static_cast<uint32_t>(palette[(red[in[0]] + green[in[1]] + blue[in[2]]) & 0xFF]);
            *out++ = static_cast<uint8_t>(pixel);
            // Low byte first, to match the LSBFirst order the image buffer declares.
            if (bytesPerPixel == 2)
                *out++ = static_cast<uint8_t>(pixel >> 8);
        }
    }
    return converted;
}
