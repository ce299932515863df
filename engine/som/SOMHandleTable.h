// The handle table of one framework: an array of slots, a power of two in
// size, in which handle h lives at (its value AND (size - 1)).
//
// Layout of a handle within the framework's handle bits: the low
// `valueBits` hold the value, the smallest free one counted from 1; the
// bits above hold the generation of that value, which goes up by one each
// time the value is freed (wrapping within its bits). A freed handle thus
// fails the lookup until its value has been reused 2^(generation bits)
// times. Fresh values start at generation 0, so the first handles of a
// framework are 1, 2, 3, ...
#ifndef SOM_HANDLE_TABLE_H
#define SOM_HANDLE_TABLE_H

#include <cstdint>

#include "SOMFrameworks.h"

// How many of a framework's handle bits hold the value: all but the top
// third, which holds the generation (10 bits for 30- and 32-bit handles).
uint32_t SOMHandleValueBits(uint32_t handleBits);

// A zeroed table of 2^kSOMInitialTableLog2 slots; false when out of memory.
bool SOMHandleTableCreate(SOMFrameworkRecord_s& record);
void SOMHandleTableDestroy(SOMFrameworkRecord_s& record);

// The slot that holds exactly `handle`, else null (also for handle 0 and
// values beyond the framework's handle bits).
SOMHandleSlot_s* SOMHandleTableFind(SOMFrameworkRecord_s& record, uintptr_t handle);
// Stores the object under the smallest free value, growing the table when
// it is full; answers the handle, or 0 when the handle range is used up.
uint32_t SOMHandleTableAdd(SOMFrameworkRecord_s& record, SOMObject* object);
// Frees a slot; its value comes back with the next generation.
void SOMHandleTableClear(SOMFrameworkRecord_s& record, SOMHandleSlot_s& slot);

#endif // SOM_HANDLE_TABLE_H
