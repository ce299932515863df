// Counted byte buffers of the binder, through which pixels and other data
// pass to the graphics manager without a copy.
#ifndef CBRIX_SHARED_BUFF_H
#define CBRIX_SHARED_BUFF_H

#include "BrixInterfaceTables.h"

#include <utility>

class CBrixSharedBuff {
public:
    // Binds fProcs; false when the interface cannot be loaded.
    static bool Init();
    // The binder is stopping: buffers released later must not reach it.
    static void Close();

    // A buffer of size bytes over data (null data: a zeroed buffer of the
    // binder's own), holding one reference for the caller. When no buffer
    // can be made, a given deleter is called on the data at once: the
    // caller never keeps data it meant to hand over.
    static BrixSharedBuff* NewBuffer(uint32_t size, void* data, BrixBufferDeleterPtr deleter);
    // False for null, an unbound interface or a refused reference.
    static bool AddRef(BrixSharedBuff* buffer);
    static void Release(BrixSharedBuff* buffer);

    static _t_BrixSharedBuffInterface* fProcs;
};

// A deleter for data allocated with the binder's memory interface.
void BrixDeleteSharedBuff(void* data);

// A counted reference to a shared buffer, with the buffer's data seen as
// elements of T.
template <class T>
class TBrixSharedBuffer {
public:
    TBrixSharedBuffer() = default;
    // Makes a buffer as CBrixSharedBuff::NewBuffer does.
    TBrixSharedBuffer(uint32_t byteSize, T* data, BrixBufferDeleterPtr deleter)
        : TBrixSharedBuffer(adopt, CBrixSharedBuff::NewBuffer(byteSize, data, deleter))
    {
    }
    TBrixSharedBuffer(const TBrixSharedBuffer& other)
    {
        if (CBrixSharedBuff::AddRef(other.m_buffer)) {
            m_buffer = other.m_buffer;
            m_data = other.m_data;
            m_byteSize = other.m_byteSize;
        }
    }
    TBrixSharedBuffer& operator=(const TBrixSharedBuffer& other)
    {
        TBrixSharedBuffer copy(other);
        swap(copy);
        return *this;
    }
    ~TBrixSharedBuffer() { CBrixSharedBuff::Release(m_buffer); }

    BrixSharedBuff* getBuffer() const { return m_buffer; }
    T* getData() const { return m_data; }
    uint32_t getByteSize() const { return m_byteSize; }

private:
    enum Adopt { adopt };
    TBrixSharedBuffer(Adopt, BrixSharedBuff* buffer) : m_buffer(buffer)
    {
        if (m_buffer && CBrixSharedBuff::fProcs) {
            m_data = static_cast<T*>(CBrixSharedBuff::fProcs->GetBuffer(m_buffer));
            m_byteSize = CBrixSharedBuff::fProcs->GetSize(m_buffer);
        }
    }
    void swap(TBrixSharedBuffer& other)
    {
        std::swap(m_buffer, other.m_buffer);
        std::swap(m_data, other.m_data);
        std::swap(m_byteSize, other.m_byteSize);
    }

    BrixSharedBuff* m_buffer = nullptr;
    T* m_data = nullptr;
    uint32_t m_byteSize = 0;
};

#endif // CBRIX_SHARED_BUFF_H
