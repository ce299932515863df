#include "MemoryBlocks.h"

#include <cstdlib>
#include <new>
#include <utility>

namespace brix {

MemoryBlocks::~MemoryBlocks()
{
    for (auto& entry : m_blocks)
        std::free(const_cast<void*>(entry.first));
}

void* MemoryBlocks::allocate(uint32_t size)
{
    // A zero-size request still gets a block of its own, so that it can be
    // told apart from failure.
    void* block = std::malloc(size ? size : 1);
    if (!block)
        return nullptr;
    try {
        m_blocks.emplace(block, size);
    } catch (const std::bad_alloc&) {
        std::free(block);
        return nullptr;
    }
    return block;
}

void* MemoryBlocks::reallocate(void* block, uint32_t size)
{
    if (!block)
        return allocate(size);
    auto found = m_blocks.find(block);
    if (found == m_blocks.end())
        return nullptr;
    void* moved = std::realloc(block, size ? size : 1);
    if (!moved)
        return nullptr;
    // Re-keying the existing node allocates nothing, so the moved block is
    // always known afterwards.
    auto node = m_blocks.extract(found);
    node.key() = moved;
    node.mapped() = size;
    m_blocks.insert(std::move(node));
    return moved;
}

void MemoryBlocks::free(void* block)
{
    auto found = m_blocks.find(block);
    if (found == m_blocks.end())
        return;
    m_blocks.erase(found);
    std::free(block);
}

uint32_t MemoryBlocks::size(const void* block) const
{
    auto found = m_blocks.find(block);
    return found == m_blocks.end() ? 0 : found->second;
}

}  // namespace brix
