// An off-screen buffer in plain memory, its own or one it is given.
//
// A side over 32767 pixels, a format that is not 3 or 4 bytes, or memory
// that cannot be had makes an empty buffer (0 × 0, no bytes), on which
// every checkout fails.
#ifndef MEMORY_OFFSCREEN_H
#define MEMORY_OFFSCREEN_H

#include "BaseOffscreen.h"

class MemoryOffscreen : public BaseOffscreen {
public:
    // The largest side a buffer may have (as X measures windows).
    static constexpr int kMaxSide = 32767;

    MemoryOffscreen() = default;
    // A buffer of the format; without `buffer` one of its own, and a byte
    // width of 0 means rows of the width rounded up to 4 pixels.
    MemoryOffscreen(int x, int y, int width, int height, const char* format, uint8_t* buffer = nullptr,
                    int byteWidth = 0);
    // With `useMemory` the rectangle's own bytes (not owned), else a copy of
    // its pixels in a buffer of its own.
    MemoryOffscreen(const SVGOffscreenRect& rect, bool useMemory);
    ~MemoryOffscreen() override;

    void init(int x, int y, int width, int height, const char* format, uint8_t* buffer, int byteWidth);

    bool checkOut(SVGOffscreenRect& rect, EraseOrCopy mode) override;
    void checkIn(SVGOffscreenRect& rect, bool changed) override;
    int getX() const override { return m_rect.x; }
    int getY() const override { return m_rect.y; }
    int getWidth() const override { return m_rect.width; }
    int getHeight() const override { return m_rect.height; }
    int getByteWidth() const override { return m_rect.byteWidth; }
    int getPixelSize() const override { return pixelSizeOf(m_rect.format); }
    bool isTransparent() const override { return formatHasAlpha(m_rect.format); }
    virtual const SVGOffscreenRect* getOffscreenRect() const { return &m_rect; }

private:
    void freeBuffer();

    bool m_ownsBuffer = false;
    SVGOffscreenRect m_rect;
};

#endif // MEMORY_OFFSCREEN_H
