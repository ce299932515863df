#include "AvailableCores.h"

#include <algorithm>
#include <thread>

#include <sched.h>

namespace maker {

namespace {

unsigned countCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return unsigned(std::max(CPU_COUNT(&set), 1));
    // A mask wider than the set above (over 1,024 processors): the
    // machine's count is then the better guess.
    return std::max(std::thread::hardware_concurrency(), 1u);
}

}  // namespace

unsigned availableCores()
{
    static const unsigned s_cores = countCores();
    return s_cores;
}

}  // namespace maker
