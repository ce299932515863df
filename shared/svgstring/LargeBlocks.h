// Memory for blocks that may grow to megabytes: a long attribute's text,
// the arrays of a long path, and (as filled blocks, below) the tokenizer's
// buffers. A block of kLargeBlockBytes or more gets a mapping of its own
// that starts on a huge-page boundary and is asked for huge pages: filling
// it then costs a page fault per 2 MiB instead of one per 4 KiB, and on a
// document of a few megabytes those faults took a third of the parse.
// Smaller blocks come from malloc.
//
// The functions behave as malloc, realloc and free: blocks are 16-byte
// aligned, a reallocation keeps the contents up to the smaller size, null
// means that memory ran out (the old block then stays). They are
// thread-safe, and a block from them may only go back through them.
#ifndef LARGE_BLOCKS_H
#define LARGE_BLOCKS_H

#include <cstddef>
#include <new>

// The smallest request that gets a mapping: with the block's header it
// fills at least one whole huge page. Builds for the address and leak
// checkers map none (the value is then SIZE_MAX).
extern const std::size_t kLargeBlockBytes;

void* largeBlockAllocate(std::size_t bytes) noexcept;
void* largeBlockReallocate(void* block, std::size_t bytes) noexcept;
void largeBlockRelease(void* block) noexcept;

// Blocks that are filled whole as soon as they are had: a file's bytes
// read in, the tokenizer's copy of them and its pools. From
// kFilledBlockBytes on such a block takes whole huge pages, its length
// rounded up to them: on a virtual machine a small page's first touch can
// cost as much as clearing a few dozen of them, and up to 1.75 MiB more
// memory is the price. They go back through largeBlockRelease.
extern const std::size_t kFilledBlockBytes;

void* filledBlockAllocate(std::size_t bytes) noexcept;
void* filledBlockReallocate(void* block, std::size_t bytes) noexcept;

// The same memory for standard containers.
template <typename T>
struct LargeBlockAllocator {
    using value_type = T;

    LargeBlockAllocator() noexcept = default;
    template <typename U>
    LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        void* block = count <= static_cast<std::size_t>(-1) / sizeof(T) ? largeBlockAllocate(count * sizeof(T))
                                                                        : nullptr;
        if (!block)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t) noexcept { largeBlockRelease(block); }

    template <typename U>
    bool operator==(const LargeBlockAllocator<U>&) const noexcept
    {
        return true;
    }
    template <typename U>
    bool operator!=(const LargeBlockAllocator<U>&) const noexcept
    {
        return false;
    }
};

#endif // LARGE_BLOCKS_H
