// Spans of paint servers: how each kind of paint colours the pixels of a
// fill, placed by the fill's matrix (ctm) as the server says.
#ifndef ZYG_PAINT_SPANS_H
#define ZYG_PAINT_SPANS_H

#include "Ports.h"
#include "Spans.h"

#include <memory>

namespace zyg {

// Each answers null for a paint that paints nothing under ctm (a matrix
// without inverse, geometry that is not finite, pixels it cannot read).
// Colours over a profile convert into the destination (null: the built-in
// sRGB).
std::unique_ptr<SpanSource> gradientSpans(const PaintData& paint, const Matrix& ctm, const ChannelOrder& order,
                                          const ProfileData* destination);
// The cell is drawn with port's options. Spans are asked only within
// visible (device pixels) when it is given.
std::unique_ptr<SpanSource> patternSpans(const ImagePortData& port, const PaintData& paint, const Matrix& ctm,
                                         const ChannelOrder& order, const IntRect* visible);
std::unique_ptr<SpanSource> imageSpans(const PaintData& paint, const Matrix& ctm, const ChannelOrder& order,
                                       bool smooth, const ProfileData* destination);
// Any paint server; spans asked only within visible, when it is given.
std::unique_ptr<SpanSource> paintSpans(const ImagePortData& port, const ZygPaint* paint, const Matrix& ctm,
                                       const ChannelOrder& order, const IntRect* visible = nullptr);

// An alpha server's values, row by row: at each pixel its paint's gray
// times its alpha.
class AlphaServerRows {
public:
    // Without a server there are no values (row answers null). False for a
    // server that gives no values at all, which hides everything.
    bool start(const ImagePortData& port, const ZygPaint* server, const Matrix& ctm, int32_t width);
    // The values of count pixels from (x, y); null without a server.
    const uint8_t* row(int32_t x, int32_t y, int32_t count);

private:
    std::unique_ptr<SpanSource> m_source;
    BinderVector<uint32_t> m_colors;
    BinderVector<uint8_t> m_values;
};

} // namespace zyg

#endif // ZYG_PAINT_SPANS_H
