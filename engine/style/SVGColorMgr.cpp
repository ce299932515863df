/*
 * Keeps one shared colour manager and forms names for spaces, profiles and tags. GetInstance calls
 * the installed factory on first use and counts a reference for each successful call;
 * ReleaseInstance takes one back. Disposing of a space or profile goes through its own class's
 * ReleaseInstance.
 */
#include "SVGColorMgr.h"

#include "SVGColorProfile.h"
#include "SVGColorSpace.h"

SVGColorMgr* SVGColorMgr::_instance = nullptr;
bool SVGColorMgr::_bInitializeFailed = false;
SVGColorMgr::Factory SVGColorMgr::s_factory = nullptr;

void SVGColorMgr::setFactory(Factory factory)
{
    s_factory = factory;
}

SVGColorMgr* SVGColorMgr::GetInstance()
{
    // A factory that returns null leaves the failure flag clear, so a later call tries again.
    if (!_instance && !_bInitializeFailed && s_factory)
        _instance = s_factory();
    if (_instance && !_instance->Initialized()) {
        delete _instance;
        _instance = nullptr;
        _bInitializeFailed = true;
    }
    if (_instance)
        _instance->AddRef();
    return _instance;
}

void SVGColorMgr::ReleaseInstance()
{
    if (!_instance)
        return;
    // A new manager counts 0 and GetInstance raises it to 1, so a single matching release destroys
    // it.
    if (--_instance->m_refCount <= 0) {
        delete _instance;
        _instance = nullptr;
    }
}

int32_t SVGColorMgr::referenceCount()
{
    return _instance ? _instance->m_refCount : 0;
}

void SVGColorMgr::DisposeColorSpace(SVGColorSpace* space)
{
    SVGColorSpace::ReleaseInstance(space);
}

void SVGColorMgr::DisposeColorProfile(SVGColorProfile* profile)
{
    SVGColorProfile::ReleaseInstance(profile);
}

XPString* SVGColorMgr::FormColorSpaceName(SVGColorSpace* space, bool alpha)
{
    return Initialized() && space ? SVGColorSpace::MakeName(space->GetColorProfile(), alpha)
                                  : nullptr;
}

XPString* SVGColorMgr::FormColorProfileName(SVGColorProfile* profile)
{
    return Initialized() && profile ? profile->MakeName() : nullptr;
}

XPString* SVGColorMgr::FormKeyName(const XPString& tag, bool alpha)
{
    if (!Initialized())
        return nullptr;
    XPString* key = new XPString(tag);
    if (!alpha)
        *key += "-NOALPHA";
    return key;
}
