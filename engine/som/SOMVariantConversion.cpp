/*
 * Turns the typed variants a framework passes into the C++ values that engine members take. Each
 * conversion picks the union field by the variant's type, and writes its result only when it
 * answers true. The integer forms share integerValue, and the short and 8-bit ones go through
 * SOMVariantToLong and keep its low bits. Objects and binaries are reached through the framework's
 * handle. A binary taken from an object stays acquired until the caller passes its hold to
 * SOMReleaseBinaryHold.
 */
#include "SOMVariantConversion.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "SOMFrameworks.h"
#include "SOMPackage.h"
#include "XPNumberReader.h"
#include "XPNumberWriter.h"
#include "XPString.h"

namespace {

// The object behind a handle of a registered framework. Framework id 0
// would take the handle as an object's address, which only the package's
// own callers may hand over, never a framework's values.
SOMObject* objectOfHandle(int framework, SOMHandle_s handle)
{
    if (!SOMGetFrameworkRecord(framework))
        return nullptr;
    return reinterpret_cast<SOMObject*>(SOMConvertHandle(framework, handle, 0));
}

// Beyond the float range the result is the infinity of that sign, as IEEE
// rounding gives, without relying on an undefined cast.
float doubleToFloat(double value)
{
    if (std::isnan(value))
        return NAN;
    if (value > FLT_MAX)
        return INFINITY;
    if (value < -FLT_MAX)
        return -INFINITY;
    return static_cast<float>(value);
}

// The range joins the signed and unsigned 32-bit ranges, so that -1 and 4294967295 both pass
// through unchanged. It needs a long of 64 bits, since UINT32_MAX would not fit a 32-bit one.
const long kLongLowest = INT32_MIN;
const long kLongHighest = UINT32_MAX;

bool isWordType(int32_t type)
{
    // Depends on the numeric order of the type constants. The range begins with
    // kSOMTypeUnsignedInt64, so a caller that needs a 64-bit value whole, or wants to refuse it,
    // must ask is64BitType as well.
    return (type >= kSOMTypeUnsignedInt64 && type <= kSOMTypeShort) || type == kSOMTypeInt8
        || type == kSOMTypeBoolean;
}

// The value word of an integer variant, read as the variant's type says.
long wordValue(const SOMVariant_s& variant)
{
    // The same bits mean different numbers: a word with all bits set is 4294967295 for
    // kSOMTypeUnsignedLong but -1 for kSOMTypeLong.
    switch (variant.type) {
    case kSOMTypeUnsignedLong:
    case kSOMTypeUnsignedShort:
    case kSOMTypeUnsignedInt64:
        return static_cast<long>(variant.value.u);
    default:
        return static_cast<long>(variant.value.i);
    }
}

// Leading blanks, an optional sign, then digits up to the first other
// character; no digits give 0. Saturates at the 64-bit limits instead of
// overflowing.
int64_t decimalValue64(const char* text)
{
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\f'
           || *text == '\v')
        ++text;
    bool negative = false;
    // Only one sign is taken, so "--5" meets no digit and gives 0.
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    // Accumulated as a magnitude, which reaches one beyond INT64_MAX for
    // the lowest value.
    const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    uint64_t magnitude = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        const unsigned digit = static_cast<unsigned>(*text - '0');
        // Tests whether magnitude * 10 + digit would pass the limit without computing it, as the
        // product could wrap. For a positive text at magnitude 922337203685477580, a digit 7 is
        // accepted and gives INT64_MAX exactly; for a digit 8 the quotient is one lower, so the
        // value saturates.
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (!negative)
        return static_cast<int64_t>(magnitude);
    // The magnitude 2^63 has no positive int64_t to negate, so the lowest value is returned
    // directly.
    return magnitude == uint64_t(INT64_MAX) + 1 ? INT64_MIN : -static_cast<int64_t>(magnitude);
}

