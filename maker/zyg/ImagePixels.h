// Reading an image's pixels as span pixels (straight colour and alpha in a
// port's byte order), whatever the image holds: gray of 1, 2, 4 or 8 bits
// (scaled to 0 to 255), gray with alpha, RGB of 24 or 32 bits in each
// layout, CMYK (converted without a profile), indexes into a table (an
// index past it is clear), through the image's decode array; pixels of
// the chroma key are clear, and pixels of a space over a profile convert
// from the profile into the port's destination profile.
#ifndef ZYG_IMAGE_PIXELS_H
#define ZYG_IMAGE_PIXELS_H

#include "Images.h"
#include "Spans.h"

namespace zyg {

class ImagePixels {
public:
    // Pixels already in span order (four bytes a pixel, laid out as order).
    static ImagePixels ofSpans(const uint8_t* pixels, uint32_t rowBytes, int32_t width, int32_t height);

    ImagePixels() = default;
    // False (reading nothing) for an image of a kind it cannot read. Colours
    // over a profile convert into the destination (null: the built-in sRGB).
    bool open(const ImageData& image, const ChannelOrder& order, const ProfileData* destination);

    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    // Whether rows can be used in place (see spanRow).
    bool holdsSpans() const { return m_kind == Kind::spans; }
    // Row j of pixels that holdsSpans.
    const uint32_t* spanRow(int32_t j) const
    {
        return reinterpret_cast<const uint32_t*>(m_pixels + size_t(j) * m_rowBytes);
    }
    // Bytes from one row of pixels that holdsSpans to the next.
    uint32_t rowBytes() const { return m_rowBytes; }
    // count pixels of row j from column i (all within the image).
    void read(int32_t i, int32_t j, int32_t count, uint32_t* out) const;

private:
    enum class Kind { none, spans, gray, grayAlpha, rgb, cmyk, indexed };

    void readSamples(int32_t i, int32_t j, int32_t count, uint32_t* out) const;
    bool keyed(uint8_t red, uint8_t green, uint8_t blue) const;

    Kind m_kind = Kind::none;
    const uint8_t* m_pixels = nullptr;
    uint32_t m_rowBytes = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    uint32_t m_bits = 8;
    uint32_t m_bytesPerPixel = 0;
    ChannelOrder m_order;
    // Byte offsets of the samples within a pixel (rgb: red, green, blue,
    // alpha, -1 for none; cmyk: cyan to black; grayAlpha: gray, alpha).
    int m_offsets[4] = {-1, -1, -1, -1};
    bool m_hasKey = false;
    _t_ZygChromaKey m_key = {};
    // The decode array as a table per sample (in the order above).
    bool m_hasDecode = false;
    uint8_t m_decode[4][256] = {};
    // The colours of an indexed image's table, keyed entries clear.
    uint32_t m_palette[256] = {};
    const ColorSpaceData* m_calibrated = nullptr;
    const ProfileData* m_destination = nullptr;
};

} // namespace zyg

#endif // ZYG_IMAGE_PIXELS_H
