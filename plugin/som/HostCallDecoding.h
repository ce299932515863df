// A call from the engine decoded into a host object's member: each
// argument variant read as the member's parameter type, the member called,
// its result written into the result variant.
#ifndef HOST_CALL_DECODING_H
#define HOST_CALL_DECODING_H

#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

#include "SOMImported.h"
#include "SOM_STR.h"

namespace HostCrossing {

// The record of a call the object cannot take.
inline SOMErrorInfo_s refused()
{
    return SOMErrorInfo_s{1, 0, nullptr};
}

template <typename Type>
struct Argument;

template <>
struct Argument<int32_t> {
    explicit Argument(const SOMVariant_s& variant) : value(variant.value.i) {}
    int32_t get() const { return value; }
    int32_t value;
};

template <>
struct Argument<uint32_t> {
    explicit Argument(const SOMVariant_s& variant) : value(variant.value.u) {}
    uint32_t get() const { return value; }
    uint32_t value;
};

template <>
struct Argument<int16_t> {
    // The low 16 bits, sign-extended.
    explicit Argument(const SOMVariant_s& variant) : value(static_cast<int16_t>(variant.value.u & 0xFFFFu)) {}
    int16_t get() const { return value; }
    int16_t value;
};

template <>
struct Argument<bool> {
    explicit Argument(const SOMVariant_s& variant) : value(variant.value.b != 0) {}
    bool get() const { return value; }
    bool value;
};

template <>
struct Argument<SOMBinary_s> {
    // Only a byte-block variant names bytes; the value words of any other
    // variant are no address to read from.
    explicit Argument(const SOMVariant_s& variant)
        : value(variant.type == kSOMTypeBinary ? variant.value.bin : SOMBinary_s{nullptr, 0})
    {
    }
    SOMBinary_s get() const { return value; }
    SOMBinary_s value;
};

template <>
struct Argument<SOM_STR> {
    // Anything but a string with text becomes a null string.
    explicit Argument(const SOMVariant_s& variant) : value(variant) {}
    const SOM_STR& get() const { return value; }
    SOM_STR value;
};

template <>
struct Argument<SOMImported*> {
    // The object is held across the call.
    explicit Argument(const SOMVariant_s& variant) : value(SOMImported::fromVariant(variant))
    {
        if (value)
            value->addRef();
    }
    ~Argument()
    {
        if (value)
            value->release();
    }
    Argument(const Argument&) = delete;
    Argument& operator=(const Argument&) = delete;
    SOMImported* get() const { return value; }
    SOMImported* value;
};

inline void store(bool value, SOMVariant_s* result)
{
    *result = SOMVariant_s{};
    result->type = kSOMTypeBoolean;
    result->value.b = value ? 1 : 0;
}

inline void store(int16_t value, SOMVariant_s* result)
{
    *result = SOMVariant_s{};
    result->type = kSOMTypeShort;
    result->value.i = value;
}

inline void store(SOM_STR value, SOMVariant_s* result)
{
    value.toVariant(result);
}

// The engine's handle takes over the object: the member's reference is
// dropped, the handle (made on demand) keeps the object alive.
inline void store(SOMImportedRef value, SOMVariant_s* result)
{
    SOMImported* object = value.detach();
    SOMImported::toVariant(object, result);
    if (object)
        object->releaseKeepingHandle();
}

template <typename Self, typename Result, typename... Parameters, std::size_t... Index>
void callWith(Self& self, Result (Self::*member)(Parameters...), const SOMVariant_s* argv, SOMVariant_s* result,
              std::index_sequence<Index...>)
{
    std::tuple<Argument<std::remove_cv_t<std::remove_reference_t<Parameters>>>...> arguments(argv[Index]...);
    if constexpr (std::is_void_v<Result>) {
        (self.*member)(std::get<Index>(arguments).get()...);
        (void)result;
    } else {
        Result answer = (self.*member)(std::get<Index>(arguments).get()...);
        if (result)
            store(std::move(answer), result);
    }
}

// Calls the member with the call's arguments; a call with fewer arguments
// than the member takes is refused rather than read past its end.
template <typename Self, typename Result, typename... Parameters>
void call(Self& self, Result (Self::*member)(Parameters...), int argc, const SOMVariant_s* argv,
          SOMVariant_s* result)
{
    if (argc < static_cast<int>(sizeof...(Parameters)) || (sizeof...(Parameters) > 0 && !argv))
        throw refused();
    callWith(self, member, argv, result, std::index_sequence_for<Parameters...>());
}

} // namespace HostCrossing

#endif // HOST_CALL_DECODING_H
