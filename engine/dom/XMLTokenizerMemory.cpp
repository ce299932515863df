/*
 * Allocation functions for expat that charge each block to a budget and refuse growth past its
 * limit. A header in front of the block records the budget, so a later resize or free settles with
 * that one, whichever is current by then. Counters change only after the memory is had, so a
 * failed request leaves them as they were.
 */
#include "XMLTokenizerMemory.h"

#include "LargeBlocks.h"

namespace {

// Each block starts with its size and the budget it is counted in; the
// header's 16 bytes keep the tokenizer's part 16-byte aligned.
struct BlockHeader {
    std::size_t bytes;
    XMLTokenizerMemory* owner;
};
static_assert(sizeof(BlockHeader) == 16, "the header keeps blocks 16-byte aligned");

thread_local XMLTokenizerMemory* t_current = nullptr;

BlockHeader* headerOf(void* block)
{
    return static_cast<BlockHeader*>(block) - 1;
}

} // namespace

// The tokenizer's buffer and pools are filled as soon as they are had (see
// LargeBlocks.h).
const XML_Memory_Handling_Suite XMLTokenizerMemory::suite = {&XMLTokenizerMemory::allocate,
                                                             &XMLTokenizerMemory::reallocate,
                                                             &XMLTokenizerMemory::release};

// Remembering the previous budget lets scopes nest, provided they end in reverse order on the same
// thread.
XMLTokenizerMemory::Scope::Scope(XMLTokenizerMemory& memory) : m_previous(t_current)
{
    t_current = &memory;
}

XMLTokenizerMemory::Scope::~Scope()
{
    t_current = m_previous;
}

bool XMLTokenizerMemory::admit(uint64_t more)
{
    if (fits(more))
        return true;
    // Nothing resets this mark, so refused() stays true even after blocks are freed.
    m_refused = true;
    return false;
}

bool XMLTokenizerMemory::keep(std::size_t bytes)
{
    // Only the increase is charged: going from 100 to 160 asks for 60, and shrinking cannot fail.
    if (bytes > m_keptBytes && !admit(bytes - m_keptBytes))
        return false;
    m_keptBytes = bytes;
    return true;
}

void* XMLTokenizerMemory::allocate(std::size_t bytes)
{
    XMLTokenizerMemory* owner = t_current;
    // The overflow test comes first, so an impossible size fails without marking the budget
    // refused.
    if (bytes > SIZE_MAX - sizeof(BlockHeader) || (owner && !owner->admit(bytes)))
        return nullptr;
    void* block = filledBlockAllocate(bytes + sizeof(BlockHeader));
    if (!block)
        return nullptr;
    BlockHeader* header = static_cast<BlockHeader*>(block);
    *header = {bytes, owner};
    if (owner)
        owner->m_blockBytes += bytes;
    return header + 1;
}

void* XMLTokenizerMemory::reallocate(void* block, std::size_t bytes)
{
    if (!block)
        return allocate(bytes);
    BlockHeader* header = headerOf(block);
    XMLTokenizerMemory* owner = header->owner;
    const std::size_t old = header->bytes;
    if (bytes > SIZE_MAX - sizeof(BlockHeader) || (owner && bytes > old && !owner->admit(bytes - old)))
        return nullptr;
    void* moved = filledBlockReallocate(header, bytes + sizeof(BlockHeader));
    if (!moved)
        return nullptr;
    // The block may have moved, so the old header pointer is dead.
    header = static_cast<BlockHeader*>(moved);
    header->bytes = bytes;
    if (owner)
        owner->m_blockBytes = owner->m_blockBytes - old + bytes;
    return header + 1;
}

void XMLTokenizerMemory::release(void* block)
{
    if (!block)
        return;
    BlockHeader* header = headerOf(block);
    // The owner is a raw pointer, so a budget must outlive its blocks.
    if (header->owner)
        header->owner->m_blockBytes -= header->bytes;
    largeBlockRelease(header);
}
