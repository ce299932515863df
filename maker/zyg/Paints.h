// Paint servers: constant colour, pattern, image and gradient, all of one
// kind. They hold what they paint with. Ports paint with constant colours;
// of the paint methods only a pattern's description is offered yet.
#ifndef ZYG_PAINTS_H
#define ZYG_PAINTS_H

#include "ColorSpaces.h"
#include "Gradients.h"
#include "ObjectKind.h"

#include <algorithm>
#include <iterator>

namespace zyg {

// A gradient held by a paint, given back with it: unless the library has
// stopped since, which deleted every gradient.
class HeldGradient {
public:
    HeldGradient() = default;
    explicit HeldGradient(ZygGradient* gradient)
        : m_gradient(addRefGradient(gradient) ? gradient : nullptr), m_generation(gradientGeneration())
    {
    }
    HeldGradient(const HeldGradient&) = delete;
    HeldGradient& operator=(const HeldGradient&) = delete;
    ~HeldGradient()
    {
        if (m_generation == gradientGeneration())
            releaseGradient(m_gradient);
    }

private:
    ZygGradient* m_gradient = nullptr;
    uint32_t m_generation = 0;
};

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
    ZygGradient* gradient;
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
    explicit PaintData(const Gradient& source)
        : type(PaintType::gradient), gradient(source.gradient), hasMatrix(source.matrix != nullptr),
          matrix(source.matrix ? *source.matrix : _t_VLMMatrix{}), linearRGB(source.linearRGB)
    {
        std::copy(std::begin(source.geometry), std::end(source.geometry), geometry);
    }

    PaintType type;
    Held<ZygColorSpace> colorSpace;
    float components[kMaxComponents] = {};
    Held<ZygPort> displayList;
    Held<ZygImage> image;
    HeldGradient gradient;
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

// A colour with straight alpha, each value from 0 to 1.
struct Rgba {
    float red = 0, green = 0, blue = 0, alpha = 1;
};

// The colour a constant server paints: its components converted from its
// colour space's family (an ICC-based space's base family; CMYK without a
// profile); false for any other paint.
bool solidColorOf(const ZygPaint* paint, Rgba& color);

} // namespace zyg

#endif // ZYG_PAINTS_H
