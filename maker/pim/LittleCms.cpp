/*
 * Keeps one private Little CMS context, which must be started before profiles are read or built;
 * without it both answer empty. Reading opens the bytes in memory and takes the identifier and
 * description from the open profile. Building makes an sRGB profile, names it, stamps its digest
 * and saves it to a vector.
 */
#include "LittleCms.h"

#include <memory>

namespace pim {

const char kBuiltInSRGBDescription[] = "sRGB IEC61966-2.1";

namespace {

cmsContext s_context = nullptr;

void ignoreError(cmsContext, cmsUInt32Number, const char*)
{
}

struct CloseProfile {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using ProfileHandle = std::unique_ptr<void, CloseProfile>;

std::string descriptionOf(cmsHPROFILE profile)
{
    const cmsUInt32Number size = cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", nullptr, 0);
    if (size == 0)
        return std::string();
    // The size counts the terminating null, so the text is cut at the first null afterwards.
    std::string text(size, '\0');
    cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", text.data(), size);
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    return text;
}

ProfileId idOf(cmsHPROFILE profile)
{
    ProfileId id{};
    cmsGetHeaderProfileID(profile, id.data());
    // cmsMD5computeID stores the digest in the open profile's header, so a second read fetches it;
    // if computing fails, the identifier stays zero.
    if (isZero(id) && cmsMD5computeID(profile))
        cmsGetHeaderProfileID(profile, id.data());
    return id;
}

bool describe(cmsHPROFILE profile, const char* text)
{
    cmsMLU* description = cmsMLUalloc(littleCms(), 1);
    if (!description)
        return false;
    const bool written = cmsMLUsetASCII(description, "en", "US", text) &&
                         cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
    // cmsWriteTag keeps its own copy, so this one is freed whether or not the write succeeded.
    cmsMLUfree(description);
    return written;
}

} // namespace

bool startLittleCms()
{
    if (s_context)
        return true;
    s_context = cmsCreateContext(nullptr, nullptr);
    if (!s_context)
        return false;
    cmsSetLogErrorHandlerTHR(s_context, &ignoreError);
    return true;
}

void stopLittleCms()
{
    if (s_context)
        cmsDeleteContext(s_context);
    s_context = nullptr;
}

cmsContext littleCms()
{
    return s_context;
}

std::optional<ProfileFacts> readProfileFacts(const uint8_t* bytes, uint32_t length)
{
    if (!s_context)
        return std::nullopt;
    const ProfileHandle profile(cmsOpenProfileFromMemTHR(s_context, bytes, length));
    if (!profile)
        return std::nullopt;
    ProfileFacts facts;
    facts.id = idOf(profile.get());
    facts.description = descriptionOf(profile.get());
    if (facts.description.empty()) {
        if (isZero(facts.id))
            return std::nullopt;
        facts.description = hexOf(facts.id);
    }
    return facts;
}

std::vector<uint8_t> builtInSRGBBytes()
{
    if (!s_context)
        return {};
    const ProfileHandle profile(cmsCreate_sRGBProfileTHR(s_context));
    cmsUInt32Number size = 0;
    // The description goes in before the digest is computed, so that the digest covers it. Saving
    // to a null buffer only reports the size needed.
    if (!profile || !describe(profile.get(), kBuiltInSRGBDescription) || !cmsMD5computeID(profile.get()) ||
        !cmsSaveProfileToMem(profile.get(), nullptr, &size) || size == 0)
        return {};
    std::vector<uint8_t> bytes(size);
    if (!cmsSaveProfileToMem(profile.get(), bytes.data(), &size) || size != bytes.size())
        return {};
    return bytes;
}

} // namespace pim
