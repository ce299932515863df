// The colour engine's process-wide state: the installed profiles and the
// profiles and strings handed out. It is built on first use and never
// destroyed. The engine that started the colour engine stops it from its
// own unload step, and at process exit that step may run after this
// library's static destructors (the order between libraries is the C
// library's to choose), so the stop must still find the state intact.
// Stopping gives back every block the state holds, so nothing is left
// behind when the library is unloaded after a stop.
#ifndef PIM_STATE_H
#define PIM_STATE_H

#include "PimObjects.h"
#include "ProfileDatabase.h"

namespace pim {

struct PimState {
    ProfileDatabase installed;
    LiveObjects<PimProfile> profiles;
    LiveObjects<PimString> strings;
};

PimState& pimState();

} // namespace pim

#endif // PIM_STATE_H
