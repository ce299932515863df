#include "SVGColorMgr.h"

#include "SVGColorSpace.h"

long SVGColorMgr::s_references = 0;

struct SVGColorMgr::Entry : public XPAllocated {
    XPString name;
    SVGColorSpace* space;
    Entry* next;
};

SVGColorMgr* SVGColorMgr::GetInstance()
{
    // Lives until library unload, so registered spaces survive the last
    // released reference.
    static SVGColorMgr manager;
    ++s_references;
    return &manager;
}

void SVGColorMgr::ReleaseInstance()
{
    if (s_references > 0)
        --s_references;
}

long SVGColorMgr::referenceCount()
{
    return s_references;
}

SVGColorMgr::~SVGColorMgr()
{
    while (m_entries != nullptr) {
        Entry* next = m_entries->next;
        delete m_entries->space;
        delete m_entries;
        m_entries = next;
    }
}

SVGColorMgr::Entry* SVGColorMgr::find(const XPString& profileName) const
{
    for (Entry* e = m_entries; e != nullptr; e = e->next) {
        if (e->name == profileName)
            return e;
    }
    return nullptr;
}

SVGColorSpace* SVGColorMgr::GetCSByTag(const XPString& profileName, bool)
{
    Entry* e = find(profileName);
    return e ? e->space : nullptr;
}

void SVGColorMgr::RemoveProfileLoader(const XPString&)
{
    ++m_removedLoaders;
}

bool SVGColorMgr::DownloadProfile(SVGContext*, XPString&, XPString&, XPString&, XPString&,
                                  ExternalResourceObserver*)
{
    ++m_downloadRequests;
    return false;
}

void SVGColorMgr::RegisterColorSpace(const XPString& profileName, SVGColorSpace* space)
{
    Entry** link = &m_entries;
    while (*link != nullptr && (*link)->name != profileName)
        link = &(*link)->next;
    if (*link != nullptr) {
        Entry* old = *link;
        if (old->space == space)
            return;
        delete old->space;
        if (space != nullptr) {
            old->space = space;
            return;
        }
        *link = old->next;
        delete old;
        return;
    }
    if (space == nullptr)
        return;
    Entry* e = new Entry;
    e->name = profileName;
    e->space = space;
    e->next = m_entries;
    m_entries = e;
}
