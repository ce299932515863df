// Call thunks and the adapters they call.
//
// A signature names a member's result and parameter types by letters (V
// void, Z boolean, S string, H short, I long, F float, Y binary, P object;
// result first). Each letter has one canonical C++ type; the thunk of a
// signature converts the argument variants into the canonical types, calls
// the method's adapter and turns the canonical result into a variant.
//
// An adapter is generated from a member pointer with SOMBind<&Class::member>:
// it works out the member's letters from its C++ types, casts the object to
// the member's class, narrows each canonical argument to the member's own
// parameter type and widens the result. Calling through the member pointer
// reaches the object's own override of a virtual member.
//
// Integer arguments arrive as a long that already saturated script numbers
// at the 32-bit limits; an unsigned parameter reads it modulo 2^32 (so -1
// names the largest index, as the 32-bit word always did) and a signed
// parameter saturates at its 32-bit range.
#ifndef SOM_CALL_THUNKS_H
#define SOM_CALL_THUNKS_H

#include <climits>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

#include "SOMMethodBindings.h"
#include "SOMObject.h"
#include "SOMRecords.h"
#include "XPString.h"

typedef bool (*SOMCallThunkProc)(int framework, SOMObject* object, int method, int argc,
                                 SOMVariant_s* argv, SOMVariant_s* result,
                                 SOMErrorInfo_s* error);

// The thunk of one signature; instantiated for the package's 70 signatures.
template <char R, char... P>
bool SOMCallThunk(int framework, SOMObject* object, int method, int argc, SOMVariant_s* argv,
                  SOMVariant_s* result, SOMErrorInfo_s* error);

// Canonical types of the letters.
template <char L>
struct SOMLetter;
template <>
struct SOMLetter<'V'> {
    using Result = void;
};
template <>
struct SOMLetter<'Z'> {
    using Arg = bool;
    using Result = bool;
};
template <>
struct SOMLetter<'S'> {
    using Arg = const XPString&;
    using Result = XPString;
};
template <>
struct SOMLetter<'H'> {
    using Arg = short;
    using Result = short;
};
template <>
struct SOMLetter<'I'> {
    using Arg = long;
    using Result = long;
};
template <>
struct SOMLetter<'F'> {
    using Arg = float;
    using Result = float;
};
template <>
struct SOMLetter<'Y'> {
    using Arg = SOMBinary_s;
};
template <>
struct SOMLetter<'P'> {
    using Arg = SOMObject*;
    using Result = SOMObject*;
};

template <char R, char... P>
using SOMBoundProc = typename SOMLetter<R>::Result (*)(SOMObject*, typename SOMLetter<P>::Arg...);

// The letter of a member's parameter or result type.
template <class T>
using SOMPlain = std::remove_cv_t<std::remove_reference_t<T>>;

template <class T>
constexpr char SOMLetterOf()
{
    using U = SOMPlain<T>;
    if constexpr (std::is_void_v<U>)
        return 'V';
    else if constexpr (std::is_same_v<U, bool>)
        return 'Z';
    else if constexpr (std::is_same_v<U, XPString>)
        return 'S';
    else if constexpr (std::is_same_v<U, float>)
        return 'F';
    else if constexpr (std::is_same_v<U, SOMBinary_s>)
        return 'Y';
    else if constexpr (std::is_integral_v<U> && sizeof(U) == 2)
        return 'H';
    else if constexpr (std::is_integral_v<U> && (sizeof(U) == 4 || sizeof(U) == 8))
        return 'I';
    else if constexpr (std::is_pointer_v<U>
                       && std::is_base_of_v<SOMObject, std::remove_cv_t<std::remove_pointer_t<U>>>)
        return 'P';
    else
        static_assert(sizeof(U) == 0, "type without a signature letter");
}

