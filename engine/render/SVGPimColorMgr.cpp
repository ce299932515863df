// The manager's start-up and its profiles: the display's, the default
// sRGB one, those named by documents and those made from ICC bytes.
#include "SVGPimColorMgr.h"

#include "CPim.h"
#include "SVGPimColorSpace.h"
#include "SVGPimProfile.h"
#include "SVGProfileLoader.h"
#include "SVGZygPortStatics.h"
#include "XPStringUtils.h"
#include "ZygLocker.h"

#include <cstdint>
#include <limits>
#include <memory>

namespace {

// Not a profile's own name, which has the form description-intent. A display whose profile is
// itself sRGB therefore gets an entry apart from the default sRGB profile.
const char kDisplayKey[] = "Display";
const char kSRGBDescription[] = "sRGB IEC61966-2.1";

// Releases a profile nobody holds yet.
void discard(SVGColorProfile* profile)
{
    // The count must go up before it can come down: releasing the reference taken here is what
    // destroys the object.
    profile->AddRef();
    SVGColorProfile::ReleaseInstance(profile);
}

// A name that is 1 to 32 hexadecimal digits as a profile identifier: two
// digits a byte, the digits and bytes that are missing 0.
bool identifierOf(const XPString& name, uint8_t id[16])
{
    const size_t length = name.length();
    // Rejecting more than 32 digits first keeps i / 2 at 15 or below in the loop, within the 16
    // bytes.
    if (length == 0 || length > 32)
        return false;
    for (int i = 0; i < 16; ++i)
        id[i] = 0;
    for (size_t i = 0; i < length; ++i) {
        const int digit = XPStringUtils::hexDigitValue(name[i]);
        if (digit < 0)
            return false;
        // Even positions fill the high half of a byte, odd ones the low half: "a1f" gives a1 and
        // f0, then fourteen bytes of 0.
        id[i / 2] |= static_cast<uint8_t>(i % 2 == 0 ? digit << 4 : digit);
    }
    return true;
}

} // namespace

void SVGPimColorMgr::installFactory()
{
    SVGColorMgr::setFactory(&SVGPimColorMgr::create);
}

SVGColorMgr* SVGPimColorMgr::create()
{
    if (!SVGZygPortStatics::VelmarIsInitialized())
        return nullptr;
    return new SVGPimColorMgr;
}

SVGPimColorMgr::SVGPimColorMgr()
    : m_colorSpaces(new SVGColorSpaceDict), m_profiles(new SVGColorProfileDict),
      m_tags(new SVGColorSpaceDict), m_loaders(new SVGProfileLoaderDict)
{
    // The status stays 0 here, so even GetDisplayProfile answers null for want of kEngineBound.
    if (!SVGZygPortStatics::VelmarIsInitialized())
        return;
    // The order matters: Init is called only once the library is known to be loaded.
    if (CMSDisabled() || !SVGZygPortStatics::isPimLoaded() || !CPim::Init()) {
        disable();
        return;
    }
    // Must be set before the next call, since GetDisplayProfile answers null without this bit.
    m_status = kEngineBound;
    // Without a display profile or a default space colours cannot be
    // managed; the manager still serves what needs no profile.
    if (!GetDisplayProfile()) {
        disable();
        return;
    }
    m_status |= kDisplayProfile;
    // This works before setInitialized because it goes through CreateSpaceFromProfile.
    // CreateColorSpace would refuse, as it asks isActive first.
    if (!GetDefaultColorSpace(true)) {
        disable();
        return;
    }
    // A full start thus ends with 1 + 2 + 4 + 8 = 15.
    m_status |= kDefaultSpace | kStarted;
    setInitialized(true);
}

SVGPimColorMgr::~SVGPimColorMgr()
{
    ZygLocker lock;
    delete m_colorSpaces;
    delete m_profiles;
    delete m_tags;
    delete m_loaders;
}

void SVGPimColorMgr::disable()
{
    // Assigned, not added: bits gathered so far are dropped, so a start that fails at the default
    // space goes from 3 to 16.
    m_status = kDisabled;
    setCMSDisabled(true);
    // Disabled still counts as initialized, because CreateUncalibratedColorSpace asks only for
    // that.
    setInitialized(true);
}

SVGColorProfile* SVGPimColorMgr::GetDisplayProfile()
{
    if (CMSDisabled() || !(m_status & kEngineBound))
        return nullptr;
    if (SVGColorProfile* registered = m_profiles->Get(kDisplayKey))
        return registered;
    PimProfile* monitor = nullptr;
    // Both are checked, as a call can succeed and still give no profile.
    if (CPim::MainMonitorProfile(&monitor) != kPimNoErr || !monitor)
        return nullptr;
    SVGColorProfile* profile = new SVGPimProfile(this, monitor, kRenderIntentDefault);
    CPim::UnReferenceProfile(monitor);
    m_profiles->Add(kDisplayKey, profile);
    return profile;
}

