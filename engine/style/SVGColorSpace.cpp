/*
 * Ties the lifetime of a colour space to a counted reference on its profile, and derives the
 * space's name from that profile.
 */
#include "SVGColorSpace.h"

#include "SVGColorProfile.h"

SVGColorSpace::SVGColorSpace(SVGColorMgr* manager, SVGColorProfile* profile, bool alpha)
    : m_profile(profile), m_manager(manager), m_hasAlpha(alpha)
{
    if (m_profile)
        m_profile->AddRef();
}

SVGColorSpace::~SVGColorSpace()
{
    SVGColorProfile::ReleaseInstance(m_profile);
}

void SVGColorSpace::ReleaseInstance(SVGColorSpace* space)
{
    // The count starts at 0, so a space nobody took a reference on drops to -1 and is destroyed as
    // well.
    if (space && --space->m_refCount <= 0)
        delete space;
}

XPString* SVGColorSpace::MakeName(SVGColorProfile* profile, bool alpha)
{
    XPString* name = profile ? profile->MakeName() : nullptr;
    if (name && !alpha)
        *name += "--NOALPHA";
    return name;
}
