// Paint servers: constant colour, pattern, image and gradient, all of one
// kind. They hold what they paint with (a gradient server its own copy of
// the stops). Of the paint methods only a pattern's description is
// offered.
#ifndef ZYG_PAINTS_H
#define ZYG_PAINTS_H

#include "ColorConversion.h"
#include "Gradients.h"
#include "ObjectKind.h"

#include <algorithm>
#include <iterator>

namespace zyg {

enum class PaintType { constant, pattern, image, gradient };

struct ConstantColor {
    ZygColorSpace* colorSpace;
    const float* components;
    uint32_t count;
};

struct Pattern {
    ZygPort* displayList;
    const _t_VLMMatrix& matrix;
    const _t_VLMRect& box;
    const _t_VLMFloatPoint& step;
    uint32_t reserved;
    uint32_t flags;
};

struct ImageFill {
    ZygImage* image;
    const _t_VLMMatrix* matrix;
    int32_t options;
};

struct Gradient {
    ZygGradientType type;
    ZygExtendType extend;
    const _t_VLMMatrix* matrix;
    const float (&geometry)[6];
    bool linearRGB;
};

struct PaintData {
    explicit PaintData(const ConstantColor& color) : type(PaintType::constant), colorSpace(color.colorSpace)
    {
        std::copy(color.components, color.components + std::min(color.count, kMaxComponents), components);
    }
    explicit PaintData(const Pattern& pattern)
        : type(PaintType::pattern), displayList(pattern.displayList), matrix(pattern.matrix), box(pattern.box),
          step(pattern.step), words{pattern.reserved, pattern.flags}
    {
    }
    explicit PaintData(const ImageFill& fill)
        : type(PaintType::image), image(fill.image), hasMatrix(fill.matrix != nullptr),
          matrix(fill.matrix ? *fill.matrix : _t_VLMMatrix{}), words{static_cast<uint32_t>(fill.options), 0}
    {
    }
    // The stops are given afterwards.
    explicit PaintData(const Gradient& source)
        : type(PaintType::gradient), gradientType(source.type), extend(source.extend),
          hasMatrix(source.matrix != nullptr), matrix(source.matrix ? *source.matrix : _t_VLMMatrix{}),
          linearRGB(source.linearRGB)
    {
        std::copy(std::begin(source.geometry), std::end(source.geometry), geometry);
    }

    PaintType type;
    Held<ZygColorSpace> colorSpace;
    float components[kMaxComponents] = {};
    Held<ZygPort> displayList;
    Held<ZygImage> image;
    ZygGradientType gradientType = kZygGradientAxial;
    ZygExtendType extend = kZygExtendPad;
    BinderVector<GradientStop> stops;
    bool hasMatrix = true;
    _t_VLMMatrix matrix = {};
    _t_VLMRect box = {};
    _t_VLMFloatPoint step = {};
    float geometry[6] = {};
    bool linearRGB = false;
    // The pattern's reserved word and flags, or the image's options.
    uint32_t words[2] = {};
};

extern ObjectKind<ZygPaint, PaintData> gPaints;

// The colour a constant server paints into a port of the destination
// profile (null: the built-in sRGB), see colorOf; false for any other
// paint or a colour that cannot be had.
bool solidColorOf(const ZygPaint* paint, const ProfileData* destination, Rgba& color);

} // namespace zyg

#endif // ZYG_PAINTS_H
