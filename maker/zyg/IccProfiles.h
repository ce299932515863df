// ICC profiles as libZyg reads them: the bytes of a colour-engine profile,
// fetched through the colour engine's procedures (ProfileSize, ProfileData
// and ProfileID of "PimInterface2"), with what the library needs of them.
// Without a colour engine no profile can be read.
#ifndef ZYG_ICC_PROFILES_H
#define ZYG_ICC_PROFILES_H

#include "BinderMemory.h"

#include <array>
#include <optional>

namespace zyg {

using ProfileId = std::array<uint8_t, 16>;

struct IccProfile {
    // The profile's bytes, in binder memory.
    BinderVector<uint8_t> bytes;
    // The colour engine's identifier of the profile; profiles of one
    // identifier are taken to be the same.
    ProfileId id{};
    // The family of the profile's colour space (gray, RGB, CMYK or Lab) and
    // its colour components.
    ZygColorSpaceFamily family = kZygFamilyRGB;
    uint32_t components = 3;
    // The rendering intent the profile's header names.
    int32_t headerIntent = 0;
};

// Binds the colour engine's procedures from the lookup the library was
// started with; without them (no colour engine) no profile is read.
void bindColorEngine(BrixGetProcAddressPtr lookup);
void unbindColorEngine();

// The colour-engine profile read; nothing without a colour engine, for a
// handle the colour engine refuses, for bytes Little CMS cannot read, and
// for a colour space other than gray, RGB, CMYK or Lab. Throws when binder
// memory runs out.
std::optional<IccProfile> readIccProfile(const PimProfile* profile);

} // namespace zyg

#endif // ZYG_ICC_PROFILES_H
