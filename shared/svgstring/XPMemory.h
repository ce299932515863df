// The engine's own small-block allocator (see SmallBlockAllocator.h for
// how it works). Engine code allocates through these named functions or
// through XPAllocated; the process-wide malloc and operator new are left
// alone, so the allocator never serves memory it did not hand out.
//
// Blocks are 16-byte aligned. Requests up to 2040 bytes come from the
// allocator's chunks and are recycled per size class; larger ones go to the
// system. A build with XP_SYSTEM_ALLOCATOR (the CMake option
// TAMBER_SYSTEM_ALLOCATOR) serves every block from the system instead, so
// that the leak checker sees what the pool would keep out of its sight. The plug-in library compiles this file into itself as well and so
// has its own allocator under the same names.
#ifndef XP_MEMORY_H
#define XP_MEMORY_H

#include <cstddef>
#include <new>

extern "C" {
// A block of at least n usable bytes; null when memory runs out.
void* svg_malloc(std::size_t n);
// Null does nothing.
void svg_free(void* p);
// count * size zeroed bytes; null on overflow or when memory runs out.
void* svg_calloc(std::size_t count, std::size_t size);
// A new block with min(n, old usable size) bytes of p, which is freed;
// n == 0 frees p and answers null; on failure null, and p is kept.
void* svg_realloc(void* p, std::size_t n);
// A copy of s; null for null s or when memory runs out.
char* svg_strdup(const char* s);
}

// Usable size of a block from svg_malloc (at least what was asked for);
// the caller may use all of it.
std::size_t mallocBlockSize(const void* p);

// For tests of what code does when memory runs out: the n-th allocation
// from now (svg_malloc, svg_calloc or a growing svg_realloc; 1 is the next)
// answers null, once. 0 cancels.
void svgFailNthAllocation(unsigned long n);

// Returns every chunk to the system; the library's last clean-up step.
// Every small block dies with its chunk and svg_free does nothing
// afterwards. With a reporter name, each released chunk is reported on
// standard error as "<reporter>: freed chunk at <address>".
void freeMallocChunks(const char* chunkReporter = nullptr);

// Base for engine classes whose objects come from the small-block allocator.
// Plain new throws std::bad_alloc when memory runs out; the nothrow forms
// answer null. Placement new is declared too, since a class-level operator
// new hides the global one.
struct XPAllocated {
    static void* operator new(std::size_t n);
    static void* operator new[](std::size_t n);
    static void* operator new(std::size_t n, const std::nothrow_t&) noexcept;
    static void* operator new[](std::size_t n, const std::nothrow_t&) noexcept;
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void* operator new[](std::size_t, void* where) noexcept { return where; }
    static void operator delete(void* p) noexcept;
    static void operator delete[](void* p) noexcept;
    static void operator delete(void* p, const std::nothrow_t&) noexcept;
    static void operator delete[](void* p, const std::nothrow_t&) noexcept;
    static void operator delete(void*, void*) noexcept {}
    static void operator delete[](void*, void*) noexcept {}
};

#endif // XP_MEMORY_H
