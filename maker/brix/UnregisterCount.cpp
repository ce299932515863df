/*
 * Counts up from 1 per unregistration, stepping over 0 when 32 bits wrap.
 */
#include "UnregisterCount.h"

namespace brix {

namespace {
uint32_t s_unregisterCount = 1;
}

uint32_t unregisterCount()
{
    return s_unregisterCount;
}

void noteUnregistration()
{
    if (++s_unregisterCount == 0)
        s_unregisterCount = 1;
}

}  // namespace brix
