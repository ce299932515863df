// Conversions of the typed values a framework passes (variants) into the
// argument types of engine members. Each answers false when the variant
// cannot stand for the type asked; none throws. The unsigned short, 8-bit,
// 64-bit and double forms serve members of those types, which no signature
// of the package has yet.
#ifndef SOM_VARIANT_CONVERSION_H
#define SOM_VARIANT_CONVERSION_H

#include <cstdint>

#include "SOMObject.h"
#include "SOMRecords.h"

class XPString;

// The C interface "core.binary", version 1, of objects that hold bytes.
struct SOMCoreBinaryInterface_s {
    // Answers the object's bytes and keeps them valid until release.
    bool (*acquire)(SOMObject* object, SOMBinary_s* out);
    void (*release)(SOMObject* object, const void* data, uint32_t length);
};

// What a binary argument taken from an object must give back after the
// call: the interface is null when nothing is held.
struct SOMBinaryHold_s {
    const SOMCoreBinaryInterface_s* cInterface;
    SOMObject* object;
    const void* data;
    uint32_t length;
};

// Ends the acquire a hold records (nothing for an empty hold) and empties it.
void SOMReleaseBinaryHold(SOMBinaryHold_s* hold);

bool SOMVariantToXPString(const SOMVariant_s* variant, XPString* out);
// Integer and boolean variants give their 32-bit word (signed or unsigned
// by the variant's type); numbers with fractions are truncated toward zero
// and, like decimal texts, saturate at the 32-bit limits (NaN gives 0).
bool SOMVariantToLong(const SOMVariant_s* variant, long* out);
// The low 16 bits of SOMVariantToLong.
bool SOMVariantToShort(const SOMVariant_s* variant, short* out);
// The low 16 bits of SOMVariantToLong, unsigned.
bool SOMVariantToUnsignedShort(const SOMVariant_s* variant, unsigned short* out);
// The low 8 bits of SOMVariantToLong, signed.
bool SOMVariantToInt8(const SOMVariant_s* variant, int8_t* out);
// 64-bit integer variants give their whole value (the unsigned one as its
// bits), other integers and booleans their word; numbers and decimal texts
// as for SOMVariantToLong, saturating at the 64-bit limits instead.
bool SOMVariantToInt64(const SOMVariant_s* variant, int64_t* out);
// Numbers and integers (64-bit ones whole) as doubles; a text only when it
// reads as one number.
bool SOMVariantToDouble(const SOMVariant_s* variant, double* out);
bool SOMVariantToBoolean(const SOMVariant_s* variant, bool* out);
bool SOMVariantToFloat(const SOMVariant_s* variant, float* out);
bool SOMVariantToBinary(const SOMVariant_s* variant, int framework, SOMBinary_s* out,
                        SOMBinaryHold_s* hold);
// The engine object behind a handle of `framework`, when it implements
// class `classId`; the null object for type 0 and handle 0.
bool SOMVariantToObject(const SOMVariant_s* variant, int framework, int classId,
                        SOMObject** out);

// Saturating conversion of a script number to the 32-bit range used by
// integer parameters: [INT32_MIN, UINT32_MAX], NaN to 0, truncated toward
// zero. The parameter's own type then reads the value (see SOMCallThunks.h).
long SOMSaturateNumber(double value);

#endif // SOM_VARIANT_CONVERSION_H
