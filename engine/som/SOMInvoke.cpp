// The invoke functions: every call that the plug-in or a script makes on an
// engine object. Every failure, including any exception the engine member
// throws, comes back as false plus an error record; nothing is thrown to
// the caller.
#include <cstdarg>
#include <cstring>
#include <new>

#include "SOMAutoFrame.h"
#include "SOMCallThunks.h"
#include "SOMFrameworks.h"
#include "SOMPackage.h"
#include "SOMPackageTables.h"
#include "SOMVariantConversion.h"
#include "XPString.h"

namespace {

// The object a handle of the framework names, or null with the error set.
SOMObject* objectOfHandle(SOMFrameworkRecord_s* record, SOMHandle_s handle,
                          SOMErrorInfo_s* error)
{
    // Whether a framework has a handle table decides what its handles are: keys into the table, or
    // plain object addresses.
    if (!SOMHasHandleTable(record)) {
        // The handle is the object's address: one whose destruction has
        // started is refused like a destroyed one.
        SOMObject* object = reinterpret_cast<SOMObject*>(handle);
        if (SOMIsRetired(object)) {
            SOMSetError(error, 8, 0, nullptr);
            return nullptr;
        }
        return object;
    }
    SOMHandleSlot_s* slot = SOMLookupHandle(record, handle);
    // A handle without a slot and a slot without an object fail alike, with code 6 and the
    // handle's value in the record.
    if (!slot || !slot->object) {
        SOMSetError(error, 6, static_cast<int32_t>(SOMHandleValue(handle)), nullptr);
        return nullptr;
    }
    return slot->object;
}

// Arguments filled in from the method's declared defaults; the strings
// among them are released however the call ends.
class DefaultedArguments {
public:
    DefaultedArguments() = default;
    // The array is owned through a raw pointer, so a copy would free it twice.
    DefaultedArguments(const DefaultedArguments&) = delete;
    DefaultedArguments& operator=(const DefaultedArguments&) = delete;
    ~DefaultedArguments()
    {
        if (!m_values)
            return;
        // Entries before m_firstAdded are bitwise copies of the caller's arguments. Their strings
        // still belong to the caller, so the loop starts behind them.
        for (int i = m_firstAdded; i < m_count; ++i) {
            if (m_values[i].type == kSOMTypeString)
                XPString::releaseStringVariant(&m_values[i]);
        }
        delete[] m_values;
    }

    // Builds a full argument list of `count` variants: the caller's argc first, then the declared
    // defaults. With argc 2 and count 3, entries 0 and 1 are copied and entry 2 is the default.
    // The members are set before the defaults are fetched, so the destructor covers a failure
    // halfway. The array stays owned by this object.
    SOMVariant_s* fill(int framework, int method, int argc, const SOMVariant_s* argv, int count)
    {
        m_values = new SOMVariant_s[count]();
        m_count = count;
        m_firstAdded = argc;
        if (argc > 0)
            std::memcpy(m_values, argv, sizeof(SOMVariant_s) * static_cast<size_t>(argc));
        for (int i = argc; i < count; ++i)
            SOMGetMethodDefaultValue(framework, method, i, &m_values[i]);
        return m_values;
    }

private:
    SOMVariant_s* m_values = nullptr;
    int m_count = 0;
    int m_firstAdded = 0;
};

} // namespace

