// ICC profiles for the colour tests, made with Little CMS itself, and a
// private folder of installed profiles.
#ifndef ICC_PROFILE_TEST_SUPPORT_H
#define ICC_PROFILE_TEST_SUPPORT_H

#include "FileTestDirectory.h"

#include <lcms2.h>
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace graphicstest {

// The bytes of a profile made with Little CMS, which is closed.
inline std::vector<uint8_t> savedProfile(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// A gray profile with a linear tone curve.
inline std::vector<uint8_t> linearGrayProfile()
{
    cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
    cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), linear);
    cmsFreeToneCurve(linear);
    return savedProfile(profile);
}

// An RGB profile with the sRGB primaries and white point and linear tone
// curves (gamma 1.0), with the given description (none for null) and,
// unless told otherwise, its profile identifier in the header.
inline std::vector<uint8_t> linearRGBProfile(const char* description = "Test Linear RGB", bool withId = true)
{
    const cmsCIExyY white = {0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
    cmsToneCurve* curves[3] = {linear, linear, linear};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(linear);
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, nullptr);
    if (description) {
        cmsMLU* text = cmsMLUalloc(nullptr, 1);
        cmsMLUsetASCII(text, "en", "US", description);
        cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
        cmsMLUfree(text);
    }
    if (withId)
        cmsMD5computeID(profile);
    return savedProfile(profile);
}

using ProfileId = std::array<uint8_t, 16>;

// The identifier in a profile's header.
inline ProfileId headerIdOf(const std::vector<uint8_t>& bytes)
{
    ProfileId id{};
    std::copy(bytes.begin() + 84, bytes.begin() + 100, id.begin());
    return id;
}

inline std::string hexOf(const ProfileId& id)
{
    std::string text;
    char digits[3];
    for (uint8_t byte : id) {
        snprintf(digits, sizeof digits, "%02x", byte);
        text += digits;
    }
    return text;
}

// A folder that stands as $XDG_DATA_HOME while the object lives: its
// "icc" subfolder is where the colour engine finds the user's profiles.
class InstalledProfiles {
public:
    InstalledProfiles()
    {
        const char* old = std::getenv("XDG_DATA_HOME");
        m_hadOld = old != nullptr;
        m_old = old ? old : "";
        mkdir(m_folder.file("icc").c_str(), 0700);
        setenv("XDG_DATA_HOME", m_folder.path().c_str(), 1);
    }
    ~InstalledProfiles()
    {
        if (m_hadOld)
            setenv("XDG_DATA_HOME", m_old.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    InstalledProfiles(const InstalledProfiles&) = delete;
    InstalledProfiles& operator=(const InstalledProfiles&) = delete;

    // Installs the bytes under the name and answers the file's path.
    std::string install(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        return m_folder.write("icc/" + name, std::string(bytes.begin(), bytes.end()));
    }

private:
    FileTestDirectory m_folder;
    std::string m_old;
    bool m_hadOld = false;
};

} // namespace graphicstest

#endif // ICC_PROFILE_TEST_SUPPORT_H
