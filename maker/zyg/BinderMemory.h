// Memory of what libZyg keeps for its ports and runs. It comes from the
// binder's memory interface, which knows every block it handed out: should
// the binder stop while the engine still holds a port, it takes the memory
// back even though the port's destroy procedure never runs.
//
// Allocation failures throw std::bad_alloc inside the library; every
// procedure that can allocate catches it and answers as for a failure, so
// nothing is ever thrown across the library's interfaces.
#ifndef ZYG_BINDER_MEMORY_H
#define ZYG_BINDER_MEMORY_H

#include "Binder.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <utility>
#include <vector>

namespace zyg {

// The binder's memory serves the calling thread alone. The threads libZyg
// starts to draw in the background mark themselves, and a debug build
// stops at any of them taking or giving back a block.
void markDrawingHelperThread();

// A block of binder memory; throws when there is none.
void* binderAllocate(size_t size);
void binderFree(void* block) noexcept;
// The block grown or shrunk to size bytes, its contents kept up to the
// smaller size (a null block: a new one); throws when there is no memory,
// the block then left as it was.
void* binderReallocate(void* block, size_t size);

template <class T>
struct BinderAllocator {
    using value_type = T;

    BinderAllocator() = default;
    template <class U>
    BinderAllocator(const BinderAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t count)
    {
        if (count > std::numeric_limits<uint32_t>::max() / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(binderAllocate(count * sizeof(T)));
    }
    void deallocate(T* block, size_t) noexcept { binderFree(block); }

    template <class U>
    bool operator==(const BinderAllocator<U>&) const noexcept
    {
        return true;
    }
    template <class U>
    bool operator!=(const BinderAllocator<U>&) const noexcept
    {
        return false;
    }
};

template <class T>
using BinderVector = std::vector<T, BinderAllocator<T>>;

// Objects made with new in binder memory.
struct BinderAllocated {
    static void* operator new(size_t size) { return binderAllocate(size); }
    static void operator delete(void* block) noexcept { binderFree(block); }
};

// The base of objects shared by counted references (Ref), deleted by the
// last reference.
class Shared : public BinderAllocated {
public:
    Shared() = default;
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;
    virtual ~Shared() = default;

    void addReference() const noexcept { ++m_references; }
    void dropReference() const noexcept
    {
        if (--m_references == 0)
            delete this;
    }
    bool isShared() const noexcept { return m_references > 1; }

private:
    mutable int32_t m_references = 0;
};

// A counted reference to a Shared object, or null.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* object) noexcept : m_object(object)  // NOLINT: a new object becomes a reference
    {
        if (m_object)
            m_object->addReference();
    }
    Ref(const Ref& other) noexcept : Ref(other.m_object) {}
    template <class U>
    Ref(const Ref<U>& other) noexcept : Ref(other.get())  // NOLINT: a derived reference is a base one
    {
    }
    Ref(Ref&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    Ref& operator=(Ref other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~Ref()
    {
        if (m_object)
            m_object->dropReference();
    }

    T* get() const noexcept { return m_object; }
    T* operator->() const noexcept { return m_object; }
    T& operator*() const noexcept { return *m_object; }
    explicit operator bool() const noexcept { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};

// What a procedure that allocates answers: work's result, or failure when
// memory ran out on the way.
template <class Result, class Work>
Result orOnFailure(Result failure, Work&& work) noexcept
{
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return failure;
    }
}

// The same for work without a result: it stops where memory ran out.
template <class Work>
void unlessOutOfMemory(Work&& work) noexcept
{
    try {
        work();
    } catch (const std::bad_alloc&) {
    }
}

} // namespace zyg

#endif // ZYG_BINDER_MEMORY_H