// Checks run from the outside in: framework, handle, method id, the object's class, argument
// count, thunk. The first that fails decides the record, and later steps rely on the earlier ones;
// the method row, for instance, is read only after the id is known to be valid.
bool SOMInvoke(int framework, SOMHandle_s handle, int method, int argc, SOMVariant_s* argv,
               SOMVariant_s* result, SOMErrorInfo_s* error, void* data)
{
    SOMErrorInfo_s ignoredError;
    if (!error)
        error = &ignoredError;
    // The thunk gets a place for its answer even when the caller wants none; a string left there
    // is released at the end.
    SOMVariant_s ignoredResult{};
    SOMVariant_s* target = result ? result : &ignoredResult;

    SOMFrameworkRecord_s* record = SOMGetFrameworkRecord(framework);
    if (!record) {
        SOMSetError(error, 5, framework, nullptr);
        return false;
    }
    if (!handle) {
        SOMSetError(error, 8, 0, nullptr);
        return false;
    }
    SOMObject* object = objectOfHandle(record, handle, error);
    if (!object)
        return false;
    if (!SOMIsMethodId(method)) {
        SOMSetError(error, 9, method, nullptr);
        return false;
    }
    const SOMMethodInfo_s& row = s_SOMMethodTable[method];
    if (!SOMCast(object, row.declaringClass)) {
        SOMSetError(error, 7, object->getClass(), row.name);
        return false;
    }
    const int count = SOMGetMethodParameterCount(method);
    // Trailing parameters with defaults may be left out. setProperty has 3 parameters and 1
    // default, so 2 or 3 arguments pass, while 1 fails with code 2 and the expected count 3.
    if (argc > count || argc < count - row.defaultCount || argc < 0 || (argc > 0 && !argv)) {
        SOMSetError(error, 2, count, row.name);
        return false;
    }
    const SOMCallThunkProc thunk
        = row.signature ? reinterpret_cast<SOMCallThunkProc>(row.signature->thunk) : nullptr;
    if (!thunk) {
        SOMSetError(error, kSOMErrorMethodNotFound, 0, row.name);
        return false;
    }

    bool answer = false;
    // Declared outside the try block so that filled-in strings outlive the thunk, whether it
    // returns or throws.
    DefaultedArguments defaults;
    try {
        SOMVariant_s* arguments = argv;
        if (argc < count)
            arguments = defaults.fill(framework, method, argc, argv, count);
        // The frame is made after the lock and so destroyed before it. Both sit inside the try
        // block: a failure to set them up also becomes a record, and both are gone before the
        // handler runs.
        SOMPackageLockGuard lock;
        SOMAutoFrame frame(row.declaringClass, method, record->framework, data);
        answer = thunk(framework, object, method, count, arguments, target, error);
    } catch (...) {
        SOMRecordCurrentException(error, row.name);
        answer = false;
    }
    if (answer && !result && target->type == kSOMTypeString)
        XPString::releaseStringVariant(target);
    return answer;
}

namespace {

// One argument of the variable-argument forms, read by its declared type.
SOMVariant_s readArgument(int framework, int32_t type, va_list& arguments)
{
    SOMVariant_s variant{};
    variant.type = type;
    // Positive types are class ids. The variant gets the class of the handle actually passed, not
    // the declared one, so a mismatch is still visible to the conversion; a null handle gets type
    // 0.
    if (type > 0) {
        SOMHandle_s handle = va_arg(arguments, SOMHandle_s);
        variant.type = handle ? SOMGetHandleClass(framework, handle) : 0;
        variant.value.handle = handle;
        return variant;
    }
    switch (type) {
    case kSOMTypeBinary:
        variant.value.bin = va_arg(arguments, SOMBinary_s);
        break;
    case kSOMTypeDouble:
        variant.value.d = va_arg(arguments, double);
        break;
    // A float passed through `...` is promoted to double, so it must be read as a double and then
    // narrowed.
    case kSOMTypeFloat: {
        SOMVariant_s wide{};
        wide.type = kSOMTypeDouble;
        wide.value.d = va_arg(arguments, double);
        float narrow = 0;
        SOMVariantToFloat(&wide, &narrow);
        variant.value.f = narrow;
        break;
    }
    case kSOMTypeInt64:
    case kSOMTypeUnsignedInt64:
        variant.value.i64 = va_arg(arguments, int64_t);
        break;
    // Strings are passed as a pointer to a variant. The copy shares its text, which stays the
    // caller's; a null pointer becomes a null string.
    case kSOMTypeString: {
        const SOMVariant_s* text = va_arg(arguments, const SOMVariant_s*);
        if (text) {
            variant = *text;
        } else {
            variant.encoding = kSOMStringUTF8;
            variant.value.str = nullptr;
        }
        break;
    }
    // Integers narrower than int are promoted when passed through `...`, so the whole group is
    // read as int.
    case kSOMTypeUnsignedLong:
    case kSOMTypeLong:
    case kSOMTypeUnsignedShort:
    case kSOMTypeShort:
    case kSOMTypeInt8:
    case kSOMTypeBoolean:
        variant.value.i = va_arg(arguments, int);
        break;
    default:
        break;
    }
    return variant;
}

// The declared type decides how many bytes are written, so `out` must point to storage of that
// type. A short held as -2 is stored as the 16 bits 0xFFFE.
void writeResult(int32_t type, const SOMVariant_s& value, void* out)
{
    if (type > 0) {
        *static_cast<SOMHandle_s*>(out) = value.value.handle;
        return;
    }
    switch (type) {
    // A void method still clears four bytes when the caller passes a result pointer.
    case kSOMTypeVoid:
        *static_cast<int32_t*>(out) = 0;
        break;
    case kSOMTypeUnsignedLong:
    case kSOMTypeLong:
        *static_cast<int32_t*>(out) = value.value.i;
        break;
    case kSOMTypeUnsignedShort:
    case kSOMTypeShort:
        *static_cast<int16_t*>(out) = static_cast<int16_t>(value.value.i);
        break;
    case kSOMTypeInt8:
        *static_cast<int8_t*>(out) = static_cast<int8_t>(value.value.i);
        break;
    case kSOMTypeBoolean:
        *static_cast<uint8_t*>(out) = value.value.i ? 1 : 0;
        break;
    case kSOMTypeFloat:
        *static_cast<float*>(out) = value.value.f;
        break;
    case kSOMTypeDouble:
        *static_cast<double*>(out) = value.value.d;
        break;
    case kSOMTypeInt64:
    case kSOMTypeUnsignedInt64:
        *static_cast<int64_t*>(out) = value.value.i64;
        break;
    // The whole variant is handed over, and with it the duty to release the string.
    case kSOMTypeString:
        *static_cast<SOMVariant_s*>(out) = value;
        break;
    default:
        break;
    }
}

} // namespace

