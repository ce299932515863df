// Fresh anonymous memory on a huge-page boundary, with the kernel asked for
// huge pages: one fault fills 2 MiB instead of 4 KiB, and pages come
// cleared, so large pixel blocks need no clearing of their own.
#ifndef HUGE_PAGE_MAPPING_H
#define HUGE_PAGE_MAPPING_H

#include <cstdint>

const uint64_t kHugePageBytes = uint64_t(2) << 20;

// `bytes` rounded up to whole huge pages.
uint64_t hugePageLength(uint64_t bytes);

// Maps `length` bytes (a multiple of the page size) at a huge-page
// boundary, all asked for huge pages unless `advised` says how many of the
// first bytes are; null when the system has no room. Only whole huge pages
// can be huge: a tail beyond the last one takes small pages.
void* mapHugePageAligned(uint64_t length, uint64_t advised = UINT64_MAX);

// Asks for huge pages in [from, to) of a block from mapHugePageAligned,
// both ends rounded down to whole huge pages: a huge page is given whole
// at the first touch of any of its bytes, so advice ends where the bytes
// in use end.
void adviseHugePages(void* block, uint64_t from, uint64_t to);

// Gives back what mapHugePageAligned mapped.
void unmapHugePageAligned(void* block, uint64_t length);

#endif // HUGE_PAGE_MAPPING_H
