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

MemoryBlocks::~MemoryBlocks()
{
    for (const Slot& slot : m_slots)
        freeBlock(slot);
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
        maker::unmapHugePageBlock(const_cast<void*>(slot.block), size_t(slot.mappedPages) * maker::pageBytes());
    else
        std::free(const_cast<void*>(slot.block));
}

size_t MemoryBlocks::home(const void* block) const
{
    // Fibonacci hashing of the address; the table's size is a power of two.
    const uint64_t hashed = uint64_t(reinterpret_cast<uintptr_t>(block)) * 0x9E3779B97F4A7C15ull;
    return size_t(hashed >> 20) & (m_slots.size() - 1);
}

size_t MemoryBlocks::find(const void* block) const
{
    if (!block || m_slots.empty())
        return kNotFound;
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = home(block);; slot = (slot + 1) & mask) {
        if (m_slots[slot].block == block)
            return slot;
        if (!m_slots[slot].block)
            return kNotFound;
    }
}

bool MemoryBlocks::makeRoom()
{
    if ((m_count + 1) * 4 <= m_slots.size() * 3)
        return true;
    const size_t slots = m_slots.empty() ? kFirstSlots : m_slots.size() * 2;
    std::vector<Slot> old;
    try {
        old.resize(slots);
    } catch (const std::bad_alloc&) {
        return false;
    }
    old.swap(m_slots);
    // insert() counts each block again.
    m_count = 0;
    for (const Slot& slot : old) {
        if (slot.block)
            insert(slot.block, slot.size, slot.mappedPages);
    }
    return true;
}

void MemoryBlocks::insert(const void* block, uint32_t size, uint32_t mappedPages)
{
    const size_t mask = m_slots.size() - 1;
    size_t slot = home(block);
    while (m_slots[slot].block)
        slot = (slot + 1) & mask;
    m_slots[slot] = {block, size, mappedPages};
    ++m_count;
}

void MemoryBlocks::erase(size_t slot)
{
    // Later blocks of the same run move back into the hole when their home
    // does not lie between the hole and them, so that every search still
    // meets them before an empty slot.
    const size_t mask = m_slots.size() - 1;
    size_t hole = slot;
    for (size_t next = (hole + 1) & mask; m_slots[next].block; next = (next + 1) & mask) {
        const size_t wanted = home(m_slots[next].block);
        if (((next - wanted) & mask) >= ((next - hole) & mask)) {
            m_slots[hole] = m_slots[next];
            hole = next;
        }
    }
    m_slots[hole] = Slot{};
    --m_count;
}

void* MemoryBlocks::allocate(uint32_t size)
{
    if (!makeRoom())
        return nullptr;
    // A zero-size request still gets a block of its own, so that it can be
    // told apart from failure.
    uint32_t mappedPages;
    void* block = makeBlock(size, size, &mappedPages);
    if (!block)
        return nullptr;
    insert(block, size, mappedPages);
    m_tally.add(size);
    return block;
}

void* MemoryBlocks::reallocate(void* block, uint32_t size)
{
    if (!block)
        return allocate(size);
    const size_t found = find(block);
    if (found == kNotFound)
        return nullptr;
    const Slot old = m_slots[found];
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
    erase(found);
    insert(moved, size, mappedPages);
    m_tally.remove(old.size);
    m_tally.add(size);
    return moved;
}

void MemoryBlocks::free(void* block)
{
    const size_t found = find(block);
    if (found == kNotFound)
        return;
    const Slot slot = m_slots[found];
    erase(found);
    freeBlock(slot);
    m_tally.remove(slot.size);
}

uint32_t MemoryBlocks::size(const void* block) const
{
    const size_t found = find(block);
    return found == kNotFound ? 0 : m_slots[found].size;
}

}  // namespace brix