bool SOMInvokeVA(int framework, SOMHandle_s handle, int method, int argc, void* result,
                 SOMErrorInfo_s* error, void* data, va_list arguments)
{
    SOMErrorInfo_s ignoredError;
    if (!error)
        error = &ignoredError;
    if (!SOMGetFrameworkRecord(framework)) {
        SOMSetError(error, 5, framework, nullptr);
        return false;
    }
    if (!SOMIsMethodId(method)) {
        SOMSetError(error, 9, method, nullptr);
        return false;
    }
    const SOMMethodInfo_s& row = s_SOMMethodTable[method];
    const int count = SOMGetMethodParameterCount(method);
    // Defaults are not used here: the list is read by the declared types, so each parameter must
    // have been passed.
    if (argc != count) {
        SOMSetError(error, 2, count, row.name);
        return false;
    }

    SOMVariant_s* argv = count > 0 ? new (std::nothrow) SOMVariant_s[count]() : nullptr;
    if (count > 0 && !argv) {
        SOMSetError(error, 1, 0, row.name);
        return false;
    }
    va_list copy;
    // Reading from a copy leaves the caller's list where it was. It also gives readArgument a real
    // va_list to bind its reference to; as a parameter, an array-typed va_list has decayed to a
    // pointer.
    va_copy(copy, arguments);
    for (int i = 0; i < count; ++i)
        argv[i] = readArgument(framework, row.types[i + 1], copy);
    va_end(copy);

    SOMVariant_s value{};
    // SOMInvoke is always given a place for the answer and so leaves a string in it; without a
    // `result`, releasing it falls to the branch below.
    const bool answer = SOMInvoke(framework, handle, method, argc, argv, &value, error, data);
    if (answer) {
        if (result)
            writeResult(row.types[0], value, result);
        else if (value.type == kSOMTypeString)
            XPString::releaseStringVariant(&value);
    }
    // Frees the array alone; strings in it belong to the caller.
    delete[] argv;
    return answer;
}

bool SOMInvokeV(int framework, SOMHandle_s handle, int method, int argc, void* result,
                SOMErrorInfo_s* error, void* data, ...)
{
    va_list arguments;
    va_start(arguments, data);
    const bool answer = SOMInvokeVA(framework, handle, method, argc, result, error, data,
                                    arguments);
    va_end(arguments);
    return answer;
}
