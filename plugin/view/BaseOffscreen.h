// A pixel buffer that the view object renders into and the plug-in copies
// to its window. Its rectangles are checked out for access and checked in
// after it; the operations below the abstract ones (copies, the zoom
// outline, scrolling) work through checkouts only, so they serve every
// kind of buffer.
#ifndef BASE_OFFSCREEN_H
#define BASE_OFFSCREEN_H

#include "SVGOffscreenRect.h"
#include "XPMemory.h"

// How a checkout treats the bytes: 1 erases the rectangle, 0 and 2 keep it.
enum EraseOrCopy { kOffscreenCopy = 0, kOffscreenErase = 1, kOffscreenKeep = 2 };

class BaseOffscreen : public XPAllocated {
public:
    BaseOffscreen() = default;
    BaseOffscreen(const BaseOffscreen&) = delete;
    BaseOffscreen& operator=(const BaseOffscreen&) = delete;
    virtual ~BaseOffscreen() = default;

    // Clips the rectangle to the buffer and fills in its format, row length
    // and first byte; false (and no address) when nothing is left.
    virtual bool checkOut(SVGOffscreenRect& rect, EraseOrCopy mode) = 0;
    virtual void checkIn(SVGOffscreenRect& rect, bool changed) = 0;
    virtual int getX() const = 0;
    virtual int getY() const = 0;
    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;
    virtual int getByteWidth() const = 0;
    virtual int getPixelSize() const = 0;
    virtual bool isTransparent() const = 0;

    // Copies the source's (sx, sy, w, h) to (x, y) of this buffer; both
    // have the same format. False when either rectangle is empty.
    virtual bool blit(int x, int y, BaseOffscreen* source, int sx, int sy, int width, int height);
    // A copy of the rectangle with a buffer of its own, or null.
    virtual BaseOffscreen* save(int x, int y, int width, int height);
    // Puts a saved copy back at its own place and deletes it.
    virtual void restore(BaseOffscreen* saved);
    // The zoom outline by inverting colour bytes: drawing it twice restores
    // the buffer. Only for formats without alpha.
    virtual void drawZoomRectWithXOR(int x, int y, int width, int height);
    // The zoom outline in opaque black, for formats with alpha.
    virtual void drawZoomRect(int x, int y, int width, int height);
    // Moves the contents by (dx, dy); the uncovered strip keeps its bytes.
    virtual void scroll(int dx, int dy);

    bool isImageLocked() const { return m_imageLocked; }
    bool isChangeLocked() const { return m_changeLocked; }
    void setLocks(bool image, bool change)
    {
        m_imageLocked = image;
        m_changeLocked = change;
    }

private:
    // Calls `visit` with the address of each outline pixel of the
    // checked-out rectangle (one pixel wider and taller than w × h).
    template <typename Visit>
    static void forEachOutlinePixel(const SVGOffscreenRect& rect, int pixelSize, Visit visit);

    bool m_imageLocked = false;
    bool m_changeLocked = false;
};

#endif // BASE_OFFSCREEN_H
