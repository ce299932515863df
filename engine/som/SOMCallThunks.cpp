// The call thunks of the package's signatures.
#include "SOMCallThunks.h"

#include "SOMFrameworks.h"
#include "SOMPackageTables.h"
#include "SOMVariantConversion.h"

namespace {

// One converted argument, kept for the duration of the call.
template <char L>
struct ArgHolder;

// Owns the converted string. get() hands out a reference into the holder, matching the const
// XPString& that the adapter takes, so the holder has to outlive the bound call; SOMCallThunk
// keeps the tuple of holders as a local for that reason.
template <>
struct ArgHolder<'S'> {
    XPString value;
    bool convert(int, const SOMVariant_s& variant, int32_t)
    {
        return SOMVariantToXPString(&variant, &value);
    }
    const XPString& get() const { return value; }
};

// A plain value with nothing to give back. The unnamed framework and class parameters keep
// convert() the same shape for every letter, so that convertArguments can call each holder without
// knowing its type.
template <>
struct ArgHolder<'Z'> {
    bool value = false;
    bool convert(int, const SOMVariant_s& variant, int32_t)
    {
        return SOMVariantToBoolean(&variant, &value);
    }
    bool get() const { return value; }
};

template <>
struct ArgHolder<'H'> {
    short value = 0;
    bool convert(int, const SOMVariant_s& variant, int32_t)
    {
        return SOMVariantToShort(&variant, &value);
    }
    short get() const { return value; }
};

template <>
struct ArgHolder<'I'> {
    // Stays a long here. The step down to the member's own parameter type happens later, in
    // SOMFromCanonical, because only the adapter knows that type; the holder cannot tell an
    // unsigned parameter from a signed one.
    long value = 0;
    bool convert(int, const SOMVariant_s& variant, int32_t)
    {
        return SOMVariantToLong(&variant, &value);
    }
    long get() const { return value; }
};

template <>
struct ArgHolder<'F'> {
    float value = 0;
    bool convert(int, const SOMVariant_s& variant, int32_t)
    {
        return SOMVariantToFloat(&variant, &value);
    }
    float get() const { return value; }
};

template <>
struct ArgHolder<'Y'> {
    // What the adapter receives. get() copies only this record, so the bytes it describes have to
    // stay valid through the hold until the call is over.
    SOMBinary_s value{nullptr, 0};
    // Starts out empty because the destructor passes it to SOMReleaseBinaryHold even when
    // convert() never ran, as happens to a binary argument that follows one that failed to
    // convert.
    SOMBinaryHold_s hold{nullptr, nullptr, nullptr, 0};
    ArgHolder() = default;
    // Not copyable: two holders with the same hold would each release it.
    ArgHolder(const ArgHolder&) = delete;
    ArgHolder& operator=(const ArgHolder&) = delete;
    // The bytes taken from an object are given back after the call and on
    // every failure.
    ~ArgHolder() { SOMReleaseBinaryHold(&hold); }
    bool convert(int framework, const SOMVariant_s& variant, int32_t)
    {
        return SOMVariantToBinary(&variant, framework, &value, &hold);
    }
    SOMBinary_s get() const { return value; }
};

// Keeps a bare pointer and releases nothing. It is the one holder that uses the declared class,
// taken from the method's row; the adapter still applies its own dynamic_cast to the C++ class the
// member takes, and throws error 3 if that fails.
template <>
struct ArgHolder<'P'> {
    SOMObject* value = nullptr;
    bool convert(int framework, const SOMVariant_s& variant, int32_t declaredClass)
    {
        return SOMVariantToObject(&variant, framework, declaredClass, &value);
    }
    SOMObject* get() const { return value; }
};

// Writes a canonical result into the result variant; a false return means the error has been set.
// Only the letters specialised below can be results: a signature that answers Y does not compile,
// and V is dealt with in callBound, as there is no value to pass.
template <char R>
struct ResultSetter;

template <>
struct ResultSetter<'Z'> {
    static bool set(int, bool value, SOMVariant_s* result, SOMErrorInfo_s*, const char*)
    {
        result->type = kSOMTypeBoolean;
        result->encoding = 0;
        // The whole 64-bit value is cleared before the 32-bit member is written, so no bits of an
        // earlier value remain beside it. The other numeric setters do the same.
        result->value.i64 = 0;
        result->value.i = value ? 1 : 0;
        return true;
    }
};

template <>
struct ResultSetter<'H'> {
    static bool set(int, short value, SOMVariant_s* result, SOMErrorInfo_s*, const char*)
    {
        result->type = kSOMTypeShort;
        result->encoding = 0;
        result->value.i64 = 0;
        // Widened with its sign. An unsigned 16-bit result of 65535 has already become the short
        // -1 in SOMToCanonical, so -1 is what is stored here, not 65535.
        result->value.i = value;
        return true;
    }
};

template <>
struct ResultSetter<'I'> {
    static bool set(int, long value, SOMVariant_s* result, SOMErrorInfo_s*, const char*)
    {
        result->type = kSOMTypeLong;
        result->encoding = 0;
        result->value.i64 = 0;
        // Keeps the low 32 bits and does not saturate, unlike signed arguments in
        // SOMNarrowInteger. Where long has 64 bits, a result of 4294967298 (2^32 + 2) is stored as
        // 2, and -1 stays -1.
        result->value.i = static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long>(value)));
        return true;
    }
};

