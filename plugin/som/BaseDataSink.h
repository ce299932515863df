// Proxy of the data sink of one engine URL connection, which a browser
// stream feeds.
// Every member is one call of the object-model method of the same name.
#ifndef BASE_DATA_SINK_H
#define BASE_DATA_SINK_H

#include <cstdint>

#include "ProxyMethodTable.h"
#include "npapi/npapi.h"
#include "SOMImported.h"
#include "SOM_STR.h"

class BaseDataSink : public SOMImported {
public:
    // A new engine object of class DataSink.
    BaseDataSink();
    // The proxy of an existing engine object; becomes the handle's peer.
    explicit BaseDataSink(SOMHandle_s handle);

    // A proxy only stores its handle: the plug-in's references, not the
    // handle, keep it alive.
    void setHandle(SOMHandle_s handle) override;

    PLOVER_DATA_SINK_METHODS(PLOVER_PROXY_DECLARE)

    // The browser stream that feeds the sink now, or null: set when the
    // stream opens, cleared when it ends or the request is aborted.
    NPStream* currentStream() const { return m_stream; }
    void setCurrentStream(NPStream* stream) { m_stream = stream; }

private:
    NPStream* m_stream = nullptr;
};

#endif // BASE_DATA_SINK_H
