// One text resource (a script, an external style sheet) fetched through a
// document's host for a recipient, which hears the outcome exactly once,
// or not at all once it lets go. The document's load waits for the
// transfer until it ends, whichever way.
//
// A transfer ends in one of three ways: its connection reports the end to
// the receiver (possibly before getData returns, as for data: URLs); the
// host answers no connection, or a connection that ended without telling
// the receiver, and the transfer fails at once; or the recipient cancels
// it. A cancelled transfer tells nobody: its connection is aborted and
// released, and its receiver freed when the abort did not end it (after
// release no connection calls its receiver again).
#ifndef URL_TEXT_DOWNLOAD_H
#define URL_TEXT_DOWNLOAD_H

#include "StringContentRecipient.h"

class SVGDocument;
class URLConnection;
class URLContentReceiver;

class URLTextDownload : public StringContentRecipient {
public:
    URLTextDownload() = default;
    URLTextDownload(const URLTextDownload&) = delete;
    URLTextDownload& operator=(const URLTextDownload&) = delete;
    // Cancels a transfer still running.
    ~URLTextDownload() override;

    // Cancels a transfer still running, then fetches the URL through the
    // document's host (nothing without one) for the recipient. The
    // recipient may be told before this returns.
    void start(SVGDocument& document, const XPString& url, StringContentRecipient* recipient);
    // Whether a transfer was started and has not ended.
    bool isRunning() const { return m_receiver != nullptr; }
    // The recipient lets go: it hears nothing of the transfer, and the
    // document stops waiting for it.
    void cancel();

    // The receiver's report: the connection ends, the recipient hears,
    // then the document stops waiting.
    void transferComplete(const XPString& text, const XPString& contentType, const XPString& url,
                          bool ok) override;

private:
    // Tells the document, once, that it no longer waits (unless it is
    // being destroyed).
    static void stopWaiting(SVGDocument*& document);

    StringContentRecipient* m_recipient = nullptr;
    // Both null while no transfer runs; the connection is also null while
    // getData has not yet answered.
    URLContentReceiver* m_receiver = nullptr;
    URLConnection* m_connection = nullptr;
    // The document that counts this transfer as pending, if it does.
    SVGDocument* m_waitingDocument = nullptr;
};

#endif // URL_TEXT_DOWNLOAD_H
