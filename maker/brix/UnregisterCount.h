// The count the binder's clients key their procedure and method caches on.
// It lives for the process, not for one start, so caches filled before a
// stop are reloaded after the next start; it is never 0, the value the
// clients' caches start from.
#ifndef BRIX_UNREGISTER_COUNT_H
#define BRIX_UNREGISTER_COUNT_H

#include <cstdint>

namespace brix {

uint32_t unregisterCount();
// Called whenever a registered procedure or method goes away or changes.
void noteUnregistration();

}  // namespace brix

#endif
