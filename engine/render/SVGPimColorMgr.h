// The colour manager over the colour engine and the graphics manager. It
// keeps the profiles and spaces it made in dictionaries by name (profiles
// by description and intent, spaces by their profile's name and alpha),
// the spaces documents name by tag, and the profile loads under way.
//
// It starts only once the maker's libraries run. Without the colour engine,
// or when the display's profile or the default colour space cannot be had,
// it starts with colour management disabled: profile and space operations
// then answer null, loads report success without loading, and uncalibrated
// spaces are still made.
#ifndef SVG_PIM_COLOR_MGR_H
#define SVG_PIM_COLOR_MGR_H

#include "SVGColorDictionary.h"
#include "SVGColorMgr.h"

struct PimProfile;

class SVGPimColorMgr : public SVGColorMgr {
public:
    // Start-up status bits.
    enum : uint32_t {
        kEngineBound = 1,
        kDisplayProfile = 2,
        kDefaultSpace = 4,
        kStarted = 8,
        kDisabled = 16 // then the whole status
    };

    // Makes the manager of this process through SVGColorMgr::GetInstance.
    static void installFactory();
    // A new manager; none while the maker's libraries are not running, so
    // that a request made before they start leaves a later one free to
    // make the manager.
    static SVGColorMgr* create();

    SVGPimColorMgr();
    ~SVGPimColorMgr() override;

    uint32_t startUpStatus() const { return m_status; }

    SVGColorProfile* GetDisplayProfile() override;
    SVGColorProfile* GetPrinterProfile() override { return nullptr; }
    SVGColorSpace* GetDefaultColorSpace(bool alpha) override;
    SVGColorProfile* GetColorProfile(XPString& name) override;
    SVGColorProfile* GetColorProfile(XPString& name, const XPString& intent) override;
    SVGColorProfile* CreateColorProfile(ICCDataStream& stream) override { return nullptr; }
    SVGColorProfile* CreateColorProfile(unsigned char* bytes, unsigned long length) override;
    SVGColorProfile* CreateColorProfile(unsigned char* bytes, unsigned long length,
                                        const XPString& intent) override;

    SVGColorSpace* CreateColorSpace(SVGColorProfile& profile, bool alpha) override;
    SVGColorSpace* GetColorSpace(XPString& name) override;
    SVGColorSpace* CreateIndexedColorSpace(SVGColorSpace* base, _SVGImageRecord* record) override;
    SVGColorSpace* CreateUncalibratedColorSpace(const XPString& name) override;

    bool IsProfileLoading(XPString& name) override;
    bool DownloadProfile(SVGContext* context, XPString& name, XPString& source, XPString& local,
                         XPString& intent, ExternalResourceObserver* observer) override;
    bool AbortProfileLoad(const XPString& name) override;
    bool RemoveProfileLoader(const XPString& name) override;

    SVGColorSpace* GetCSByTag(const XPString& tag, bool alpha) override;
    void AddCSByTag(const XPString& key, SVGColorSpace* space) override;
    SVGColorSpace* RemoveCSTag(const XPString& tag, bool alpha) override;
    SVGColorSpace* FlushColorSpace(const XPString& name) override;
    SVGColorProfile* FlushColorProfile(const XPString& name) override;
    void FlushProfileLoader(const XPString& name) override;
    bool DetachFromProfileLoader(const XPString& name, Observer* observer) override;
    SVGColorProfile* GetDefaultProfile() override;

    // The registered space of the profile and alpha, made and registered
    // when there is none; null when it cannot be registered.
    SVGColorSpace* CreateSpaceFromProfile(SVGColorProfile& profile, bool alpha);
    // The space of a tag without alpha: the one tagged so, or else one made
    // from the tagged space's profile (and tagged), or the tagged space
    // itself when it has no profile.
    SVGColorSpace* CloneColorSpaceNoAlpha(const XPString& tag);

private:
    bool isActive() const { return Initialized() && !CMSDisabled(); }
    void disable();
    // The colour engine's profile of a name: sRGB by its code, else an
    // installed profile by description, else by identifier when the name
    // is one in hexadecimal. Never a file: names come from documents.
    static PimProfile* findPimProfile(const XPString& name, bool sRGB);
    // Registers a new profile under its own name; the registered one when
    // the name is taken (the new one is released), null when it cannot be
    // registered.
    SVGColorProfile* registerUnderOwnName(SVGColorProfile* profile, bool answerRegistered);

    SVGColorSpaceDict* m_colorSpaces;
    SVGColorProfileDict* m_profiles;
    SVGColorSpaceDict* m_tags;
    SVGProfileLoaderDict* m_loaders;
    uint32_t m_status = 0;
    // The names the default spaces are registered under, without alpha and
    // with, once made: every port asks for those spaces when it starts, and
    // the default profile (sRGB) always names them alike.
    XPString m_defaultSpaceNames[2];
};

#endif // SVG_PIM_COLOR_MGR_H
