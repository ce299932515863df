/*
 * The flag starts false, keeping settlePixels from calling the null pointer.
 */
#include "SettledPixels.h"

namespace zyg {

std::atomic<bool> gPaintingInHand{false};
void (*gSettleBackgroundPainting)() = nullptr;

} // namespace zyg
