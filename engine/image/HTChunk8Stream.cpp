/*
 * Fits the growable buffer to the codecs' callback records, with the HTChunk8 passed as the
 * untyped stream. Writes append at the end, while block reads, HTChunk8_nextChar and
 * HTChunk8_putBack share the read position, so a buffer can be filled and then read from its
 * start.
 */
#include "HTChunk8Stream.h"

#include <cstring>

#include "ImageCodes.h"
#include "XPMemory.h"

long HTChunk8_read(void* destination, int mode, size_t count, void* stream)
{
    if (mode != kImageStreamMode)
        return kImageErrorParameter;
    HTChunk8* buffer = static_cast<HTChunk8*>(stream);
    // Relies on the read position not exceeding size; the unsigned difference would wrap
    // otherwise.
    const size_t available = buffer->size - buffer->readPosition;
    const size_t copied = count < available ? count : available;
    if (copied > 0) {
        std::memcpy(destination, buffer->data + buffer->readPosition, copied);
        buffer->readPosition += copied;
    }
    return static_cast<long>(copied);
}

long HTChunk8_write(const void* source, int mode, size_t count, void* stream)
{
    if (mode != kImageStreamMode)
        return kImageErrorParameter;
    return HTChunk8_putb(static_cast<HTChunk8*>(stream), source, count) ? 0 : kImageErrorNoMemory;
}

int HTChunk8_nextChar(void* stream)
{
    HTChunk8* buffer = static_cast<HTChunk8*>(stream);
    if (buffer->readPosition >= buffer->size)
        return -1;
    // The bytes are unsigned, so a stored 0xFF answers 255 and cannot be mistaken for the -1 at
    // the end.
    return buffer->data[buffer->readPosition++];
}

int HTChunk8_putBack(int character, void* stream)
{
    HTChunk8* buffer = static_cast<HTChunk8*>(stream);
    if (character == -1 || buffer->readPosition == 0)
        return -1;
    // Just steps back. The stored byte is not replaced, so the next read delivers it whatever
    // character was passed.
    --buffer->readPosition;
    return character;
}

void* ImageAllocate(size_t count)
{
    return svg_malloc(count);
}

void* ImageAllocateZeroed(size_t count)
{
    return svg_calloc(count, 1);
}

void ImageFree(void* block)
{
    svg_free(block);
}

ImageStreamCallbacks HTChunk8StreamCallbacks()
{
    return ImageStreamCallbacks{HTChunk8_read,  HTChunk8_write,      HTChunk8_nextChar, HTChunk8_putBack,
                                ImageAllocate, ImageAllocateZeroed, ImageFree};
}

GIFCallbacks HTChunk8GIFCallbacks(int32_t ioErrorCode, int32_t memoryErrorCode)
{
    return GIFCallbacks{ioErrorCode, memoryErrorCode, HTChunk8_read, HTChunk8_write, ImageAllocate, ImageFree};
}
