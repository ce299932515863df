// A connection whose whole transfer runs inside the host's getData (data:
// URLs, local files): by the time the caller holds it the receiver has
// heard the outcome, and the status tells it. The caller ends it with
// abort and release.
#ifndef SYNCHRONOUS_URL_CONNECTION_H
#define SYNCHRONOUS_URL_CONNECTION_H

#include "URLConnection.h"
#include "XPMemory.h"

class SynchronousURLConnection : public URLConnection, public XPAllocated {
public:
    SynchronousURLConnection(const XPString& url, int status) : m_status(status), m_url(url) {}
    SynchronousURLConnection(const SynchronousURLConnection&) = delete;
    SynchronousURLConnection& operator=(const SynchronousURLConnection&) = delete;

    int getStatus() const override { return m_status; }
    XPString getURL() const override { return m_url; }
    void abort() override { m_status = kAborted; }
    void release() override { delete this; }
    bool receiverWillReleaseConnection() override { return true; }

    void setStatus(int status) { m_status = status; }

protected:
    ~SynchronousURLConnection() override = default;

private:
    int m_status;
    XPString m_url;
};

#endif // SYNCHRONOUS_URL_CONNECTION_H
