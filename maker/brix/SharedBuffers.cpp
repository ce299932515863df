#include "SharedBuffers.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace brix {

namespace {

// Buffers of at least this size start on a huge-page boundary and ask for
// huge pages: a buffer the size of a view would otherwise take a page
// fault for every 4 KiB on its first use, which costs more than filling
// it.
constexpr size_t kHugePage = size_t(2) << 20;

// Zeroed memory that std::free releases.
void* zeroedData(uint32_t size)
{
    if (size < kHugePage)
        return std::calloc(1, size);
    const size_t rounded = (size_t(size) + kHugePage - 1) & ~(kHugePage - 1);
    void* data = std::aligned_alloc(kHugePage, rounded);
    if (!data)
        return nullptr;
#ifdef MADV_HUGEPAGE
    madvise(data, rounded, MADV_HUGEPAGE);
#endif
    std::memset(data, 0, size);
    return data;
}

} // namespace

SharedBuffers::~SharedBuffers()
{
    for (const BrixSharedBuff* buffer : m_live)
        destroy(const_cast<BrixSharedBuff*>(buffer), false);
}

BrixSharedBuff* SharedBuffers::make(uint32_t size, void* data, BrixBufferDeleterPtr deleter)
{
    auto* buffer = new (std::nothrow) BrixSharedBuff{1, size, data, deleter, false};
    if (!buffer)
        return nullptr;
    if (!data && size) {
        buffer->data = zeroedData(size);
        buffer->ownsData = true;
        buffer->deleter = nullptr;
        if (!buffer->data) {
            delete buffer;
            return nullptr;
        }
    }
    try {
        m_live.insert(buffer);
    } catch (const std::bad_alloc&) {
        destroy(buffer, false);
        return nullptr;
    }
    if (counted(*buffer))
        m_tally.add(buffer->size);
    return buffer;
}

bool SharedBuffers::isLive(const BrixSharedBuff* buffer) const
{
    return buffer && m_live.count(buffer) != 0;
}

bool SharedBuffers::addRef(BrixSharedBuff* buffer)
{
    if (!isLive(buffer) || buffer->refCount == INT32_MAX)
        return false;
    ++buffer->refCount;
    return true;
}

void SharedBuffers::release(BrixSharedBuff* buffer)
{
    if (!isLive(buffer))
        return;
    if (--buffer->refCount > 0)
        return;
    m_live.erase(buffer);
    if (counted(*buffer))
        m_tally.remove(buffer->size);
    destroy(buffer, true);
}

void SharedBuffers::destroy(BrixSharedBuff* buffer, bool callDeleter)
{
    if (buffer->ownsData)
        std::free(buffer->data);
    else if (callDeleter && buffer->deleter && buffer->data)
        buffer->deleter(buffer->data);
    delete buffer;
}

}  // namespace brix