long decimalValue(const char* text)
{
    // Reading in 64 bits first makes the clamp simple: "5000000000" becomes 4294967295 and
    // "-3000000000" becomes -2147483648.
    const int64_t value = decimalValue64(text);
    if (value < kLongLowest)
        return kLongLowest;
    if (value > kLongHighest)
        return kLongHighest;
    return static_cast<long>(value);
}

int64_t saturateToInt64(double value)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    // 2^63 is exact as a double; everything below it converts.
    if (value >= 9223372036854775808.0)
        return INT64_MAX;
    if (value <= -9223372036854775808.0)
        return INT64_MIN;
    return static_cast<int64_t>(std::trunc(value));
}

bool is64BitType(int32_t type)
{
    return type == kSOMTypeInt64 || type == kSOMTypeUnsignedInt64;
}

} // namespace

long SOMSaturateNumber(double value)
{
    if (std::isnan(value))
        return 0;
    // Both limits are exact as doubles, so the comparisons do not round. 5e9 gives 4294967295, and
    // -1.9 is cut to -1.
    if (value <= static_cast<double>(kLongLowest))
        return kLongLowest;
    if (value >= static_cast<double>(kLongHighest))
        return kLongHighest;
    return static_cast<long>(std::trunc(value));
}

void SOMReleaseBinaryHold(SOMBinaryHold_s* hold)
{
    if (!hold || !hold->cInterface)
        return;
    const SOMCoreBinaryInterface_s* binary = hold->cInterface;
    // Emptied before release is called, so a second call with the same hold, even one made from
    // inside release, finds nothing to give back.
    hold->cInterface = nullptr;
    if (binary->release)
        binary->release(hold->object, hold->data, hold->length);
    hold->object = nullptr;
    hold->data = nullptr;
    hold->length = 0;
}

bool SOMVariantToXPString(const SOMVariant_s* variant, XPString* out)
{
    if (!variant || !out)
        return false;
    // The longest integer text, -2147483648, needs 12 bytes with its terminator.
    char buffer[64];
    switch (variant->type) {
    case kSOMTypeNullObject:
        *out = XPString();
        return true;
    case kSOMTypeString:
        *out = XPString(*variant);
        return true;
    case kSOMTypeLong:
    case kSOMTypeShort:
    case kSOMTypeInt8:
        std::snprintf(buffer, sizeof buffer, "%d", variant->value.i);
        break;
    case kSOMTypeUnsignedLong:
    case kSOMTypeUnsignedShort:
        std::snprintf(buffer, sizeof buffer, "%u", variant->value.u);
        break;
    case kSOMTypeFloat:
        XPWriteNumbers(buffer, sizeof buffer, "%g", static_cast<double>(variant->value.f));
        break;
    case kSOMTypeDouble:
        XPWriteNumbers(buffer, sizeof buffer, "%g", variant->value.d);
        break;
    case kSOMTypeBoolean:
        std::snprintf(buffer, sizeof buffer, "%s", variant->value.b ? "true" : "false");
        break;
    // Object, binary and 64-bit variants have no text form here; out is left as it was.
    default:
        return false;
    }
    *out = XPString(buffer);
    return true;
}

