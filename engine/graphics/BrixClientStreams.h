// Streams the engine implements for the binder, and the stream factory
// that hands them over.
#ifndef BRIX_CLIENT_STREAMS_H
#define BRIX_CLIENT_STREAMS_H

#include "CBrixClientBase.h"

class BrixClientSimpleStream : public CBrixClientBase {
public:
    // Reads up to size bytes; bytesRead starts at 0.
    virtual CBrixError Read(void* buffer, uint32_t size, uint32_t* bytesRead) = 0;
    virtual CBrixError Write(const void* data, uint32_t size) = 0;
};

class BrixClientRewindableStream : public BrixClientSimpleStream {
public:
    virtual CBrixError CreateIndependentlyRewindableStream(BrixStream** result) = 0;
    virtual CBrixError Rewind() = 0;
};

class BrixClientPositionableStream : public BrixClientRewindableStream {
public:
    // An independently positionable stream handed out as the rewindable one.
    CBrixError CreateIndependentlyRewindableStream(BrixStream** result) override;
    // Seek to the start.
    CBrixError Rewind() override;
    // Unsupported unless a stream overrides it.
    virtual CBrixError CreateIndependentlyPositionableStream(BrixStream** result);
    virtual CBrixError Seek(int32_t offset, int32_t origin) = 0;
    // position starts at 0.
    virtual CBrixError Mark(uint32_t* position) = 0;
};

class CBrixStreamFactory {
public:
    // Binds fProcs; false when the interface cannot be loaded.
    static bool Init();

    // The binder stream over the client, or null. The binder owns the
    // client from the call on; when the factory cannot be bound the client
    // is deleted here. The stream comes without a reference of the caller's
    // (wrap it to keep it).
    static BrixStream* NewClientSimpleStream(BrixClientSimpleStream* client);
    static BrixStream* NewClientRewindableStream(BrixClientRewindableStream* client);
    static BrixStream* NewClientPositionableStream(BrixClientPositionableStream* client);
    // A new empty memory stream, without a reference of the caller's; null
    // when the factory cannot be bound or fails (its error is released).
    static BrixStream* NewPositionableMemoryStream();

    static _t_BrixStreamFactoryInterface* fProcs;
};

#endif // BRIX_CLIENT_STREAMS_H
