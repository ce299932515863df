// Gradient objects of the utilities: a kind, an extend mode and colour
// stops, counted through ZygGradientAddRef and ZygGradientRelease. They are
// not binder containers; libZyg knows every live one, so a stale or foreign
// pointer is refused, and frees what is left when it stops.
#ifndef ZYG_GRADIENTS_H
#define ZYG_GRADIENTS_H

#include "MakerInterfaces.h"

namespace zyg {

// Whether the gradient is live (made by this start of the library and not
// yet released for the last time).
bool isLiveGradient(const ZygGradient* gradient);
// Gives back one reference (the last deletes the gradient); false for a
// gradient that is not live.
bool releaseGradient(ZygGradient* gradient);
bool addRefGradient(ZygGradient* gradient);
// Deletes every gradient still live, for the library's stop, and starts a
// new generation.
void releaseAllGradients();
// Changes at every stop: a holder made in an earlier generation holds a
// gradient that is gone.
uint32_t gradientGeneration();

} // namespace zyg

#endif // ZYG_GRADIENTS_H
