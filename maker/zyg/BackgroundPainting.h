// Plain solid, gradient and pattern fills and strokes drawn in the
// background: the coverage of each (and a gradient's or a pattern's
// colours) is worked out by helper threads while the caller goes on
// building the next shapes, and the colours are put down in the order
// they were asked for, by the helpers (or by the calling thread where it
// must: a window to show them on, a clip to cut them by, memory that ran
// out). Pixels are settled (everything asked for is on them) before any
// procedure of the library other than building paths, setting state and
// painting runs, and before a port goes.
//
// Only a program that reads a port's pixels after the port is gone, or
// through the library's procedures, may turn this on for the port; it is
// off unless asked for.
#ifndef ZYG_BACKGROUND_PAINTING_H
#define ZYG_BACKGROUND_PAINTING_H

#include "Ports.h"
#include "SettledPixels.h"

namespace zyg {

// Turns painting in the background on or off for an image port (settling
// first); nothing for any other object.
void allowBackgroundPainting(ZygPort* port, bool allowed);

// Takes a fill or stroke of the port's current solid colour, gradient or
// pattern in hand when it can be drawn in the background (true, too, when none of it
// would show); false when the caller must paint it now (after settling).
bool paintInBackground(ImagePortData& port, const Ref<Shape>& shape);

// Puts down every painting still in hand.
void settleBackgroundPainting();

// How many paintings were ever taken in hand, on any port: what a program
// reads to learn which of its drawings went to the helpers.
uint64_t backgroundPaintingsTaken();

// At the library's start and stop: the helper threads are stopped (after
// settling) and none starts again before the next start.
void startBackgroundPainting();
void stopBackgroundPainting();

} // namespace zyg

#endif // ZYG_BACKGROUND_PAINTING_H
