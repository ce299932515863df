#include "SmallBlockAllocator.h"

#include "AddressPoisoning.h"
#include "HugePageMapping.h"
#include "LargeBlocks.h"
#include "SlabSupply.h"

#include <cstdlib>
#include <cstring>

// The chunk's bookkeeping sits in front of its units, like a block's size
// word in front of its bytes; both are only touched through loadMeta and
// storeMeta so they can stay poisoned the rest of the time.
struct SmallBlockAllocator::ChunkHeader {
    ChunkHeader* previous;
    std::size_t uncarvedUnits;
    unsigned char* firstUncarved;
};

namespace {

using Word = std::uintptr_t;

// Live size words hold a usable size, which is always 8 modulo 16; free
// blocks hold their link with the low bit set, so a block freed twice is
// recognised instead of corrupting its free list.
constexpr Word kFreeMark = 1;

// Padding plus size word in front of a large block's caller bytes.
constexpr std::size_t kLargeBlockPrefix = SmallBlockAllocator::kUnitBytes;

// `exposedPrefix` bytes at the front stay readable afterwards. Chunk
// headers keep their link to the previous chunk readable: LeakSanitizer
// does not look into poisoned memory, and older chunks are reachable only
// through that link, so poisoning it would make every chunk but the
// newest look leaked.
template <class T>
T loadMeta(const void* at, std::size_t exposedPrefix = 0)
{
    AddressPoisoning::unpoison(at, sizeof(T));
    T value;
    std::memcpy(&value, at, sizeof(T));
    AddressPoisoning::poison(at, sizeof(T));
    AddressPoisoning::unpoison(at, exposedPrefix);
    return value;
}

template <class T>
void storeMeta(void* at, const T& value, std::size_t exposedPrefix = 0)
{
    AddressPoisoning::unpoison(at, sizeof(T));
    std::memcpy(at, &value, sizeof(T));
    AddressPoisoning::poison(at, sizeof(T));
    AddressPoisoning::unpoison(at, exposedPrefix);
}

constexpr std::size_t kChunkLinkBytes = sizeof(void*);

// A slab starts with the link to the previous slab, padded so that the
// chunks after it stay 16-byte aligned, and so does every chunk's size.
constexpr std::size_t kSlabLinkBytes = 16;

constexpr std::size_t roundToUnit(std::size_t bytes)
{
    return (bytes + SmallBlockAllocator::kUnitBytes - 1) & ~(SmallBlockAllocator::kUnitBytes - 1);
}

unsigned char* sizeWordOf(const void* p)
{
    return const_cast<unsigned char*>(static_cast<const unsigned char*>(p)) - SmallBlockAllocator::kSizeWordBytes;
}

} // namespace

void* SmallBlockAllocator::systemAllocate(std::size_t n) noexcept
{
    return largeBlockAllocate(n);
}

void SmallBlockAllocator::systemRelease(void* p) noexcept
{
    largeBlockRelease(p);
}

void* SmallBlockAllocator::allocate(std::size_t n) noexcept
{
    if (n > kLargestRequest) {
        return nullptr;
    }
    const std::size_t units = unitsFor(n);
    return units <= kClassCount ? allocateSmall(units) : allocateLarge(units);
}

bool SmallBlockAllocator::startChunk() noexcept
{
    // The first block must start 8 bytes past a 16-byte boundary so that
    // its caller bytes are aligned; system blocks are 16-byte aligned.
    static_assert(sizeof(ChunkHeader) % kUnitBytes == kSizeWordBytes, "chunk header must leave blocks aligned");
    static_assert(kSizeWordBytes == 8 && kUnitBytes % alignof(std::max_align_t) == 0, "unit layout assumes x86_64");
    constexpr std::size_t chunkBytes = sizeof(ChunkHeader) + kChunkUnits * kUnitBytes;

    auto* raw = m_chunksFromSlabs ? carveSlabChunk() : static_cast<unsigned char*>(m_systemAllocate(chunkBytes));
    if (raw == nullptr) {
        return false;
    }
    AddressPoisoning::poison(raw, chunkBytes);
    const ChunkHeader header{m_currentChunk, kChunkUnits, raw + sizeof(ChunkHeader)};
    storeMeta(raw, header, kChunkLinkBytes);
    m_currentChunk = reinterpret_cast<ChunkHeader*>(raw);
    return true;
}

