/*
 * Maps anonymous memory at huge-page alignment by reserving extra address space and trimming both
 * ends, then advises the kernel about the used part. The length given to map a block must be given
 * again to unmap it, as none is stored.
 */
#include "common/HugePageBlocks.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace maker {

size_t pageBytes()
{
    static const size_t page = size_t(sysconf(_SC_PAGESIZE));
    return page;
}

// With 4,096-byte pages, 5,000 becomes 8,192, while 0 and exact multiples stay as they are.
size_t pageRounded(size_t bytes)
{
    return (bytes + pageBytes() - 1) / pageBytes() * pageBytes();
}

void* mapHugePageBlock(size_t length, size_t used)
{
    // A huge page more than needed, so that an aligned start lies inside;
    // the ends beyond it go back at once.
    void* raw = mmap(nullptr, length + kHugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    // If raw lies at 3 MiB and length is 4 MiB, the block starts at 4 MiB; 3 to 4 and 8 to 9 MiB
    // are unmapped.
    const uintptr_t aligned = (start + kHugePageBytes - 1) & ~uintptr_t(kHugePageBytes - 1);
    if (aligned > start)
        munmap(raw, aligned - start);
    const uintptr_t end = start + length + kHugePageBytes;
    if (end > aligned + length)
        munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
    adviseHugePages(reinterpret_cast<void*>(aligned), 0, used < length ? used : length);
    return reinterpret_cast<void*>(aligned);
}

void adviseHugePages(void* block, size_t from, size_t to)
{
    // Offsets are rounded, not addresses, so block itself must be aligned.
    from = from / kHugePageBytes * kHugePageBytes;
    to = to / kHugePageBytes * kHugePageBytes;
#ifdef MADV_HUGEPAGE
    if (to > from)
        madvise(static_cast<char*>(block) + from, to - from, MADV_HUGEPAGE);
#endif
}

void unmapHugePageBlock(void* block, size_t length)
{
    munmap(block, length);
}

}  // namespace maker
