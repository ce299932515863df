// Little CMS inside libZyg: a context of its own, so that nothing set here
// reaches the colour engine's use of the same library, and whose errors go
// nowhere (a profile that cannot be read is an answer, not a message).
#ifndef ZYG_LITTLE_CMS_H
#define ZYG_LITTLE_CMS_H

#include "BinderMemory.h"

#include <lcms2.h>

#include <memory>

namespace zyg {

// The context, made on first use; null when it cannot be made.
cmsContext littleCms();
// Deletes the context (and with it nothing else: transforms and profiles
// are closed by their owners first).
void stopLittleCms();

struct CloseLcmsProfile {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using LcmsProfile = std::unique_ptr<void, CloseLcmsProfile>;

// A profile read from its bytes; null when Little CMS cannot read them.
LcmsProfile openProfile(const BinderVector<uint8_t>& bytes);
// The sRGB profile, which ports draw into unless told otherwise.
LcmsProfile openSRGBProfile();

} // namespace zyg

#endif // ZYG_LITTLE_CMS_H