unsigned char* SmallBlockAllocator::carveSlabChunk() noexcept
{
    constexpr std::size_t chunkStride = roundToUnit(sizeof(ChunkHeader) + kChunkUnits * kUnitBytes);
    static_assert(kSlabLinkBytes + chunkStride <= kHugePageBytes, "a slab must hold a chunk");
    if (m_slabRoom < chunkStride) {
        auto* slab = static_cast<unsigned char*>(slabsupply::takeSlab());
        if (slab == nullptr) {
            return nullptr;
        }
        std::memcpy(slab, &m_newestSlab, sizeof(m_newestSlab));
        m_newestSlab = slab;
        m_slabUncarved = slab + kSlabLinkBytes;
        m_slabRoom = kHugePageBytes - kSlabLinkBytes;
    }
    unsigned char* chunk = m_slabUncarved;
    m_slabUncarved += chunkStride;
    m_slabRoom -= chunkStride;
    return chunk;
}

void SmallBlockAllocator::releaseSlabs() noexcept
{
    while (m_newestSlab != nullptr) {
        unsigned char* slab = m_newestSlab;
        std::memcpy(&m_newestSlab, slab, sizeof(m_newestSlab));
        // Memory mapped here later must not inherit the chunks' poison.
        AddressPoisoning::unpoison(slab, kHugePageBytes);
        slabsupply::giveBack(slab);
    }
    m_slabUncarved = nullptr;
    m_slabRoom = 0;
    // The library may go after this: the supply's thread must not outlive it.
    slabsupply::stop();
}

void* SmallBlockAllocator::allocateSmall(std::size_t units) noexcept
{
    unsigned char* sizeWord = m_freeLists[units];
    if (sizeWord != nullptr) {
        unsigned char* next = reinterpret_cast<unsigned char*>(loadMeta<Word>(sizeWord) & ~kFreeMark);
        m_freeLists[units] = next;
        // Blocks freed with a whole document lie all over the chunks: the
        // next request of this class finds its block in the cache instead
        // of waiting for memory.
        if (next != nullptr)
            __builtin_prefetch(next, 1);
    } else {
        if (m_currentChunk == nullptr || loadMeta<ChunkHeader>(m_currentChunk, kChunkLinkBytes).uncarvedUnits < units) {
            if (!startChunk()) {
                return nullptr;
            }
        }
        ChunkHeader header = loadMeta<ChunkHeader>(m_currentChunk, kChunkLinkBytes);
        sizeWord = header.firstUncarved;
        header.firstUncarved += units * kUnitBytes;
        header.uncarvedUnits -= units;
        storeMeta(m_currentChunk, header, kChunkLinkBytes);
    }
    storeMeta<Word>(sizeWord, usableBytes(units));
    unsigned char* caller = sizeWord + kSizeWordBytes;
    AddressPoisoning::unpoison(caller, usableBytes(units));
    return caller;
}

void* SmallBlockAllocator::allocateLarge(std::size_t units) noexcept
{
    auto* raw = static_cast<unsigned char*>(m_systemAllocate(kLargeBlockPrefix + usableBytes(units)));
    if (raw == nullptr) {
        return nullptr;
    }
    AddressPoisoning::poison(raw, kLargeBlockPrefix);
    unsigned char* caller = raw + kLargeBlockPrefix;
    storeMeta<Word>(sizeWordOf(caller), usableBytes(units));
    return caller;
}

void* SmallBlockAllocator::reallocateLarge(void* p, std::size_t units) noexcept
{
    // The system side may grow the block where it lies (a mapping with
    // room, or malloc's own reallocation) instead of copying it.
    unsigned char* raw = static_cast<unsigned char*>(p) - kLargeBlockPrefix;
    AddressPoisoning::unpoison(raw, kLargeBlockPrefix);
    auto* moved = static_cast<unsigned char*>(largeBlockReallocate(raw, kLargeBlockPrefix + usableBytes(units)));
    if (moved == nullptr) {
        AddressPoisoning::poison(raw, kLargeBlockPrefix);
        return nullptr;
    }
    AddressPoisoning::poison(moved, kLargeBlockPrefix);
    unsigned char* caller = moved + kLargeBlockPrefix;
    storeMeta<Word>(sizeWordOf(caller), usableBytes(units));
    return caller;
}

