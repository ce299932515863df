// Fresh memory for blocks of megabytes (a long path's arrays, the cells of a
// large drawing): a mapping of its own that starts on a huge-page boundary
// and asks for huge pages, so that filling it costs a page fault per 2 MiB
// instead of one per 4 KiB. Only whole huge pages inside the mapping can
// be huge; its tail takes small pages.
#ifndef MAKER_HUGE_PAGE_BLOCKS_H
#define MAKER_HUGE_PAGE_BLOCKS_H

#include <cstddef>

namespace maker {

constexpr size_t kHugePageBytes = size_t(2) << 20;

// Whether blocks are mapped here at all: under the address sanitizer they
// stay with malloc, where its leak and overflow checks see them.
constexpr bool kMapsHugePageBlocks =
#if defined(__SANITIZE_ADDRESS__)
    false;
#else
    true;
#endif

// The system's page size, and `bytes` rounded up to whole pages.
size_t pageBytes();
size_t pageRounded(size_t bytes);

// `length` bytes (whole pages) of zeroed memory whose first `used` bytes
// are asked for huge pages; null when the system has none.
void* mapHugePageBlock(size_t length, size_t used);
// Asks for huge pages in [from, to) of a mapped block, both ends rounded
// down to whole huge pages: a huge page is given whole at the first touch
// of any of its bytes, so advice ends where the bytes in use end.
void adviseHugePages(void* block, size_t from, size_t to);
void unmapHugePageBlock(void* block, size_t length);

}  // namespace maker

#endif
