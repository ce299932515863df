// The download of a colour profile a document names by URL (or finds
// installed by its local name): the bytes are fetched through the host
// context, made into a profile of the colour manager, and the profile's
// space tagged with the document's name for it; the elements waiting are
// then told, true when the space is there and false when it is not.
//
// The manager's loader dictionary holds the one lasting reference; a load
// that fails removes itself, a finished one stays until the manager
// flushes it.
#ifndef SVG_PROFILE_LOADER_H
#define SVG_PROFILE_LOADER_H

#include <cstdint>

#include "URLReceiver.h"

class SVGColorMgr;
class SVGColorProfile;
class SVGContext;
class SVGSmartBuffer;

class SVGProfileLoader : public URLReceiver {
public:
    // The profile's name in the document, where to fetch it, its local
    // name and the rendering intent it is to be made with.
    SVGProfileLoader(SVGColorMgr* manager, SVGContext* context, const XPString& name,
                     const XPString& source, const XPString& local, const XPString& intent);
    // Ends a connection still held.
    ~SVGProfileLoader() override;
    SVGProfileLoader(const SVGProfileLoader&) = delete;
    SVGProfileLoader& operator=(const SVGProfileLoader&) = delete;

    unsigned char* onDataAvail(URLConnection*, int*) override { return nullptr; }
    // Keeps the bytes and acts on the connection's status: a failure tells
    // the observers false and removes the loader, the end makes and
    // installs the profile. Answers length.
    int onData(URLConnection* connection, unsigned char* data, int length) override;

    void AddRef() { ++m_refCount; }
    // One reference less; destroyed at 0 or below.
    void Release();
    static void ReleaseInstance(SVGProfileLoader* loader);

    // The connection's last status, 0 before any data.
    int32_t getStatus() const { return m_status; }
    // Installs the local profile when the manager finds it, else asks the
    // host for the bytes.
    void startDownload();
    // Ends the connection and forgets it.
    void releaseConnection();
    // Tags the profile's space with the document's name, tells the
    // document's root that it changed, and the observers true.
    void installProfile(SVGColorProfile& profile);

private:
    // The download cannot happen: the observers hear false and the loader
    // leaves the manager.
    void fail();

    int32_t m_refCount = 0;
    int32_t m_status = 0;
    URLConnection* m_connection = nullptr;
    SVGContext* m_context;
    XPString m_source;
    SVGSmartBuffer* m_buffer = nullptr;
    XPString m_name;
    XPString m_intent;
    XPString m_local;
    SVGColorMgr* m_manager;
};

#endif // SVG_PROFILE_LOADER_H
