#include "Paints.h"

#include "Images.h"
#include "Recording.h"
#include "Procedures.h"
#include "ZygProcedures.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace zyg {

namespace {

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
        const PaintData* data = gPaints.instance(paint);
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

} // namespace

ObjectKind<ZygPaint, PaintData> gPaints("ZygPaint", paintrows::kRows);

bool solidColorOf(const ZygPaint* paint, const ProfileData* destination, Rgba& color)
{
    const PaintData* data = gPaints.instance(paint);
    const ColorSpaceData* space = data ? gColorSpaces.instance(data->colorSpace.get()) : nullptr;
    return space && data->type == PaintType::constant && colorOf(*space, data->components, destination, color);
}

// Takes as many components as the colour space has, alpha first.
ZygPaint* NewPaintProcedures::NewConstantServer(ZygColorSpace* colorSpace, const float* components)
{
    const ColorSpaceData* space = gColorSpaces.instance(colorSpace);
    if (!space || !components)
        return nullptr;
    return gPaints.make(ConstantColor{colorSpace, components, space->components()});
}

ZygPaint* NewPaintProcedures::NewPatternServer(ZygPort* displayList, const _t_VLMMatrix* matrix,
                                               const _t_VLMRect* box, const _t_VLMFloatPoint* step,
                                               ZygColorSpace* colorSpace, const float* components,
                                               uint32_t reserved, uint32_t flags)
{
    // Only coloured patterns (no colour space of their own) exist.
    if (!gDisplayListPorts.instance(displayList) || !matrix || !box || !step || colorSpace || components)
        return nullptr;
    return gPaints.make(Pattern{displayList, *matrix, *box, *step, reserved, flags});
}

ZygPaint* NewPaintProcedures::NewImageServer(ZygImage* image, const _t_VLMMatrix* matrix, int32_t options)
{
    if (!gImages.instance(image))
        return nullptr;
    return gPaints.make(ImageFill{image, matrix, options});
}

// The server copies the gradient's stops: releasing or changing the
// gradient later does not change it.
ZygPaint* NewPaintProcedures::NewGradientServer(ZygGradient* gradient, const _t_VLMMatrix* matrix, float g1,
                                                float g2, float g3, float g4, float g5, float g6, uint32_t reserved,
                                                int32_t linearRGB)
{
    return orOnFailure<ZygPaint*>(nullptr, [&]() -> ZygPaint* {
        ZygGradientType type;
        ZygExtendType extend;
        BinderVector<GradientStop> stops;
        if (!copyGradient(gradient, type, extend, stops))
            return nullptr;
        const float geometry[6] = {g1, g2, g3, g4, g5, g6};
        ZygPaint* server = gPaints.make(Gradient{type, extend, matrix, geometry, linearRGB != 0});
        if (PaintData* data = gPaints.instance(server))
            data->stops = std::move(stops);
        return server;
    });
}

} // namespace zyg
