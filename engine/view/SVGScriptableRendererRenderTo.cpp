// Drawing the document into a buffer of the host's: the host answers
// viewChanged by handing the rectangle's pixels here.
#include "SVGScriptableRenderer.h"

#include <climits>
#include <cstring>

#include "SVGDrawDocument.h"
#include "SVGElementImpl.h"
#include "SVGHostPixels.h"
#include "SVGZygPort.h"

namespace {

// The rows of a rectangle of host pixels.
struct HostRows {
    // Points into the host's own buffer; nothing here owns or frees it.
    uint8_t* first;
    // The step from one row to the next, which may be larger than width * bytesPerPixel. The
    // padding bytes between are not touched.
    long bytesPerRow;
    long width;
    long height;
    int bytesPerPixel;

    uint8_t* row(long y) const { return first + y * bytesPerRow; }

    template <class PixelCall>
    void forEachPixel(PixelCall call) const
    {
        for (long y = 0; y < height; ++y) {
            uint8_t* pixel = row(y);
            for (long x = 0; x < width; ++x, pixel += bytesPerPixel)
                call(pixel);
        }
    }
};

void flipAlpha(const HostRows& rows, const SVGHostPixelFormat& format)
{
    // Alpha is byte 0 or byte 3 of the pixel, so this and premultiply suit four-byte pixels;
    // renderTo calls them just for formats with alpha.
    const int alpha = format.alphaFirst ? 0 : 3;
    rows.forEachPixel([alpha](uint8_t* pixel) { pixel[alpha] ^= 0xFF; });
}

void premultiply(const HostRows& rows, const SVGHostPixelFormat& format)
{
    const int alpha = format.alphaFirst ? 0 : 3;
    rows.forEachPixel([alpha](uint8_t* pixel) {
        const unsigned a = pixel[alpha];
        for (int i = 0; i < 4; ++i) {
            if (i == alpha)
                continue;
            // Divides by 255 with rounding, without a division. For a colour of 200 and alpha 128,
            // product is 25728, adding its own upper part 100 gives 25828, and the shift leaves
            // 100. Alpha 255 keeps the colour and alpha 0 makes it 0.
            const unsigned product = pixel[i] * a + 128;
            pixel[i] = static_cast<uint8_t>((product + (product >> 8)) >> 8);
        }
    });
}

bool fitsShort(long value)
{
    return value >= SHRT_MIN && value <= SHRT_MAX;
}

} // namespace

