// The base of every plug-in object that crosses to the engine: a host
// object the engine calls back, or a proxy of an engine object. It holds
// the object's handle in the plug-in's framework and a use count, and it
// supplies the framework's three procedures.
#ifndef SOM_IMPORTED_H
#define SOM_IMPORTED_H

#include <cstdarg>
#include <utility>

#include "SOMRecords.h"
#include "XPMemory.h"

class SOMImported : public XPAllocated {
public:
    // With `registerFramework`, registers the plug-in's framework with the
    // engine when that has not happened yet (opening the engine).
    explicit SOMImported(bool registerFramework = false);
    // Takes `handle` without a reference and becomes its peer.
    explicit SOMImported(SOMHandle_s handle);
    SOMImported(const SOMImported&) = delete;
    SOMImported& operator=(const SOMImported&) = delete;

    // The handle; host objects make theirs on demand.
    virtual SOMHandle_s getHandle();
    // Gives up the handle: the peer is cleared and the handle released.
    virtual ~SOMImported();
    // A call from the engine; the default refuses every method.
    virtual void dispatchCallback(int method, int argc, const SOMVariant_s* argv, SOMVariant_s* result);
    // Replaces the handle. Taking a first handle takes a reference on the
    // object, losing it drops one: the engine's handle keeps the object.
    virtual void setHandle(SOMHandle_s handle);

    void addRef() { ++m_refCount; }
    // Deletes the object when the last use goes.
    void release();
    // The same, but a handle the engine now owns is neither released nor
    // left naming this object.
    void releaseKeepingHandle();

    // A new engine object of the class as this object's handle (0 when the
    // engine refuses; nothing is thrown).
    void createInstance(int classId);
    // This object wrapped as an engine stub of the class.
    void createWrapper(int classId);
    // Invokes a method on this object's handle; arguments as ProxyCall.h
    // passes them. Throws a copy of the error record when the call fails.
    void dispatch(int method, int argc, void* result, ...);
    // The engine object behind this object's handle, as the engine sees it.
    void* engineObject() const;

    // The plug-in object for a handle: its peer when it has one, else a new
    // proxy of the handle's class (none for the plug-in's own host classes,
    // whose peers are gone). Null for a null handle.
    static SOMImported* getImported(SOMHandle_s handle);
    // An object as an object variant (handle made on demand), null: {0, 0}.
    static void toVariant(SOMImported* object, SOMVariant_s* variant);
    // The plug-in object of an object variant; null for anything else.
    static SOMImported* fromVariant(const SOMVariant_s& variant);

    // The framework procedures the engine calls.
    static SOMHandle_s GetHandleProc(const SOMFramework_s* framework, void* peer);
    static void DeleteProc(const SOMFramework_s* framework, void* peer, void* data);
    static int DispatchProc(const SOMFramework_s* framework, SOMHandle_s handle, int method, int argc,
                            const SOMVariant_s* argv, SOMVariant_s* result, SOMErrorInfo_s* error);

protected:
    SOMHandle_s currentHandle() const { return m_handle; }
    // Stores a handle without touching the use count.
    void storeHandle(SOMHandle_s handle) { m_handle = handle; }

private:
    SOMHandle_s m_handle = nullptr;
    int m_refCount = 0;
    // Whether the handle took the reference it holds (see setHandle).
    bool m_handleCounted = false;
};

// A counted reference to a plug-in object: the reference a proxy hands out
// for an object result.
class SOMImportedRef {
public:
    SOMImportedRef() = default;
    // Adopts one reference that the caller already took.
    explicit SOMImportedRef(SOMImported* adopted) : m_object(adopted) {}
    SOMImportedRef(const SOMImportedRef& other) : m_object(other.m_object)
    {
        if (m_object)
            m_object->addRef();
    }
    SOMImportedRef& operator=(const SOMImportedRef& other)
    {
        SOMImportedRef copy(other);
        std::swap(m_object, copy.m_object);
        return *this;
    }
    ~SOMImportedRef()
    {
        if (m_object)
            m_object->release();
    }
    SOMImported* get() const { return m_object; }
    // Hands the reference over to the caller.
    SOMImported* detach() { return std::exchange(m_object, nullptr); }
    explicit operator bool() const { return m_object != nullptr; }

private:
    SOMImported* m_object = nullptr;
};

#endif // SOM_IMPORTED_H
