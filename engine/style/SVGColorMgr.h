// The process-wide colour manager as the colour values see it: colour
// spaces found by profile name, and profile loads.
//
// This is the minimal manager that the colour values need until rendering
// brings the real one: it cannot load profiles (DownloadProfile answers
// false and starts nothing); it knows only the colour spaces that have
// been registered with it.
#ifndef SVG_COLOR_MGR_H
#define SVG_COLOR_MGR_H

#include "XPMemory.h"
#include "XPString.h"

class ExternalResourceObserver;
class SVGColorSpace;
class SVGContext;

class SVGColorMgr : public XPAllocated {
public:
    // The manager with one more reference; null when it cannot be set up.
    static SVGColorMgr* GetInstance();
    // Gives back one reference taken by GetInstance.
    static void ReleaseInstance();
    // References currently held (for checking that callers pair their calls).
    static long referenceCount();

    virtual ~SVGColorMgr();

    // Whether colour management is off (the stand-in never turns it off).
    virtual bool CMSDisabled() const { return false; }
    // The space registered under the name, or null.
    virtual SVGColorSpace* GetCSByTag(const XPString& profileName, bool);
    virtual void RemoveProfileLoader(const XPString& profileName);
    // True when a load was started or joined; the stand-in loads nothing.
    virtual bool DownloadProfile(SVGContext* context, XPString& profileName, XPString& profileURI,
                                 XPString& localProfileID, XPString& renderingIntent,
                                 ExternalResourceObserver* observer);

    // Registers (or with null, removes) the space of a profile name; the
    // manager owns it.
    void RegisterColorSpace(const XPString& profileName, SVGColorSpace* space);
    // How many times a loader was dropped and a load was asked for.
    long removedLoaderCount() const { return m_removedLoaders; }
    long downloadRequestCount() const { return m_downloadRequests; }

private:
    struct Entry;

    SVGColorMgr() = default;
    Entry* find(const XPString& profileName) const;

    Entry* m_entries = nullptr;
    long m_removedLoaders = 0;
    long m_downloadRequests = 0;
    static long s_references;
};

#endif // SVG_COLOR_MGR_H
