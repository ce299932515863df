// A small-block allocator: requests up to kLargestSmallRequest bytes are
// served from size classes of whole 16-byte units, carved out of large
// chunks and recycled through one free list per class; they are never
// returned to the system while the owning library is loaded. Larger
// requests go straight to the system allocator.
//
// Each library carries its own instance (see XPMemory.h for the engine's),
// so the class has a constexpr constructor and a trivial destructor: the
// instance is ready before any static constructor runs and still usable by
// every static destructor, until the library's last clean-up step returns
// the chunks with releaseChunks().
//
// Layout on x86_64 (all sizes derived below, checked by static_assert):
// - Block: an 8-byte size word followed by the caller's bytes. A block of
//   u units occupies 16u bytes and starts 8 bytes past a 16-byte boundary,
//   so the caller's pointer is 16-byte aligned. The size word holds the
//   usable size 16u - 8; while the block is free it holds the link to the
//   next free block of its class instead.
// - u = (n + 23) >> 4 for a request of n bytes: the request plus the size
//   word, rounded up to whole units. Classes u = 1..128 give usable sizes
//   8, 24, 40, ... 2040; requests of 0 to 2040 bytes are small.
// - Chunk: a 24-byte header (link to the previous chunk, units still
//   uncarved, first uncarved byte) and 4095 units, 65544 bytes in all.
//   Only the newest chunk is carved; a chunk too short for a request is
//   abandoned with its tail.
// - Slab: without a system allocator of its own, the allocator takes its
//   chunks 31 at a time from 2 MiB mappings on huge-page boundaries (a
//   16-byte link to the previous slab, then the chunks), so that filling
//   a large document's nodes costs one page fault per 2 MiB rather than
//   one per 4 KiB. Slabs go back only with the chunks.
// - Large block: 16u + 8 bytes from the system: 8 bytes of padding, the
//   size word, then 16u - 8 usable bytes, so its caller bytes are 16-byte
//   aligned like those of small blocks. Without a system allocator of its
//   own, large blocks come from LargeBlocks.h (mappings of their own from
//   2 MiB up, malloc below).
//
// Under AddressSanitizer the allocator poisons everything the caller does
// not own (size words, free blocks, uncarved chunk space, chunk headers),
// so use-after-free and overflows inside the pool are still reported.
//
// Not thread-safe: each library uses its allocator from the one GUI thread.
#ifndef SMALL_BLOCK_ALLOCATOR_H
#define SMALL_BLOCK_ALLOCATOR_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

class SmallBlockAllocator {
public:
    using SystemAllocate = void* (*)(std::size_t);
    using SystemRelease = void (*)(void*);

    static constexpr std::size_t kUnitBytes = 16;
    static constexpr std::size_t kSizeWordBytes = sizeof(std::uintptr_t);
    static constexpr std::size_t kClassCount = 128;
    static constexpr std::size_t kLargestSmallRequest = kClassCount * kUnitBytes - kSizeWordBytes;
    static constexpr std::size_t kChunkUnits = 4095;
    // Nothing real comes near this; refusing it keeps the unit arithmetic
    // and the system request from wrapping around.
    static constexpr std::size_t kLargestRequest = SIZE_MAX / 2;

    // Units of the block that serves a request of n bytes (n <= kLargestRequest).
    static constexpr std::size_t unitsFor(std::size_t n)
    {
        return (n + kSizeWordBytes + kUnitBytes - 1) / kUnitBytes;
    }
    static constexpr std::size_t usableBytes(std::size_t units) { return units * kUnitBytes - kSizeWordBytes; }

    // Chunks from slabs, large blocks through LargeBlocks.h.
    constexpr SmallBlockAllocator() noexcept = default;
    // Chunks and large blocks come from these instead (their blocks must
    // be 16-byte aligned).
    constexpr SmallBlockAllocator(SystemAllocate allocate, SystemRelease release) noexcept
        : m_systemAllocate(allocate), m_systemRelease(release), m_chunksFromSlabs(false)
    {
    }

    // A 16-byte aligned block of at least n usable bytes, or null when the
    // system allocator fails or n is beyond any real request.
    void* allocate(std::size_t n) noexcept;
    // Null does nothing. After releaseChunks() nothing is freed any more:
    // the block may lie in a chunk that is already gone.
    void release(void* p) noexcept;
    // count * size zeroed bytes; null when the product overflows or the
    // allocation fails.
    void* allocateZeroed(std::size_t count, std::size_t size) noexcept;
    // A block of n bytes holding min(n, old usable size) bytes of p, which
    // is then freed (a large block may stay where it is). n == 0 frees p
    // and answers null. When the new block cannot be had the answer is null
    // and p is kept.
    void* reallocate(void* p, std::size_t n) noexcept;
    // A copy of s with its NUL; null for a null s or a failed allocation.
    char* duplicate(const char* s) noexcept;
    // Usable size of a live block (0 for null).
    static std::size_t blockSize(const void* p) noexcept;

    // Returns every chunk to the system, newest first; every small block
    // dies with its chunk. With a report stream, each chunk is reported as
    // "<reporter>: freed chunk at <address>". Large blocks still held are
    // not tracked. The allocator then frees nothing more (see release).
    void releaseChunks(std::FILE* report = nullptr, const char* reporter = "") noexcept;

    std::size_t chunkCount() const noexcept;
    // After releaseChunks() a block's size word may lie in memory that is
    // gone, so its size must not be read any more.
    bool chunksReleased() const noexcept { return m_chunksReleased; }

private:
    struct ChunkHeader;

    void* allocateSmall(std::size_t units) noexcept;
    void* allocateLarge(std::size_t units) noexcept;
    // A large block of p grown or shrunk to a large block of `units`
    // through LargeBlocks.h (the allocator without a system of its own).
    void* reallocateLarge(void* p, std::size_t units) noexcept;
    bool startChunk() noexcept;
    // The next chunk's bytes from the newest slab, mapping a new one when
    // it has no room; null when the system has none.
    unsigned char* carveSlabChunk() noexcept;
    void releaseSlabs() noexcept;

    static void* systemAllocate(std::size_t n) noexcept;
    static void systemRelease(void* p) noexcept;

    SystemAllocate m_systemAllocate = &SmallBlockAllocator::systemAllocate;
    SystemRelease m_systemRelease = &SmallBlockAllocator::systemRelease;
    ChunkHeader* m_currentChunk = nullptr;
    // Heads of the free lists, indexed by units (index 0 unused); each
    // holds the address of a block's size word.
    unsigned char* m_freeLists[kClassCount + 1] = {};
    bool m_chunksReleased = false;
    bool m_chunksFromSlabs = true;
    // The newest slab (its first bytes link to the previous one) and the
    // room left in it.
    unsigned char* m_newestSlab = nullptr;
    unsigned char* m_slabUncarved = nullptr;
    std::size_t m_slabRoom = 0;
};

#endif // SMALL_BLOCK_ALLOCATOR_H
