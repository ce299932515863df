// The manager's colour spaces: those of profiles, by the profile's name and
// alpha; palette and uncalibrated spaces; the spaces documents name by tag;
// and taking entries out again.
#include "SVGPimColorMgr.h"

#include "SVGColorProfile.h"
#include "SVGPimColorSpace.h"
#include "ZygLocker.h"

#include <memory>

namespace {

// Releases a space nobody holds yet.
void discard(SVGColorSpace* space)
{
    space->AddRef();
    SVGColorSpace::ReleaseInstance(space);
}

// The value under the key, taken out of the dictionary; it may be
// destroyed by then, so the answer only tells whether there was one.
template <class Value>
Value* takeOut(SVGColorDictionary<Value>& dictionary, const XPString& key)
{
    Value* found = dictionary.Get(key);
    dictionary.Remove(key);
    return found;
}

} // namespace

SVGColorSpace* SVGPimColorMgr::CreateSpaceFromProfile(SVGColorProfile& profile, bool alpha)
{
    const std::unique_ptr<XPString> name(SVGColorSpace::MakeName(&profile, alpha));
    if (!name)
        return nullptr;
    if (SVGColorSpace* registered = m_colorSpaces->Get(*name))
        return registered;
    ZygLocker lock;
    SVGColorSpace* space = new SVGPimColorSpace(this, profile, alpha);
    if (!m_colorSpaces->Add(*name, space)) {
        discard(space);
        return nullptr;
    }
    return space;
}

SVGColorSpace* SVGPimColorMgr::CreateColorSpace(SVGColorProfile& profile, bool alpha)
{
    return isActive() ? CreateSpaceFromProfile(profile, alpha) : nullptr;
}

SVGColorSpace* SVGPimColorMgr::GetColorSpace(XPString& name)
{
    return isActive() ? m_colorSpaces->Get(name) : nullptr;
}

SVGColorSpace* SVGPimColorMgr::CreateIndexedColorSpace(SVGColorSpace* base, _SVGImageRecord* record)
{
    if (!isActive())
        return nullptr;
    ZygLocker lock;
    return new SVGPimColorSpace(this, base, record);
}

// Also while colour management is off: images still need a space. A space
// that cannot be registered (a full dictionary) is handed out all the same.
SVGColorSpace* SVGPimColorMgr::CreateUncalibratedColorSpace(const XPString& name)
{
    if (!Initialized())
        return nullptr;
    if (SVGColorSpace* registered = m_colorSpaces->Get(name))
        return registered;
    ZygLocker lock;
    SVGColorSpace* space = new SVGPimColorSpace(this);
    m_colorSpaces->Add(name, space);
    return space;
}

SVGColorSpace* SVGPimColorMgr::GetCSByTag(const XPString& tag, bool alpha)
{
    const std::unique_ptr<XPString> key(FormKeyName(tag, alpha));
    return key ? m_tags->Get(*key) : nullptr;
}

void SVGPimColorMgr::AddCSByTag(const XPString& key, SVGColorSpace* space)
{
    if (!Initialized() || !space)
        return;
    if (GetCSByTag(key, space->hasAlpha()))
        RemoveCSTag(key, true);
    m_tags->Add(key, space);
}

SVGColorSpace* SVGPimColorMgr::RemoveCSTag(const XPString& tag, bool alpha)
{
    const std::unique_ptr<XPString> key(FormKeyName(tag, alpha));
    return key ? takeOut(*m_tags, *key) : nullptr;
}

SVGColorSpace* SVGPimColorMgr::FlushColorSpace(const XPString& name)
{
    return Initialized() ? takeOut(*m_colorSpaces, name) : nullptr;
}

SVGColorProfile* SVGPimColorMgr::FlushColorProfile(const XPString& name)
{
    return Initialized() ? takeOut(*m_profiles, name) : nullptr;
}

SVGColorSpace* SVGPimColorMgr::CloneColorSpaceNoAlpha(const XPString& tag)
{
    const std::unique_ptr<XPString> key(FormKeyName(tag, false));
    if (!key)
        return nullptr;
    if (SVGColorSpace* tagged = m_tags->Get(*key))
        return tagged;
    SVGColorSpace* withAlpha = m_tags->Get(tag);
    if (!withAlpha)
        return nullptr;
    SVGColorProfile* profile = withAlpha->GetColorProfile();
    if (!profile)
        return withAlpha;
    SVGColorSpace* clone = CreateSpaceFromProfile(*profile, false);
    if (clone)
        AddCSByTag(*key, clone);
    return clone;
}
