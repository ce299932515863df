// Ports: image ports that draw into an image, and display-list ports that
// record what is drawn into them. Both answer every port method and keep
// a graphics state.
#ifndef ZYG_PORTS_H
#define ZYG_PORTS_H

#include "DrawablePorts.h"
#include "Paints.h"
#include "PixelFormats.h"
#include "SettledPixels.h"
#include "Shapes.h"
#include "TransparencyGroups.h"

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
    int32_t blendMode = kBlendNormal;
    // Null for none.
    Counted<ZygPaint> alphaServer;
    bool xorMode = false;
    // The clip of a display-list port, as paths (clip stays null there).
    Ref<ClipPath> recordedClip;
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

// The state of an image port, and of the display-list ports built on it
// (over no pixels).
struct ImagePortData {
    ImagePortData(ZygImage* target, const Target& pixels) : image(target), target(pixels) {}
    // What is still drawn in the background reaches the pixels first. A
    // port that never paints in the background has nothing in hand (turning
    // it off settles), and its end waits for no other port's paintings: a
    // pattern's cell, drawn for each fill, would otherwise wait for all.
    ~ImagePortData()
    {
        if (paintsInBackground)
            settlePixels();
    }
    ImagePortData(const ImagePortData&) = delete;
    ImagePortData& operator=(const ImagePortData&) = delete;

    bool antialias() const { return (options & kAntialias) != 0; }
    bool textAntialias() const { return (options & kTextAntialias) != 0; }
    bool smoothsImages() const { return (options & kSmoothImages) != 0; }
    // The profile colours of calibrated spaces are converted into; null for
    // the built-in sRGB.
    const ProfileData* destinationProfile() const { return gColorProfiles.instance(dstProfile.get()); }
    // The innermost open group drawing lands in; null outside every group.
    TransparencyGroup* innermostGroup() const;
    // Where drawing lands now: the innermost group's pixels, or the port's.
    Destination destination() const;
    // How drawing mixes with what is there: the state's blend mode, in
    // linear light through the linearisation function unless the options
    // ask for stored values.
    Blending blending() const;
    // The tables that shape coverage when stored values are composited;
    // null when coverage stays as it is.
    const Linearization* coverageShaping() const;

    static constexpr uint32_t kTextAntialias = 0x1;
    static constexpr uint32_t kAntialias = 0x2;
    static constexpr uint32_t kSmoothImages = 0x10;
    static constexpr uint32_t kStoredValues = 0x2000;

    Held<ZygImage> image;
    Target target;
    GState state;
    BinderVector<GState> saved;
    uint32_t options = 0;
    Counted<ZygColorProfile> dstProfile;
    // Null for none: values are then their own linear values.
    Counted<ZygFunction> linearizationFunction;
    const Linearization* linearization = nullptr;
    BinderVector<Ref<TransparencyGroup>> groups;
    ClipCoverage clipCoverage;
    // The dashed stroke whose bounds were measured last, and what it was
    // made of: the engine asks for a stroke's bounds just before it strokes
    // the same path, and dashing it again would cost as much once more.
    // The shape holds the path, so a path built on after the measuring is
    // a copy with an address of its own.
    struct MeasuredStroke {
        Ref<PathData> path;
        StrokeStyle style;
        Matrix matrix;
        bool antialias = false;
        Ref<Shape> shape;
    } measuredStroke;
    // The fill whose bounds were measured last, kept for the same reason:
    // making its shape again costs more than finding it.
    struct MeasuredFill {
        Ref<PathData> path;
        bool evenOdd = false;
        bool antialias = false;
        Ref<Shape> shape;
    } measuredFill;
    // Where the bounds procedures' answers live until they are asked again.
    _t_VLMInt16Rect fillBounds = {};
    _t_VLMInt16Rect strokeBounds = {};
    _t_VLMInt16Rect clipBounds = {};
    // Set when a change or a drawing on the port ran out of memory: what
    // the port holds may then miss parts. GetBrixError says so (once) to
    // callers of procedures that answer nothing, such as building a path.
    bool outOfMemory = false;
    // Set when a path or text outline on the port got a value that is not
    // finite (a matrix that overflowed): it draws and clips nothing, and
    // GetBrixError says so (once, after memory) as a bad parameter.
    bool notFinite = false;
    // What a port over a window or pixmap shows its pixels on.
    PortDrawable drawable;
    // Whether plain solid fills and strokes may be drawn in the background
    // (BackgroundPainting.h).
    bool paintsInBackground = false;
};

extern ObjectKind<ZygPort, ImagePortData> gImagePorts;

// Paints the part of shape that the port's clip lets through with the
// current paint, alpha, blend mode and alpha server. Answers null, or
// "out of memory" when that stopped it.
BrixError* paintShape(ImagePortData& port, const Shape& shape);
// Draws the image as paintShape paints: its pixel (i, j) covers (left + i,
// top + j) of the space matrix maps into user space, or that device pixel
// without a matrix.
BrixError* drawImage(ImagePortData& port, ZygImage* image, const _t_VLMMatrix* matrix);
// The same with the image's space mapped to the device by placement.
BrixError* drawImageAt(ImagePortData& port, ZygImage* image, const Matrix& placement);

} // namespace zyg

#endif // ZYG_PORTS_H
