/*
 * Expands the class's method table twice, once into enumerators and once into member definitions,
 * around constructors that either make a new engine object or take an existing handle.
 */
#include "BaseAsyncStatusCallback.h"

#include "ProxyCall.h"
#include "ViewerImports.h"

namespace {

enum { PLOVER_ASYNC_STATUS_CALLBACK_METHODS(PLOVER_PROXY_INDEX) };

} // namespace

BaseAsyncStatusCallback::BaseAsyncStatusCallback() : SOMImported(false)
{
    createInstance(viewerClassId(kAsyncStatusCallbackClass));
}

BaseAsyncStatusCallback::BaseAsyncStatusCallback(SOMHandle_s handle) : SOMImported(handle)
{
}

void BaseAsyncStatusCallback::setHandle(SOMHandle_s handle)
{
    storeHandle(handle);
}

// The members come from the table the header declares them from, so a new row needs no code here.
#define PLOVER_DEFINE_MEMBER(name, model, kind, Result, Params, Args) \
    PLOVER_PROXY_DEFINE(BaseAsyncStatusCallback, kAsyncStatusCallbackClass, name, Result, Params, Args)
PLOVER_ASYNC_STATUS_CALLBACK_METHODS(PLOVER_DEFINE_MEMBER)
#undef PLOVER_DEFINE_MEMBER
