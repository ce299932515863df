#include "XPMemory.h"

#include "SmallBlockAllocator.h"

#include <cstdio>

namespace {

// Constant-initialised and never destroyed, so it serves the first static
// constructor of the library as well as its last static destructor.
SmallBlockAllocator s_allocator;

// Counts down to an allocation that tests want to fail; 0 when none.
unsigned long s_failingAllocation = 0;

bool allocationFails()
{
    return s_failingAllocation != 0 && --s_failingAllocation == 0;
}

} // namespace

void svgFailNthAllocation(unsigned long n)
{
    s_failingAllocation = n;
}

extern "C" void* svg_malloc(std::size_t n)
{
    if (allocationFails())
        return nullptr;
    return s_allocator.allocate(n);
}

extern "C" void svg_free(void* p)
{
    s_allocator.release(p);
}

extern "C" void* svg_calloc(std::size_t count, std::size_t size)
{
    if (allocationFails())
        return nullptr;
    return s_allocator.allocateZeroed(count, size);
}

extern "C" void* svg_realloc(void* p, std::size_t n)
{
    if (n != 0 && allocationFails())
        return nullptr;
    return s_allocator.reallocate(p, n);
}

extern "C" char* svg_strdup(const char* s)
{
    return s_allocator.duplicate(s);
}

std::size_t mallocBlockSize(const void* p)
{
    return SmallBlockAllocator::blockSize(p);
}

void freeMallocChunks(const char* chunkReporter)
{
    s_allocator.releaseChunks(chunkReporter != nullptr ? stderr : nullptr, chunkReporter);
}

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
