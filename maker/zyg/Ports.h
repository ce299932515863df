// Ports: image ports that draw into an image, and display-list ports that
// record into a stream. Both answer every port method; image ports draw
// paths in constant colours (other paints answer "unsupported"),
// display-list ports do not record yet.
#ifndef ZYG_PORTS_H
#define ZYG_PORTS_H

#include "Paints.h"
#include "PixelFormats.h"
#include "Shapes.h"

#include <optional>

namespace zyg {

// What GSave saves and GRestore brings back.
struct GState {
    Matrix matrix;
    // The current path (null for none); fills, strokes, clips and tests
    // leave it as it is.
    Ref<PathData> path;
    // Null while nothing is clipped.
    Ref<Shape> clip;
    StrokeStyle stroke;
    Counted<ZygPaint> paint;
    // Whether the paint is a constant colour, and which.
    bool solid = true;
    Rgba color;
    float alpha = 1;
    bool xorMode = false;
};

// The coverage of the clip over the port, kept while the clip stays the
// same: fills under one clip then draw it only once. A clip over more
// pixels than one mask holds is drawn again for each use.
class ClipCoverage {
public:
    // The clip's coverage of area (within the port), in cache or, when the
    // clip is too large to keep, in scratch; false without memory.
    bool coverage(const Ref<Shape>& clip, const IntRect& portBounds, const IntRect& area,
                  std::optional<ScratchMask>& scratch, Mask& out);

private:
    Ref<Shape> m_clip;
    Mask m_mask;
    BinderVector<uint8_t> m_bytes;
};

struct ImagePortData {
    ImagePortData(ZygImage* target, const Target& pixels) : image(target), target(pixels) {}

    bool antialias() const { return (options & kAntialias) != 0; }
    bool textAntialias() const { return (options & kTextAntialias) != 0; }

    static constexpr uint32_t kTextAntialias = 0x1;
    static constexpr uint32_t kAntialias = 0x2;

    Held<ZygImage> image;
    Target target;
    GState state;
    BinderVector<GState> saved;
    uint32_t options = 0;
    ClipCoverage clipCoverage;
    // Where the bounds procedures' answers live until they are asked again.
    _t_VLMInt16Rect fillBounds = {};
    _t_VLMInt16Rect strokeBounds = {};
    _t_VLMInt16Rect clipBounds = {};
};

struct DisplayListPortData {
    explicit DisplayListPortData(BrixStream* target) : stream(target) {}
    Held<BrixStream> stream;
};

extern ObjectKind<ZygPort, ImagePortData> gImagePorts;
extern ObjectKind<ZygPort, DisplayListPortData> gDisplayListPorts;

// Paints the part of shape that the port's clip lets through with the
// current paint. Answers null, or the error that stopped it: "out of
// memory", or "unsupported" under a paint that is not a constant colour.
BrixError* paintShape(ImagePortData& port, const Shape& shape);

} // namespace zyg

#endif // ZYG_PORTS_H
