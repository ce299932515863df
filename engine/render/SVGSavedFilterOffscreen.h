// The saved result of a filter for one element in one drawing context, so
// that printing can compute a filter once and replay it for every tile:
// the filter region in user space, the result's size in pixels and the
// pixels. The record owns its pixel buffer; the directory entry that holds
// the record frees both.
#ifndef SVG_SAVED_FILTER_OFFSCREEN_H
#define SVG_SAVED_FILTER_OFFSCREEN_H

#include <cstddef>
#include <cstdint>

#include "SVGRectangle.h"
#include "XPMemory.h"

class SVGSavedFilterOffscreen : public XPAllocated {
public:
    // Takes over `pixels`, a block of svg_malloc (or null).
    SVGSavedFilterOffscreen(const SVGRectangle& region, int32_t pixelWidth, int32_t pixelHeight,
                            int32_t rowBytes, unsigned char* pixels)
        : m_region(region)
        , m_pixelWidth(pixelWidth)
        , m_pixelHeight(pixelHeight)
        , m_rowBytes(rowBytes)
        , m_pixels(pixels)
    {
    }
    SVGSavedFilterOffscreen(const SVGSavedFilterOffscreen&) = delete;
    SVGSavedFilterOffscreen& operator=(const SVGSavedFilterOffscreen&) = delete;
    ~SVGSavedFilterOffscreen() { svg_free(m_pixels); }

    const SVGRectangle& getRegion() const { return m_region; }
    int32_t getPixelWidth() const { return m_pixelWidth; }
    int32_t getPixelHeight() const { return m_pixelHeight; }
    int32_t getRowBytes() const { return m_rowBytes; }
    unsigned char* getPixels() const { return m_pixels; }

private:
    SVGRectangle m_region;
    int32_t m_pixelWidth;
    int32_t m_pixelHeight;
    int32_t m_rowBytes;
    unsigned char* m_pixels;
};

#endif // SVG_SAVED_FILTER_OFFSCREEN_H
