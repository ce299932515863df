// What the bytes of a fetched URL are handed to. A fetch runs like this:
// the retriever's getData(url, receiver) answers a connection (null: the
// receiver will never be called); the connection may report header
// fields; each block of the body goes to onData while the connection's
// status is still running; the last onData call (it may carry no bytes)
// sees the status complete, or a failure. Delivery may happen entirely
// inside getData, so a receiver must accept calls as soon as it is handed
// over. A receiver is a Subject: whatever waits for the resource attaches
// to it and is told once when it ends.
#ifndef URL_RECEIVER_H
#define URL_RECEIVER_H

#include <cstdint>

#include "Subject.h"
#include "XPString.h"

class URLConnection;

class URLReceiver : public Subject {
public:
    // No resource is kept beyond this many bytes (after inflation): a
    // transfer that grows past it fails instead of exhausting memory.
    static constexpr uint32_t kMaxResourceSize = 64u << 20;

    ~URLReceiver() override;

    // A buffer the connection may read the next block into, with its size
    // in *length; null (the usual answer) lets the connection use its own.
    virtual unsigned char* onDataAvail(URLConnection* connection, int* length) = 0;
    // One block of the body; answers how many of the bytes were taken
    // (negative: stop the transfer).
    virtual int onData(URLConnection* connection, unsigned char* data, int length) = 0;
    // A header field of the response ("URL", "Content-Type"); ignored
    // unless a receiver wants it.
    virtual void reportHeaderField(const XPString& name, const XPString& value);
};

#endif // URL_RECEIVER_H
