// The pixel memory of one filter pass. Each pass runs the filter graph
// twice: a planning run performs the exact sequence of allocations and
// frees without touching pixels, giving every allocation a block (freed
// blocks are reused by best fit) and recording which; the real run then
// replays that assignment, so that no allocation can fail while pixels
// are computed and the memory of a pass is the peak of its live buffers.
//
// Blocks of every pool alive at once, nested passes included, come from
// one limit of the process; a planning run that would go beyond it fails
// as on a heap failure.
#ifndef C_FILTER_MEMORY_H
#define C_FILTER_MEMORY_H

#include <cstddef>
#include <cstdint>

class CFilterMemory {
public:
    // What precedes the data of every block.
    struct BlockHeader {
        uint32_t size;
        uint32_t inUse;
        BlockHeader* next;
    };

    static constexpr uint64_t kDefaultPoolLimit = uint64_t(256) << 20;

    CFilterMemory() = default;
    CFilterMemory(const CFilterMemory&) = delete;
    CFilterMemory& operator=(const CFilterMemory&) = delete;
    // A pass ends with reset; a pool destroyed without one frees its
    // blocks all the same.
    ~CFilterMemory() { reset(false); }

    // Starts the planning run (allowing maxAllocations allocations) or the
    // real run (the planning run's count); false when the record of the
    // allocations cannot be made.
    bool initializePass(bool planning, unsigned maxAllocations);
    // At least `size` bytes, or null beyond the run's allocations, beyond
    // the limit or when the heap fails (planning run only).
    void* allocMem(unsigned long size);
    // Gives a block back to the pool for reuse.
    void deleteMem(void* data);
    // Takes the block out of the pool: its data moves to the start of its
    // heap allocation (a block mapped on its own is copied into a new
    // one), which the caller then owns (free with svg_free); null when
    // that allocation cannot be made.
    void* fixAndForget(void* data);
    // Frees every block and the record of the run.
    void reset(bool freeBuffers = true);
    // Takes over the other pool's state, leaving it empty.
    void moveFilterState(CFilterMemory* other);

    bool isPlanning() const { return m_planning; }
    // Fails the run as a heap failure would, for a request known to be
    // beyond any image's limits before it is made.
    void markAllocationFailed() { m_failed = true; }
    bool allocationFailed() const { return m_failed; }

    // Bytes of blocks of all pools alive now, and their limit; the test
    // hook changes the limit (0 restores the default).
    static uint64_t liveBlockBytes();
    static void setPoolLimitForTesting(uint64_t limit);

    // Unlinks the block when it is in the list and clears its link.
    static void removeBlockFromList(BlockHeader*& list, BlockHeader* block);

private:
    struct Item {
        BlockHeader* block;
        unsigned long size;
    };

    // A new block of `size` data bytes in use, or null (failed is set).
    BlockHeader* newBlock(unsigned long size);
    static void freeBlock(BlockHeader* block);
    static BlockHeader* headerOf(void* data);
    static void* dataOf(BlockHeader* block);
    // The free block best fitting `size`, unlinked; null when none.
    BlockHeader* takeBestFit(unsigned long size);

    bool m_planning = false;
    bool m_failed = false;
    Item* m_items = nullptr;
    unsigned m_capacity = 0;
    unsigned m_count = 0;
    BlockHeader* m_free = nullptr;
    BlockHeader* m_used = nullptr;
};

#endif // C_FILTER_MEMORY_H