template <>
struct ResultSetter<'F'> {
    // A member that returns double cannot get here: SOMLetterOf has a letter for float only, so
    // SOMBind on such a member fails to compile.
    static bool set(int, float value, SOMVariant_s* result, SOMErrorInfo_s*, const char*)
    {
        result->type = kSOMTypeFloat;
        result->encoding = 0;
        result->value.i64 = 0;
        result->value.f = value;
        return true;
    }
};

template <>
struct ResultSetter<'S'> {
    static bool set(int framework, const XPString& value, SOMVariant_s* result,
                    SOMErrorInfo_s* error, const char* name)
    {
        // The string is written in the encoding of the calling framework, so the same method can
        // answer differently encoded text to different callers. A framework number without a
        // record falls back to UTF-8.
        const SOMFrameworkRecord_s* record = SOMGetFrameworkRecord(framework);
        const unsigned encoding = record ? record->framework->stringEncoding
                                         : unsigned(kSOMStringUTF8);
        if (value.toStringVariant(result, encoding))
            return true;
        // The method itself has already run by now; error 4 says only that its string could not be
        // turned into a variant, and any effects of the call remain.
        SOMSetError(error, 4, 0, name);
        return false;
    }
};

template <>
struct ResultSetter<'P'> {
    static bool set(int framework, SOMObject* value, SOMVariant_s* result, SOMErrorInfo_s* error,
                    const char* name)
    {
        result->encoding = 0;
        result->value.i64 = 0;
        // A null object is a valid answer and not an error: the call succeeds with type 1 and a
        // null handle. This has to come before the handle lookup and before getClass(), which
        // needs an object.
        if (!value) {
            result->type = 1;
            result->value.handle = nullptr;
            return true;
        }
        SOMHandle_s handle = SOMGetObjectHandle(framework, value);
        if (!handle) {
            // The framework's handle range is used up: no handle to answer.
            // Nobody will hold the result through this call, so it gets the
            // cleanup its last release would have given it: an object made
            // for the call (a copied document) goes, one owned elsewhere
            // stays. An object that is being destroyed is left alone.
            if (!SOMIsRetired(value)) {
                // Whatever cleanup() throws is swallowed, so the caller still gets error 1 and
                // false, not an exception from an object it never received. The result's type is
                // not written on this path.
                try {
                    value->cleanup();
                } catch (...) {
                }
            }
            SOMSetError(error, 1, 0, name);
            return false;
        }
        // The type is the class the object itself reports, not the one declared for the method, so
        // a caller can see a more specific class than the signature promises.
        result->type = value->getClass();
        result->value.handle = handle;
        return true;
    }
};

// Converts the arguments from left to right and returns the zero-based index of the first that
// fails, or -1 when all succeed. An empty parameter list expands to nothing, so argv and types are
// not read then; the void casts keep the compiler quiet about the unused parameters.
template <char... P, size_t... I>
int convertArguments(std::tuple<ArgHolder<P>...>& holders, int framework,
                     const SOMVariant_s* argv, const int32_t* types, std::index_sequence<I...>)
{
    (void)holders;
    (void)framework;
    (void)argv;
    (void)types;
    // Doubles as the stop flag of the fold below. With three arguments of which the second fails,
    // index 0 converts, index 1 sets it to 1, and index 2 is skipped because it is no longer
    // negative. The declared classes are read from types[I + 1], since entry 0 belongs to the
    // result.
    int failed = -1;
    ((failed < 0 && !std::get<I>(holders).convert(framework, argv[I], types[I + 1])
          ? (failed = static_cast<int>(I), 0)
          : 0),
     ...);
    return failed;
}

// Calls the adapter and stores its result. The result is written only after the adapter returns,
// so an exception from the method, or the SOMErrorInfo_s an adapter throws for a wrong object
// class, leaves the variant as it was and passes on to the thunk's caller.
template <char R, char... P, size_t... I>
bool callBound(SOMBoundEntry entry, int framework, SOMObject* object,
               std::tuple<ArgHolder<P>...>& holders, SOMVariant_s* result,
               SOMErrorInfo_s* error, const char* name, std::index_sequence<I...>)
{
    // Turns the untyped entry back into the function type that SOMBind erased. The binding's
    // letters must spell exactly R and P: a call through any other function type is undefined
    // behaviour, and the compiler cannot notice the mismatch here.
    const auto proc = reinterpret_cast<SOMBoundProc<R, P...>>(entry);
    // Has to be decided at compile time, because a void call cannot be an argument of
    // ResultSetter::set.
    if constexpr (R == 'V') {
        proc(object, std::get<I>(holders).get()...);
        result->type = kSOMTypeVoid;
        result->encoding = 0;
        result->value.i64 = 0;
        return true;
    } else {
        return ResultSetter<R>::set(framework, proc(object, std::get<I>(holders).get()...),
                                    result, error, name);
    }
}

} // namespace

