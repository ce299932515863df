// Streams whose bytes come from a client's callbacks. The stream owns the
// client from its creation and calls the client's delete callback when the
// stream goes.
#ifndef BRIX_CLIENT_STREAM_H
#define BRIX_CLIENT_STREAM_H

#include "BrixInterfaces.h"

namespace brix::clientstream {

enum class Kind { Simple, Rewindable, Positionable };

struct Callbacks {
    BrixClientReadPtr read;
    BrixClientWritePtr write;
    BrixClientCreateStreamPtr createRewindable;
    BrixClientRewindPtr rewind;
    BrixClientCreateStreamPtr createPositionable;
    BrixClientMarkPtr mark;
    BrixClientSeekPtr seek;
    BrixClientDeletePtr destroy;
};

// On failure the client has already been deleted.
BrixError* create(BrixStream** result, Kind kind, void* client, const Callbacks& callbacks);

#define BRIX_DECLARE_CLIENT_STREAM_METHOD(Name, TypeName, Ret, Params) Ret TypeName Params;
BRIX_SIMPLE_STREAM_METHODS(BRIX_DECLARE_CLIENT_STREAM_METHOD)
BRIX_REWINDABLE_STREAM_METHODS(BRIX_DECLARE_CLIENT_STREAM_METHOD)
BRIX_POSITIONABLE_STREAM_METHODS(BRIX_DECLARE_CLIENT_STREAM_METHOD)
#undef BRIX_DECLARE_CLIENT_STREAM_METHOD

}  // namespace brix::clientstream

#endif
