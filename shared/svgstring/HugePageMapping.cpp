/*
 * Gets memory on a 2 MiB boundary from mmap, which promises only page alignment, by mapping one
 * huge page too many and trimming both ends. Exactly the requested length remains, so unmapping
 * needs just the block and that length.
 */
#include "HugePageMapping.h"

#include <sys/mman.h>

uint64_t hugePageLength(uint64_t bytes)
{
    // 1 byte gives 2 MiB, exactly 2 MiB stays as it is, and 0 stays 0.
    return (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
}

void* mapHugePageAligned(uint64_t length, uint64_t advised)
{
    // A huge page more than needed, so that an aligned start lies inside;
    // the ends beyond it go back at once.
    void* raw = mmap(nullptr, size_t(length + kHugePageBytes), PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    // The mask needs a power of two. A start at 3 MiB aligns to 4 MiB, leaving 1 MiB to cut at
    // each end.
    const uintptr_t aligned = (start + kHugePageBytes - 1) & ~uintptr_t(kHugePageBytes - 1);
    if (aligned > start)
        munmap(raw, aligned - start);
    const uintptr_t end = start + length + kHugePageBytes;
    if (end > aligned + length)
        munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
    adviseHugePages(reinterpret_cast<void*>(aligned), 0, advised < length ? advised : length);
    return reinterpret_cast<void*>(aligned);
}

void adviseHugePages(void* block, uint64_t from, uint64_t to)
{
    from = from / kHugePageBytes * kHugePageBytes;
    to = to / kHugePageBytes * kHugePageBytes;
#ifdef MADV_HUGEPAGE
    // The result is ignored because the advice is a hint: the memory works with small pages too.
    if (to > from)
        madvise(static_cast<char*>(block) + from, size_t(to - from), MADV_HUGEPAGE);
#endif
}

void unmapHugePageAligned(void* block, uint64_t length)
{
    munmap(block, size_t(length));
}
