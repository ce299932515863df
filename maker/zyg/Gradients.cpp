/*
 * Creates gradients, hands out their stops and counts references to them, with a table of live
 * addresses deciding which pointers may be used. ZygGradientNew enters a gradient in that table
 * with one reference and its stops unset, and ZygGradientSetColorStop then fills the stops one by
 * one. Functions given a gradient look its address up before reading through it, so a deleted or
 * foreign pointer yields false, zero or null. The last release, or releaseAllGradients at the
 * library's stop, takes the gradient out of the table and deletes it, which releases the colour
 * spaces its stops hold.
 */
#include "Gradients.h"

#include "ColorSpaces.h"
#include "ZygProcedures.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <new>
#include <unordered_set>

struct ZygGradientStop {
    float offset = 0.0f;
    float midpoint = 0.5f;
    ZygColorSpace* colorSpace = nullptr;  // counted; null until the stop is set
    float components[zyg::kMaxComponents] = {};
};

struct ZygGradient {
    ZygGradient(ZygGradientType kind, uint16_t count, ZygExtendType extendMode)
        : type(kind), extend(extendMode), stopCount(count), stops(new ZygGradientStop[count])
    {
    }
    ~ZygGradient()
    {
        for (uint16_t i = 0; i < stopCount; ++i)
            zyg::release(stops[i].colorSpace);
    }

    // Starts at one, the reference that ZygGradientNew hands to its caller.
    int32_t references = 1;
    ZygGradientType type;
    ZygExtendType extend;
    uint16_t stopCount;
    std::unique_ptr<ZygGradientStop[]> stops;
};

namespace zyg {

namespace {

// Never destroyed: the engine may stop the library while the process's
// statics are being destroyed.
std::unordered_set<const ZygGradient*>& liveGradients()
{
    static auto* s_live = new std::unordered_set<const ZygGradient*>();
    return *s_live;
}

ZygGradientStop* stopOf(ZygGradient* gradient, uint16_t index)
{
    // Liveness is tested first because stopCount may only be read from a live gradient. With three
    // stops the indices 0 to 2 pass and 3 gives null; a gradient of no stops refuses every index.
    return isLiveGradient(gradient) && index < gradient->stopCount ? &gradient->stops[index] : nullptr;
}

} // namespace

bool copyGradient(const ZygGradient* gradient, ZygGradientType& type, ZygExtendType& extend,
                  BinderVector<GradientStop>& stops)
{
    if (!isLiveGradient(gradient))
        return false;
    type = gradient->type;
    extend = gradient->extend;
    stops.clear();
    for (uint16_t i = 0; i < gradient->stopCount; ++i) {
        const ZygGradientStop& stop = gradient->stops[i];
        // The result can be shorter than stopCount: of three stops with the middle one unset, two
        // are copied, in their order. A live gradient with no stop set still gives true, with an
        // empty list.
        if (!stop.colorSpace)
            continue;
        GradientStop copy;
        copy.offset = stop.offset;
        copy.midpoint = stop.midpoint;
        copy.colorSpace = Counted<ZygColorSpace>(stop.colorSpace);
        std::copy(std::begin(stop.components), std::end(stop.components), copy.components);
        stops.push_back(copy);
    }
    return true;
}

bool isLiveGradient(const ZygGradient* gradient)
{
    // Only the address is compared, never what it points to, so this may be asked of a pointer
    // whose gradient is already deleted.
    return gradient && liveGradients().count(gradient) != 0;
}

bool addRefGradient(ZygGradient* gradient)
{
    // A count already at INT32_MAX is refused, since one more would overflow the signed integer.
    if (!isLiveGradient(gradient) || gradient->references == INT32_MAX)
        return false;
    ++gradient->references;
    return true;
}

bool releaseGradient(ZygGradient* gradient)
{
    if (!isLiveGradient(gradient))
        return false;
    if (--gradient->references == 0) {
        // Erased before the delete, so the table never names a gradient whose memory is gone.
        liveGradients().erase(gradient);
        delete gradient;
    }
    return true;
}

void releaseAllGradients()
{
    std::unordered_set<const ZygGradient*> left;
    // The swap empties the table before the first delete, so none of these gradients counts as
    // live while they are destroyed. Reference counts are ignored here.
    left.swap(liveGradients());
    for (const ZygGradient* gradient : left)
        delete gradient;
}

ZygGradient* UtilsProcedures::ZygGradientNew(ZygGradientType type, uint16_t stopCount, ZygExtendType extend)
{
    if (type != kZygGradientAxial && type != kZygGradientRadial)
        return nullptr;
    if (extend != kZygExtendPad && extend != kZygExtendRepeat && extend != kZygExtendReflect)
        return nullptr;
    try {
        auto gradient = std::make_unique<ZygGradient>(type, stopCount, extend);
        // The unique_ptr still owns the gradient while the table grows: if the insertion runs out
        // of memory, the gradient is freed and the caller gets null.
        liveGradients().insert(gradient.get());
        return gradient.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Takes as many components as the colour space has, alpha first.
int32_t UtilsProcedures::ZygGradientSetColorStop(ZygGradient* gradient, uint16_t index, float offset,
                                                 float midpoint, ZygColorSpace* colorSpace, const float* components)
{
    ZygGradientStop* stop = stopOf(gradient, index);
    const ColorSpaceData* space = gColorSpaces.instance(colorSpace);
    // The new colour space gains its reference before the old one loses its own, so setting a stop
    // again with the space it already has cannot drop the last reference in between. A refusal
    // here leaves the stop as it was.
    if (!stop || !space || !components || !addRef(colorSpace))
        return 0;
    release(stop->colorSpace);
    stop->offset = offset;
    stop->midpoint = midpoint;
    stop->colorSpace = colorSpace;
    // Clears what an earlier, larger colour space left: going from four components to one leaves
    // three zeros, not old values.
    std::fill(std::begin(stop->components), std::end(stop->components), 0.0f);
    std::copy(components, components + std::min(space->components(), kMaxComponents), stop->components);
    return 1;
}

int32_t UtilsProcedures::ZygGradientAddRef(ZygGradient* gradient)
{
    return addRefGradient(gradient) ? 1 : 0;
}

int32_t UtilsProcedures::ZygGradientRelease(ZygGradient* gradient)
{
    return releaseGradient(gradient) ? 1 : 0;
}

int32_t UtilsProcedures::ZygGradientGetInfo(ZygGradient* gradient, ZygGradientType* type, uint16_t* stopCount,
                                            ZygExtendType* extend)
{
    if (!isLiveGradient(gradient))
        return 0;
    if (type)
        *type = gradient->type;
    if (stopCount)
        *stopCount = gradient->stopCount;
    if (extend)
        *extend = gradient->extend;
    return 1;
}

// The stop's colour space is handed out without a reference of the
// caller's; components receive as many values as it has.
int32_t UtilsProcedures::ZygGradientGetColorStop(ZygGradient* gradient, uint16_t index, float* offset,
                                                 float* midpoint, ZygColorSpace** colorSpace, float* components)
{
    const ZygGradientStop* stop = stopOf(gradient, index);
    const ColorSpaceData* space = stop ? gColorSpaces.instance(stop->colorSpace) : nullptr;
    if (!space)
        return 0;
    if (offset)
        *offset = stop->offset;
    if (midpoint)
        *midpoint = stop->midpoint;
    if (colorSpace)
        *colorSpace = stop->colorSpace;
    if (components)
        std::copy(stop->components, stop->components + std::min(space->components(), kMaxComponents), components);
    return 1;
}

} // namespace zyg
