/*
 * Ties a colour-engine profile to the graphics-manager profile made from it. The constructor takes
 * a reference on the first and creates the second under ZygLocker, and the destructor lets both go
 * under the same lock; an intent given as text is encoded first and then takes the same path.
 */
#include "SVGPimProfile.h"

#include "CPim.h"
#include "CZygFactories.h"
#include "ZygLocker.h"

#include <vector>

SVGPimProfile::SVGPimProfile(SVGColorMgr* manager, PimProfile* profile, eRenderIntent intent)
    : SVGColorProfile(manager, intent), m_pimProfile(profile)
{
    ZygLocker lock;
    CPim::ReferenceProfile(m_pimProfile);
    m_zygProfile = CZygColorProfile(
        CZygNewColorProfile::NewICCProfile(MapRenderingIntent(intent), profile, nullptr));
}

SVGPimProfile::SVGPimProfile(SVGColorMgr* manager, PimProfile* profile, const XPString& intent)
    : SVGPimProfile(manager, profile, EncodeRenderingIntent(intent))
{
}

SVGPimProfile::~SVGPimProfile()
{
    ZygLocker lock;
    CPim::UnReferenceProfile(m_pimProfile);
    m_zygProfile = CZygColorProfile();
}

// The length first, then the text into a buffer of that length.
XPString* SVGPimProfile::GetProfileDescription()
{
    PimString* description = nullptr;
    if (CPim::ProfileDescription(m_pimProfile, &description) != kPimNoErr)
        return nullptr;
    XPString* text = nullptr;
    uint32_t length = 256;
    if (CPim::StringASCII(description, nullptr, &length, 256) == kPimNoErr) {
        // The extra zeroed byte keeps the text terminated even when the second call fills the
        // whole length: 17 characters get a buffer of 18.
        std::vector<char> buffer(size_t(length) + 1, '\0');
        if (CPim::StringASCII(description, buffer.data(), &length, length) == kPimNoErr)
            text = new XPString(buffer.data(), length);
    }
    // Reached whether or not the text could be read, so the description's reference is given back
    // on both paths.
    CPim::UnReferenceString(description);
    return text;
}

VLMRenderIntent SVGPimProfile::MapRenderingIntent(eRenderIntent intent)
{
    return intent >= kRenderIntentPerceptual && intent <= kRenderIntentAbsoluteColorimetric ? intent
                                                                                            : -1;
}
