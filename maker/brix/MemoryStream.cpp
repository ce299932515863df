/*
 * Implements a stream that reads, writes and seeks in a byte vector. createAt() makes the
 * container, builds a State in its instance data and registers the procedures below as its
 * methods. A later call finds that State again through stateOf(), which rejects streams of other
 * kinds. The rewindable procedures are thin forms of the positionable ones. Position stays within
 * the bytes: reads stop at the end, writes extend it and seeks past it are refused.
 */
#include "MemoryStream.h"

#include "Runtime.h"

#include <cstring>
#include <new>

namespace brix::memstream {

const char kSignature[] = "BrixPositionableMemoryStream";

namespace {

// Streams made from one another hold the same `bytes`, so a write through one is read by the
// others; `position` and `readOnly` are each stream's own.
struct State {
    std::shared_ptr<Bytes> bytes;
    uint32_t position;
    bool readOnly;
};

// The static_cast makes the compiler check each procedure against its declared pointer type before
// the reinterpret_cast drops the type.
#define BRIX_MEMORY_STREAM_ROW(Name, TypeName, Ret, Params) \
    {#Name, #TypeName, reinterpret_cast<void*>(static_cast<TypeName##Ptr>(&TypeName))},
const _t_BrixFTabRegEntry kMethods[] = {
    BRIX_SIMPLE_STREAM_METHODS(BRIX_MEMORY_STREAM_ROW)
    BRIX_REWINDABLE_STREAM_METHODS(BRIX_MEMORY_STREAM_ROW)
    BRIX_POSITIONABLE_STREAM_METHODS(BRIX_MEMORY_STREAM_ROW)
};
#undef BRIX_MEMORY_STREAM_ROW

// Runs the destructor only, as the State lies inside the container's storage. The bytes go with
// the last State that shares them.
void destroyState(void* data)
{
    static_cast<State*>(data)->~State();
}

State* stateOf(const BrixStream* stream)
{
    // The order matters: the signature may be read only once the stream is known to be live, and
    // the instance data is a State only under this signature.
    if (!gRuntime || !gRuntime->containers.isLive(stream) || std::strcmp(stream->primary.signature, kSignature) != 0)
        return nullptr;
    return static_cast<State*>(ContainerStore::instanceData(const_cast<BrixStream*>(stream)));
}

BrixError* badParameter()
{
    return gRuntime ? gRuntime->errors.core(kBrixCoreErrorBadParameter) : nullptr;
}

BrixError* createAt(BrixStream** result, std::shared_ptr<Bytes> bytes, uint32_t position, bool readOnly)
{
    if (!result)
        return badParameter();
    *result = nullptr;
    if (!gRuntime)
        return nullptr;
    BrixStream* stream = nullptr;
    if (BrixError* error = gRuntime->containers.create(&stream, kSignature, sizeof(State), &destroyState, true))
        return error;
    // Built before the methods are registered, because the failure path below releases the stream,
    // and destroyState must not meet raw storage.
    new (ContainerStore::instanceData(stream)) State{std::move(bytes), position, readOnly};
    if (BrixError* error = gRuntime->containers.registerMethods(
            stream, kMethods, static_cast<uint32_t>(sizeof(kMethods) / sizeof(kMethods[0])))) {
        gRuntime->containers.release(stream);
        return error;
    }
    *result = stream;
    return nullptr;
}

}  // namespace

BrixError* create(BrixStream** result, std::shared_ptr<Bytes> bytes, bool readOnly)
{
    return createAt(result, std::move(bytes), 0, readOnly);
}

BrixError* BrixSimpleStreamReadProc(BrixStream* stream, void* buffer, uint32_t size, uint32_t* bytesRead)
{
    if (bytesRead)
        *bytesRead = 0;
    State* state = stateOf(stream);
    if (!state || (size && !buffer))
        return badParameter();
    // With 10 bytes, position 7 and size 8, 3 bytes are available: the read gives 3 and moves to
    // 10. The next one gives 0 bytes and no error, which is how the end shows.
    size_t available = state->position < state->bytes->size() ? state->bytes->size() - state->position : 0;
    uint32_t count = size < available ? size : static_cast<uint32_t>(available);
    if (count)
        std::memcpy(buffer, state->bytes->data() + state->position, count);
    state->position += count;
    if (bytesRead)
        *bytesRead = count;
    return nullptr;
}

BrixError* BrixSimpleStreamWriteProc(BrixStream* stream, const void* data, uint32_t size)
{
    State* state = stateOf(stream);
    if (!state || (size && !data))
        return badParameter();
    if (state->readOnly)
        return gRuntime->errors.core(kBrixCoreErrorUnsupported);
    // Keeps the sum below from wrapping: at position 4294967290 only 5 more bytes fit, so a size
    // of 6 is refused.
    if (size > UINT32_MAX - state->position)
        return badParameter();
    uint32_t end = state->position + size;
    try {
        // Grows but never shrinks: with 10 bytes, 5 written at position 8 make 13, while 3 written
        // at position 2 leave 10. If memory runs out, the position has not moved.
        if (end > state->bytes->size())
            state->bytes->resize(end);
    } catch (const std::bad_alloc&) {
        return gRuntime->errors.core(kBrixCoreErrorOutOfMemory);
    }
    if (size)
        std::memcpy(state->bytes->data() + state->position, data, size);
    state->position = end;
    return nullptr;
}

// The new stream starts at the current position of the old one, not at 0.
BrixError* BrixRewindableStreamCreateIndependentlyRewindableStreamProc(BrixStream* stream, BrixStream** result)
{
    return BrixPositionableStreamCreateIndependentlyPositionableStreamProc(stream, result);
}

BrixError* BrixRewindableStreamRewindProc(BrixStream* stream)
{
    return BrixPositionableStreamSeekProc(stream, 0, kBrixSeekFromStart);
}

BrixError* BrixPositionableStreamCreateIndependentlyPositionableStreamProc(BrixStream* stream, BrixStream** result)
{
    if (result)
        *result = nullptr;
    State* state = stateOf(stream);
    if (!state)
        return badParameter();
    return createAt(result, state->bytes, state->position, state->readOnly);
}

BrixError* BrixPositionableStreamMarkProc(BrixStream* stream, uint32_t* position)
{
    if (position)
        *position = 0;
    State* state = stateOf(stream);
    if (!state || !position)
        return badParameter();
    *position = state->position;
    return nullptr;
}

BrixError* BrixPositionableStreamSeekProc(BrixStream* stream, int32_t offset, int32_t origin)
{
    State* state = stateOf(stream);
    if (!state)
        return badParameter();
    int64_t base = 0;
    switch (origin) {
    case kBrixSeekFromStart:
        break;
    case kBrixSeekFromCurrent:
        base = state->position;
        break;
    case kBrixSeekFromEnd:
        base = static_cast<int64_t>(state->bytes->size());
        break;
    default:
        return badParameter();
    }
    // In 64 bits neither a large position nor a negative offset can wrap. From the end of 10
    // bytes, -3 gives 7, 0 gives 10, where a write appends, and 1 is refused, so no gap can arise.
    int64_t target = base + offset;
    if (target < 0 || target > static_cast<int64_t>(state->bytes->size()))
        return badParameter();
    state->position = static_cast<uint32_t>(target);
    return nullptr;
}

}  // namespace brix::memstream
