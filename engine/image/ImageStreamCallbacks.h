// The records of callbacks through which the image codecs read, write,
// allocate and free, so that they know nothing of where their bytes and
// memory come from. The stream is whatever the caller hands the codec along
// with the record; the codec passes it back to every stream callback.
#ifndef IMAGE_STREAM_CALLBACKS_H
#define IMAGE_STREAM_CALLBACKS_H

#include <cstddef>
#include <cstdint>

// The only transfer mode there is; any other mode is a bad call.
constexpr int kImageStreamMode = 1;

// Copies up to count bytes to destination and answers how many (0 at the
// end of the stream), or kImageErrorParameter for a mode other than
// kImageStreamMode.
using ImageReadProc = long (*)(void* destination, int mode, size_t count, void* stream);
// Takes count bytes; answers 0, or a non-zero code when it could not.
using ImageWriteProc = long (*)(const void* source, int mode, size_t count, void* stream);
// The next byte as 0..255, or -1 at the end of the stream.
using ImageNextCharProc = int (*)(void* stream);
// Steps back over the byte last taken and answers it; -1 is not put back.
using ImagePutBackProc = int (*)(int character, void* stream);
// A block of count bytes, or null.
using ImageAllocateProc = void* (*)(size_t count);
// Null does nothing.
using ImageFreeProc = void (*)(void* block);

// The GIF codec's record. It answers ioErrorCode for a short read or write
// and memoryErrorCode for a failed allocation, so both must be non-zero.
struct GIFCallbacks {
    int32_t ioErrorCode;
    int32_t memoryErrorCode;
    ImageReadProc read;
    ImageWriteProc write;
    ImageAllocateProc allocate;
    ImageFreeProc free;
};

// The record of the PNG reader and of the JPEG file layer, which also read
// a byte at a time with one byte of look-back.
struct ImageStreamCallbacks {
    ImageReadProc read;
    ImageWriteProc write;
    ImageNextCharProc nextChar;
    ImagePutBackProc putBack;
    ImageAllocateProc allocate;
    ImageAllocateProc allocateZeroed;
    ImageFreeProc free;
};

using PNGCallbacks = ImageStreamCallbacks;
using JPEGCallbacks = ImageStreamCallbacks;

#endif // IMAGE_STREAM_CALLBACKS_H