// Works in a fixed order: check the description, erase, fill the background, draw the view, adjust
// the pixels, draw the selection. The flags choose among these steps, and a failed check returns
// before the buffer is changed.
void SVGScriptableRenderer::renderTo(long x, long y, long width, long height, long bytesPerRow,
                                     const XPString& format, const SOMBinary_s& pixels,
                                     unsigned long flags)
{
    if (!m_document || format.empty() || width < 1 || height < 1)
        return;
    const SVGHostPixelFormat pixelFormat(format);
    // The host's buffer is checked against the rectangle before a byte is
    // written, the erase included: a description that does not fit its
    // block would have us write past it.
    if (!pixelFormat.isDrawable())
        return;
    const uint64_t rowBytesUsed = uint64_t(width) * uint64_t(pixelFormat.bytesPerPixel);
    if (!pixels.data || bytesPerRow < 0 || uint64_t(bytesPerRow) < rowBytesUsed)
        return;
    // The last row counts with its used bytes alone. Ten pixels of 4 bytes, 3 rows and a step of
    // 48 need 2 * 48 + 40 = 136 bytes, not 144.
    if (uint64_t(height - 1) * uint64_t(bytesPerRow) + rowBytesUsed > pixels.length)
        return;
    // From here x and y are measured from the document's origin instead of the view's; the display
    // conversion below subtracts the origin again.
    x += m_origin.x;
    y += m_origin.y;
    // The graphics library's rectangles are 16-bit.
    if (!fitsShort(x) || !fitsShort(y) || !fitsShort(x + width) || !fitsShort(y + height))
        return;

    const HostRows rows{static_cast<uint8_t*>(const_cast<void*>(pixels.data)), bytesPerRow, width,
                        height, pixelFormat.bytesPerPixel};
    if (flags & RENDER_ERASE) {
        // Zero bytes give transparent black where there is alpha; without alpha, 255 gives white.
        const int erased = pixelFormat.hasAlpha ? 0 : 255;
        for (long row = 0; row < height; ++row)
            std::memset(rows.row(row), erased, rowBytesUsed);
    }

    const SVGInt16Rect area(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + width),
                            static_cast<int16_t>(y + height));
    SVGZygPort* port = SVGNewHostPixelPort(rows.first, area, static_cast<uint32_t>(bytesPerRow),
                                           pixelFormat, m_gamma);
    if (!port)
        return;
    struct DeletePort {
        SVGZygPort* port;
        ~DeletePort() { delete port; }
    } deletePort{port};

    const unsigned alpha = (m_backgroundARGB >> 24) & 0xFF;
    // A white background is skipped for a format without alpha, because the erase has already made
    // those pixels white.
    if ((flags & RENDER_ERASE) && alpha != 0
        && (pixelFormat.hasAlpha || (m_backgroundARGB & 0xFFFFFF) != 0xFFFFFF)) {
        port->GSave();
        port->SetDeviceRGBColor(((m_backgroundARGB >> 16) & 0xFF) / 255.0f,
                                ((m_backgroundARGB >> 8) & 0xFF) / 255.0f, (m_backgroundARGB & 0xFF) / 255.0f);
        port->SetAlpha(alpha / 255.0f, false);
        port->NewPath();
        // Two units larger than the area on each side, so the path's own edges fall outside the
        // pixels being filled.
        port->RectPath(float(x - 2), float(y - 2), float(x + width + 2), float(y + height + 2));
        port->Fill();
        port->GRestore();
    }

    if (flags & RENDER_VIEW) {
        // The group lets the opacity act once on the finished drawing. Applied to single shapes,
        // it would let overlapping ones show through each other.
        const bool group = m_mediaOpacity < 1;
        if (group)
            port->StartTransparencyGroup(&area, true, false, m_mediaOpacity, 1.0f, SVGBlendingMode(0),
                                         SVGColorInterpolation(0));
        port->setClipRect(area);
        drawDocumentInto(port, area, drawingCanBeShownHalfDone(pixelFormat.hasAlpha));
        if (group)
            port->EndTransparencyGroup();
        if (convertsToDisplay()) {
            const SVGInt16Rect client(static_cast<int16_t>(x - m_origin.x), static_cast<int16_t>(y - m_origin.y),
                                      static_cast<int16_t>(x - m_origin.x + width),
                                      static_cast<int16_t>(y - m_origin.y + height));
            port->convertToDisplay(&client);
        }
        if (pixelFormat.hasAlpha) {
            // Premultiplying comes before the flip because it needs the true alpha: on flipped
            // values an opaque pixel, now 0, would lose its colour.
            if (m_renderingOptions & RENDOPT_PREMULTIPLY)
                premultiply(rows, pixelFormat);
            if (m_renderingOptions & RENDOPT_ALPHA_FLIP)
                flipAlpha(rows, pixelFormat);
        }
    }

    if (flags & RENDER_SELECTION) {
        // The view step leaves alpha flipped in the buffer, so it is turned back for the drawing
        // and flipped again afterwards. Flipping is its own inverse.
        const bool flip = (m_renderingOptions & RENDOPT_ALPHA_FLIP) && pixelFormat.hasAlpha;
        if (flip)
            flipAlpha(rows, pixelFormat);
        m_document->drawSelection(port, false);
        if (flip)
            flipAlpha(rows, pixelFormat);
    }
}

bool SVGScriptableRenderer::convertsToDisplay() const
{
    // Conversion needs both the host's option and a root element that asks for colour quality.
    if (!(m_renderingOptions & RENDOPT_USE_MONITOR_COLORSPACE) || !m_document)
        return false;
    const SVGElementImpl* root = m_document->getDrawDocumentElement();
    return root && root->getColorRendering(nullptr) == kSVGColorRenderingOptimizeQuality;
}
