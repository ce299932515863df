// Reading and writing the GIF codec's bytes through its callback record.
// Each operation answers 0, or the record's I/O error code when fewer bytes
// than asked for went through.
#ifndef GIF_STREAM_IO_H
#define GIF_STREAM_IO_H

#include <cstddef>
#include <cstdint>

#include "ImageStreamCallbacks.h"

struct GIFStream {
    const GIFCallbacks* callbacks;
    void* stream;
};

int32_t GIF_ReadByte(const GIFStream& io, uint8_t& value);
// 16 bits, least significant byte first.
int32_t GIF_ReadWord(const GIFStream& io, uint16_t& value);
int32_t GIF_ReadBlock(const GIFStream& io, void* destination, size_t count);

int32_t GIF_WriteByte(const GIFStream& io, uint8_t value);
int32_t GIF_WriteWord(const GIFStream& io, uint16_t value);
// The text without its terminator.
int32_t GIF_WriteString(const GIFStream& io, const char* text);
int32_t GIF_WriteBlock(const GIFStream& io, const void* source, size_t count);

#endif // GIF_STREAM_IO_H
