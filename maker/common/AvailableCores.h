// The processors this process may run on: its affinity mask, which taskset
// and a container's cpuset narrow, not the machine's count. Threads beyond
// them only take turns, and one that spins while it waits then takes the
// time of the thread it waits for.
#ifndef MAKER_AVAILABLE_CORES_H
#define MAKER_AVAILABLE_CORES_H

namespace maker {

// At least 1; read once, at the first call.
unsigned availableCores();

}  // namespace maker

#endif
