/*
 * Shrinks an image by a whole factor while its file rows arrive one at a time.
 * ImageReductionFactor picks the factor, and takeRow then gets the file rows in order. When
 * averaging, rows build up in r.sums, one sum per output byte, until the last row of a block turns
 * them into an output row and zeroes them for the next. In nearest mode the sums are not touched.
 */
#include "ImageReduction.h"

#include <cstring>

namespace {

// Adds a file row to the sums, block by block (no division a pixel).
template <size_t Channels, bool Alpha>
void addRowOf(const ImageReduction& r, const unsigned char* pixel)
{
    constexpr size_t colours = Alpha ? Channels - 1 : Channels;
    const uint32_t outWidth = r.outWidth();
    uint32_t x = 0;
    for (uint32_t block = 0; block < outWidth; ++block) {
        // The last block may be narrower: width 10 with factor 4 gives blocks of 4, 4 and 2
        // columns.
        const uint32_t end = r.width - x < r.factor ? r.width : x + r.factor;
        uint64_t totals[Channels] = {};
        for (; x < end; ++x, pixel += Channels) {
            const uint32_t weight = Alpha ? pixel[colours] : 1;
            for (size_t c = 0; c < colours; ++c)
                totals[c] += uint32_t(pixel[c]) * weight;
            if (Alpha)
                totals[colours] += weight;
        }
        uint64_t* sum = r.sums + size_t(block) * Channels;
        for (size_t c = 0; c < Channels; ++c)
            sum[c] += totals[c];
    }
}

void addRow(const ImageReduction& r, const unsigned char* fileRow)
{
    switch (r.channels) {
    case 1:
        addRowOf<1, false>(r, fileRow);
        break;
    case 2:
        if (r.alpha)
            addRowOf<2, true>(r, fileRow);
        else
            addRowOf<2, false>(r, fileRow);
        break;
    case 3:
        addRowOf<3, false>(r, fileRow);
        break;
    default:
        if (r.alpha)
            addRowOf<4, true>(r, fileRow);
        else
            addRowOf<4, false>(r, fileRow);
        break;
    }
}

// Writes the output row of the rows summed (`rows` of them) and clears the
// sums.
void emitRow(const ImageReduction& r, uint32_t rows, unsigned char* out)
{
    const size_t colours = r.alpha ? r.channels - 1 : r.channels;
    const uint32_t outWidth = r.outWidth();
    for (uint32_t x = 0; x < outWidth; ++x) {
        uint64_t* sum = r.sums + size_t(x) * r.channels;
        const uint32_t first = x * r.factor;
        const uint32_t columns = r.width - first < r.factor ? r.width - first : r.factor;
        const uint64_t count = uint64_t(columns) * rows;
        // Colours divide by the summed alpha, so a transparent pixel adds no colour: 200 at alpha
        // 128 beside 100 at alpha 0 gives 200, with alpha (128 + 1) / 2 = 64. A block with no
        // alpha at all gets colour 0 instead of a division by zero.
        const uint64_t weight = r.alpha ? sum[colours] : count;
        for (size_t c = 0; c < colours; ++c)
            out[x * r.channels + c] = weight ? static_cast<unsigned char>((sum[c] + weight / 2) / weight) : 0;
        if (r.alpha)
            out[x * r.channels + colours] = static_cast<unsigned char>((sum[colours] + count / 2) / count);
        for (size_t c = 0; c < r.channels; ++c)
            sum[c] = 0;
    }
}

void pickRow(const ImageReduction& r, const unsigned char* fileRow, unsigned char* out)
{
    const uint32_t outWidth = r.outWidth();
    for (uint32_t x = 0; x < outWidth; ++x)
        std::memcpy(out + x * r.channels, fileRow + size_t(x) * r.factor * r.channels, r.channels);
}

} // namespace

uint32_t ImageReductionFactor(uint32_t width, uint32_t height, int32_t maxWidth, int32_t maxHeight)
{
    if (maxWidth <= 0 || maxHeight <= 0)
        return 1;
    const uint32_t across = width / uint32_t(maxWidth);
    const uint32_t down = height / uint32_t(maxHeight);
    // The smaller ratio wins, so neither side falls below its limit: 1000 x 600 for 300 x 250
    // gives 3 and 2, hence 2 and a result of 500 x 300.
    const uint32_t factor = across < down ? across : down;
    return factor < 2 ? 1 : factor;
}

void ImageReduction::takeRow(const unsigned char* fileRow, uint32_t row, unsigned char* image) const
{
    unsigned char* out = image + size_t(row / factor) * outRowBytes();
    if (nearest) {
        if (row % factor == 0)
            pickRow(*this, fileRow, out);
        return;
    }
    addRow(*this, fileRow);
    // The image's last row closes a partial block: with height 10 and factor 4, row 9 emits output
    // row 2 from 2 rows.
    if (row % factor == factor - 1 || row + 1 == height)
        emitRow(*this, row % factor + 1, out);
}
