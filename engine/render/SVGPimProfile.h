// A colour profile over the colour engine: the colour engine's profile,
// referenced while this lives, and the graphics manager's profile made
// from it with the rendering intent.
#ifndef SVG_PIM_PROFILE_H
#define SVG_PIM_PROFILE_H

#include "CZygObjects.h"
#include "SVGColorProfile.h"

class SVGPimProfile : public SVGColorProfile {
public:
    SVGPimProfile(SVGColorMgr* manager, PimProfile* profile, eRenderIntent intent);
    // The intent as a document names it (see EncodeRenderingIntent).
    SVGPimProfile(SVGColorMgr* manager, PimProfile* profile, const XPString& intent);

    ZygColorProfile* GetPlatformProfile() override { return m_zygProfile.getObject(); }
    // The colour engine's description; null when it cannot give one.
    XPString* GetProfileDescription() override;

    // A counted copy of the graphics manager's profile (empty when it
    // could not be made).
    CZygColorProfile GetZygProfile() const { return m_zygProfile; }
    PimProfile* getPimProfile() const { return m_pimProfile; }

    // The graphics manager's intent: 0 to 3 as they are, the default -1.
    static VLMRenderIntent MapRenderingIntent(eRenderIntent intent);

protected:
    ~SVGPimProfile() override;

private:
    PimProfile* m_pimProfile;
    CZygColorProfile m_zygProfile;
};

#endif // SVG_PIM_PROFILE_H