void SmallBlockAllocator::release(void* p) noexcept
{
    if (p == nullptr || m_chunksReleased) {
        return;
    }
    unsigned char* sizeWord = sizeWordOf(p);
    const Word usable = loadMeta<Word>(sizeWord);
    if ((usable & kFreeMark) != 0) {
        if (AddressPoisoning::kActive) {
            std::fprintf(stderr, "SmallBlockAllocator: block %p freed twice\n", p);
            std::abort();
        }
        return;
    }
    if (usable <= kLargestSmallRequest) {
        const std::size_t units = unitsFor(usable);
        AddressPoisoning::poison(p, usable);
        storeMeta<Word>(sizeWord, reinterpret_cast<Word>(m_freeLists[units]) | kFreeMark);
        m_freeLists[units] = sizeWord;
    } else {
        unsigned char* raw = static_cast<unsigned char*>(p) - kLargeBlockPrefix;
        AddressPoisoning::unpoison(raw, kLargeBlockPrefix);
        m_systemRelease(raw);
    }
}

void* SmallBlockAllocator::allocateZeroed(std::size_t count, std::size_t size) noexcept
{
    std::size_t total = 0;
    if (__builtin_mul_overflow(count, size, &total)) {
        return nullptr;
    }
    void* p = allocate(total);
    if (p != nullptr) {
        std::memset(p, 0, total);
    }
    return p;
}

void* SmallBlockAllocator::reallocate(void* p, std::size_t n) noexcept
{
    if (n == 0) {
        release(p);
        return nullptr;
    }
    if (p != nullptr && m_chunksReleased) {
        // The old block may be gone with its chunk: nothing can be copied.
        return nullptr;
    }
    if (p != nullptr && m_chunksFromSlabs && blockSize(p) > kLargestSmallRequest && n > kLargestSmallRequest
        && n <= kLargestRequest) {
        return reallocateLarge(p, unitsFor(n));
    }
    void* fresh = allocate(n);
    if (fresh == nullptr || p == nullptr) {
        return fresh;
    }
    const std::size_t old = blockSize(p);
    std::memcpy(fresh, p, old < n ? old : n);
    release(p);
    return fresh;
}

char* SmallBlockAllocator::duplicate(const char* s) noexcept
{
    if (s == nullptr) {
        return nullptr;
    }
    const std::size_t bytes = std::strlen(s) + 1;
    auto* copy = static_cast<char*>(allocate(bytes));
    if (copy != nullptr) {
        std::memcpy(copy, s, bytes);
    }
    return copy;
}

std::size_t SmallBlockAllocator::blockSize(const void* p) noexcept
{
    if (p == nullptr) {
        return 0;
    }
    const Word usable = loadMeta<Word>(sizeWordOf(p));
    return (usable & kFreeMark) != 0 ? 0 : usable;
}

void SmallBlockAllocator::releaseChunks(std::FILE* report, const char* reporter) noexcept
{
    constexpr std::size_t chunkBytes = sizeof(ChunkHeader) + kChunkUnits * kUnitBytes;
    ChunkHeader* chunk = m_currentChunk;
    while (chunk != nullptr) {
        ChunkHeader* previous = loadMeta<ChunkHeader>(chunk, kChunkLinkBytes).previous;
        if (report != nullptr) {
            std::fprintf(report, "%s: freed chunk at %p\n", reporter != nullptr ? reporter : "",
                         static_cast<void*>(chunk));
        }
        AddressPoisoning::unpoison(chunk, chunkBytes);
        if (!m_chunksFromSlabs) {
            m_systemRelease(chunk);
        }
        chunk = previous;
    }
    releaseSlabs();
    m_currentChunk = nullptr;
    for (unsigned char*& head : m_freeLists) {
        head = nullptr;
    }
    m_chunksReleased = true;
}

std::size_t SmallBlockAllocator::chunkCount() const noexcept
{
    std::size_t count = 0;
    for (ChunkHeader* chunk = m_currentChunk; chunk != nullptr; chunk = loadMeta<ChunkHeader>(chunk, kChunkLinkBytes).previous) {
        ++count;
    }
    return count;
}
