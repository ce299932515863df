/*
 * Wraps the FileRecord calls in a heap record that remembers path and mode. A stream is made,
 * opened, read or moved, and finally closed, which also frees it. Null arguments are refused
 * before the file is touched.
 */
#include "FileDataStream.h"

#include "XPMemory.h"

#include <cstddef>
#include <cstring>

// 2 + 1024 + 66 bytes put option1 at 1092, a multiple of 4, so no padding is needed; file starts
// at 1100 and takes the last 8 bytes.
static_assert(offsetof(FileDataStream, file) + sizeof(FileRecord) == 1108,
              "the stream record keeps its 1108-byte layout");

extern "C" int NewFileDataStream(const char* path, const char* modeWord, long option1, long option2,
                                 FileDataStream** out)
{
    if (!out || !modeWord || !path)
        return kFileBadArgument;
    const std::size_t pathLength = std::strlen(path);
    const std::size_t modeLength = std::strlen(modeWord);
    // Equal lengths are refused too, because the NUL needs a byte: the longest path has 1023
    // characters.
    if (pathLength >= FileDataStream::kPathCapacity || modeLength >= FileDataStream::kModeCapacity)
        return kFileBadArgument;

    // Zeroed memory leaves the file record with descriptor 0 until it is opened.
    FileDataStream* stream = static_cast<FileDataStream*>(svg_calloc(1, sizeof(FileDataStream)));
    if (!stream)
        return kFileSystemError;
    std::memcpy(stream->path, path, pathLength + 1);
    std::memcpy(stream->modeWord, modeWord, modeLength + 1);
    stream->option1 = static_cast<int32_t>(option1);
    stream->option2 = static_cast<int32_t>(option2);
    *out = stream;
    return kFileNoError;
}

extern "C" int OpenFileDataStream(FileDataStream* stream)
{
    if (!stream)
        return kFileBadArgument;
    const int status = openFile(&stream->file, 0, stream->path, stream->modeWord, stream->option1, stream->option2);
    return status == kFileNoError ? kFileNoError : kFileStreamFailed;
}

extern "C" int ReadFileDataStream(FileDataStream* stream, void* buffer, long* count)
{
    if (!stream || !buffer || !count)
        return kFileBadArgument;
    // Asking for nothing succeeds even on a stream that was never opened.
    if (*count == 0)
        return kFileNoError;
    return readFile(&stream->file, buffer, count) == kFileNoError ? kFileNoError : kFileStreamFailed;
}

extern "C" int SeekFileDataStream(FileDataStream* stream, long* offset)
{
    if (!stream || !offset)
        return kFileBadArgument;
    return seekFile(&stream->file, offset) == kFileNoError ? kFileNoError : kFileStreamFailed;
}

extern "C" int CloseFileDataStream(FileDataStream* stream)
{
    if (!stream)
        return kFileBadArgument;
    // The file record lies inside the stream, so it must be closed before the memory is freed.
    const int status = closeFile(&stream->file);
    svg_free(stream);
    return status == kFileNoError ? kFileNoError : kFileStreamFailed;
}
