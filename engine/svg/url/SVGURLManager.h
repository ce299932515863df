// The record, per host context, of the URLs that documents need before
// they may finish parsing (style sheets) or fire their load event
// (scripts). A URL is fetched once per document URL however often it is
// asked for; its holder keeps the bytes until the manager clears it out.
// When a URL ends, either way, the current document is told: it has the
// host reload it once every style sheet it waited for is in, and it hears
// of arrived scripts.
#ifndef SVG_URL_MANAGER_H
#define SVG_URL_MANAGER_H

#include "ExternalURLType.h"
#include "XPMemory.h"
#include "XPString.h"

class SVGContext;
class SVGDocument;
class URLHolder;

class SVGURLManager : public XPAllocated {
public:
    // What getState answers when no holder exists.
    static constexpr int kNotRequested = 3;

    SVGURLManager() = default;
    SVGURLManager(const SVGURLManager&) = delete;
    SVGURLManager& operator=(const SVGURLManager&) = delete;
    // Deletes every holder, ending the transfers still running.
    virtual ~SVGURLManager();
    // Deletes the holders whose types share a bit with the mask.
    virtual void clearOutURLHolders(unsigned long mask);

    SVGContext* getContext() const { return m_context; }
    void setContext(SVGContext* context) { m_context = context; }

    // Fetches the URL for the document unless it was asked for before, and
    // labels it with the type. Nothing for a document without a URL.
    void request(const XPString& url, SVGDocument* document, unsigned long type);
    // The holder's state (URLHolder::State), or kNotRequested.
    int getState(const XPString& url, const SVGDocument* document) const;
    bool urlHasBeenRequested(const XPString& url, const SVGDocument* document) const;
    // The URL's bytes once they have all arrived, else an empty string.
    XPString getURLData(const XPString& url, const SVGDocument* document) const;
    // Whether every URL of the document with a type in the mask has
    // settled (arrived or failed); true for a document without a URL,
    // which has none.
    bool allMatchingURLsAreAvailable(const SVGDocument* document, unsigned long mask) const;
    // A holder's transfer ended: tells the context's current document,
    // when the holder is one of its URLs.
    void notifyDocument(URLHolder* holder);
    // The holder for the URL and document URL; null for an empty document
    // URL.
    URLHolder* findURLHolder(const XPString& url, const XPString& documentURL) const;

private:
    // The document's context's URL, empty without a context.
    static XPString getDocURL(const SVGDocument* document);

    URLHolder* m_holders = nullptr;
    SVGContext* m_context = nullptr;
};

#endif // SVG_URL_MANAGER_H
