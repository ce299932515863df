// One fetch of a URL's bytes in progress: what a receiver asks its
// connection while the bytes arrive, and how whoever holds it ends it
// (abort, then release).
#ifndef URL_CONNECTION_H
#define URL_CONNECTION_H

#include "XPString.h"

class URLConnection {
public:
    // What getStatus answers. A receiver learns that a transfer ended only
    // from the status it reads inside its last onData call.
    enum Status {
        kFailedToOpen = 1,
        kAborted = 2, // or failed on the way
        kRunning = 3,
        kComplete = 4
    };

    virtual int getStatus() const = 0;
    virtual XPString getURL() const = 0;
    // Stops the transfer; the connection stays until release.
    virtual void abort() = 0;
    // Ends the connection: after this it is gone.
    virtual void release() = 0;
    // True when the receiver's side ends the connection itself (the
    // connections made inside the engine: data: URLs, local files).
    virtual bool receiverWillReleaseConnection() = 0;
    virtual ~URLConnection() = default;

    // Aborts and releases the connection, if there is one, and forgets it
    // first, so that nothing reached from there ends it twice.
    static void endAndForget(URLConnection*& connection)
    {
        URLConnection* ending = connection;
        connection = nullptr;
        if (ending) {
            ending->abort();
            ending->release();
        }
    }

    // Whether a status ends the transfer in failure.
    static bool isFailure(int status) { return status == kFailedToOpen || status == kAborted; }
};

#endif // URL_CONNECTION_H
