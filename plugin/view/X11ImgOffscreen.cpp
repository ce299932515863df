/*
 * Keeps the picture in process memory and sends the requested part of it to the server as an
 * image. The constructor decides whether rows already have the window's pixel layout or need a
 * conversion table, and fills an XImage that serves as a template. Each blit clips, checks the
 * area out, converts it if there is a table, draws through a copy of the template and checks the
 * area in again.
 */
#include "X11ImgOffscreen.h"

#include <algorithm>
#include <cstdio>

#include "X11ConvTable.h"
#include "X11OffscreenState.h"
#include "X11PixelFormat.h"
#include "XPOptions.h"

namespace {

bool isPaletteVisual(int visualClass)
{
    return visualClass == PseudoColor || visualClass == StaticColor || visualClass == GrayScale ||
           visualClass == StaticGray;
}

} // namespace

// An early return leaves m_valid false, which blit tests. The table may already be held by then,
// so the destructor releases it whether or not the buffer is valid.
X11ImgOffscreen::X11ImgOffscreen(Display* display, Window window, int x, int y, int width, int height)
    : X11Offscreen(display)
{
    XWindowAttributes attributes{};
    if (!display || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        !XGetWindowAttributes(display, window, &attributes) || !attributes.visual)
        return;
    const Visual* visual = attributes.visual;
    const int depth = attributes.depth;
    const int bits = depth <= 8 ? 8 : depth <= 16 ? 16 : 32;
    const bool trueColour = visual->c_class == TrueColor || visual->c_class == DirectColor;

    char format[8] = "RGB";
    // The order in which the conversion table writes its bytes; the direct case below replaces it
    // with the server's, which its format string follows too.
    m_image.byte_order = LSBFirst;
    if (trueColour && depth == 24 && visual->bits_per_rgb == 8) {
        pixelFormatOfVisual(display, visual, bits, format);
        m_image.red_mask = visual->red_mask;
        m_image.green_mask = visual->green_mask;
        m_image.blue_mask = visual->blue_mask;
        m_image.byte_order = ImageByteOrder(display);
    } else if (isPaletteVisual(visual->c_class)) {
        // Without a colormap, one byte is split into three bits of red, three of green and two of
        // blue.
        m_table = attributes.colormap ? X11ConvTable::forColormap(display, attributes.colormap)
                                      : X11ConvTable::forMasks(7, 0x38, 0xC0);
    } else {
        m_table = X11ConvTable::forMasks(visual->red_mask, visual->green_mask, visual->blue_mask);
    }
    m_image.width = width;
    m_image.height = height;
    m_image.xoffset = 0;
    m_image.format = ZPixmap;
    m_image.bitmap_unit = bits;
    m_image.bitmap_pad = bits;
    m_image.bits_per_pixel = bits;
    m_image.bitmap_bit_order = MSBFirst;
    m_image.depth = depth;
    m_image.bytes_per_line = bits / 8 * width;

    // Four bytes a pixel leave room for "RGB" as well as for the four-byte formats.
    init(x, y, width, height, format, nullptr, 4 * width);
    if (!getOffscreenRect()->data)
        return;
    createGC(window);
    if (isVerboseOutput() && !X11OffscreenState::imageMessagePrinted) {
        X11OffscreenState::imageMessagePrinted = true;
        std::fputs("Not using X11 Shm extension\n", stderr);
        std::fprintf(stderr, "Offscreen format is '%s', window depth is %d\n", format, depth);
    }
    m_valid = true;
}

X11ImgOffscreen::~X11ImgOffscreen()
{
    X11ConvTable::release(m_table);
    freeGC();
}

void X11ImgOffscreen::blit(Drawable drawable, int x, int y, int width, int height)
{
    if (!m_valid)
        return;
    // Only the part of the request that lies on the buffer.
    const int left = std::max(x, getX());
    const int top = std::max(y, getY());
    // The sums are made in 64 bits so that a large x + width cannot overflow. A buffer at 10 of
    // width 100 and a request at -5 of width 50 give left 10 and right 45.
    const int right = static_cast<int>(std::min<int64_t>(int64_t(x) + width, int64_t(getX()) + getWidth()));
    const int bottom = static_cast<int>(std::min<int64_t>(int64_t(y) + height, int64_t(getY()) + getHeight()));
    if (right <= left || bottom <= top)
        return;
    SVGOffscreenRect area;
    area.x = left;
    area.y = top;
    area.width = right - left;
    area.height = bottom - top;
    if (!checkOut(area, kOffscreenKeep))
        return;
    // A copy, so that this area's size and pixel address do not stay in the template.
    XImage image = m_image;
    image.width = area.width;
    image.height = area.height;
    uint8_t* converted = nullptr;
    if (m_table) {
        // From here on, each way out must check the area in; a failed conversion draws nothing.
        converted = m_table->convert(image.bits_per_pixel, area.data, area.byteWidth, area.width, area.height);
        if (!converted) {
            checkIn(area, false);
            return;
        }
        image.data = reinterpret_cast<char*>(converted);
        // Converted rows are packed without padding: 35 pixels of 16 bits take 70 bytes.
        image.bytes_per_line = area.width * image.bits_per_pixel / 8;
    } else {
        image.data = reinterpret_cast<char*>(area.data);
        image.bytes_per_line = area.byteWidth;
    }
    // XInitImage sets the routines XPutImage works with, from the fields filled above, so it comes
    // last.
    if (XInitImage(&image))
        XPutImage(m_display, drawable, m_gc, &image, 0, 0, area.x, area.y, static_cast<unsigned>(area.width),
                  static_cast<unsigned>(area.height));
    svg_free(converted);
    checkIn(area, false);
}

// Sends the queued requests without waiting for the server to carry them out.
void X11ImgOffscreen::flush()
{
    XFlush(m_display);
}
