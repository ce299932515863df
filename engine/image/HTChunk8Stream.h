// Stream callbacks that serve a codec from an HTChunk8 (the stream argument
// is the buffer): reads start at its read position and advance it, writes
// append. Memory comes from the engine's allocator.
#ifndef HT_CHUNK8_STREAM_H
#define HT_CHUNK8_STREAM_H

#include "HTChunk8.h"
#include "ImageStreamCallbacks.h"

long HTChunk8_read(void* destination, int mode, size_t count, void* stream);
// Answers kImageErrorNoMemory when the buffer cannot grow.
long HTChunk8_write(const void* source, int mode, size_t count, void* stream);
int HTChunk8_nextChar(void* stream);
// At the start of the buffer there is nothing to step back over: -1.
int HTChunk8_putBack(int character, void* stream);

void* ImageAllocate(size_t count);
void* ImageAllocateZeroed(size_t count);
void ImageFree(void* block);

// Records whose stream callbacks take an HTChunk8 and whose memory is the
// engine's.
ImageStreamCallbacks HTChunk8StreamCallbacks();
GIFCallbacks HTChunk8GIFCallbacks(int32_t ioErrorCode, int32_t memoryErrorCode);

#endif // HT_CHUNK8_STREAM_H
