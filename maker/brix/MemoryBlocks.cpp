#include "MemoryBlocks.h"

#include "common/HugePageBlocks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace brix {

namespace {

// Small to begin with: the table is cleared when made, and on a virtual
// machine each page of it cleared costs more than rehashing the table's
// few blocks into a larger one when it fills.
constexpr size_t kFirstSlots = size_t(1) << 10;

}  // namespace

MemoryBlocks::MemoryBlocks() : m_blocks(kFirstSlots) {}

MemoryBlocks::~MemoryBlocks()
{
    for (const Slot& slot : m_blocks.slots()) {
        if (slot.key)
            freeBlock(slot);
    }
}

void* MemoryBlocks::makeBlock(uint32_t size, size_t room, uint32_t* mappedPages)
{
    *mappedPages = 0;
    if (size < maker::kHugePageBytes || !maker::kMapsHugePageBlocks)
        return std::malloc(size ? size : 1);
    const size_t length = maker::pageRounded(std::max<size_t>(size, room));
    void* block = maker::mapHugePageBlock(length, size);
    if (block)
        *mappedPages = uint32_t(length / maker::pageBytes());
    return block;
}

void MemoryBlocks::freeBlock(const Slot& slot)
{
    if (slot.mappedPages)
        maker::unmapHugePageBlock(const_cast<void*>(slot.key), size_t(slot.mappedPages) * maker::pageBytes());
    else
        std::free(const_cast<void*>(slot.key));
}

void* MemoryBlocks::allocate(uint32_t size)
{
    if (!m_blocks.makeRoom())
        return nullptr;
    // A zero-size request still gets a block of its own, so that it can be
    // told apart from failure.
    uint32_t mappedPages;
    void* block = makeBlock(size, size, &mappedPages);
    if (!block)
        return nullptr;
    m_blocks.insert({block, size, mappedPages});
    return block;
}

void* MemoryBlocks::reallocate(void* block, uint32_t size)
{
    if (!block)
        return allocate(size);
    const size_t found = m_blocks.find(block);
    if (found == Table::kNotFound)
        return nullptr;
    const Slot old = m_blocks.at(found);
    void* moved;
    uint32_t mappedPages = 0;
    if (old.mappedPages && size <= size_t(old.mappedPages) * maker::pageBytes()) {
        maker::adviseHugePages(block, old.size, size);
        moved = block;
        mappedPages = old.mappedPages;
    } else if (!old.mappedPages && (size < maker::kHugePageBytes || !maker::kMapsHugePageBlocks)) {
        moved = std::realloc(block, size ? size : 1);
        if (!moved)
            return nullptr;
    } else {
        moved = makeBlock(size, size_t(size) + size / 2, &mappedPages);
        if (!moved)
            return nullptr;
        std::memcpy(moved, block, std::min(old.size, size));
        freeBlock(old);
    }
    // The old entry's place makes room for the new one, so the moved block
    // is always known afterwards.
    m_blocks.eraseAt(found);
    m_blocks.insert({moved, size, mappedPages});
    return moved;
}

void MemoryBlocks::free(void* block)
{
    const size_t found = m_blocks.find(block);
    if (found == Table::kNotFound)
        return;
    const Slot slot = m_blocks.at(found);
    m_blocks.eraseAt(found);
    freeBlock(slot);
}

uint32_t MemoryBlocks::size(const void* block) const
{
    const size_t found = m_blocks.find(block);
    return found == Table::kNotFound ? 0 : m_blocks.at(found).size;
}

}  // namespace brix
