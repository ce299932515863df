// The engine's end of one transfer through the host's URL loader: towards
// the host a "DataSink" it streams the body into, towards the engine's
// receiver the URLConnection it reads the status from.
//
// Three parties may hold it: the receiver (until release), the loader
// (until the transfer ends or is aborted) and the host's handle. It
// deletes itself when the last of them lets go.
#ifndef SOM_URL_CONNECTION_H
#define SOM_URL_CONNECTION_H

#include <cstddef>

#include "HostInterfaces.h"
#include "SOMObject.h"
#include "URLConnection.h"
#include "XPMemory.h"

class URLReceiver;

class SOMURLConnection : public SOMObjectImpl, public URLConnection, public XPAllocated {
public:
    enum { kClassId = 132 };

    // Takes a reference on the loader.
    SOMURLConnection(const XPString& url, URLReceiver* receiver, URLLoader* loader);
    SOMURLConnection(const SOMURLConnection&) = delete;
    SOMURLConnection& operator=(const SOMURLConnection&) = delete;

    int getClass() const override { return kClassId; }
    void cleanup() override;

    // Binds the DataSink methods the host calls; answers the number of
    // bindings refused.
    static size_t installBindings();

    // URLConnection.
    int getStatus() const override { return m_status; }
    XPString getURL() const override { return m_url; }
    // Asks the loader to stop; the host reports the end through close.
    void abort() override;
    // The receiver lets go: it hears nothing more.
    void release() override;
    bool receiverWillReleaseConnection() override { return false; }

    // DataSink: what the host calls while the transfer runs.
    void reportHeaderField(const XPString& name, const XPString& value);
    void onData(SOMBinary_s bytes);
    void close(bool failed);

    // Whether the transfer is over (failed, aborted or complete).
    bool isFinished() const { return m_status == kFailedToOpen || m_status == kAborted || m_status == kComplete; }

    // The loader's part when its call threw: the connection is let go by
    // the loader, and the receiver is told nothing more.
    void abandon();

private:
    ~SOMURLConnection() override;

    URLReceiver* m_receiver;
    URLLoader* m_loader;
    int m_status = 0;
    XPString m_url;
};

#endif // SOM_URL_CONNECTION_H
