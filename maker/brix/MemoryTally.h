// The bytes the binder holds for its callers at one time, and the most it
// has held at once since the peak was last restarted: its memory blocks and
// the shared buffers whose data it frees (its own, or the caller's handed
// over with a deleter). A buffer over caller memory without a deleter stays
// the caller's and is not counted. Like the engine's allocation tally it lets
// a program of this build count what a piece of work needs on its way
// instead of timing it. Everything runs on the thread the binder serves.
#ifndef BRIX_MEMORY_TALLY_H
#define BRIX_MEMORY_TALLY_H

#include <cstdint>

namespace brix {

struct MemoryTally {
    uint64_t held = 0;
    uint64_t peak = 0;

    void add(uint64_t bytes)
    {
        held += bytes;
        if (held > peak)
            peak = held;
    }
    void remove(uint64_t bytes) { held = bytes < held ? held - bytes : 0; }
    void restartPeak() { peak = held; }
};

}  // namespace brix

#endif
