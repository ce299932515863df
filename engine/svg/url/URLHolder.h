// One URL a document needs before it can finish parsing or fire its load
// event: the fetch starts when the holder is made, and the holder keeps
// every byte (unconverted) until its manager drops it. When the transfer
// ends, either way, the observers are told and the document is told as
// its manager decides; a failure also names the URL on the status line.
#ifndef URL_HOLDER_H
#define URL_HOLDER_H

#include "URLReceiver.h"
#include "XPMemory.h"

class SVGContext;
class SVGURLManager;
class URLConnection;

class URLHolder : public URLReceiver, public XPAllocated {
public:
    enum State { kRequested = 0, kFailed = 1, kAvailable = 2 };

    // With a context, the document URL is the context's current one and
    // the fetch starts at once through the context's getData; it may end
    // before the constructor returns.
    URLHolder(const XPString& url, SVGContext* context, SVGURLManager* manager);
    URLHolder(const URLHolder&) = delete;
    URLHolder& operator=(const URLHolder&) = delete;
    // Ends a connection still held.
    ~URLHolder() override;

    const XPString& getURL() const { return m_url; }
    const XPString& getData() const { return m_data; }
    const XPString& getDocumentURL() const { return m_documentURL; }
    int getState() const { return m_state; }
    URLHolder* getNext() const { return m_next; }
    void setNext(URLHolder* next) { m_next = next; }
    unsigned long getURLTypes() const { return m_urlTypes; }
    bool isURLEqual(const XPString& url) const { return m_url == url; }
    bool isDocumentURLEqual(const XPString& url) const { return m_documentURL == url; }
    void labelWithURLType(unsigned long type) { m_urlTypes |= type; }

    unsigned char* onDataAvail(URLConnection*, int*) override { return nullptr; }
    int onData(URLConnection* connection, unsigned char* data, int length) override;

private:
    void arrived();
    void failed();

    XPString m_url;
    XPString m_data;
    XPString m_documentURL;
    SVGContext* m_context;
    int m_state = kRequested;
    URLHolder* m_next = nullptr;
    URLConnection* m_connection = nullptr;
    unsigned long m_urlTypes = 0;
    SVGURLManager* m_manager;
};

#endif // URL_HOLDER_H
