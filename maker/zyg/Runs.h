// Coverage runs: the shapes the engine is handed and keeps (to draw again,
// clip with, test and measure) until it releases them. Runs are not binder
// containers; libZyg knows every live one, so a stale or foreign pointer
// is refused, and deletes what is left when it stops.
#ifndef ZYG_RUNS_H
#define ZYG_RUNS_H

#include "Shapes.h"

namespace zyg {

// A new run of the shape; null for no shape or without memory.
ZygRun* newRun(const Ref<Shape>& shape);
// The shape of a live run; null for anything else.
Ref<Shape> shapeOfRun(const ZygRun* run);
// Deletes every run still live, for the library's stop.
void releaseAllRuns();

} // namespace zyg

#endif // ZYG_RUNS_H
