// Settling pixels: putting down the paintings still drawn in the background
// (BackgroundPainting.h) before anything reads or changes pixels.
#ifndef ZYG_SETTLED_PIXELS_H
#define ZYG_SETTLED_PIXELS_H

#include <atomic>

namespace zyg {

// Whether any painting is in hand; read on every procedure, so kept apart.
extern std::atomic<bool> gPaintingInHand;
// Puts down every painting still in hand; set by the background painter
// when it first takes one, so that code which never paints in the
// background links without it.
extern void (*gSettleBackgroundPainting)();

// Puts down what is in hand, cheap when there is nothing.
inline void settlePixels()
{
    if (gPaintingInHand.load(std::memory_order_acquire))
        gSettleBackgroundPainting();
}

} // namespace zyg

#endif // ZYG_SETTLED_PIXELS_H
