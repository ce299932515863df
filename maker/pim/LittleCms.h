// Little CMS as the colour engine uses it: one context of its own, so that
// its settings never reach the graphics manager's use of the same library,
// and whose errors go nowhere (bytes that are no profile are an answer,
// not a message).
#ifndef PIM_LITTLE_CMS_H
#define PIM_LITTLE_CMS_H

#include "ICCBytes.h"

#include <lcms2.h>

#include <optional>
#include <string>
#include <vector>

namespace pim {

// The context, made by start and deleted by stop; null in between.
bool startLittleCms();
void stopLittleCms();
cmsContext littleCms();

// What the engine is told of a profile: its description (or, when it has
// none, its identifier in hexadecimal) and its identifier (the header's,
// or the MD5 digest Little CMS computes for a header without one).
struct ProfileFacts {
    std::string description;
    ProfileId id{};
};

// The facts of the profile in exactly length bytes; nothing when Little
// CMS cannot read them or the profile has neither description nor
// identifier.
std::optional<ProfileFacts> readProfileFacts(const uint8_t* bytes, uint32_t length);

// The bytes of the built-in sRGB profile, described as
// kBuiltInSRGBDescription; empty when it cannot be made.
extern const char kBuiltInSRGBDescription[];
std::vector<uint8_t> builtInSRGBBytes();

} // namespace pim

#endif // PIM_LITTLE_CMS_H
