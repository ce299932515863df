// Fresh anonymous memory on a huge-page boundary, with the kernel asked for
// huge pages: one fault fills 2 MiB instead of 4 KiB, and pages come
// cleared, so large pixel blocks need no clearing of their own.
#ifndef HUGE_PAGE_MAPPING_H
#define HUGE_PAGE_MAPPING_H

#include <cstdint>

const uint64_t kHugePageBytes = uint64_t(2) << 20;

// `bytes` rounded up to whole huge pages.
uint64_t hugePageLength(uint64_t bytes);

// Maps `length` bytes (a multiple of kHugePageBytes) at a huge-page
// boundary; null when the system has no room.
void* mapHugePageAligned(uint64_t length);

// Gives back what mapHugePageAligned mapped.
void unmapHugePageAligned(void* block, uint64_t length);

#endif // HUGE_PAGE_MAPPING_H
