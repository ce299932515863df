// One fetch of a URL's bytes in progress, as its receiver sees it. The
// connections themselves (the host's and those of data: URLs) come with
// the URL loading of the view object and of data: URLs.
#ifndef URL_CONNECTION_H
#define URL_CONNECTION_H

#include "XPString.h"

class URLConnection {
public:
    enum Status {
        kFailedToOpen = 1,
        kAborted = 2,  // or failed on the way
        kRunning = 3,
        kComplete = 4
    };

    virtual int getStatus() const = 0;
    virtual XPString getURL() const = 0;
    virtual void abort() = 0;
    // Ends the connection: after this it is gone.
    virtual void release() = 0;
    // True when the receiver ends the connection itself (data: URLs).
    virtual bool receiverWillReleaseConnection() = 0;
    virtual ~URLConnection() = default;
};

#endif // URL_CONNECTION_H
