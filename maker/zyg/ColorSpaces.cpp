/*
 * Builds profile and colour space objects and answers the procedure-table calls that query them.
 * The New functions check their arguments, then have gColorProfiles or gColorSpaces make an object
 * around a ProfileData or ColorSpaceData; the getters go back through the same two kinds to read
 * that data. A space over a profile takes its family and component count from the profile's data,
 * and an indexed space takes its base family from its base, so the profile or base must exist
 * first. Bad arguments yield a null object.
 */
#include "ColorSpaces.h"

#include "Procedures.h"
#include "ZygProcedures.h"

#include <cstring>

namespace zyg {

namespace {

// A result of 0 marks a family that cannot stand as a base space by itself; NewBaseColorSpace
// relies on it to refuse such families.
uint32_t colorComponentsOf(ZygColorSpaceFamily family)
{
    switch (family) {
    case kZygFamilyGray:
        return 1;
    case kZygFamilyRGB:
        return 3;
    case kZygFamilyCMYK:
        return 4;
    default:
        return 0;
    }
}

// Alpha comes first; each component ranges over [0, 1].
void setUnitRanges(float* range, uint32_t components)
{
    // The count includes alpha, so RGB with alpha passes 4 and fills range[0] to range[7]. It must
    // not exceed kMaxComponents, the number of pairs the array holds.
    for (uint32_t i = 0; i < components; ++i) {
        range[2 * i] = 0.0f;
        range[2 * i + 1] = 1.0f;
    }
}

struct ColorProfileMethods {
    static ZygColorSpaceFamily GetColorSpaceFamily(const ZygColorProfile* profile)
    {
        return gColorProfiles.ask(profile, [](const ProfileData& data) { return data.family(); });
    }
    static uint32_t GetNumComponents(const ZygColorProfile* profile)
    {
        return gColorProfiles.ask(profile, [](const ProfileData& data) { return data.components(); });
    }
    static VLMRenderIntent GetIntent(const ZygColorProfile* profile)
    {
        return gColorProfiles.ask(profile, [](const ProfileData& data) { return data.intent; });
    }
    static const PimProfile* GetICCProfile(const ZygColorProfile* profile)
    {
        return gColorProfiles.ask(profile, [](const ProfileData& data) { return data.profile; });
    }
};

struct ColorSpaceMethods {
    static ZygColorSpaceFamily GetFamily(const ZygColorSpace* colorSpace)
    {
        return gColorSpaces.ask(colorSpace, [](const ColorSpaceData& data) { return data.family; });
    }
    static uint32_t NumComponents(const ZygColorSpace* colorSpace)
    {
        return gColorSpaces.ask(colorSpace, [](const ColorSpaceData& data) { return data.components(); });
    }
    static uint32_t NumColorComponents(const ZygColorSpace* colorSpace)
    {
        return gColorSpaces.ask(colorSpace, [](const ColorSpaceData& data) { return data.colorComponents; });
    }
    static int32_t HasAlpha(const ZygColorSpace* colorSpace)
    {
        // Looks the data up directly because the bool has to become 0 or 1; an object without data
        // counts as having no alpha.
        const ColorSpaceData* data = gColorSpaces.instance(colorSpace);
        return data && data->hasAlpha ? 1 : 0;
    }
    static ZygColorSpaceFamily GetBaseFamily(const ZygColorSpace* colorSpace)
    {
        return gColorSpaces.ask(colorSpace, [](const ColorSpaceData& data) { return data.baseFamily; });
    }
    static ZygColorProfile* GetProfile(const ZygColorSpace* colorSpace)
    {
        return gColorSpaces.ask(colorSpace, [](const ColorSpaceData& data) { return data.profile.get(); });
    }
    static const float* GetRange(const ZygColorSpace* colorSpace)
    {
        // Points into the space's own data, so the pointer is good only while the space lives.
        return gColorSpaces.ask(colorSpace, [](const ColorSpaceData& data) { return data.range; });
    }
    static ZygColorSpace* GetBaseCs(const ZygColorSpace* colorSpace)
    {
        return gColorSpaces.ask(colorSpace, [](const ColorSpaceData& data) { return data.base.get(); });
    }
    static const uint8_t* GetIndexedTable(const ZygColorSpace* colorSpace)
    {
        // Null for a space that is not indexed, since its table stays default-constructed.
        return gColorSpaces.ask(colorSpace, [](const ColorSpaceData& data) { return data.indexed.bytes(); });
    }
    static uint32_t GetIndexedNumEntries(const ZygColorSpace* colorSpace)
    {
        return gColorSpaces.ask(colorSpace, [](const ColorSpaceData& data) { return data.indexed.entries(); });
    }
    static uint32_t GetIndexedNumComps(const ZygColorSpace* colorSpace)
    {
        return gColorSpaces.ask(colorSpace,
                                [](const ColorSpaceData& data) { return data.indexed.componentsPerEntry(); });
    }
    static uint32_t GetIndexedEncoding(const ZygColorSpace* colorSpace)
    {
        return gColorSpaces.ask(colorSpace, [](const ColorSpaceData& data) { return data.indexed.layout(); });
    }
    // The same object, or two device spaces of one family and alpha.
    static int32_t ColorSpaceEqual(const ZygColorSpace* colorSpace, const ZygColorSpace* other)
    {
        // Anything that does not resolve to a colour space equals nothing, so two nulls compare as
        // 0.
        const ColorSpaceData* a = gColorSpaces.instance(colorSpace);
        const ColorSpaceData* b = gColorSpaces.instance(other);
        if (!a || !b)
            return 0;
        if (a == b)
            return 1;
        // The device flag has to match as well. The family test relies on the numbering of the
        // enumeration: a new family numbered at or below kZygFamilyCMYK would be compared this way
        // too, without regard to a profile or table.
        return a->family == b->family && a->family <= kZygFamilyCMYK && a->hasAlpha == b->hasAlpha &&
                       a->device == b->device
                   ? 1
                   : 0;
    }
};

namespace profilerows {
using Implementation = ColorProfileMethods;
// Implementation and kRows are declared anew in each of the two namespaces, so that both tables
// can be built with the same ZYG_ROW macro.
const _t_BrixFTabRegEntry kRows[] = {ZYG_COLOR_PROFILE_METHODS(ZYG_ROW)};
} // namespace profilerows

namespace colorspacerows {
using Implementation = ColorSpaceMethods;
const _t_BrixFTabRegEntry kRows[] = {ZYG_COLOR_SPACE_METHODS(ZYG_ROW)};
} // namespace colorspacerows

} // namespace

ObjectKind<ZygColorProfile, ProfileData> gColorProfiles("ZygColorProfile", profilerows::kRows);
ObjectKind<ZygColorSpace, ColorSpaceData> gColorSpaces("ZygColorSpace", colorspacerows::kRows);

// A constructor cannot return a failure, so a null bytes() is the sign that the copy was not made;
// NewIndexedColorSpace checks for it.
IndexedTable::IndexedTable(const uint8_t* table, uint32_t entries, uint32_t componentsPerEntry, uint32_t layout)
{
    const uint32_t size = entries * componentsPerEntry;
    m_bytes = static_cast<uint8_t*>(gBinder.memory.Alloc(size));
    if (!m_bytes)
        return;
    std::memcpy(m_bytes, table, size);
    // Set only once the bytes are there, so a table without memory also reports 0 entries.
    m_entries = entries;
    m_componentsPerEntry = componentsPerEntry;
    m_layout = layout;
}

IndexedTable::~IndexedTable()
{
    // The block goes back to the allocator it came from, and only while the binder is bound.
    if (m_bytes && gBinder.bound)
        gBinder.memory.Free(m_bytes);
}

ColorSpaceData::ColorSpaceData(ZygColorSpaceFamily baseFamily_, uint32_t colorComponents_, bool alpha, bool device_)
    : family(baseFamily_), baseFamily(baseFamily_), colorComponents(colorComponents_), hasAlpha(alpha),
      device(device_)
{
    setUnitRanges(range, components());
}

// The family says the space is over a profile, while baseFamily keeps the profile's own family,
// which is what decides the pixel depths in canHaveDepth.
ColorSpaceData::ColorSpaceData(ZygColorProfile* profile_, const ProfileData& data, bool alpha, bool device_)
    : family(kZygFamilyICCBased), baseFamily(data.family()), colorComponents(data.components()), hasAlpha(alpha),
      device(device_), profile(profile_)
{
    setUnitRanges(range, components());
}

// A colour here is a single index, so colorComponents is 1 whatever the base has. Alpha is worked
// out from the entry size: over RGB, 4 bytes per entry mean alpha and 3 mean none. The base's own
// alpha flag plays no part.
ColorSpaceData::ColorSpaceData(ZygColorSpace* base_, const ColorSpaceData& baseData, const uint8_t* table,
                               uint32_t entries, uint32_t componentsPerEntry, uint32_t layout)
    : family(kZygFamilyIndexed), baseFamily(baseData.baseFamily), colorComponents(1),
      hasAlpha(componentsPerEntry > baseData.colorComponents), device(baseData.device), base(base_),
      indexed(table, entries, componentsPerEntry, layout)
{
    // The array starts zeroed, so only the maxima are written. With 16 entries the range is 0, 15,
    // or 0, 1, 0, 15 when alpha comes first. Entries must be at least 1, or the unsigned
    // subtraction would wrap.
    float* index = range;
    if (hasAlpha) {
        range[1] = 1.0f;
        index += 2;
    }
    index[1] = static_cast<float>(entries - 1);
}

bool ColorSpaceData::canHaveDepth(uint32_t bitsPerPixel) const
{
    const bool fewBits = bitsPerPixel == 1 || bitsPerPixel == 2 || bitsPerPixel == 4 || bitsPerPixel == 8;
    // Has to come before the switch: baseFamily is that of the base, so an indexed space over RGB
    // would otherwise be asked for 24 or 32 bits although its pixels hold only indices.
    if (family == kZygFamilyIndexed)
        return fewBits;
    switch (baseFamily) {
    case kZygFamilyGray:
        return hasAlpha ? bitsPerPixel == 16 : fewBits;
    case kZygFamilyRGB:
        // 32 bits fit RGB with or without alpha; 24 leave no room for alpha.
        return bitsPerPixel == 32 || (!hasAlpha && bitsPerPixel == 24);
    case kZygFamilyCMYK:
        return !hasAlpha && bitsPerPixel == 32;
    default:
        return false;
    }
}

// The profile is read now, through the colour engine; one that cannot be
// read makes nothing.
ZygColorProfile* NewColorProfileProcedures::NewICCProfile(VLMRenderIntent intent, const PimProfile* profile,
                                                          const PimProfile* proofProfile)
{
    return orOnFailure<ZygColorProfile*>(nullptr, [&]() -> ZygColorProfile* {
        std::optional<IccProfile> read = readIccProfile(profile);
        // The profile pointers are stored as they are, without a hold on them, while the data read
        // from the profile is moved into the new object.
        return read ? gColorProfiles.make(intent, profile, proofProfile, std::move(*read)) : nullptr;
    });
}

ZygColorSpace* NewColorSpaceProcedures::NewBaseColorSpace(ZygColorSpaceFamily family, int32_t hasAlpha,
                                                          int32_t device)
{
    const uint32_t components = colorComponentsOf(family);
    if (!components)
        return nullptr;
    return gColorSpaces.make(family, components, hasAlpha != 0, device != 0);
}

ZygColorSpace* NewColorSpaceProcedures::NewCalColorSpace(ZygColorProfile* profile, int32_t hasAlpha, int32_t device)
{
    const ProfileData* data = gColorProfiles.instance(profile);
    if (!data)
        return nullptr;
    return gColorSpaces.make(profile, *data, hasAlpha != 0, device != 0);
}

// Entries carry the base space's colour components, or one more for alpha,
// one byte each; an index has at most 8 bits.
ZygColorSpace* NewColorSpaceProcedures::NewIndexedColorSpace(ZygColorSpace* base, const uint8_t* table,
                                                             uint32_t entries, uint32_t componentsPerEntry,
                                                             uint32_t layout)
{
    const ColorSpaceData* baseData = gColorSpaces.instance(base);
    // An indexed base is refused because entries hold real colour components, not further indices.
    // The limit of 256 entries also keeps the table size computed in IndexedTable small, such as
    // 1024 bytes for 4-byte entries.
    if (!baseData || baseData->family == kZygFamilyIndexed || !table || entries == 0 || entries > 256)
        return nullptr;
    // Over gray an entry may have 1 or 2 bytes, over CMYK 4 or 5.
    if (componentsPerEntry != baseData->colorComponents && componentsPerEntry != baseData->colorComponents + 1)
        return nullptr;
    ZygColorSpace* colorSpace = gColorSpaces.make(base, *baseData, table, entries, componentsPerEntry, layout);
    const ColorSpaceData* data = gColorSpaces.instance(colorSpace);
    // The object can exist even though its table could not be allocated, so this is checked after
    // making it. If nothing was made, data is null and the null colorSpace is returned below.
    if (data && !data->indexed.bytes()) {
        release(colorSpace);  // floating: this deletes it
        return nullptr;
    }
    return colorSpace;
}

} // namespace zyg
