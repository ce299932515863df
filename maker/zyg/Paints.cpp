// Paint servers: constant colour, pattern, image and gradient, all of one
// kind. They hold what they paint with; painting itself and the paint
// methods, but for a pattern's description, are not offered yet.
#include "ColorSpaces.h"
#include "Gradients.h"
#include "Images.h"
#include "Ports.h"
#include "Procedures.h"
#include "ZygProcedures.h"

#include <algorithm>
#include <iterator>

namespace zyg {

namespace {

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

ObjectKind<ZygPaint, PaintData>& paints();

template <class T>
void answer(T* output, const T& value)
{
    if (output)
        *output = value;
}

// Of the paint methods only a pattern server's description is offered.
struct PaintMethods {
    // A coloured pattern: its display list (without a reference of the
    // caller's), matrix, box, step and two words. It has no underlying
    // paint, colour space, components or function. 0 for any other paint,
    // which leaves the outputs alone.
    static int32_t GetPatternParameters(const ZygPaint* paint, ZygPort** displayList, _t_VLMMatrix* matrix,
                                        _t_VLMRect* box, _t_VLMFloatPoint* step, uint32_t* flags,
                                        ZygPaint** underlying, uint32_t* reserved, ZygColorSpace** colorSpace,
                                        const float** components, ZygFunction** function)
    {
        const PaintData* data = paints().instance(paint);
        if (!data || data->type != PaintType::pattern)
            return 0;
        answer(displayList, data->displayList.get());
        answer(matrix, data->matrix);
        answer(box, data->box);
        answer(step, data->step);
        answer(reserved, data->words[0]);
        answer(flags, data->words[1]);
        answer<ZygPaint*>(underlying, nullptr);
        answer<ZygColorSpace*>(colorSpace, nullptr);
        answer<const float*>(components, nullptr);
        answer<ZygFunction*>(function, nullptr);
        return 1;
    }
};

namespace paintrows {
using Implementation = PaintMethods;
const _t_BrixFTabRegEntry kRows[] = {ZYG_PAINT_METHODS(ZYG_ROW)};
} // namespace paintrows

ObjectKind<ZygPaint, PaintData> s_paints("ZygPaint", paintrows::kRows);

ObjectKind<ZygPaint, PaintData>& paints()
{
    return s_paints;
}

} // namespace

// Takes as many components as the colour space has, alpha first.
ZygPaint* NewPaintProcedures::NewConstantServer(ZygColorSpace* colorSpace, const float* components)
{
    const ColorSpaceData* space = gColorSpaces.instance(colorSpace);
    if (!space || !components)
        return nullptr;
    return s_paints.make(ConstantColor{colorSpace, components, space->components()});
}

ZygPaint* NewPaintProcedures::NewPatternServer(ZygPort* displayList, const _t_VLMMatrix* matrix,
                                               const _t_VLMRect* box, const _t_VLMFloatPoint* step,
                                               ZygColorSpace* colorSpace, const float* components,
                                               uint32_t reserved, uint32_t flags)
{
    // Only coloured patterns (no colour space of their own) exist.
    if (!gDisplayListPorts.instance(displayList) || !matrix || !box || !step || colorSpace || components)
        return nullptr;
    return s_paints.make(Pattern{displayList, *matrix, *box, *step, reserved, flags});
}

ZygPaint* NewPaintProcedures::NewImageServer(ZygImage* image, const _t_VLMMatrix* matrix, int32_t options)
{
    if (!gImages.instance(image))
        return nullptr;
    return s_paints.make(ImageFill{image, matrix, options});
}

ZygPaint* NewPaintProcedures::NewGradientServer(ZygGradient* gradient, const _t_VLMMatrix* matrix, float g1,
                                                float g2, float g3, float g4, float g5, float g6, uint32_t reserved,
                                                int32_t linearRGB)
{
    if (!isLiveGradient(gradient))
        return nullptr;
    const float geometry[6] = {g1, g2, g3, g4, g5, g6};
    return s_paints.make(Gradient{gradient, matrix, geometry, linearRGB != 0});
}

} // namespace zyg
