// "BrixStreamFactoryInterface".
#include "BrixProcedures.h"
#include "ClientStream.h"
#include "MemoryStream.h"
#include "Runtime.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace brix::procs {

namespace {

// The error objects belong to the runtime, so without one this gives null, and the cleared
// `*result` is the caller's only sign of failure.
BrixError* coreError(int32_t code)
{
    return gRuntime ? gRuntime->errors.core(code) : nullptr;
}

// Turns a failed allocation into null, which the callers answer with the out-of-memory error.
std::shared_ptr<memstream::Bytes> newBytes()
{
    try {
        return std::make_shared<memstream::Bytes>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Appends the file to `bytes`. False means a read error or more bytes than a 32-bit position can
// reach; bad_alloc passes through to the caller, which has to close the file.
bool readWholeFile(std::FILE* file, memstream::Bytes& bytes)
{
    unsigned char chunk[65536];
    for (;;) {
        size_t got = std::fread(chunk, 1, sizeof(chunk), file);
        if (got) {
            // Positions are 32-bit.
            if (bytes.size() + got > UINT32_MAX)
                return false;
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
        // A short chunk is either the end or an error, and ferror() tells which. A file of 70000
        // bytes comes as 65536 and 4464; one of exactly 65536 needs a second read that gives 0.
        if (got < sizeof(chunk))
            return !std::ferror(file);
    }
}

}  // namespace

BrixError* BrixNewPositionableMemoryStreamProc(BrixStream** result)
{
    if (result)
        *result = nullptr;
    auto bytes = newBytes();
    if (!bytes)
        return coreError(kBrixCoreErrorOutOfMemory);
    // A null `result` is refused in here, so it needs no check above.
    return memstream::create(result, std::move(bytes), false);
}

BrixError* BrixNewPositionableBufferStreamProc(BrixStream** result, BrixSharedBuff* buffer)
{
    // A read-only copy of the buffer's bytes: the buffer may be released
    // while the stream lives.
    if (result)
        *result = nullptr;
    if (!gRuntime || !gRuntime->buffers.isLive(buffer))
        return coreError(kBrixCoreErrorBadParameter);
    auto bytes = newBytes();
    if (!bytes)
        return coreError(kBrixCoreErrorOutOfMemory);
    try {
        const auto* data = static_cast<const unsigned char*>(buffer->data);
        // A buffer of size 0 may have null data; its stream is then simply empty.
        if (data)
            bytes->assign(data, data + buffer->size);
    } catch (const std::bad_alloc&) {
        return coreError(kBrixCoreErrorOutOfMemory);
    }
    return memstream::create(result, std::move(bytes), true);
}

BrixError* BrixNewPositionableFileStreamProc(BrixStream** result, const char* path, const char* mode)
{
    // Only reading is offered: the whole file is read into memory.
    if (result)
        *result = nullptr;
    if (!path || !mode)
        return coreError(kBrixCoreErrorBadParameter);
    // The whole mode string has to match, so "r+" and "w" are unsupported.
    if (std::strcmp(mode, "r") != 0 && std::strcmp(mode, "rb") != 0)
        return coreError(kBrixCoreErrorUnsupported);
    auto bytes = newBytes();
    if (!bytes)
        return coreError(kBrixCoreErrorOutOfMemory);
    // Opened as binary for "r" too, so the stream holds the file's bytes without newline
    // translation.
    std::FILE* file = std::fopen(path, "rb");
    // Whatever keeps the file from opening, a denied permission included, is reported as not
    // found.
    if (!file)
        return coreError(kBrixCoreErrorNotFound);
    bool complete = false;
    // A FILE is not closed by unwinding, so both the catch and the normal path close it.
    try {
        complete = readWholeFile(file, *bytes);
    } catch (const std::bad_alloc&) {
        std::fclose(file);
        return coreError(kBrixCoreErrorOutOfMemory);
    }
    std::fclose(file);
    // What was read so far is dropped rather than offered as a shortened stream.
    if (!complete)
        return coreError(kBrixCoreErrorBadParameter);
    return memstream::create(result, std::move(bytes), true);
}

BrixError* BrixNewClientSimpleStreamProc(BrixStream** result, void* client, BrixClientReadPtr read,
                                         BrixClientWritePtr write, BrixClientDeletePtr destroy)
{
    // The callbacks are filled by position: read, write, create rewindable, rewind, create
    // positionable, mark, seek, destroy. A simple stream leaves the middle five null.
    clientstream::Callbacks callbacks{read, write, nullptr, nullptr, nullptr, nullptr, nullptr, destroy};
    return clientstream::create(result, clientstream::Kind::Simple, client, callbacks);
}

BrixError* BrixNewClientRewindableStreamProc(BrixStream** result, void* client, BrixClientReadPtr read,
                                             BrixClientWritePtr write, BrixClientCreateStreamPtr createRewindable,
                                             BrixClientRewindPtr rewind, BrixClientDeletePtr destroy)
{
    // Only the three positionable callbacks stay null here.
    clientstream::Callbacks callbacks{read, write, createRewindable, rewind, nullptr, nullptr, nullptr, destroy};
    return clientstream::create(result, clientstream::Kind::Rewindable, client, callbacks);
}

BrixError* BrixNewClientPositionableStreamProc(BrixStream** result, void* client, BrixClientReadPtr read,
                                               BrixClientWritePtr write, BrixClientCreateStreamPtr createRewindable,
                                               BrixClientRewindPtr rewind,
                                               BrixClientCreateStreamPtr createPositionable, BrixClientMarkPtr mark,
                                               BrixClientSeekPtr seek, BrixClientDeletePtr destroy)
{
    // createRewindable and createPositionable have the same type, so the compiler would not notice
    // if they were swapped.
    clientstream::Callbacks callbacks{read, write, createRewindable, rewind, createPositionable, mark, seek, destroy};
    return clientstream::create(result, clientstream::Kind::Positionable, client, callbacks);
}

}  // namespace brix::procs
