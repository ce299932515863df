// libZyg's hold on the component binder: the binder interfaces it uses,
// bound from the lookup function ZygInitialize gets, and the few
// operations on binder objects every part of the library needs.
//
// The tables stay bound after ZygTerminate: objects the engine still holds
// are deleted later through their destroy procedures, which give back the
// references they hold while the binder runs.
#ifndef ZYG_BINDER_H
#define ZYG_BINDER_H

#include "MakerInterfaces.h"

namespace zyg {

struct Binder {
    BrixGetProcAddressPtr lookup = nullptr;
    _t_BrixCoreProcs core{};
    _t_BrixContainerInterface container{};
    _t_BrixErrorInterface error{};
    _t_BrixStringInterface string{};
    _t_BrixMemoryInterface memory{};
    _t_BrixSharedBuffInterface sharedBuff{};
    uint32_t primaryOffset = 0;
    bool bound = false;
};

extern Binder gBinder;

// Binds every table from the lookup function, all or nothing; false (and
// nothing bound) when one procedure is missing.
bool bindBinder(BrixGetProcAddressPtr lookup);

// The binder's "unsupported" error for the caller (null when unbound).
BrixError* unsupportedError();
// The binder's "bad parameter" error for the caller (null when unbound).
BrixError* badParameterError();
// The binder's "out of memory" error for the caller (null when unbound).
BrixError* outOfMemoryError();
// A new error of id kZygErrorDrawnAtLimit for the caller (out of memory
// without memory for it; null when unbound).
BrixError* drawnAtLimitError();
// What a procedure answers for work that finished (null) or could not
// (out of memory).
inline BrixError* doneOr(bool done)
{
    return done ? nullptr : outOfMemoryError();
}

// Any graphics-manager object as the container it is.
template <class Object>
BrixContainer* containerOf(const Object* object)
{
    return reinterpret_cast<BrixContainer*>(const_cast<Object*>(object));
}

// A reference on a held object; false for null or when refused.
template <class Object>
bool addRef(const Object* object)
{
    return object && gBinder.bound && gBinder.container.AddRef(containerOf(object)) != 0;
}

// Gives back a reference; null does nothing.
template <class Object>
void release(const Object* object)
{
    if (object && gBinder.bound)
        gBinder.container.Release(containerOf(object));
}

// A counted reference to an object, held by another object's instance data.
template <class Object>
class Held {
public:
    Held() = default;
    // Takes a reference; the holder stays empty when it is refused.
    explicit Held(Object* object) : m_object(addRef(object) ? object : nullptr) {}
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() { release(m_object); }

    Object* get() const { return m_object; }

private:
    Object* m_object = nullptr;
};

// A counted reference that every copy takes again: for state that is
// saved and restored by copying, such as a port's graphics state.
template <class Object>
class Counted {
public:
    Counted() = default;
    explicit Counted(Object* object) : m_object(addRef(object) ? object : nullptr) {}
    Counted(const Counted& other) : Counted(other.m_object) {}
    Counted& operator=(const Counted& other)
    {
        if (this != &other) {
            Object* taken = addRef(other.m_object) ? other.m_object : nullptr;
            release(m_object);
            m_object = taken;
        }
        return *this;
    }
    ~Counted() { release(m_object); }

    Object* get() const { return m_object; }

private:
    Object* m_object = nullptr;
};

// A shared buffer held by an image, released with it.
class HeldBuffer {
public:
    HeldBuffer() = default;
    // Takes over the caller's reference.
    explicit HeldBuffer(BrixSharedBuff* buffer) : m_buffer(buffer) {}
    HeldBuffer(const HeldBuffer&) = delete;
    HeldBuffer& operator=(const HeldBuffer&) = delete;
    ~HeldBuffer();

    BrixSharedBuff* get() const { return m_buffer; }
    void* data() const;
    uint32_t size() const;

private:
    BrixSharedBuff* m_buffer = nullptr;
};

} // namespace zyg

#endif // ZYG_BINDER_H
