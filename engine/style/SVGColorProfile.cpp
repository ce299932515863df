/*
 * Converts rendering intents to and from text, builds profile names from description and intent,
 * and ends a profile's life when its last reference is released.
 */
#include "SVGColorProfile.h"

#include <memory>

namespace {

// Indexed by eRenderIntent, so the order must follow the enum values 0 to 4.
const char* const kIntentTexts[] = {"perceptual", "relative-colorimetric", "saturation",
                                    "absolute-colorimetric", "default"};

} // namespace

const char* SVGColorProfile::textOf(eRenderIntent intent)
{
    return intent >= kRenderIntentPerceptual && intent <= kRenderIntentDefault
        ? kIntentTexts[intent]
        : "default";
}

eRenderIntent SVGColorProfile::EncodeRenderingIntent(const XPString& text)
{
    // Stops before the default intent, since "default" and unmatched texts both reach the final
    // return.
    for (int intent = kRenderIntentPerceptual; intent < kRenderIntentDefault; ++intent) {
        if (text.compare(kIntentTexts[intent]) == 0)
            return static_cast<eRenderIntent>(intent);
    }
    return kRenderIntentDefault;
}

XPString* SVGColorProfile::GetRenderingIntentAsString() const
{
    return new XPString(textOf(m_intent));
}

XPString* SVGColorProfile::MakeName()
{
    const std::unique_ptr<XPString> description(GetProfileDescription());
    if (!description)
        return nullptr;
    XPString intent(textOf(m_intent));
    return MakeName(*description, intent);
}

XPString* SVGColorProfile::MakeName(XPString& description, XPString& intent)
{
    XPString* name = new XPString(description);
    *name += "-";
    *name += intent;
    return name;
}

void SVGColorProfile::ReleaseInstance(SVGColorProfile* profile)
{
    // A profile that never got a reference goes from 0 to -1 and is deleted too.
    if (profile && --profile->m_refCount <= 0)
        delete profile;
}
