// Proxy of the completion callback of a post: nothing in the plug-in calls
// it, but handles of its class are wrapped.
// Every member is one call of the object-model method of the same name.
#ifndef BASE_ASYNC_STATUS_CALLBACK_H
#define BASE_ASYNC_STATUS_CALLBACK_H

#include <cstdint>

#include "ProxyMethodTable.h"
#include "SOMImported.h"
#include "SOM_STR.h"

class BaseAsyncStatusCallback : public SOMImported {
public:
    // A new engine object of class AsyncStatusCallback.
    BaseAsyncStatusCallback();
    // The proxy of an existing engine object; becomes the handle's peer.
    explicit BaseAsyncStatusCallback(SOMHandle_s handle);

    // A proxy only stores its handle: the plug-in's references, not the
    // handle, keep it alive.
    void setHandle(SOMHandle_s handle) override;

    PLOVER_ASYNC_STATUS_CALLBACK_METHODS(PLOVER_PROXY_DECLARE)
};

#endif // BASE_ASYNC_STATUS_CALLBACK_H
