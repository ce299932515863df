// A colour profile as the colour manager hands it out: a rendering intent
// and, in the concrete profile of the rendering layer, the colour engine's
// profile with the graphics manager's profile made from it. Counted:
// ReleaseInstance gives a reference back and the last one destroys it.
#ifndef SVG_COLOR_PROFILE_H
#define SVG_COLOR_PROFILE_H

#include <cstdint>

#include "XPMemory.h"
#include "XPString.h"

class SVGColorMgr;
struct ZygColorProfile;

// Rendering intents, as documents name them.
enum eRenderIntent {
    kRenderIntentPerceptual = 0,
    kRenderIntentRelativeColorimetric = 1,
    kRenderIntentSaturation = 2,
    kRenderIntentAbsoluteColorimetric = 3,
    kRenderIntentDefault = 4
};

class SVGColorProfile : public XPAllocated {
public:
    SVGColorProfile(const SVGColorProfile&) = delete;
    SVGColorProfile& operator=(const SVGColorProfile&) = delete;

    // The graphics manager's profile; null when it could not be made.
    virtual ZygColorProfile* GetPlatformProfile() = 0;
    // A new string of the profile's description; null when the colour
    // engine cannot give it.
    virtual XPString* GetProfileDescription() = 0;

    void AddRef() { ++m_refCount; }
    eRenderIntent GetRenderingIntent() const { return m_intent; }
    // A new string of the intent's text.
    XPString* GetRenderingIntentAsString() const;
    // A new string of the profile's name, its description, "-" and its
    // intent's text; null without a description.
    XPString* MakeName();
    // A new string of the two joined by "-".
    static XPString* MakeName(XPString& description, XPString& intent);

    // One reference less; at 0 or below the profile is destroyed.
    static void ReleaseInstance(SVGColorProfile* profile);

    // The intent of a text, compared exactly with "perceptual",
    // "relative-colorimetric", "saturation", "absolute-colorimetric" and
    // "default"; any other text, "auto" among them, is the default.
    static eRenderIntent EncodeRenderingIntent(const XPString& text);
    // The text of an intent; "default" for a value out of range.
    static const char* textOf(eRenderIntent intent);

    SVGColorMgr* getColorMgr() const { return m_manager; }

protected:
    // No reference yet: the first owner takes it.
    SVGColorProfile(SVGColorMgr* manager, eRenderIntent intent)
        : m_manager(manager), m_intent(intent)
    {
    }
    virtual ~SVGColorProfile() = default;

private:
    SVGColorMgr* m_manager;
    int32_t m_refCount = 0;
    eRenderIntent m_intent;
};

#endif // SVG_COLOR_PROFILE_H
