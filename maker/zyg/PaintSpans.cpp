// Spans of constant colours and image servers, and the choice among the
// paint kinds.
#include "PaintSpans.h"

#include "ByteMath.h"
#include "PixelSampler.h"

#include <algorithm>

namespace zyg {

namespace {

// The colour arrives already packed in the caller's channel order, so a row is a plain fill and
// the position asked for makes no difference.
class ConstantSource final : public SpanSource {
public:
    explicit ConstantSource(uint32_t color) : m_color(color) {}
    void row(int32_t, int32_t, int32_t count, uint32_t* out) override { std::fill(out, out + count, m_color); }

private:
    uint32_t m_color;
};

// A sampler with the pixels it reads from.
class ImageSource final : public SpanSource {
public:
    // toPixels maps device positions to image pixels, the inverse of the way the image is placed.
    // Edges are cleared here, whereas drawImageAt clamps them because its outline already bounds
    // the image.
    ImageSource(const ImagePixels& pixels, const Matrix& toPixels, bool smooth, const ChannelOrder& order)
        : m_sampler(pixels, toPixels, SampleEdges::clear, smooth, order)
    {
    }
    void row(int32_t x, int32_t y, int32_t count, uint32_t* out) override { m_sampler.row(x, y, count, out); }

private:
    PixelSampler m_sampler;
};

} // namespace

// Pixel (i, j) covers (left + i, top + j) of the space the server's
// matrix maps into user space; without a matrix, that device pixel.
// Nothing is painted outside the image.
std::unique_ptr<SpanSource> imageSpans(const PaintData& paint, const Matrix& ctm, const ChannelOrder& order,
                                       bool smooth, const ProfileData* destination)
{
    const ImageData* image = gImages.instance(paint.image.get());
    ImagePixels pixels;
    if (!image || !pixels.open(*image, order, destination))
        return nullptr;
    // The server's matrix applies first and ctm after it; without a matrix ctm is left out
    // altogether.
    const Matrix placement = paint.hasMatrix ? Matrix::from(paint.matrix).then(ctm) : Matrix();
    if (!placement.isInvertible())
        return nullptr;
    // The sampler counts pixels from the image's own corner, so the bounds' origin is taken off
    // last: with no matrix and bounds starting at x = 10, device x = 12 reads column 2.
    const Matrix toPixels = placement.inverse().then(Matrix::translation(-image->bounds.left, -image->bounds.top));
    return std::make_unique<ImageSource>(pixels, toPixels, smooth, order);
}

// A null result means there is nothing to paint, which paintShape treats as success. Only patterns
// make use of visible.
std::unique_ptr<SpanSource> paintSpans(const ImagePortData& port, const ZygPaint* paint, const Matrix& ctm,
                                       const ChannelOrder& order, const IntRect* visible)
{
    const PaintData* data = gPaints.instance(paint);
    if (!data)
        return nullptr;
    switch (data->type) {
    case PaintType::constant: {
        Rgba color;
        if (!solidColorOf(paint, port.destinationProfile(), color))
            return nullptr;
        return std::make_unique<ConstantSource>(
            order.pack(toByte(color.red), toByte(color.green), toByte(color.blue), toByte(color.alpha)));
    }
    case PaintType::gradient:
        return gradientSpans(*data, ctm, order, port.destinationProfile());
    case PaintType::pattern:
        return patternSpans(port, *data, ctm, order, visible);
    case PaintType::image:
        return imageSpans(*data, ctm, order, port.smoothsImages(), port.destinationProfile());
    }
    return nullptr;
}

// Must run before row, with width no less than the largest count row will be given, since row
// fills these buffers without checking; paintCoverage passes the width of its whole region.
bool AlphaServerRows::start(const ImagePortData& port, const ZygPaint* server, const Matrix& ctm, int32_t width)
{
    if (!server)
        return true;
    // row picks channels out at fixed shifts, so the spans are made in the default order whatever
    // the destination's is.
    const ChannelOrder order;
    m_source = paintSpans(port, server, ctm, order);
    m_colors.resize(size_t(width));
    m_values.resize(size_t(width));
    return m_source != nullptr;
}

// The values live in a buffer the next call overwrites, so they must be used before another row is
// asked for.
const uint8_t* AlphaServerRows::row(int32_t x, int32_t y, int32_t count)
{
    if (!m_source)
        return nullptr;
    m_source->row(x, y, count, m_colors.data());
    const uint32_t* colors = m_colors.data();
    uint8_t* values = m_values.data();
    int32_t i = 0;
#if defined(__SSE2__)
    // Eight pixels at a time in 16-bit lanes: the weighted sum stays below
    // 2^16, and so does the gray times alpha.
    const __m128i byteMask = _mm_set1_epi32(0xFF);
    // Gathers one channel of eight pixels into 16-bit lanes; masked to 0..255 first, the values
    // pass through the signed pack unchanged.
    const auto channel = [&](__m128i low, __m128i high, int shift) {
        return _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(low, shift), byteMask),
                               _mm_and_si128(_mm_srli_epi32(high, shift), byteMask));
    };
    for (; i + 8 <= count; i += 8) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colors + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colors + i + 4));
        // The weights add up to 256, so the sum peaks at 256 * 255 + 128 = 65408. Lanes above
        // 32767 are still right because the shift that follows is a logical one.
        const __m128i weighted = _mm_add_epi16(
            _mm_add_epi16(_mm_mullo_epi16(channel(low, high, 0), _mm_set1_epi16(54)),
                          _mm_mullo_epi16(channel(low, high, 8), _mm_set1_epi16(183))),
            _mm_add_epi16(_mm_mullo_epi16(channel(low, high, 16), _mm_set1_epi16(19)), _mm_set1_epi16(128)));
        const __m128i gray = _mm_srli_epi16(weighted, 8);
        const __m128i divided = div255x8(_mm_mullo_epi16(gray, channel(low, high, 24)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(values + i), _mm_packus_epi16(divided, divided));
    }
#endif
    // Finishes what the vector loop leaves, 3 pixels of 19, or does the whole row without SSE2. A
    // pixel with 255 in its lowest byte, 128 in its highest and zeros between has gray (54 * 255 +
    // 128) >> 8 = 54 and value 54 * 128 / 255, about 27.
    for (; i < count; ++i) {
        const uint32_t color = colors[i];
        const uint32_t gray = (54 * (color & 0xFF) + 183 * ((color >> 8) & 0xFF) + 19 * ((color >> 16) & 0xFF) + 128) >> 8;
        values[i] = static_cast<uint8_t>(div255(gray * (color >> 24)));
    }
    return m_values.data();
}

} // namespace zyg
