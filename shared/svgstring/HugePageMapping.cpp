#include "HugePageMapping.h"

#include <sys/mman.h>

uint64_t hugePageLength(uint64_t bytes)
{
    return (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
}

void* mapHugePageAligned(uint64_t length)
{
    // A huge page more than needed, so that an aligned start lies inside;
    // the ends beyond it go back at once.
    void* raw = mmap(nullptr, size_t(length + kHugePageBytes), PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kHugePageBytes - 1) & ~uintptr_t(kHugePageBytes - 1);
    if (aligned > start)
        munmap(raw, aligned - start);
    const uintptr_t end = start + length + kHugePageBytes;
    if (end > aligned + length)
        munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
#ifdef MADV_HUGEPAGE
    madvise(reinterpret_cast<void*>(aligned), size_t(length), MADV_HUGEPAGE);
#endif
    return reinterpret_cast<void*>(aligned);
}

void unmapHugePageAligned(void* block, uint64_t length)
{
    munmap(block, size_t(length));
}
