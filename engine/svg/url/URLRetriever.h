// How the engine asks its host for the bytes of a URL. The host context is
// one; the URL manager hands requests to it.
#ifndef URL_RETRIEVER_H
#define URL_RETRIEVER_H

#include "XPString.h"

class CacheEntryReceiver;
class URLConnection;
class URLReceiver;

class URLRetriever {
public:
    // Starts fetching the URL; its bytes reach the receiver. Null when the
    // URL is not fetched (the receiver then never hears of it).
    virtual URLConnection* getData(const XPString& url, URLReceiver* receiver) = 0;
    // Fetches the URL into the host's cache and hands the cache entry to
    // the cache-entry receiver when it is complete; null when not fetched.
    virtual URLConnection* getCacheData(const XPString& url, CacheEntryReceiver* cacheReceiver,
                                        URLReceiver* receiver) = 0;
    virtual ~URLRetriever() = default;
};

#endif // URL_RETRIEVER_H
