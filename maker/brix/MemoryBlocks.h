// Blocks of the binder's memory interface. Each remembers its size, and the
// binder knows every block it handed out, so a foreign or stale pointer is
// ignored instead of corrupting the heap, and what is left at the stop is
// given back.
//
// The blocks are known through an open-addressing table of their addresses
// (linear probing, entries moved back on removal, never more than three
// quarters full): a drawing makes and frees blocks by the hundred thousand, and a
// table that took memory of its own for each block would double the work
// of every allocation.
//
// Blocks of 2 MiB and more come from huge-page mappings of their own
// (HugePageBlocks.h); one that grows past its mapping moves to a new one
// with room for half as much again, so that a path built point by point
// is copied a few times rather than at every step.
#ifndef BRIX_MEMORY_BLOCKS_H
#define BRIX_MEMORY_BLOCKS_H

#include "MemoryTally.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brix {

class MemoryBlocks {
public:
    // The tally counts the bytes of every block while it is held.
    explicit MemoryBlocks(MemoryTally& tally) : m_tally(tally) {}
    MemoryBlocks(const MemoryBlocks&) = delete;
    MemoryBlocks& operator=(const MemoryBlocks&) = delete;
    ~MemoryBlocks();

    void* allocate(uint32_t size);
    // Null when the block is unknown or there is no memory; the old block
    // then stays valid.
    void* reallocate(void* block, uint32_t size);
    void free(void* block);
    // 0 for an unknown block.
    uint32_t size(const void* block) const;

private:
    struct Slot {
        const void* block = nullptr;
        uint32_t size = 0;
        // Pages of the block's own mapping; 0 for a block from malloc.
        uint32_t mappedPages = 0;
    };
    static constexpr size_t kNotFound = SIZE_MAX;

    size_t home(const void* block) const;
    size_t find(const void* block) const;
    // Room for one more block; false when the table cannot grow.
    bool makeRoom();
    // Enters a block not yet known; there is room.
    void insert(const void* block, uint32_t size, uint32_t mappedPages);
    // A new block of `size` bytes with room for `room`: mapped from 2 MiB
    // up, from malloc below. Null when there is no memory.
    static void* makeBlock(uint32_t size, size_t room, uint32_t* mappedPages);
    static void freeBlock(const Slot& slot);
    void erase(size_t slot);

    MemoryTally& m_tally;
    std::vector<Slot> m_slots;
    size_t m_count = 0;
};

}  // namespace brix

#endif