namespace {

// The integer a variant stands for: integer and boolean words as the
// variant's type reads them (64-bit values whole when `whole64`, else their
// low word), numbers and decimal texts through the saturating readers of
// the target's range.
template <typename Integer>
bool integerValue(const SOMVariant_s* variant, Integer* out, bool whole64,
                  Integer (*fromNumber)(double), Integer (*fromText)(const char*))
{
    if (!variant || !out)
        return false;
    // Must come before the word test, which also accepts kSOMTypeUnsignedInt64 and would cut the
    // value: 4294967301 is kept whole here, but gives 5 when whole64 is false.
    if (whole64 && is64BitType(variant->type)) {
        *out = variant->value.i64;
        return true;
    }
    if (isWordType(variant->type)) {
        *out = wordValue(*variant);
        return true;
    }
    if (variant->type == kSOMTypeFloat) {
        *out = fromNumber(variant->value.f);
        return true;
    }
    if (variant->type == kSOMTypeDouble) {
        *out = fromNumber(variant->value.d);
        return true;
    }
    if (variant->type == kSOMTypeString) {
        const XPString text(*variant);
        // A null text is refused, whereas an empty one or one without digits goes to fromText and
        // gives 0.
        if (text.isNull())
            return false;
        *out = fromText(text.c_str());
        return true;
    }
    return false;
}

// A string variant's text read as one number in the C locale, whatever
// the process's locale; false for a null text or one that starts with no
// number.
bool numberFromText(const SOMVariant_s& variant, double* out)
{
    const XPString text(variant);
    if (text.isNull())
        return false;
    const char* end = nullptr;
    const double value = XPReadNumber(text.c_str(), &end);
    // An unmoved end means that no number was read. This is stricter than the integer forms, where
    // such a text counts as 0.
    if (end == text.c_str())
        return false;
    *out = value;
    return true;
}

// The low bits of SOMVariantToLong that fit `Small`.
template <typename Small>
bool lowBitsOfLong(const SOMVariant_s* variant, Small* out)
{
    // Saturation comes first and the cut second. A long of 70000 becomes 4464 as a short, and a
    // double of 1e10 saturates to 4294967295, whose low 16 bits are -1 as a short and 65535 as an
    // unsigned short.
    long value = 0;
    if (!out || !SOMVariantToLong(variant, &value))
        return false;
    using Unsigned = std::make_unsigned_t<Small>;
    *out = static_cast<Small>(static_cast<Unsigned>(static_cast<unsigned long>(value)));
    return true;
}

} // namespace

bool SOMVariantToLong(const SOMVariant_s* variant, long* out)
{
    return integerValue<long>(variant, out, false, &SOMSaturateNumber, &decimalValue);
}

bool SOMVariantToShort(const SOMVariant_s* variant, short* out)
{
    return lowBitsOfLong(variant, out);
}

bool SOMVariantToUnsignedShort(const SOMVariant_s* variant, unsigned short* out)
{
    return lowBitsOfLong(variant, out);
}

bool SOMVariantToInt8(const SOMVariant_s* variant, int8_t* out)
{
    return lowBitsOfLong(variant, out);
}

bool SOMVariantToInt64(const SOMVariant_s* variant, int64_t* out)
{
    // The true asks for whole 64-bit values. An unsigned one keeps its bits, so
    // 18446744073709551615 arrives as -1.
    return integerValue<int64_t>(variant, out, true, &saturateToInt64, &decimalValue64);
}

bool SOMVariantToDouble(const SOMVariant_s* variant, double* out)
{
    if (!variant || !out)
        return false;
    switch (variant->type) {
    case kSOMTypeDouble:
        *out = variant->value.d;
        return true;
    case kSOMTypeFloat:
        *out = variant->value.f;
        return true;
    case kSOMTypeInt64:
        *out = static_cast<double>(variant->value.i64);
        return true;
    // The cast to unsigned makes values from 2^63 up positive; without it, all bits set would give
    // -1 instead of about 1.8e19.
    case kSOMTypeUnsignedInt64:
        *out = static_cast<double>(static_cast<uint64_t>(variant->value.i64));
        return true;
    case kSOMTypeString:
        return numberFromText(*variant, out);
    default:
        // The 64-bit types are handled above because wordValue would give only their low word.
        if (!isWordType(variant->type))
            return false;
        *out = static_cast<double>(wordValue(*variant));
        return true;
    }
}

