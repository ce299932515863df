#include "MemoryBlocks.h"

#include <cstdlib>
#include <new>

namespace brix {

namespace {

constexpr size_t kFirstSlots = size_t(1) << 14;

}  // namespace

MemoryBlocks::~MemoryBlocks()
{
    for (const Slot& slot : m_slots)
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
    for (const Slot& slot : old) {
        if (slot.block)
            insert(slot.block, slot.size);
    }
    return true;
}

void MemoryBlocks::insert(const void* block, uint32_t size)
{
    const size_t mask = m_slots.size() - 1;
    size_t slot = home(block);
    while (m_slots[slot].block)
        slot = (slot + 1) & mask;
    m_slots[slot] = {block, size};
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
    void* block = std::malloc(size ? size : 1);
    if (!block)
        return nullptr;
    insert(block, size);
    return block;
}

void* MemoryBlocks::reallocate(void* block, uint32_t size)
{
    if (!block)
        return allocate(size);
    const size_t found = find(block);
    if (found == kNotFound)
        return nullptr;
    void* moved = std::realloc(block, size ? size : 1);
    if (!moved)
        return nullptr;
    // The old entry's place makes room for the new one, so the moved block
    // is always known afterwards.
    erase(found);
    insert(moved, size);
    return moved;
}

void MemoryBlocks::free(void* block)
{
    const size_t found = find(block);
    if (found == kNotFound)
        return;
    erase(found);
    std::free(block);
}

uint32_t MemoryBlocks::size(const void* block) const
{
    const size_t found = find(block);
    return found == kNotFound ? 0 : m_slots[found].size;
}

}  // namespace brix
