// One call of a proxy method: the engine's variable-argument invoke on the
// proxy's handle with the method id read from the import entry, the
// arguments passed in the forms the engine reads them, and the result
// taken from storage of the method's result type. A failed call throws a
// copy of the engine's error record.
#ifndef PROXY_CALL_H
#define PROXY_CALL_H

#include <cstdint>

#include "EnginePackage.h"
#include "SOMImported.h"
#include "SOM_STR.h"

namespace ProxyCrossing {

// Arguments as the engine's variable-argument invoke reads them: long,
// short and boolean as one word, float as a double, a string as a pointer
// to its variant, a byte block by value, an object as its handle.
inline int pass(int32_t value) { return value; }
inline int pass(int16_t value) { return value; }
inline int pass(bool value) { return value ? 1 : 0; }
inline double pass(float value) { return value; }
inline const SOMVariant_s* pass(const SOM_STR& value) { return &value.variant(); }
inline SOMBinary_s pass(const SOMBinary_s& value) { return value; }
inline SOMHandle_s pass(SOMImported* object) { return object ? object->getHandle() : nullptr; }

// Storage for a result and its conversion to what the proxy answers.
template <typename Result>
struct Storage;

template <>
struct Storage<void> {
    void* address() { return nullptr; }
    void take() {}
};

template <>
struct Storage<bool> {
    uint8_t value = 0;
    void* address() { return &value; }
    bool take() { return value != 0; }
};

template <typename Scalar>
struct ScalarStorage {
    Scalar value = 0;
    void* address() { return &value; }
    Scalar take() { return value; }
};

template <>
struct Storage<int16_t> : ScalarStorage<int16_t> {};
template <>
struct Storage<int32_t> : ScalarStorage<int32_t> {};
template <>
struct Storage<float> : ScalarStorage<float> {};

template <>
struct Storage<SOM_STR> {
    SOMVariant_s value{};
    void* address() { return &value; }
    SOM_STR take() { return SOM_STR::adopt(value); }
};

// An object result arrives as a handle and leaves as a counted reference
// to its plug-in object (null for a null handle).
template <>
struct Storage<SOMImportedRef> {
    SOMHandle_s value = nullptr;
    void* address() { return &value; }
    SOMImportedRef take()
    {
        SOMImported* object = SOMImported::getImported(value);
        if (object)
            object->addRef();
        return SOMImportedRef(object);
    }
};

} // namespace ProxyCrossing

template <typename Result>
class ProxyCall {
public:
    ProxyCall(SOMImported& target, const SOMImportMethod_s& entry) : m_target(target), m_entry(entry) {}

    template <typename... Arguments>
    Result operator()(const Arguments&... arguments)
    {
        ProxyCrossing::Storage<Result> result;
        SOMErrorInfo_s error{};
        const EnginePackage::InvokeVProc invoke = EnginePackage::invokeV();
        if (!invoke)
            throw SOMErrorInfo_s{5, 0, nullptr};
        if (!invoke(EnginePackage::frameworkId(), m_target.getHandle(), m_entry.id,
                    static_cast<int>(sizeof...(Arguments)), result.address(), &error, nullptr,
                    ProxyCrossing::pass(arguments)...))
            throw error;
        return result.take();
    }

private:
    SOMImported& m_target;
    const SOMImportMethod_s& m_entry;
};

// The body of one proxy member from its table row.
#define PLOVER_PROXY_DEFINE(Class, viewerClass, name, Result, Params, Args) \
    Result Class::name Params                                               \
    {                                                                       \
        return ProxyCall<Result>(*this, viewerMethods(viewerClass)[k_##name]) Args; \
    }

#endif // PROXY_CALL_H