bool SOMVariantToBoolean(const SOMVariant_s* variant, bool* out)
{
    if (!variant || !out)
        return false;
    switch (variant->type) {
    // NaN compares unequal to zero, so it counts as true, here and for floats.
    case kSOMTypeDouble:
        *out = variant->value.d != 0.0;
        return true;
    case kSOMTypeFloat:
        *out = variant->value.f != 0.0f;
        return true;
    // A short list of texts is false: null, empty, "0", "false" and "FALSE". Any other is true,
    // including "False" and "0.0". A string therefore always converts.
    case kSOMTypeString: {
        const XPString text(*variant);
        *out = !(text.isNull() || text.empty() || text.compare("0") == 0
                 || text.compare("false") == 0 || text.compare("FALSE") == 0);
        return true;
    }
    default:
        if (variant->type >= kSOMTypeUnsignedLong && variant->type <= kSOMTypeShort) {
            *out = variant->value.i != 0;
            return true;
        }
        if (variant->type == kSOMTypeInt8 || variant->type == kSOMTypeBoolean) {
            *out = variant->value.i != 0;
            return true;
        }
        // This says that the variant has no boolean meaning, not that it is false; out is
        // untouched.
        return false;
    }
}

bool SOMVariantToFloat(const SOMVariant_s* variant, float* out)
{
    if (!variant || !out)
        return false;
    switch (variant->type) {
    case kSOMTypeDouble:
        *out = doubleToFloat(variant->value.d);
        return true;
    case kSOMTypeFloat:
        *out = variant->value.f;
        return true;
    case kSOMTypeString: {
        double value = 0;
        if (!numberFromText(*variant, &value))
            return false;
        *out = doubleToFloat(value);
        return true;
    }
    default:
        // A 64-bit integer is refused here, although SOMVariantToDouble accepts it; without the
        // second test only its low word would be converted.
        if (isWordType(variant->type) && !is64BitType(variant->type)) {
            *out = static_cast<float>(wordValue(*variant));
            return true;
        }
        return false;
    }
}

// The hold is overwritten without being released, so it must not still record an earlier acquire.
// After success the caller keeps the hold until it is done with the bytes. Because the hold is
// emptied before the first type test, releasing it after a failed conversion does nothing.
bool SOMVariantToBinary(const SOMVariant_s* variant, int framework, SOMBinary_s* out,
                        SOMBinaryHold_s* hold)
{
    if (!variant || !out || !hold)
        return false;
    *hold = SOMBinaryHold_s{nullptr, nullptr, nullptr, 0};
    if (variant->type == kSOMTypeNullObject) {
        *out = SOMBinary_s{nullptr, 0};
        return true;
    }
    // These bytes belong to the variant, so the hold stays empty and the variant's data must
    // outlive their use.
    if (variant->type == kSOMTypeBinary) {
        *out = variant->value.bin;
        return true;
    }
    // Only positive types are class ids with a handle; a null handle has no object to ask for
    // bytes.
    if (variant->type <= 0 || !variant->value.handle)
        return false;
    SOMObject* object = objectOfHandle(framework, variant->value.handle);
    if (!object)
        return false;
    const SOMCoreBinaryInterface_s* binary = static_cast<const SOMCoreBinaryInterface_s*>(
        SOMGetCInterface(object->getClass(), "core.binary", 1));
    if (!binary || !binary->acquire)
        return false;
    SOMBinary_s bytes{nullptr, 0};
    // The hold is filled only after a successful acquire, so release is never called for one that
    // failed.
    if (!binary->acquire(object, &bytes))
        return false;
    *hold = SOMBinaryHold_s{binary, object, bytes.data, bytes.length};
    *out = bytes;
    return true;
}

bool SOMVariantToObject(const SOMVariant_s* variant, int framework, int classId,
                        SOMObject** out)
{
    if (!variant || !out)
        return false;
    // Null is a valid argument for an object parameter of any class, so it succeeds without a
    // class check.
    if (variant->type == kSOMTypeNullObject || (variant->type > 0 && !variant->value.handle)) {
        *out = nullptr;
        return true;
    }
    if (variant->type < 0)
        return false;
    SOMObject* object = objectOfHandle(framework, variant->value.handle);
    // SOMCast serves only as the test that the object implements classId. The variant's own type
    // is not compared, and the caller receives the plain SOMObject pointer, not the result of the
    // cast.
    if (!object || !SOMCast(object, classId))
        return false;
    *out = object;
    return true;
}
