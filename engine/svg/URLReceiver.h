// What is handed the bytes of a URL as they arrive (see URLRetriever):
// each block goes to onData, whose connection's status tells whether more
// follows (3), the fetch is complete (4) or it failed (1, 2). Delivery may
// happen inside the retriever's getData. A receiver is a Subject: those
// waiting for its resource are told once when it is done.
//
// Only the interface: the receivers of scripts, style sheets and the URL
// manager's holders come with URL loading.
#ifndef URL_RECEIVER_H
#define URL_RECEIVER_H

#include "Subject.h"
#include "XPString.h"

class URLConnection;

class URLReceiver : public Subject {
public:
    ~URLReceiver() override = default;

    // The int is not used by any receiver; they answer 0.
    virtual int onDataAvail(URLConnection* connection, int* available) = 0;
    virtual int onData(URLConnection* connection, unsigned char* data, int length) = 0;
    // A header field of the response ("URL", "Content-Type"); ignored
    // unless a receiver wants it.
    virtual void reportHeaderField(const XPString& name, const XPString& value) {}
};

#endif // URL_RECEIVER_H
