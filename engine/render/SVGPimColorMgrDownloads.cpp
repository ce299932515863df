// The manager's profile downloads: one loader per profile name, which
// later requests for the name join.
#include "SVGPimColorMgr.h"

#include "ExternalResourceObserver.h"
#include "SVGProfileLoader.h"
#include "URLConnection.h"

bool SVGPimColorMgr::IsProfileLoading(XPString& name)
{
    return Initialized() && (CMSDisabled() || m_loaders->Get(name));
}

// While colour management is off there is nothing to load: the answer is
// success and the observer is not kept waiting.
bool SVGPimColorMgr::DownloadProfile(SVGContext* context, XPString& name, XPString& source,
                                     XPString& local, XPString& intent,
                                     ExternalResourceObserver* observer)
{
    if (!Initialized())
        return false;
    if (CMSDisabled())
        return true;
    SVGProfileLoader* loader = m_loaders->Get(name);
    const bool joining = loader != nullptr;
    if (!joining) {
        if (GetCSByTag(name, true))
            return false;
        loader = new SVGProfileLoader(this, context, name, source, local, intent);
        if (!m_loaders->Add(name, loader)) {
            SVGProfileLoader::ReleaseInstance(loader);
            return false;
        }
    }
    if (observer) {
        loader->Attach(observer);
        observer->IncrementAncestors();
    }
    if (!joining)
        loader->startDownload();
    else if (loader->getStatus() == URLConnection::kComplete)
        // A finished download tells no one again: whoever joins it hears
        // its outcome now rather than wait for ever.
        loader->Notify(GetCSByTag(name, true) != nullptr);
    return true;
}

bool SVGPimColorMgr::AbortProfileLoad(const XPString& name)
{
    if (!Initialized())
        return false;
    if (CMSDisabled())
        return true;
    SVGProfileLoader* loader = m_loaders->Get(name);
    if (loader)
        loader->releaseConnection();
    return loader != nullptr;
}

bool SVGPimColorMgr::RemoveProfileLoader(const XPString& name)
{
    if (!Initialized())
        return false;
    if (CMSDisabled())
        return true;
    if (!m_loaders->Get(name))
        return false;
    m_loaders->Remove(name);
    return true;
}

void SVGPimColorMgr::FlushProfileLoader(const XPString& name)
{
    if (!Initialized())
        return;
    SVGProfileLoader* loader = m_loaders->Get(name);
    if (loader && loader->getStatus() == URLConnection::kComplete)
        RemoveProfileLoader(name);
    else
        AbortProfileLoad(name);
}

bool SVGPimColorMgr::DetachFromProfileLoader(const XPString& name, Observer* observer)
{
    if (!Initialized())
        return false;
    SVGProfileLoader* loader = m_loaders->Get(name);
    if (loader)
        loader->Detach(observer);
    return loader != nullptr;
}
