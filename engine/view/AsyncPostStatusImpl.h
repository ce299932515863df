// The status of a script's asynchronous get or post (class
// "AsyncURLStatus"), from the request until its callback has run: the
// recipient of the body's text, and the action that hands the outcome to
// the callback from the view's queue, never inside the transfer.
//
// The view object keeps every status still pending in a list and deletes
// what is left of it when it ends; deleting a status aborts its transfer
// and never calls its callback. Once the outcome is handed over (or there
// is no callback to hand it to) the status lives only as long as the
// host holds it.
#ifndef ASYNC_POST_STATUS_IMPL_H
#define ASYNC_POST_STATUS_IMPL_H

#include <cstddef>

#include "HostInterfaces.h"
#include "SOMObject.h"
#include "SVGActionItem.h"
#include "StringContentRecipient.h"
#include "XPMemory.h"
#include "XPString.h"

class SVGScriptableRenderer;
class URLConnection;
class URLContentReceiver;

class AsyncPostStatusImpl : public SOMObjectImpl, public StringContentRecipient, public SVGActionItem {
public:
    enum { kClassId = 130 };

    // Takes a reference on the callback (which may be null) and enters
    // the status at the front of the view's pending list.
    AsyncPostStatusImpl(AsyncStatusCallback* callback, SVGScriptableRenderer* view);
    AsyncPostStatusImpl(const AsyncPostStatusImpl&) = delete;
    AsyncPostStatusImpl& operator=(const AsyncPostStatusImpl&) = delete;
    // Leaves the view's list; a transfer still running is aborted.
    ~AsyncPostStatusImpl() override;

    int getClass() const override { return kClassId; }
    // Binds the attributes a callback reads; answers the number of
    // bindings refused.
    static size_t installBindings();
    // Deletes the status once no framework holds it, the transfer is over
    // and its callback is not waiting in the queue.
    void cleanup() override;

    // Object-model attributes.
    bool getSuccess() const { return m_success; }
    XPString getContentType() const { return m_contentType; }
    XPString getContent() const { return m_content; }

    // The transfer the status waits for: the receiver collecting the body
    // and its connection, held until the body's text arrives.
    void waitFor(URLContentReceiver* receiver, URLConnection* connection);

    // The outcome of the transfer: a final URL outside the document's
    // domain turns it into a failure. The callback is then scheduled.
    void transferComplete(const XPString& content, const XPString& contentType, const XPString& url,
                          bool success) override;

    // The engine's own refusal of the request, before or instead of a
    // transfer: success false, the text as content, no content type. The
    // callback is then scheduled.
    void reportError(const XPString& text);

    // The action: calls the callback with this status.
    uint64_t doIt(SVGScriptableRenderer* view) override;
    // Taken out of the queue unrun: deleted without calling back.
    void cancel(SVGScriptableRenderer* view) override;

    // The link of the view's pending list.
    AsyncPostStatusImpl* getNextStatus() const { return m_next; }
    void setNextStatus(AsyncPostStatusImpl* next) { m_next = next; }

private:
    // Drops the connection, ending the receiver first when the body never
    // arrived.
    void endTransfer();
    void complete(const XPString& content, const XPString& contentType, bool success);

    AsyncStatusCallback* m_callback;
    SVGScriptableRenderer* m_view;
    AsyncPostStatusImpl* m_next = nullptr;
    bool m_success = false;
    bool m_complete = false;
    bool m_ending = false;
    XPString m_contentType;
    XPString m_content;
    URLContentReceiver* m_receiver = nullptr;
    URLConnection* m_connection = nullptr;
};

#endif // ASYNC_POST_STATUS_IMPL_H
