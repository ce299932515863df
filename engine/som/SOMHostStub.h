// Engine-side stubs of host objects. A host (the plug-in, or a script)
// hands the engine one of its own objects as the implementation of a host
// interface (menus, cursors, URL loading, event listeners, ...); the engine
// wraps it in a stub, an engine object of the interface's class whose every
// method packs its arguments into variants, calls the foreign framework's
// dispatch procedure with the method's id and unpacks the answer. Engine
// code calls a stub like a local object; a failure reaches it as a thrown
// SOMErrorInfo_s.
//
// A stub keeps its framework's record only as long as that registration
// lasts: once the framework has left (or while it is being torn down), a
// stub the engine still holds fails every call with {5, framework id,
// method name} and never reaches the record again.
#ifndef SOM_HOST_STUB_H
#define SOM_HOST_STUB_H

#include <cstdint>
#include <type_traits>

#include "SOMObject.h"
#include "SOMRecords.h"
#include "XPMemory.h"
#include "XPString.h"

// The framework a stub was made for, by registration.
class SOMHostLink {
public:
    explicit SOMHostLink(const SOMFramework_s* framework);

    int frameworkId() const { return m_id; }
    // The framework while the registration the stub was made under lasts;
    // null afterwards.
    const SOMFramework_s* live() const;

private:
    const SOMFramework_s* m_framework;
    int m_id;
    uint32_t m_registration;
};

// One call of a stub into its framework. The string variants made for the
// arguments, and a string answer, are released however the call ends.
class SOMHostCall {
public:
    // Throws SOMErrorInfo_s {5, framework id, method name} when the
    // framework has gone. `arguments` has room for the method's parameters.
    SOMHostCall(SOMObject* stub, const SOMHostLink& link, int method, SOMVariant_s* arguments);
    SOMHostCall(const SOMHostCall&) = delete;
    SOMHostCall& operator=(const SOMHostCall&) = delete;
    ~SOMHostCall();

    // The next argument, typed as the method row declares it.
    template <class T>
    void add(const T& value)
    {
        if constexpr (std::is_pointer_v<T>)
            addObject(value);
        else if constexpr (std::is_same_v<T, XPString>)
            addString(value);
        else if constexpr (std::is_same_v<T, SOMBinary_s>)
            addBinary(value);
        else if constexpr (std::is_same_v<T, bool>)
            addWord(value ? 1 : 0);
        else if constexpr (std::is_integral_v<T>)
            // 32-bit words: shorts widened with their sign, unsigned longs
            // keeping their bits.
            addWord(static_cast<int32_t>(static_cast<uint32_t>(value)));
        else
            static_assert(sizeof(T) == 0, "no variant for this argument type");
    }

    // Calls the dispatch procedure; throws the error record the framework
    // filled in when it answers false.
    void dispatch();

    // The answer as the method's result type; a wrong type throws the
    // record with code 4 ("Unexpected return value type").
    bool booleanResult();
    short shortResult();
    XPString stringResult();
    // A null answer is a null object; the object comes without a reference.
    SOMObject* objectResult();
    [[noreturn]] void wrongResult();

private:
    void addWord(int32_t value);
    void addString(const XPString& value);
    void addBinary(SOMBinary_s value);
    void addObject(SOMObject* object);
    SOMVariant_s& nextArgument();
    void releaseArguments();

    SOMObject* m_stub;
    const SOMFramework_s* m_framework;
    int m_id;
    int m_method;
    const SOMMethodInfo_s& m_row;
    int m_parameterCount;
    SOMVariant_s* m_arguments;
    int m_count = 0;
    SOMVariant_s m_result{};
    SOMErrorInfo_s m_error{};
};

// A call with its arguments and the answer as R.
template <class R, class... A>
R SOMCallHost(SOMObject* stub, const SOMHostLink& link, int method, const A&... arguments)
{
    SOMVariant_s variants[sizeof...(A) + 1];
    SOMHostCall call(stub, link, method, variants);
    (call.add(arguments), ...);
    call.dispatch();
    if constexpr (std::is_void_v<R>) {
        return;
    } else if constexpr (std::is_same_v<R, bool>) {
        return call.booleanResult();
    } else if constexpr (std::is_same_v<R, short>) {
        return call.shortResult();
    } else if constexpr (std::is_same_v<R, XPString>) {
        return call.stringResult();
    } else if constexpr (std::is_pointer_v<R>) {
        SOMObject* object = call.objectResult();
        if (!object)
            return nullptr;
        R typed = dynamic_cast<R>(object);
        if (!typed)
            call.wrongResult();
        return typed;
    } else {
        static_assert(sizeof(R) == 0, "no conversion for this result type");
    }
}

// The stub of one host interface (class id ClassId). The generated stub
// classes derive from it and add one forwarder per interface method.
template <class Interface, int ClassId>
class SOMHostStub : public Interface, public XPAllocated {
public:
    enum { kClassId = ClassId };

    ~SOMHostStub() override
    {
        // A framework that has gone is told nothing more: its id may name
        // another framework by now.
        if (!m_link.live())
            m_peers.setPeer(m_link.frameworkId(), nullptr, kSOMPeerDefault);
    }

    void setPeer(int framework, void* value, SOMPeerType type) override
    {
        m_peers.setPeer(framework, value, type);
    }
    void* getPeer(int framework) const override { return m_peers.getPeer(framework); }
    int getClass() const override { return ClassId; }
    void* getThis() override { return this; }
    // Its own framework's entry does not count: the stub lives while the
    // engine holds references to it.
    void cleanup() override
    {
        if (!m_peers.hasPeers())
            delete this;
    }

protected:
    SOMHostStub(const SOMFramework_s* framework, void* peer)
        : m_link(framework)
        , m_peers(m_link.frameworkId(), peer)
    {
    }

    template <class R, class... A>
    R forward(int method, const A&... arguments)
    {
        return SOMCallHost<R>(this, m_link, method, arguments...);
    }

private:
    SOMHostLink m_link;
    SOMPeerHolder m_peers;
};

#endif // SOM_HOST_STUB_H
