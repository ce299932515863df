/*
 * Opens colour profiles in one shared Little CMS context. Both openers fetch it through littleCms,
 * so opening a profile after stopLittleCms makes a new context.
 */
#include "LittleCms.h"

namespace zyg {

namespace {

cmsContext s_context = nullptr;

void ignoreError(cmsContext, cmsUInt32Number, const char*)
{
}

} // namespace

cmsContext littleCms()
{
    // A failed creation leaves this null, so the next call tries again.
    if (!s_context) {
        s_context = cmsCreateContext(nullptr, nullptr);
        if (s_context)
            cmsSetLogErrorHandlerTHR(s_context, &ignoreError);
    }
    return s_context;
}

void stopLittleCms()
{
    if (s_context)
        cmsDeleteContext(s_context);
    s_context = nullptr;
}

LcmsProfile openProfile(const BinderVector<uint8_t>& bytes)
{
    cmsContext context = littleCms();
    // Empty bytes are refused before Little CMS sees them.
    if (!context || bytes.empty())
        return nullptr;
    return LcmsProfile(cmsOpenProfileFromMemTHR(context, bytes.data(), static_cast<cmsUInt32Number>(bytes.size())));
}

LcmsProfile openSRGBProfile()
{
    cmsContext context = littleCms();
    return LcmsProfile(context ? cmsCreate_sRGBProfileTHR(context) : nullptr);
}

} // namespace zyg
