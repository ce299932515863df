#include "PimState.h"

#include <new>

namespace pim {

PimState& pimState()
{
    // Built in static storage and never destroyed (see PimState.h).
    alignas(PimState) static unsigned char s_storage[sizeof(PimState)];
    static PimState* const s_state = new (s_storage) PimState();
    return *s_state;
}

} // namespace pim
