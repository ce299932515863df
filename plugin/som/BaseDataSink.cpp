#include "BaseDataSink.h"

#include "ProxyCall.h"
#include "ViewerImports.h"

// The sink is its base and one word (its current stream), with no padding
// of its own.
static_assert(sizeof(BaseDataSink) == sizeof(SOMImported) + sizeof(NPStream*),
              "BaseDataSink adds exactly its stream word to SOMImported");

namespace {

enum { PLOVER_DATA_SINK_METHODS(PLOVER_PROXY_INDEX) };

} // namespace

BaseDataSink::BaseDataSink() : SOMImported(false)
{
    createInstance(viewerClassId(kDataSinkClass));
}

BaseDataSink::BaseDataSink(SOMHandle_s handle) : SOMImported(handle)
{
}

void BaseDataSink::setHandle(SOMHandle_s handle)
{
    storeHandle(handle);
}

#define PLOVER_DEFINE_MEMBER(name, model, kind, Result, Params, Args) \
    PLOVER_PROXY_DEFINE(BaseDataSink, kDataSinkClass, name, Result, Params, Args)
PLOVER_DATA_SINK_METHODS(PLOVER_DEFINE_MEMBER)
#undef PLOVER_DEFINE_MEMBER