// Runs one call in fixed order: find the binding, check the argument count, convert, call. A step
// that fails before the call sets an error carrying the method's name and returns false, with the
// method not run and the result untouched. For the signature H, I, I, a single argument gives
// error 2 with the expected count 2; a second argument that does not convert gives error 3 with
// index 1.
template <char R, char... P>
bool SOMCallThunk(int framework, SOMObject* object, int method, int argc, SOMVariant_s* argv,
                  SOMVariant_s* result, SOMErrorInfo_s* error)
{
    // Indexes the table directly, so the caller must pass a valid method number.
    const SOMMethodInfo_s& row = s_SOMMethodTable[method];
    const SOMMethodBinding_s* binding = SOMGetMethodBinding(method);
    if (!binding) {
        // Rows of classes the engine does not implement yet.
        SOMSetError(error, kSOMErrorMethodNotFound, 0, row.name);
        return false;
    }
    // The count must match exactly; surplus arguments are refused just like missing ones. A null
    // argv is accepted only when there are no arguments.
    if (argc != static_cast<int>(sizeof...(P)) || (argc > 0 && !argv)) {
        SOMSetError(error, 2, static_cast<int32_t>(sizeof...(P)), row.name);
        return false;
    }
    // Lives until the thunk returns or an exception leaves it, so strings and binary bytes stay
    // valid during the call and are released on every way out.
    std::tuple<ArgHolder<P>...> holders;
    const int failed = convertArguments<P...>(holders, framework, argv, row.types,
                                              std::make_index_sequence<sizeof...(P)>{});
    if (failed >= 0) {
        SOMSetError(error, 3, failed, row.name);
        return false;
    }
    return callBound<R, P...>(binding->entry, framework, object, holders, result, error,
                              row.name, std::make_index_sequence<sizeof...(P)>{});
}

// The template's body is in this file alone, so other files can link only to the signatures
// instantiated from here on. A method with a new combination of letters needs its own line, result
// letter first, or the reference to its thunk stays unresolved at link time.
template bool SOMCallThunk<'V','S','Z'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'P','S'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'S','S'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'P','P'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'Z'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'V','S'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'S','P'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'H','I','I'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'V','S','S'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'V','P'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'V'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'V','S','P'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'V','S','I','H'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'P','I'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'S'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'P','I','I'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'S','I'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'V','Y','P'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'P','F'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'V','I','I','S'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'V','I'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'V','H'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'V','S','I'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'V','F'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'V','I','I','I','Z'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'I'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'H'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'F'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'P','S','S','S'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'F','I','I'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'P','S','S','P'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'I','I','I','I','I','I','I','Z'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'I','P'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'V','I','S'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'V','I','I','I','I'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
// Shows why the binary holder releases in its destructor: if the fourth argument fails to convert,
// the third may already hold bytes, and they are given back as the thunk returns error 3 with
// index 3.
template bool SOMCallThunk<'P','I','I','Y','I','I'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'F','I'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'I','I'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'Z','I','I','I','I','I','S','Y'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'S','S','S'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'V','P','I','I','I','I','I'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'V','I','I'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'V','S','S','P','S','S'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'S','S','I'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'V','I','Z','S'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'Z','S','S'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'I','I','I','I','I','I'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'V','S','P','Z'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'V','S','Y','S','S','P'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'Z','Z'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'P','P','Z'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'H','I','S','S','S'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'I','S','I'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'V','S','S','S'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'Z','S'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'P','S','S'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
// The longest signature, with eight parameters: argc must be 8, and conversion reads types[1] to
// types[8], so the method's row needs at least nine entries.
template bool SOMCallThunk<'V','I','I','I','I','I','S','Y','I'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'Z','P'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'P','P','P'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'S','I','I'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'P','S','P'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'V','S','S','I'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'Z','F'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'V','Z','I'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'I','I','I','I','I'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'P','Z'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'V','Z'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'V','Y'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
// Without parameters the holder tuple is empty, conversion returns -1 at once, and the adapter is
// called with the object alone.
template bool SOMCallThunk<'P'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
template bool SOMCallThunk<'P','F','F'>(int, SOMObject*, int, int, SOMVariant_s*, SOMVariant_s*, SOMErrorInfo_s*);