// A canonical integer read as a member's own parameter type.
template <class T>
T SOMNarrowInteger(long value)
{
    if constexpr (std::is_unsigned_v<T>) {
        const uint32_t word = static_cast<uint32_t>(static_cast<unsigned long>(value));
        return static_cast<T>(word);
    } else {
        if (value < INT32_MIN)
            return static_cast<T>(INT32_MIN);
        if (value > INT32_MAX)
            return static_cast<T>(INT32_MAX);
        return static_cast<T>(value);
    }
}

template <class A>
decltype(auto) SOMFromCanonical(typename SOMLetter<SOMLetterOf<A>()>::Arg value, int index)
{
    using U = SOMPlain<A>;
    constexpr char letter = SOMLetterOf<A>();
    if constexpr (letter == 'P') {
        if (!value)
            return static_cast<U>(nullptr);
        U object = dynamic_cast<U>(value);
        // The package said the object implements the parameter's class,
        // but its C++ class is not the one the member takes.
        if (!object)
            throw SOMErrorInfo_s{3, index, nullptr};
        return object;
    } else if constexpr (letter == 'I') {
        return SOMNarrowInteger<U>(value);
    } else if constexpr (letter == 'H') {
        return static_cast<U>(value);
    } else if constexpr (letter == 'S') {
        return static_cast<const XPString&>(value);
    } else {
        return static_cast<U>(value);
    }
}

template <class R>
typename SOMLetter<SOMLetterOf<R>()>::Result SOMToCanonical(R&& value)
{
    constexpr char letter = SOMLetterOf<R>();
    if constexpr (letter == 'I') {
        // Unsigned 32-bit results keep their bits in the 32-bit value word.
        if constexpr (std::is_unsigned_v<SOMPlain<R>>)
            return static_cast<long>(static_cast<int32_t>(static_cast<uint32_t>(value)));
        else
            return static_cast<long>(value);
    } else if constexpr (letter == 'H') {
        return static_cast<short>(value);
    } else {
        return std::forward<R>(value);
    }
}

template <class F>
struct SOMMemberTraits;
template <class C, class R, class... A>
struct SOMMemberTraits<R (C::*)(A...)> {
    using Class = C;
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class C, class R, class... A>
struct SOMMemberTraits<R (C::*)(A...) const> {
    using Class = C;
    using Result = R;
    using Args = std::tuple<A...>;
};

template <auto M, class Traits = SOMMemberTraits<decltype(M)>,
          class Indexes = std::make_index_sequence<std::tuple_size_v<typename Traits::Args>>>
struct SOMAdapter;

template <auto M, class Traits, size_t... I>
struct SOMAdapter<M, Traits, std::index_sequence<I...>> {
    using Class = typename Traits::Class;
    using Result = typename Traits::Result;
    template <size_t K>
    using Arg = std::tuple_element_t<K, typename Traits::Args>;

    static constexpr char kLetters[] = {SOMLetterOf<Result>(), SOMLetterOf<Arg<I>>()..., '\0'};

    static typename SOMLetter<SOMLetterOf<Result>()>::Result
    call(SOMObject* self, typename SOMLetter<SOMLetterOf<Arg<I>>()>::Arg... args)
    {
        Class* object = dynamic_cast<Class*>(self);
        if (!object)
            throw SOMErrorInfo_s{7, self ? self->getClass() : 0, nullptr};
        if constexpr (std::is_void_v<Result>)
            (object->*M)(SOMFromCanonical<Arg<I>>(args, static_cast<int>(I))...);
        else
            return SOMToCanonical<Result>(
                (object->*M)(SOMFromCanonical<Arg<I>>(args, static_cast<int>(I))...));
    }
};

// The binding record of a member, for SOMRegisterMethodBindings.
template <auto M>
SOMMethodBinding_s SOMBind(int32_t method)
{
    return SOMMethodBinding_s{method, SOMAdapter<M>::kLetters,
                              reinterpret_cast<SOMBoundEntry>(&SOMAdapter<M>::call)};
}

#endif // SOM_CALL_THUNKS_H
