// Spans sampled from pixels (an image's, or a pattern's cell) through a
// matrix from device space to the pixels' own, where pixel (i, j) covers
// [i, i + 1) x [j, j + 1). Mappings that move whole pixels copy them
// exactly; others take the nearest pixel, or interpolate between the four
// nearest when smoothing.
#ifndef ZYG_PIXEL_SAMPLER_H
#define ZYG_PIXEL_SAMPLER_H

#include "BinderMemory.h"
#include "Geometry.h"
#include "ImagePixels.h"
#include "RepeatedSmoothRows.h"

#include <cstdint>

namespace zyg {

// What a device pixel whose centre maps outside the pixels gets.
enum class SampleEdges {
    clear,   // nothing (alpha 0)
    clamp,   // the nearest pixel of the edge
    repeat,  // the pixels repeated without end
};

class PixelSampler : public SpanSource {
public:
    // Lets the tests hold the samples stepped along rows of repeated pixels
    // to the same sums as samples found one by one.
    friend struct PixelSamplerTestAccess;

    // The pixels are read in order, as spans are written.
    PixelSampler(const ImagePixels& pixels, const Matrix& deviceToPixels, SampleEdges edges, bool smooth,
                 const ChannelOrder& order);

    void row(int32_t x, int32_t y, int32_t count, uint32_t* out) override;
    // Adds the samples of the row, as row would write them but unrounded
    // and premultiplied, to four sums a pixel (alpha, then red, green and
    // blue times alpha), for those who average several samples a pixel.
    void addRow(int32_t x, int32_t y, int32_t count, float* sums);
    // Pixels that are spans already are read in place: nothing is
    // converted or kept, so the rows may be asked for on any thread.
    bool rowsOnAnyThread() const override { return m_pixels.holdsSpans(); }

    // Whether the mapping moves device pixels onto whole pixels (within a
    // sixteenth of a pixel), and by how much.
    static bool movesWholePixels(const Matrix& deviceToPixels, int32_t& dx, int32_t& dy);

private:
    void copyRow(int32_t i, int32_t j, int32_t count, uint32_t* out);
    uint32_t pixelAt(int32_t i, int32_t j);
    uint32_t nearest(double u, double v);
    uint32_t interpolated(double u, double v);
    // The four pixels around (u, v) (top left, top right, bottom left,
    // bottom right) and how far past the first (u, v) lies; false where
    // clear edges leave nothing to sample.
    bool cornersAround(double u, double v, uint32_t (&corners)[4], double& fx, double& fy);
    // The same samples along a device row that maps onto one row of the
    // pixels (no rotation or skew), read from whole rows; false, writing
    // nothing, when the rows cannot be had.
    bool nearestAlongRow(double u, double v, int32_t count, uint32_t* out);
    bool interpolatedAlongRow(double u, double v, int32_t count, uint32_t* out);
    // Where a column or row outside the pixels reads from; false when it
    // reads nothing.
    bool wrap(int32_t& index, int32_t size) const;
    // The column or row a nearest sample at a whole index reads, and the
    // one an interpolated sample's corner reads; false for none.
    bool nearestIndex(int64_t index, int32_t size, int32_t& wrapped) const;
    int32_t cornerIndex(int64_t index, int32_t size) const;
    // Corner columns (or rows) of interpolated samples: those of the
    // index last asked for kept.
    class CornerIndices {
    public:
        void find(const PixelSampler& sampler, int64_t index, int32_t size, int32_t& first, int32_t& second);

    private:
        int64_t m_index = INT64_MIN;
        int32_t m_first = 0;
    };
    // All the pixels as span pixels for reading at random; false when the
    // pixels are too many to convert.
    bool spanGrid(SpanGrid& grid);
    // Row j (within the pixels) as span pixels for reading at random: in
    // place or converted; null when the pixels are too many to convert.
    const uint32_t* randomRow(int32_t j);
    // Converts the pixels once when they are read at random, as pixelAt
    // decides; whether they were.
    bool convertAll();
    // Row j (within the pixels) as span pixels: in place, from the
    // converted pixels, or read into one of two rows kept; null when rows
    // that wide are not kept.
    const uint32_t* rowPixels(int32_t j);

    ImagePixels m_pixels;
    CornerIndices m_columnCorners;
    CornerIndices m_rowCorners;
    ChannelOrder m_order;
    Matrix m_toPixels;
    SampleEdges m_edges;
    bool m_smooth;
    bool m_whole = false;
    // Smooth samples of repeated pixels stepped along rows (false: each
    // found alone, as for other edges).
    bool m_stepAlongRepeats = true;
    int32_t m_dx = 0;
    int32_t m_dy = 0;
    // Pixels that are not spans already, converted once for sampling at
    // random.
    BinderVector<uint32_t> m_converted;
    // The last two rows read whole for sampling along rows, and which rows
    // they are (-1: none); the older is replaced.
    BinderVector<uint32_t> m_rows[2];
    int32_t m_rowIndex[2] = {-1, -1};
    int m_olderRow = 0;
};

} // namespace zyg

#endif // ZYG_PIXEL_SAMPLER_H
