/*
 * Keeps a rectangle of pixels in plain memory and lends out clipped parts of it. The constructors
 * here go through init(), which records a size and bytes only once its checks have passed.
 * checkOut() points the caller's rectangle straight into that memory, so writes take effect at
 * once and checkIn() has nothing to copy back. m_ownsBuffer decides whether the bytes are freed or
 * just forgotten.
 */
#include "MemoryOffscreen.h"

#include <algorithm>
#include <cstring>

MemoryOffscreen::MemoryOffscreen(int x, int y, int width, int height, const char* format, uint8_t* buffer,
                                 int byteWidth)
{
    init(x, y, width, height, format, buffer, byteWidth);
}

MemoryOffscreen::MemoryOffscreen(const SVGOffscreenRect& rect, bool useMemory)
{
    if (useMemory) {
        init(rect.x, rect.y, rect.width, rect.height, rect.format, rect.data, rect.byteWidth);
        return;
    }
    init(rect.x, rect.y, rect.width, rect.height, rect.format, nullptr, 0);
    if (!m_rect.data || !rect.data)
        return;
    // Copies pixels only, row by row, because the source's rows may be padded to another length.
    const size_t rowBytes = static_cast<size_t>(m_rect.width) * static_cast<size_t>(getPixelSize());
    for (int row = 0; row < m_rect.height; ++row)
        std::memcpy(m_rect.data + static_cast<ptrdiff_t>(row) * m_rect.byteWidth,
                    rect.data + static_cast<ptrdiff_t>(row) * rect.byteWidth, rowBytes);
}

MemoryOffscreen::~MemoryOffscreen()
{
    freeBuffer();
}

void MemoryOffscreen::freeBuffer()
{
    if (m_ownsBuffer)
        svg_free(m_rect.data);
    m_ownsBuffer = false;
    m_rect.data = nullptr;
}

void MemoryOffscreen::init(int x, int y, int width, int height, const char* format, uint8_t* buffer, int byteWidth)
{
    freeBuffer();
    // Cleared before the checks, so a refused size leaves no bytes and no extent behind, only
    // position and format.
    m_rect = SVGOffscreenRect();
    m_rect.x = x;
    m_rect.y = y;
    m_rect.setFormat(format);
    const int pixelSize = pixelSizeOf(m_rect.format);
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || (pixelSize != 3 && pixelSize != 4))
        return;
    // 64-bit sizes: 32767 × 32767 × 4 does not fit an int.
    int64_t rowBytes = byteWidth;
    // For example, 5 pixels of 3 bytes round up to 8 pixels, which makes 24 bytes.
    if (rowBytes == 0)
        rowBytes = int64_t(pixelSize) * ((int64_t(width) + 3) / 4 * 4);
    // Rows shorter than their pixels would overlap; this also turns away a negative byte width.
    if (rowBytes < int64_t(pixelSize) * width)
        return;
    if (!buffer) {
        buffer = static_cast<uint8_t*>(svg_malloc(static_cast<size_t>(rowBytes * height + 1)));
        if (!buffer)
            return;
        m_ownsBuffer = true;
    }
    m_rect.width = width;
    m_rect.height = height;
    m_rect.byteWidth = static_cast<int32_t>(rowBytes);
    m_rect.data = buffer;
}

bool MemoryOffscreen::checkOut(SVGOffscreenRect& rect, EraseOrCopy mode)
{
    // Worked in 64 bits so that x + width cannot overflow. A buffer at x 10, 4 wide, asked for 4
    // pixels from x 8, gives left 10 and right 12.
    const int64_t left = std::max<int64_t>(rect.x, m_rect.x);
    const int64_t top = std::max<int64_t>(rect.y, m_rect.y);
    const int64_t right = std::min<int64_t>(int64_t(rect.x) + rect.width, int64_t(m_rect.x) + m_rect.width);
    const int64_t bottom = std::min<int64_t>(int64_t(rect.y) + rect.height, int64_t(m_rect.y) + m_rect.height);
    if (!m_rect.data || right <= left || bottom <= top) {
        // A failed checkout keeps the caller's x and y but reports the size of the overlap.
        rect.width = std::max<int64_t>(0, right - left);
        rect.height = std::max<int64_t>(0, bottom - top);
        rect.data = nullptr;
        return false;
    }
    rect.x = static_cast<int32_t>(left);
    rect.y = static_cast<int32_t>(top);
    rect.width = static_cast<int32_t>(right - left);
    rect.height = static_cast<int32_t>(bottom - top);
    std::memcpy(rect.format, m_rect.format, sizeof rect.format);
    rect.byteWidth = m_rect.byteWidth;
    const int pixelSize = getPixelSize();
    rect.data = m_rect.data + (top - m_rect.y) * m_rect.byteWidth + (left - m_rect.x) * pixelSize;
    if (mode == kOffscreenErase) {
        // Transparent black for alpha formats, white for opaque ones.
        const bool alpha = pixelSize == 4 && rect.format[0] != 'X' && rect.format[3] != 'X';
        const size_t rowBytes = static_cast<size_t>(rect.width) * static_cast<size_t>(pixelSize);
        for (int row = 0; row < rect.height; ++row)
            std::memset(rect.data + static_cast<ptrdiff_t>(row) * rect.byteWidth, alpha ? 0 : 255, rowBytes);
    }
    return true;
}

void MemoryOffscreen::checkIn(SVGOffscreenRect& rect, bool)
{
    // Clearing the pointer keeps the rectangle from being used after its checkout has ended.
    rect.data = nullptr;
}
