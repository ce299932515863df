/*
 * Wraps a client pointer and its table of callbacks in a counted container that acts as a stream.
 * create picks a signature and a method count from the kind, copies client and callbacks into the
 * container's instance data, then registers the procedures defined further down. A call on the
 * stream enters one of those procedures, which recovers the State through stateOf, refuses if the
 * callback is absent, and otherwise forwards to the client. Releasing the last reference leads
 * through destroyState to the client's destroy callback.
 */
#include "ClientStream.h"

#include "Runtime.h"

#include <cstring>

namespace brix::clientstream {

namespace {

// One signature per kind: a simple client stream must not claim the
// methods of a positionable one.
const char kSimpleSignature[] = "BrixClientSimpleStream";
const char kRewindableSignature[] = "BrixClientRewindableStream";
const char kPositionableSignature[] = "BrixClientPositionableStream";

// Lives in the container's instance data and is freed with that block without a destructor call,
// so it must stay plain data.
struct State {
    void* client;
    Callbacks callbacks;
};

// The static_cast makes the compiler check each procedure against its pointer type before that
// type is lost in void*.
#define BRIX_CLIENT_STREAM_ROW(Name, TypeName, Ret, Params) \
    {#Name, #TypeName, reinterpret_cast<void*>(static_cast<TypeName##Ptr>(&TypeName))},
// Order matters: a kind registers only the first rows of this table, so each group must follow the
// one it extends.
const _t_BrixFTabRegEntry kMethods[] = {
    BRIX_SIMPLE_STREAM_METHODS(BRIX_CLIENT_STREAM_ROW)
    BRIX_REWINDABLE_STREAM_METHODS(BRIX_CLIENT_STREAM_ROW)
    BRIX_POSITIONABLE_STREAM_METHODS(BRIX_CLIENT_STREAM_ROW)
};
#undef BRIX_CLIENT_STREAM_ROW

// These are running totals, not group sizes: groups of 2, 2 and 3 rows would give 2, 4 and 7.
const uint32_t kSimpleCount = MAKER_PROC_COUNT(BRIX_SIMPLE_STREAM_METHODS);
const uint32_t kRewindableCount = kSimpleCount + MAKER_PROC_COUNT(BRIX_REWINDABLE_STREAM_METHODS);
const uint32_t kPositionableCount = kRewindableCount + MAKER_PROC_COUNT(BRIX_POSITIONABLE_STREAM_METHODS);

void destroyState(void* data)
{
    auto* state = static_cast<State*>(data);
    if (state->callbacks.destroy)
        state->callbacks.destroy(state->client);
}

// Returns null unless the container is live and carries one of the three signatures, so another
// maker's instance data is not read as a State. Text is compared because the container's signature
// points to atom text, not to these constants.
State* stateOf(const BrixStream* stream)
{
    if (!gRuntime || !gRuntime->containers.isLive(stream))
        return nullptr;
    const char* signature = stream->primary.signature;
    if (std::strcmp(signature, kSimpleSignature) != 0 && std::strcmp(signature, kRewindableSignature) != 0 &&
        std::strcmp(signature, kPositionableSignature) != 0)
        return nullptr;
    return static_cast<State*>(ContainerStore::instanceData(const_cast<BrixStream*>(stream)));
}

BrixError* coreError(int32_t code)
{
    return gRuntime ? gRuntime->errors.core(code) : nullptr;
}

}  // namespace

BrixError* create(BrixStream** result, Kind kind, void* client, const Callbacks& callbacks)
{
    if (result)
        *result = nullptr;
    // The client belongs to the stream from the call on, so even a refused call must delete it.
    if (!result || !gRuntime) {
        if (callbacks.destroy)
            callbacks.destroy(client);
        return coreError(kBrixCoreErrorBadParameter);
    }
    const char* signature = kSimpleSignature;
    uint32_t methodCount = kSimpleCount;
    if (kind == Kind::Rewindable) {
        signature = kRewindableSignature;
        methodCount = kRewindableCount;
    } else if (kind == Kind::Positionable) {
        signature = kPositionableSignature;
        methodCount = kPositionableCount;
    }
    BrixStream* stream = nullptr;
    if (BrixError* error = gRuntime->containers.create(&stream, signature, sizeof(State), &destroyState)) {
        // No container holds the client yet, so destroyState cannot reach it and it is deleted by
        // hand.
        if (callbacks.destroy)
            callbacks.destroy(client);
        return error;
    }
    *static_cast<State*>(ContainerStore::instanceData(stream)) = State{client, callbacks};
    // The State must be filled before this point, since the failure path relies on destroyState
    // finding the client in it.
    if (BrixError* error = gRuntime->containers.registerMethods(stream, kMethods, methodCount)) {
        gRuntime->containers.release(stream);  // deletes the client through destroyState
        return error;
    }
    *result = stream;
    return nullptr;
}

BrixError* BrixSimpleStreamReadProc(BrixStream* stream, void* buffer, uint32_t size, uint32_t* bytesRead)
{
    uint32_t count = 0;
    if (bytesRead)
        *bytesRead = 0;
    State* state = stateOf(stream);
    if (!state)
        return coreError(kBrixCoreErrorBadParameter);
    if (!state->callbacks.read)
        return coreError(kBrixCoreErrorUnsupported);
    BrixError* error = state->callbacks.read(state->client, buffer, size, &count);
    // Set on error too, and capped at the request: a callback that claims 12 bytes for a size of
    // 10 is reported as 10.
    if (bytesRead)
        *bytesRead = count > size ? size : count;
    return error;
}

BrixError* BrixSimpleStreamWriteProc(BrixStream* stream, const void* data, uint32_t size)
{
    State* state = stateOf(stream);
    if (!state)
        return coreError(kBrixCoreErrorBadParameter);
    if (!state->callbacks.write)
        return coreError(kBrixCoreErrorUnsupported);
    return state->callbacks.write(state->client, data, size);
}

// The new stream comes from the client's callback, which gets result directly; no container is
// made here.
BrixError* BrixRewindableStreamCreateIndependentlyRewindableStreamProc(BrixStream* stream, BrixStream** result)
{
    if (result)
        *result = nullptr;
    State* state = stateOf(stream);
    if (!state || !result)
        return coreError(kBrixCoreErrorBadParameter);
    if (!state->callbacks.createRewindable)
        return coreError(kBrixCoreErrorUnsupported);
    return state->callbacks.createRewindable(state->client, result);
}

BrixError* BrixRewindableStreamRewindProc(BrixStream* stream)
{
    State* state = stateOf(stream);
    if (!state)
        return coreError(kBrixCoreErrorBadParameter);
    if (!state->callbacks.rewind)
        return coreError(kBrixCoreErrorUnsupported);
    return state->callbacks.rewind(state->client);
}

BrixError* BrixPositionableStreamCreateIndependentlyPositionableStreamProc(BrixStream* stream, BrixStream** result)
{
    if (result)
        *result = nullptr;
    State* state = stateOf(stream);
    if (!state || !result)
        return coreError(kBrixCoreErrorBadParameter);
    if (!state->callbacks.createPositionable)
        return coreError(kBrixCoreErrorUnsupported);
    return state->callbacks.createPositionable(state->client, result);
}

// Unlike bytesRead in a read, position is required.
BrixError* BrixPositionableStreamMarkProc(BrixStream* stream, uint32_t* position)
{
    if (position)
        *position = 0;
    State* state = stateOf(stream);
    if (!state || !position)
        return coreError(kBrixCoreErrorBadParameter);
    if (!state->callbacks.mark)
        return coreError(kBrixCoreErrorUnsupported);
    return state->callbacks.mark(state->client, position);
}

// offset and origin reach the callback unchanged, so judging their range is left to the client.
BrixError* BrixPositionableStreamSeekProc(BrixStream* stream, int32_t offset, int32_t origin)
{
    State* state = stateOf(stream);
    if (!state)
        return coreError(kBrixCoreErrorBadParameter);
    if (!state->callbacks.seek)
        return coreError(kBrixCoreErrorUnsupported);
    return state->callbacks.seek(state->client, offset, origin);
}

}  // namespace brix::clientstream
