// The kinds of object libZyg makes. Each kind is one binder signature whose
// containers answer the kind's complete method table; the object's state
// lives in the container's instance data as a C++ object of the kind's
// instance type, destroyed when the binder deletes the container.
//
// Instance types hold only binder objects (counted references, shared
// buffers, binder memory) and plain values: should the binder stop with
// objects still alive, it frees them without their destroy procedures, and
// nothing of ours may be left behind then.
#ifndef ZYG_OBJECT_KIND_H
#define ZYG_OBJECT_KIND_H

#include "Binder.h"

#include <new>
#include <utility>

namespace zyg {

class ObjectKindBase {
public:
    ObjectKindBase(const char* signature, const _t_BrixFTabRegEntry* methods, uint32_t methodCount);
    ObjectKindBase(const ObjectKindBase&) = delete;
    ObjectKindBase& operator=(const ObjectKindBase&) = delete;

    const char* signature() const { return m_signature; }
    const _t_BrixFTabRegEntry* methods() const { return m_methods; }
    uint32_t methodCount() const { return m_methodCount; }

    // Every kind, for the library's start and stop.
    static bool startAll();
    static void stopAll();

protected:
    // A new floating container of this kind with instanceSize bytes of
    // instance data; the methods are registered with the first one.
    BrixContainer* newContainer(uint32_t instanceSize, BrixInstanceDestroyPtr destroy);
    // The instance data of a container of this kind; null for null or an
    // object of another kind.
    void* instanceData(const void* object) const;

private:
    bool start();
    void stop();

    const char* m_signature;
    const _t_BrixFTabRegEntry* m_methods;
    uint32_t m_methodCount;
    ObjectKindBase* m_next;
    // For one start of the library: the signature's atom (whose text every
    // container of the kind carries) and whether the methods are registered.
    BrixStringAtom* m_atom = nullptr;
    const char* m_interned = nullptr;
    bool m_registered = false;
};

template <class Object, class Instance>
class ObjectKind : public ObjectKindBase {
public:
    template <size_t N>
    ObjectKind(const char* signature, const _t_BrixFTabRegEntry (&methods)[N])
        : ObjectKindBase(signature, methods, static_cast<uint32_t>(N))
    {
    }

    // A new object holding an Instance made from args; null when the binder
    // refuses the container.
    template <class... Args>
    Object* make(Args&&... args)
    {
        BrixContainer* container = newContainer(sizeof(Instance), &destroy);
        if (!container)
            return nullptr;
        new (BrixInstanceData(container, gBinder.primaryOffset)) Instance(std::forward<Args>(args)...);
        return reinterpret_cast<Object*>(container);
    }

    // The state of an object of this kind; null for null or another kind.
    Instance* instance(const Object* object) const { return static_cast<Instance*>(instanceData(object)); }

    // What get answers for the object's state; null, 0 or false for null or
    // an object of another kind.
    template <class Get>
    auto ask(const Object* object, Get get) const
    {
        const Instance* data = instance(object);
        using Result = decltype(get(*data));
        return data ? get(*data) : Result();
    }

private:
    static void destroy(void* data) { static_cast<Instance*>(data)->~Instance(); }
};

} // namespace zyg

#endif // ZYG_OBJECT_KIND_H
