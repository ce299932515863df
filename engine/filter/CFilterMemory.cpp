#include "CFilterMemory.h"

#include <cstring>
#include <initializer_list>
#include <new>


#include "HugePageMapping.h"
#include "XPMemory.h"

namespace {

// Blocks of a huge page or more are mapped on their own, on huge-page
// boundaries and in whole huge pages, and asked to be served as such: a
// block the size of a view otherwise takes a page fault per 4 KiB on its
// first use (the heap places it across huge pages, so only the pages
// wholly inside it could be huge), which costs more than the primitive
// that fills it.
bool isMapped(uint64_t bytes)
{
    return bytes >= kHugePageBytes;
}

uint64_t mappedLength(uint64_t bytes)
{
    return hugePageLength(bytes);
}

void* mapBlock(uint64_t bytes)
{
    return mapHugePageAligned(mappedLength(bytes));
}

uint64_t gLiveBlockBytes = 0;
uint64_t gPoolLimit = CFilterMemory::kDefaultPoolLimit;

uint64_t heapBytesOf(uint64_t dataBytes)
{
    return dataBytes + sizeof(CFilterMemory::BlockHeader);
}

} // namespace

uint64_t CFilterMemory::liveBlockBytes()
{
    return gLiveBlockBytes;
}

void CFilterMemory::setPoolLimitForTesting(uint64_t limit)
{
    gPoolLimit = limit ? limit : kDefaultPoolLimit;
}

CFilterMemory::BlockHeader* CFilterMemory::headerOf(void* data)
{
    return static_cast<BlockHeader*>(data) - 1;
}

void* CFilterMemory::dataOf(BlockHeader* block)
{
    return block + 1;
}

bool CFilterMemory::initializePass(bool planning, unsigned maxAllocations)
{
    m_planning = planning;
    if (planning) {
        m_failed = false;
        delete[] m_items;
        m_items = new (std::nothrow) Item[maxAllocations ? maxAllocations : 1];
        m_capacity = m_items ? maxAllocations : 0;
    } else {
        m_capacity = m_count;
        // Every block of the planning run is free when the real run
        // starts, whether or not its last user gave it back.
        while (BlockHeader* block = m_used) {
            m_used = block->next;
            block->inUse = 0;
            block->next = m_free;
            m_free = block;
        }
    }
    m_count = 0;
    return m_items != nullptr;
}

CFilterMemory::BlockHeader* CFilterMemory::newBlock(unsigned long size)
{
    const uint64_t bytes = heapBytesOf(size);
    if (size > UINT32_MAX || bytes > gPoolLimit || gLiveBlockBytes > gPoolLimit - bytes) {
        m_failed = true;
        return nullptr;
    }
    auto* block = static_cast<BlockHeader*>(isMapped(bytes) ? mapBlock(bytes)
                                                            : svg_malloc(size_t(bytes)));
    if (!block) {
        m_failed = true;
        return nullptr;
    }
    gLiveBlockBytes += bytes;
    block->size = uint32_t(size);
    block->inUse = 1;
    block->next = nullptr;
    return block;
}

void CFilterMemory::freeBlock(BlockHeader* block)
{
    const uint64_t bytes = heapBytesOf(block->size);
    gLiveBlockBytes -= bytes;
    if (isMapped(bytes))
        unmapHugePageAligned(block, mappedLength(bytes));
    else
        svg_free(block);
}

CFilterMemory::BlockHeader* CFilterMemory::takeBestFit(unsigned long size)
{
    BlockHeader* best = nullptr;
    for (BlockHeader* block = m_free; block; block = block->next) {
        if (!best)
            best = block;
        else if (best->size < size ? block->size > best->size
                                   : block->size >= size && block->size < best->size)
            best = block;
    }
    if (best)
        removeBlockFromList(m_free, best);
    return best;
}

void* CFilterMemory::allocMem(unsigned long size)
{
    if (!m_items || m_count >= m_capacity)
        return nullptr;
    BlockHeader* block;
    if (m_planning) {
        block = takeBestFit(size);
        if (block && block->size < size) {
            // Too small: a new block takes its place, in the allocations
            // recorded so far as well, so that their replay uses it.
            BlockHeader* replaced = block;
            block = newBlock(size);
            if (!block) {
                replaced->next = m_free;
                m_free = replaced;
                return nullptr;
            }
            for (unsigned i = 0; i < m_count; ++i) {
                if (m_items[i].block == replaced)
                    m_items[i].block = block;
            }
            freeBlock(replaced);
        } else if (!block) {
            block = newBlock(size);
            if (!block)
                return nullptr;
        }
        m_items[m_count] = {block, size};
    } else {
        block = m_items[m_count].block;
        if (!block)
            return nullptr;
        removeBlockFromList(m_free, block);
    }
    ++m_count;
    block->inUse = 1;
    block->next = m_used;
    m_used = block;
    return dataOf(block);
}

void CFilterMemory::deleteMem(void* data)
{
    if (!data)
        return;
    BlockHeader* block = headerOf(data);
    removeBlockFromList(m_used, block);
    block->inUse = 0;
    block->next = m_free;
    m_free = block;
}

void* CFilterMemory::fixAndForget(void* data)
{
    if (!data)
        return nullptr;
    BlockHeader* block = headerOf(data);
    removeBlockFromList(m_used, block);
    // A block recorded for the replay is no longer the pool's to hand out.
    for (unsigned i = 0; i < m_capacity; ++i) {
        if (m_items[i].block == block)
            m_items[i].block = nullptr;
    }
    const uint32_t size = block->size;
    const uint64_t bytes = heapBytesOf(size);
    gLiveBlockBytes -= bytes;
    if (!isMapped(bytes)) {
        std::memmove(block, data, size);
        return block;
    }
    // The keeper frees what it gets as any allocation: a mapped block is
    // copied into one.
    void* kept = svg_malloc(size);
    if (kept)
        std::memcpy(kept, data, size);
    unmapHugePageAligned(block, mappedLength(bytes));
    return kept;
}

void CFilterMemory::reset(bool)
{
    for (BlockHeader** list : {&m_used, &m_free}) {
        while (BlockHeader* block = *list) {
            *list = block->next;
            freeBlock(block);
        }
    }
    delete[] m_items;
    m_items = nullptr;
    m_capacity = 0;
    m_count = 0;
    m_planning = false;
}

void CFilterMemory::moveFilterState(CFilterMemory* other)
{
    if (other == this)
        return;
    reset(false);
    m_planning = other->m_planning;
    m_failed = other->m_failed;
    m_items = other->m_items;
    m_capacity = other->m_capacity;
    m_count = other->m_count;
    m_free = other->m_free;
    m_used = other->m_used;
    other->m_items = nullptr;
    other->m_capacity = 0;
    other->m_count = 0;
    other->m_free = nullptr;
    other->m_used = nullptr;
}

void CFilterMemory::removeBlockFromList(BlockHeader*& list, BlockHeader* block)
{
    for (BlockHeader** link = &list; *link; link = &(*link)->next) {
        if (*link == block) {
            *link = block->next;
            block->next = nullptr;
            return;
        }
    }
}
