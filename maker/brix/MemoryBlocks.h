// Blocks of the binder's memory interface. Each remembers its size, and the
// binder knows every block it handed out, so a foreign or stale pointer is
// ignored instead of corrupting the heap, and what is left at the stop is
// given back.
#ifndef BRIX_MEMORY_BLOCKS_H
#define BRIX_MEMORY_BLOCKS_H

#include <cstdint>
#include <unordered_map>

namespace brix {

class MemoryBlocks {
public:
    MemoryBlocks() = default;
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
    std::unordered_map<const void*, uint32_t> m_blocks;
};

}  // namespace brix

#endif
