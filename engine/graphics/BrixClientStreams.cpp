/*
 * Offers engine streams to the binder as tables of callbacks. Each factory call passes the client
 * with the free functions that fit its kind of stream, and those turn the pointer back into the
 * client and call its virtual method inside a guard. A positionable stream gets its rewinding
 * operations from its positioning ones, so a concrete class has to supply only Read, Write, Seek
 * and Mark.
 */
#include "BrixClientStreams.h"

_t_BrixStreamFactoryInterface* CBrixStreamFactory::fProcs = nullptr;

namespace {

using BrixClientCallback::clientOf;

BrixError* read(void* client, void* buffer, uint32_t size, uint32_t* bytesRead)
{
    // Cleared before the client runs, so a Read that fails without setting the count reports 0
    // bytes. The null test covers this line only; the client gets the pointer as it came.
    if (bytesRead)
        *bytesRead = 0;
    return BrixClientCallback::guard(
        [&] { return clientOf<BrixClientSimpleStream>(client)->Read(buffer, size, bytesRead); });
}

// The filter callbacks use the same function name; the unnamed namespaces keep the two apart.
BrixError* write(void* client, const void* data, uint32_t size)
{
    return BrixClientCallback::guard([&] { return clientOf<BrixClientSimpleStream>(client)->Write(data, size); });
}

BrixError* createRewindable(void* client, BrixStream** result)
{
    return BrixClientCallback::guard(
        [&] { return clientOf<BrixClientRewindableStream>(client)->CreateIndependentlyRewindableStream(result); });
}

BrixError* rewind(void* client)
{
    return BrixClientCallback::guard([&] { return clientOf<BrixClientRewindableStream>(client)->Rewind(); });
}

BrixError* createPositionable(void* client, BrixStream** result)
{
    return BrixClientCallback::guard([&] {
        return clientOf<BrixClientPositionableStream>(client)->CreateIndependentlyPositionableStream(result);
    });
}

BrixError* mark(void* client, uint32_t* position)
{
    // As in read: a Mark that fails early leaves 0 rather than an unset position.
    if (position)
        *position = 0;
    return BrixClientCallback::guard([&] { return clientOf<BrixClientPositionableStream>(client)->Mark(position); });
}

BrixError* seek(void* client, int32_t offset, int32_t origin)
{
    return BrixClientCallback::guard(
        [&] { return clientOf<BrixClientPositionableStream>(client)->Seek(offset, origin); });
}

} // namespace

CBrixError BrixClientPositionableStream::CreateIndependentlyRewindableStream(BrixStream** result)
{
    // A positionable stream can also rewind, so one virtual method answers both requests: a class
    // that overrides the positionable form gets this one with it.
    return CreateIndependentlyPositionableStream(result);
}

CBrixError BrixClientPositionableStream::Rewind()
{
    // Calls the concrete class's Seek, whose error is passed on unchanged.
    return Seek(0, kBrixSeekFromStart);
}

CBrixError BrixClientPositionableStream::CreateIndependentlyPositionableStream(BrixStream** result)
{
    // Cleared so that the caller finds null beside the error instead of an unset pointer.
    if (result)
        *result = nullptr;
    return CBrixError(CBrixError::fProcs ? CBrixError::fProcs->GetCoreError(kBrixCoreErrorUnsupported) : nullptr);
}

bool CBrixStreamFactory::Init()
{
    // Runs ahead of each creation below, so the table is asked for anew every time instead of
    // relying on an earlier binding.
    fProcs = GetGlobalBrixStreamFactoryInterfaceProcs();
    return fProcs != nullptr;
}

BrixStream* CBrixStreamFactory::NewClientSimpleStream(BrixClientSimpleStream* client)
{
    // read and write work on BrixClientSimpleStream, the base of all three kinds, so the same two
    // functions appear in each creation call; the richer kinds add their own after them.
    return BrixClientCallback::handOver<BrixStream>(client, Init(), [](BrixStream** result, void* c) {
        return fProcs->NewClientSimpleStream(result, c, &read, &write, &BrixClientCallback::destroy);
    });
}

BrixStream* CBrixStreamFactory::NewClientRewindableStream(BrixClientRewindableStream* client)
{
    return BrixClientCallback::handOver<BrixStream>(client, Init(), [](BrixStream** result, void* c) {
        return fProcs->NewClientRewindableStream(result, c, &read, &write, &createRewindable, &rewind,
                                                 &BrixClientCallback::destroy);
    });
}

BrixStream* CBrixStreamFactory::NewClientPositionableStream(BrixClientPositionableStream* client)
{
    return BrixClientCallback::handOver<BrixStream>(client, Init(), [](BrixStream** result, void* c) {
        return fProcs->NewClientPositionableStream(result, c, &read, &write, &createRewindable, &rewind,
                                                   &createPositionable, &mark, &seek,
                                                   &BrixClientCallback::destroy);
    });
}

BrixStream* CBrixStreamFactory::NewPositionableMemoryStream()
{
    if (!Init())
        return nullptr;
    // Starts as null, which is what the caller gets if the factory reports an error and stores no
    // stream. No engine client is involved, so there are no callbacks and nothing to hand over.
    BrixStream* stream = nullptr;
    BrixCallHandleError(fProcs->NewPositionableMemoryStream(&stream));
    return stream;
}
