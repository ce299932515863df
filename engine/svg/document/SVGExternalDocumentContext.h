// The host context of a document that a reference of another document
// points into ("other.svg#id"): it answers with the document's own URL,
// resolves the document's references against it, and fetches through the
// referring document's host, so that whatever that host refuses (a
// stand-alone host's files outside its folder) stays refused. It runs no
// scripts and keeps no URL manager: its style sheets load as a viewer's do.
#ifndef SVG_EXTERNAL_DOCUMENT_CONTEXT_H
#define SVG_EXTERNAL_DOCUMENT_CONTEXT_H

#include "SVGChildContext.h"

class SVGExternalDocumentContext : public SVGChildContext {
public:
    // `url` is the document's absolute URL; the parent is the referring
    // document's context.
    SVGExternalDocumentContext(SVGContext* parent, const XPString& url);

    XPString getReferrer() const override;
    XPString getURL() const override { return m_url; }
    XPString getDomain() const override { return getDomainOfAbsoluteURL(m_url); }
    XPString getAbsoluteURL(const XPString& url) const override;
    URLConnection* getData(const XPString& url, URLReceiver* receiver) override;
    URLConnection* getCacheData(const XPString& url, CacheEntryReceiver* cacheReceiver,
                                URLReceiver* receiver) override;
    SVGURLManager* getSVGURLManager() override { return nullptr; }

    bool evalScript(int, bool, const XPString&, const XPString&) override { return false; }
    bool evaluateScript(const XPString&) override { return false; }
    SVGDocument* getDocument() override { return nullptr; }

private:
    XPString m_url;
};

#endif // SVG_EXTERNAL_DOCUMENT_CONTEXT_H
