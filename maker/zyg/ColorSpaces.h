// Colour profiles and colour spaces: device (base) spaces of the gray, RGB
// and CMYK families, spaces over a profile, and indexed spaces over a base.
#ifndef ZYG_COLOR_SPACES_H
#define ZYG_COLOR_SPACES_H

#include "IccProfiles.h"
#include "Limits.h"
#include "ObjectKind.h"

namespace zyg {

// A colour-engine profile with its rendering intent, read through the
// colour engine when it is made.
struct ProfileData {
    ProfileData(VLMRenderIntent renderIntent, const PimProfile* iccProfile, const PimProfile* proofProfile,
                IccProfile read)
        : intent(renderIntent), profile(iccProfile), proof(proofProfile), icc(std::move(read))
    {
    }

    ZygColorSpaceFamily family() const { return icc.family; }
    uint32_t components() const { return icc.components; }

    VLMRenderIntent intent;
    const PimProfile* profile;
    const PimProfile* proof;
    IccProfile icc;
};

// A colour table of an indexed space, copied into binder memory.
class IndexedTable {
public:
    IndexedTable() = default;
    // Copies entries x componentsPerEntry bytes; empty when there is no
    // memory for them.
    IndexedTable(const uint8_t* table, uint32_t entries, uint32_t componentsPerEntry, uint32_t layout);
    IndexedTable(const IndexedTable&) = delete;
    IndexedTable& operator=(const IndexedTable&) = delete;
    ~IndexedTable();

    const uint8_t* bytes() const { return m_bytes; }
    uint32_t entries() const { return m_entries; }
    uint32_t componentsPerEntry() const { return m_componentsPerEntry; }
    uint32_t layout() const { return m_layout; }

private:
    uint8_t* m_bytes = nullptr;
    uint32_t m_entries = 0;
    uint32_t m_componentsPerEntry = 0;
    uint32_t m_layout = 0;
};

struct ColorSpaceData {
    // A device space of a base family.
    ColorSpaceData(ZygColorSpaceFamily baseFamily, uint32_t colorComponents, bool alpha, bool device);
    // A space over a profile.
    ColorSpaceData(ZygColorProfile* profile, const ProfileData& data, bool alpha, bool device);
    // An indexed space over a base space.
    ColorSpaceData(ZygColorSpace* base, const ColorSpaceData& baseData, const uint8_t* table, uint32_t entries,
                   uint32_t componentsPerEntry, uint32_t layout);

    // Components of one colour, alpha (the first) included.
    uint32_t components() const { return colorComponents + (hasAlpha ? 1 : 0); }
    // Whether pixels of this many bits can hold one colour of the space.
    bool canHaveDepth(uint32_t bitsPerPixel) const;

    ZygColorSpaceFamily family;
    ZygColorSpaceFamily baseFamily;
    uint32_t colorComponents;
    bool hasAlpha;
    bool device;
    // Two values (minimum, maximum) per component.
    float range[2 * kMaxComponents] = {};
    Held<ZygColorProfile> profile;
    Held<ZygColorSpace> base;
    IndexedTable indexed;
};

extern ObjectKind<ZygColorProfile, ProfileData> gColorProfiles;
extern ObjectKind<ZygColorSpace, ColorSpaceData> gColorSpaces;

} // namespace zyg

#endif // ZYG_COLOR_SPACES_H
