// The binder's positionable stream over bytes in memory. Independent
// streams made from one share its bytes and keep their own position.
#ifndef BRIX_MEMORY_STREAM_H
#define BRIX_MEMORY_STREAM_H

#include "BrixInterfaces.h"

#include <memory>
#include <vector>

namespace brix::memstream {

using Bytes = std::vector<unsigned char>;

extern const char kSignature[];

// A stream at position 0; read-only streams refuse Write.
BrixError* create(BrixStream** result, std::shared_ptr<Bytes> bytes, bool readOnly);

#define BRIX_DECLARE_MEMORY_STREAM_METHOD(Name, TypeName, Ret, Params) Ret TypeName Params;
BRIX_SIMPLE_STREAM_METHODS(BRIX_DECLARE_MEMORY_STREAM_METHOD)
BRIX_REWINDABLE_STREAM_METHODS(BRIX_DECLARE_MEMORY_STREAM_METHOD)
BRIX_POSITIONABLE_STREAM_METHODS(BRIX_DECLARE_MEMORY_STREAM_METHOD)
#undef BRIX_DECLARE_MEMORY_STREAM_METHOD

}  // namespace brix::memstream

#endif
