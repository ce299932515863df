// The status of a script's asynchronous get or post, from the request
// until its callback has run. The view object keeps every status still
// pending in a list and deletes what is left of it when it ends, so that
// no transfer outlives the view that asked for it.
//
// Until URL transfers come, a status is only that entry of the list: no
// request is made for it, it never completes, and it never reports success.
#ifndef ASYNC_POST_STATUS_IMPL_H
#define ASYNC_POST_STATUS_IMPL_H

#include "XPMemory.h"
#include "XPString.h"

class SVGScriptableRenderer;

class AsyncPostStatusImpl : public XPAllocated {
public:
    // Enters the status at the front of the view's pending list.
    explicit AsyncPostStatusImpl(SVGScriptableRenderer* view);
    AsyncPostStatusImpl(const AsyncPostStatusImpl&) = delete;
    AsyncPostStatusImpl& operator=(const AsyncPostStatusImpl&) = delete;
    // Leaves the view's list.
    ~AsyncPostStatusImpl();

    // What the finished transfer reports: nothing has been transferred.
    bool getSuccess() const { return false; }
    XPString getContentType() const { return XPString(""); }
    XPString getContent() const { return XPString(""); }

    // The link of the view's pending list.
    AsyncPostStatusImpl* getNextStatus() const { return m_next; }
    void setNextStatus(AsyncPostStatusImpl* next) { m_next = next; }

private:
    SVGScriptableRenderer* m_view;
    AsyncPostStatusImpl* m_next = nullptr;
};

#endif // ASYNC_POST_STATUS_IMPL_H
