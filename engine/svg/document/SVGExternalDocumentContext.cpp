/*
 * Stands between a referenced document and its referrer's host: references are resolved against
 * the document's own URL, and the parent does the fetching.
 */
#include "SVGExternalDocumentContext.h"

#include "SVGURLResolution.h"

SVGExternalDocumentContext::SVGExternalDocumentContext(SVGContext* parent, const XPString& url)
    : SVGChildContext(parent), m_url(url)
{
}

XPString SVGExternalDocumentContext::getReferrer() const
{
    return parent() ? parent()->getURL() : XPString("");
}

XPString SVGExternalDocumentContext::getAbsoluteURL(const XPString& url) const
{
    return resolveURLAgainst(m_url, url);
}

URLConnection* SVGExternalDocumentContext::getData(const XPString& url, URLReceiver* receiver)
{
    // Resolved before it is handed on, so the parent's own URL plays no part; without a parent
    // there is no connection.
    return parent() ? parent()->getData(getAbsoluteURL(url), receiver) : nullptr;
}

URLConnection* SVGExternalDocumentContext::getCacheData(const XPString& url,
                                                        CacheEntryReceiver* cacheReceiver,
                                                        URLReceiver* receiver)
{
    return parent() ? parent()->getCacheData(getAbsoluteURL(url), cacheReceiver, receiver) : nullptr;
}