SVGColorProfile* SVGPimColorMgr::GetDefaultProfile()
{
    if (CMSDisabled())
        return nullptr;
    // The same text GetColorProfile builds for sRGB with the intent "default", so both ways lead
    // to one entry.
    static const XPString key = XPString(kSRGBDescription) + "-default";
    if (SVGColorProfile* registered = m_profiles->Get(key))
        return registered;
    PimProfile* sRGB = nullptr;
    if (CPim::ProfileFromCode(&sRGB, kPimCodeSRGB) != kPimNoErr || !sRGB)
        return nullptr;
    SVGColorProfile* profile = new SVGPimProfile(this, sRGB, kRenderIntentDefault);
    CPim::UnReferenceProfile(sRGB);
    if (!m_profiles->Add(key, profile)) {
        discard(profile);
        return nullptr;
    }
    return profile;
}

SVGColorSpace* SVGPimColorMgr::GetDefaultColorSpace(bool alpha)
{
    if (CMSDisabled())
        return nullptr;
    SVGColorProfile* profile = GetDefaultProfile();
    if (!profile)
        return nullptr;
    XPString& name = m_defaultSpaceNames[alpha ? 1 : 0];
    // Only the name is kept, not the space. If the space has been flushed, the lookup fails and it
    // is made again below.
    if (!name.empty()) {
        if (SVGColorSpace* registered = m_colorSpaces->Get(name))
            return registered;
    } else if (const std::unique_ptr<XPString> made{SVGColorSpace::MakeName(profile, alpha)}) {
        name = *made;
    }
    return CreateSpaceFromProfile(*profile, alpha);
}

SVGColorProfile* SVGPimColorMgr::GetColorProfile(XPString& name)
{
    return GetColorProfile(name, "default");
}

PimProfile* SVGPimColorMgr::findPimProfile(const XPString& name, bool sRGB)
{
    PimProfile* found = nullptr;
    if (sRGB) {
        CPim::ProfileFromCode(&found, kPimCodeSRGB);
        return found;
    }
    CPim::BuildDatabase(0, nullptr);
    PimString* description = nullptr;
    if (CPim::MakeString(&description, name.c_str(), 0) == kPimNoErr) {
        CPim::ProfileFromDescription(&found, description);
        CPim::UnReferenceString(description);
    }
    uint8_t id[16];
    // The description wins: a name such as "abc" is tried as an identifier only when no profile is
    // described so.
    if (!found && identifierOf(name, id))
        CPim::ProfileFromID(&found, id);
    return found;
}

SVGColorProfile* SVGPimColorMgr::GetColorProfile(XPString& name, const XPString& intent)
{
    if (!isActive())
        return nullptr;
    const bool sRGB = name.compare("sRGB") == 0 || name.compare(kSRGBDescription) == 0;
    // Both sRGB names share a key: "sRGB" with "relative-colorimetric" becomes "sRGB
    // IEC61966-2.1-relative-colorimetric".
    XPString key = sRGB ? XPString(kSRGBDescription) : name;
    key += "-";
    key += intent;
    // The key holds the name as requested. A profile asked for by identifier is registered under
    // its description, so it misses here each time and is matched in registerUnderOwnName instead.
    if (SVGColorProfile* registered = m_profiles->Get(key))
        return registered;
    PimProfile* found = findPimProfile(name, sRGB);
    if (!found)
        return nullptr;
    SVGColorProfile* profile = new SVGPimProfile(this, found, intent);
    CPim::UnReferenceProfile(found);
    return registerUnderOwnName(profile, true);
}

SVGColorProfile* SVGPimColorMgr::CreateColorProfile(unsigned char* bytes, unsigned long length)
{
    return Initialized() ? CreateColorProfile(bytes, length, "default") : nullptr;
}

SVGColorProfile* SVGPimColorMgr::CreateColorProfile(unsigned char* bytes, unsigned long length,
                                                    const XPString& intent)
{
    // The engine takes a 32-bit length; without this check the cast below would cut a longer one
    // short, 2^32 + 200 to 200.
    if (!isActive() || length > std::numeric_limits<uint32_t>::max())
        return nullptr;
    PimProfile* made = nullptr;
    if (CPim::MakeBufferProfile(&made, bytes, static_cast<uint32_t>(length)) != kPimNoErr || !made)
        return nullptr;
    SVGColorProfile* profile = new SVGPimProfile(this, made, intent);
    CPim::UnReferenceProfile(made);
    // Unlike a lookup by name, a taken name answers null: the caller is not given a registered
    // profile in place of its own bytes.
    return registerUnderOwnName(profile, false);
}

// A profile without a name (no description) cannot be registered, so it
// is never handed out.
SVGColorProfile* SVGPimColorMgr::registerUnderOwnName(SVGColorProfile* profile,
                                                      bool answerRegistered)
{
    const std::unique_ptr<XPString> name(profile->MakeName());
    if (name) {
        if (SVGColorProfile* registered = m_profiles->Get(*name)) {
            discard(profile);
            return answerRegistered ? registered : nullptr;
        }
        if (m_profiles->Add(*name, profile))
            return profile;
    }
    // Reached without a name or when the dictionary refuses the entry, for instance because it is
    // full.
    discard(profile);
    return nullptr;
}
