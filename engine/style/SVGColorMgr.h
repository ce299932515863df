// The process-wide colour manager: it hands out ICC colour profiles and the
// colour spaces made from them, knows the spaces documents name (tags),
// makes palette and uncalibrated spaces, and fetches profiles named by
// URL. This is the interface the value types and the document see; the
// rendering layer implements it over the colour engine and installs the
// factory that makes it (setFactory).
//
// Without a factory, and in a manager that did not start, every operation
// answers null, false or nothing, as declared here. One manager exists at
// a time: GetInstance makes it on first use, ReleaseInstance destroys it
// with its last reference.
#ifndef SVG_COLOR_MGR_H
#define SVG_COLOR_MGR_H

#include <cstdint>

#include "XPMemory.h"
#include "XPString.h"

class ExternalResourceObserver;
class ICCDataStream;
class Observer;
class SVGColorProfile;
class SVGColorSpace;
class SVGContext;
struct _SVGImageRecord;

class SVGColorMgr : public XPAllocated {
public:
    using Factory = SVGColorMgr* (*)();

    // How the manager is made; null makes none.
    static void setFactory(Factory factory);

    // The manager with one more reference, made when there is none; null
    // when none can be had. A manager that did not start is destroyed, and
    // none is made again for the rest of the process.
    static SVGColorMgr* GetInstance();
    // One reference less; the last destroys the manager.
    static void ReleaseInstance();
    // References held on the current manager (0 without one).
    static int32_t referenceCount();

    void AddRef() { ++m_refCount; }
    int32_t GetLastError() const { return m_lastError; }
    bool Initialized() const { return m_initialized != 0; }
    bool CMSDisabled() const { return m_cmsDisabled != 0; }

    SVGColorMgr(const SVGColorMgr&) = delete;
    SVGColorMgr& operator=(const SVGColorMgr&) = delete;

    // Profiles: the display's, the printer's, the default (sRGB) one, by
    // name (with an intent; "default" without), from ICC bytes.
    virtual SVGColorProfile* GetDisplayProfile() { return nullptr; }
    virtual SVGColorProfile* GetPrinterProfile() { return nullptr; }
    virtual SVGColorSpace* GetDefaultColorSpace(bool alpha) { return nullptr; }
    virtual SVGColorProfile* GetColorProfile(XPString& name) { return nullptr; }
    virtual SVGColorProfile* GetColorProfile(XPString& name, const XPString& intent)
    {
        return nullptr;
    }
    virtual SVGColorProfile* CreateColorProfile(ICCDataStream& stream) { return nullptr; }
    virtual SVGColorProfile* CreateColorProfile(unsigned char* bytes, unsigned long length)
    {
        return nullptr;
    }
    virtual SVGColorProfile* CreateColorProfile(unsigned char* bytes, unsigned long length,
                                                const XPString& intent)
    {
        return nullptr;
    }

    // Spaces: of a profile, by space name, over a base with an image's
    // palette, without profile under the caller's name.
    virtual SVGColorSpace* CreateColorSpace(SVGColorProfile& profile, bool alpha)
    {
        return nullptr;
    }
    virtual SVGColorSpace* GetColorSpace(XPString& name) { return nullptr; }
    virtual SVGColorSpace* CreateIndexedColorSpace(SVGColorSpace* base, _SVGImageRecord* record)
    {
        return nullptr;
    }
    virtual SVGColorSpace* CreateUncalibratedColorSpace(const XPString& name) { return nullptr; }
    virtual void DisposeColorSpace(SVGColorSpace* space);
    virtual void DisposeColorProfile(SVGColorProfile* profile);

    // Profiles fetched for documents, by profile name.
    virtual bool IsProfileLoading(XPString& name) { return false; }
    // True when a load was started or joined (the observer then waits for
    // it), or when there is nothing to load.
    virtual bool DownloadProfile(SVGContext* context, XPString& name, XPString& source,
                                 XPString& local, XPString& intent,
                                 ExternalResourceObserver* observer)
    {
        return false;
    }
    virtual bool AbortProfileLoad(const XPString& name) { return false; }
    virtual bool RemoveProfileLoader(const XPString& name) { return false; }

    // The spaces documents name, by tag (and alpha).
    virtual SVGColorSpace* GetCSByTag(const XPString& tag, bool alpha) { return nullptr; }
    virtual void AddCSByTag(const XPString& key, SVGColorSpace* space) {}
    // The pointer found, null for none; it may already be destroyed, so it
    // serves only as an answer.
    virtual SVGColorSpace* RemoveCSTag(const XPString& tag, bool alpha) { return nullptr; }
    virtual SVGColorSpace* FlushColorSpace(const XPString& name) { return nullptr; }
    virtual SVGColorProfile* FlushColorProfile(const XPString& name) { return nullptr; }
    virtual void FlushProfileLoader(const XPString& name) {}
    virtual bool DetachFromProfileLoader(const XPString& name, Observer* observer) { return false; }

    // New names the caller owns; null unless the manager started.
    virtual XPString* FormColorSpaceName(SVGColorSpace* space, bool alpha);
    virtual XPString* FormColorProfileName(SVGColorProfile* profile);
    virtual ~SVGColorMgr() = default;
    virtual SVGColorProfile* GetDefaultProfile() { return nullptr; }

    // The key of a tag: the tag, with "-NOALPHA" after it without alpha. A
    // new string; null unless the manager started.
    XPString* FormKeyName(const XPString& tag, bool alpha);

protected:
    SVGColorMgr() = default;

    void setInitialized(bool initialized) { m_initialized = initialized ? 1 : 0; }
    void setCMSDisabled(bool disabled) { m_cmsDisabled = disabled ? 1 : 0; }

private:
    int32_t m_refCount = 0;
    int32_t m_lastError = 0;
    int32_t m_initialized = 0;
    int32_t m_cmsDisabled = 0;

    static SVGColorMgr* _instance;
    static bool _bInitializeFailed;
    static Factory s_factory;
};

// The manager for the length of a scope: one reference taken at the
// start and given back at the end; null when there is no manager.
class SVGColorMgrReference {
public:
    SVGColorMgrReference() : m_manager(SVGColorMgr::GetInstance()) {}
    ~SVGColorMgrReference()
    {
        if (m_manager)
            SVGColorMgr::ReleaseInstance();
    }
    SVGColorMgrReference(const SVGColorMgrReference&) = delete;
    SVGColorMgrReference& operator=(const SVGColorMgrReference&) = delete;

    SVGColorMgr* get() const { return m_manager; }
    SVGColorMgr* operator->() const { return m_manager; }
    explicit operator bool() const { return m_manager != nullptr; }

private:
    SVGColorMgr* m_manager;
};

#endif // SVG_COLOR_MGR_H
