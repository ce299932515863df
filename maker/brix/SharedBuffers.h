// Counted byte buffers. A buffer over caller memory never copies or frees
// it itself; only the caller's deleter, when one was given, does, once the
// last reference has gone.
#ifndef BRIX_SHARED_BUFFERS_H
#define BRIX_SHARED_BUFFERS_H

#include "BrixInterfaces.h"
#include "MemoryTally.h"

#include <unordered_set>

struct BrixSharedBuff {
    int32_t refCount;
    uint32_t size;
    void* data;
    BrixBufferDeleterPtr deleter;
    bool ownsData;
};

namespace brix {

class SharedBuffers {
public:
    // The tally counts the bytes of each buffer whose data the binder frees
    // (see MemoryTally.h) while the buffer lives.
    explicit SharedBuffers(MemoryTally& tally) : m_tally(tally) {}
    SharedBuffers(const SharedBuffers&) = delete;
    SharedBuffers& operator=(const SharedBuffers&) = delete;
    // Buffers left at the stop are freed; caller data is left to the caller,
    // whose deleter may need the stopped binder.
    ~SharedBuffers();

    BrixSharedBuff* make(uint32_t size, void* data, BrixBufferDeleterPtr deleter);
    bool isLive(const BrixSharedBuff* buffer) const;
    bool addRef(BrixSharedBuff* buffer);
    void release(BrixSharedBuff* buffer);

private:
    static bool counted(const BrixSharedBuff& buffer) { return buffer.ownsData || (buffer.data && buffer.deleter); }
    static void destroy(BrixSharedBuff* buffer, bool callDeleter);

    MemoryTally& m_tally;
    std::unordered_set<const BrixSharedBuff*> m_live;
};

}  // namespace brix

#endif
