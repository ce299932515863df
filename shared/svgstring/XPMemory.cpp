#include "XPMemory.h"

#include "SmallBlockAllocator.h"
#include "XPAllocationFailures.h"
#include "XPAllocationTally.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef XP_SYSTEM_ALLOCATOR
#include <malloc.h>
#endif

namespace {

// Counts down to an allocation that tests want to fail; 0 when none.
unsigned long s_failingAllocation = 0;

// What has been asked for so far, for tests that count work.
SVGAllocationTally s_tally;

// Every request passes here first, so it is counted here as well.
bool allocationFails(std::size_t bytes)
{
    ++s_tally.requests;
    s_tally.bytes += bytes;
    return s_failingAllocation != 0 && --s_failingAllocation == 0;
}

void noteHeld(std::size_t usable)
{
    s_tally.heldBytes += static_cast<long long>(usable);
    if (s_tally.heldBytes > s_tally.peakHeldBytes)
        s_tally.peakHeldBytes = s_tally.heldBytes;
}

void noteReleased(std::size_t usable)
{
    s_tally.heldBytes -= static_cast<long long>(usable);
}

// Allocations that answered null, for work that cannot report each one.
std::atomic<unsigned long> s_failures{0};

// The block an allocation answers, counting it when there is none.
void* counted(void* block)
{
    if (block == nullptr)
        s_failures.fetch_add(1, std::memory_order_relaxed);
    return block;
}

} // namespace

unsigned long svgAllocationFailures()
{
    return s_failures.load(std::memory_order_relaxed);
}

void svgFailNthAllocation(unsigned long n)
{
    s_failingAllocation = n;
}

SVGAllocationTally svgAllocationTally()
{
    return s_tally;
}

void svgRestartAllocationPeak()
{
    s_tally.peakHeldBytes = s_tally.heldBytes;
}

#ifndef XP_SYSTEM_ALLOCATOR

namespace {

// Constant-initialised and never destroyed, so it serves the first static
// constructor of the library as well as its last static destructor.
SmallBlockAllocator s_allocator;

// The block, its usable bytes now held.
void* held(void* block)
{
    if (block != nullptr)
        noteHeld(SmallBlockAllocator::blockSize(block));
    return block;
}

// The usable bytes of a block about to go; none once the chunks are gone
// (the block is then not freed either).
std::size_t heldSize(const void* p)
{
    return s_allocator.chunksReleased() ? 0 : SmallBlockAllocator::blockSize(p);
}

} // namespace

extern "C" void* svg_malloc(std::size_t n)
{
    if (allocationFails(n))
        return counted(nullptr);
    return counted(held(s_allocator.allocate(n)));
}

extern "C" void svg_free(void* p)
{
    noteReleased(heldSize(p));
    s_allocator.release(p);
}

extern "C" void* svg_calloc(std::size_t count, std::size_t size)
{
    if (allocationFails(count * size))
        return counted(nullptr);
    return counted(held(s_allocator.allocateZeroed(count, size)));
}

extern "C" void* svg_realloc(void* p, std::size_t n)
{
    if (n != 0 && allocationFails(n))
        return counted(nullptr);
    const std::size_t before = heldSize(p);
    void* block = s_allocator.reallocate(p, n);
    // A failed growth keeps the old block.
    if (block != nullptr || n == 0)
        noteReleased(before);
    return n != 0 ? counted(held(block)) : block;
}

extern "C" char* svg_strdup(const char* s)
{
    return s != nullptr ? static_cast<char*>(counted(held(s_allocator.duplicate(s)))) : nullptr;
}

std::size_t mallocBlockSize(const void* p)
{
    return SmallBlockAllocator::blockSize(p);
}

void freeMallocChunks(const char* chunkReporter)
{
    s_allocator.releaseChunks(chunkReporter != nullptr ? stderr : nullptr, chunkReporter);
}

#else

// Every block straight from the system, so that the leak checker sees each
// one that nobody frees. The contracts stay those of the pool: a block for
// every request that fits, 16-byte alignment (the system's on x86_64), null
// only when memory runs out.

namespace {

// The block, its usable bytes now held.
void* held(void* block)
{
    if (block != nullptr)
        noteHeld(malloc_usable_size(block));
    return block;
}

std::size_t heldSize(void* p)
{
    return p != nullptr ? malloc_usable_size(p) : 0;
}

} // namespace

extern "C" void* svg_malloc(std::size_t n)
{
    if (allocationFails(n) || n > SmallBlockAllocator::kLargestRequest) {
        return counted(nullptr);
    }
    return counted(held(std::malloc(n != 0 ? n : 1)));
}

extern "C" void svg_free(void* p)
{
    noteReleased(heldSize(p));
    std::free(p);
}

extern "C" void* svg_calloc(std::size_t count, std::size_t size)
{
    std::size_t total = 0;
    if (allocationFails(count * size) || __builtin_mul_overflow(count, size, &total)
        || total > SmallBlockAllocator::kLargestRequest) {
        return counted(nullptr);
    }
    return counted(held(std::calloc(total != 0 ? total : 1, 1)));
}

extern "C" void* svg_realloc(void* p, std::size_t n)
{
    if (n == 0) {
        svg_free(p);
        return nullptr;
    }
    if (allocationFails(n) || n > SmallBlockAllocator::kLargestRequest) {
        return counted(nullptr);
    }
    const std::size_t before = heldSize(p);
    void* block = std::realloc(p, n);
    // A failed growth keeps the old block.
    if (block != nullptr)
        noteReleased(before);
    return counted(held(block));
}

extern "C" char* svg_strdup(const char* s)
{
    if (s == nullptr) {
        return nullptr;
    }
    const std::size_t bytes = std::strlen(s) + 1;
    auto* copy = static_cast<char*>(counted(held(std::malloc(bytes))));
    if (copy != nullptr) {
        std::memcpy(copy, s, bytes);
    }
    return copy;
}

std::size_t mallocBlockSize(const void* p)
{
    return p != nullptr ? malloc_usable_size(const_cast<void*>(p)) : 0;
}

void freeMallocChunks(const char*)
{
    // No chunks: every block went back to the system when it was freed.
}

#endif // XP_SYSTEM_ALLOCATOR

void* XPAllocated::operator new(std::size_t n)
{
    if (void* p = svg_malloc(n)) {
        return p;
    }
    throw std::bad_alloc();
}

void* XPAllocated::operator new[](std::size_t n)
{
    if (void* p = svg_malloc(n)) {
        return p;
    }
    throw std::bad_alloc();
}

void* XPAllocated::operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    return svg_malloc(n);
}

void* XPAllocated::operator new[](std::size_t n, const std::nothrow_t&) noexcept
{
    return svg_malloc(n);
}

void XPAllocated::operator delete(void* p) noexcept
{
    svg_free(p);
}

void XPAllocated::operator delete[](void* p) noexcept
{
    svg_free(p);
}

void XPAllocated::operator delete(void* p, const std::nothrow_t&) noexcept
{
    svg_free(p);
}

void XPAllocated::operator delete[](void* p, const std::nothrow_t&) noexcept
{
    svg_free(p);
}
