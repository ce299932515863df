// Gradient objects of the utilities: a kind, an extend mode and colour
// stops, counted through ZygGradientAddRef and ZygGradientRelease. They are
// not binder containers; libZyg knows every live one, so a stale or foreign
// pointer is refused, and frees what is left when it stops.
#ifndef ZYG_GRADIENTS_H
#define ZYG_GRADIENTS_H

#include "BinderMemory.h"
#include "Limits.h"

namespace zyg {

// One colour stop of a gradient as a paint server keeps it: its own copy,
// components in the stop's colour space (alpha first when it has one).
struct GradientStop {
    float offset = 0;
    float midpoint = 0.5f;
    Counted<ZygColorSpace> colorSpace;
    float components[kMaxComponents] = {};
};

// The kind, extend mode and stops of a live gradient, stops never set left
// out; false for a gradient that is not live.
bool copyGradient(const ZygGradient* gradient, ZygGradientType& type, ZygExtendType& extend,
                  BinderVector<GradientStop>& stops);

// Whether the gradient is live (made by this start of the library and not
// yet released for the last time).
bool isLiveGradient(const ZygGradient* gradient);
// Gives back one reference (the last deletes the gradient); false for a
// gradient that is not live.
bool releaseGradient(ZygGradient* gradient);
bool addRefGradient(ZygGradient* gradient);
// Deletes every gradient still live, for the library's stop.
void releaseAllGradients();

} // namespace zyg

#endif // ZYG_GRADIENTS_H
