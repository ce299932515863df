#include "LargeBlocks.h"

#include "HugePageMapping.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Before every block: the length of its mapping (0 for a block from
// malloc) and the bytes asked for, which a reallocation copies.
struct Header {
    std::size_t mappedLength;
    std::size_t requested;
};
static_assert(sizeof(Header) == 16, "blocks stay 16-byte aligned");

std::size_t pageLength(std::size_t bytes)
{
    static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

Header* headerOf(void* block)
{
    return static_cast<Header*>(block) - 1;
}

// From which size a block gets a mapping of its own, and whether that
// mapping is asked for huge pages whole (a block filled as soon as it is
// had) or only as far as the bytes asked for reach.
struct BlockKind {
    std::size_t mappedFrom;
    bool filled;
};

// A block of `bytes` with room to grow to `room` where it lies (only
// address space: pages nobody touches take no memory).
void* allocateWithRoom(std::size_t bytes, std::size_t room, BlockKind kind) noexcept
{
    if (bytes > SIZE_MAX / 4)
        return nullptr;
    Header header{0, bytes};
    void* raw;
    if (bytes >= kind.mappedFrom) {
        header.mappedLength = kind.filled ? hugePageLength(sizeof(Header) + room) : pageLength(sizeof(Header) + room);
        raw = mapHugePageAligned(header.mappedLength, kind.filled ? header.mappedLength : sizeof(Header) + bytes);
    } else {
        raw = std::malloc(sizeof(Header) + bytes);
    }
    if (!raw)
        return nullptr;
    std::memcpy(raw, &header, sizeof header);
    return static_cast<Header*>(raw) + 1;
}

void* reallocateBlock(void* block, std::size_t bytes, BlockKind kind) noexcept
{
    if (!block)
        return allocateWithRoom(bytes, bytes, kind);
    if (bytes > SIZE_MAX / 4)
        return nullptr;
    Header* header = headerOf(block);
    // A mapping with room takes the new size as it is; a small block stays
    // with malloc, which may grow it where it lies.
    if (header->mappedLength && sizeof(Header) + bytes <= header->mappedLength) {
        if (!kind.filled)
            adviseHugePages(header, sizeof(Header) + header->requested, sizeof(Header) + bytes);
        header->requested = bytes;
        return block;
    }
    if (!header->mappedLength && bytes < kind.mappedFrom) {
        auto* moved = static_cast<Header*>(std::realloc(header, sizeof(Header) + bytes));
        if (!moved)
            return nullptr;
        moved->requested = bytes;
        return moved + 1;
    }
    // A block that grows once tends to grow again: the new mapping leaves
    // room for half as much again.
    void* fresh = allocateWithRoom(bytes, bytes + bytes / 2, kind);
    if (!fresh)
        return nullptr;
    std::memcpy(fresh, block, header->requested < bytes ? header->requested : bytes);
    largeBlockRelease(block);
    return fresh;
}

} // namespace

#if defined(XP_SYSTEM_ALLOCATOR) || defined(__SANITIZE_ADDRESS__)
// Builds that serve every block from the system allocator keep these there
// too, where the leak and address checkers see them.
const std::size_t kLargeBlockBytes = SIZE_MAX;
const std::size_t kFilledBlockBytes = SIZE_MAX;
#else
const std::size_t kLargeBlockBytes = kHugePageBytes - sizeof(Header);
const std::size_t kFilledBlockBytes = std::size_t(256) << 10;
#endif

void* largeBlockAllocate(std::size_t bytes) noexcept
{
    return allocateWithRoom(bytes, bytes, {kLargeBlockBytes, false});
}

void* filledBlockAllocate(std::size_t bytes) noexcept
{
    return allocateWithRoom(bytes, bytes, {kFilledBlockBytes, true});
}

void largeBlockRelease(void* block) noexcept
{
    if (!block)
        return;
    Header* header = headerOf(block);
    if (header->mappedLength)
        unmapHugePageAligned(header, header->mappedLength);
    else
        std::free(header);
}

void* largeBlockReallocate(void* block, std::size_t bytes) noexcept
{
    return reallocateBlock(block, bytes, {kLargeBlockBytes, false});
}

void* filledBlockReallocate(void* block, std::size_t bytes) noexcept
{
    return reallocateBlock(block, bytes, {kFilledBlockBytes, true});
}
