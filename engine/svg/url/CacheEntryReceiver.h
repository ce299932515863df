// Whoever waits for a resource as a file in the host's cache: told once,
// when the transfer has ended, with the entry (which it then owns).
#ifndef CACHE_ENTRY_RECEIVER_H
#define CACHE_ENTRY_RECEIVER_H

class CacheEntry;
class URLConnection;

class CacheEntryReceiver {
public:
    // The connection's status tells whether the whole file arrived; the
    // receiver deletes the entry when done with it.
    virtual void onData(URLConnection* connection, CacheEntry* entry) = 0;
    virtual ~CacheEntryReceiver() = default;
};

#endif // CACHE_ENTRY_RECEIVER_H
