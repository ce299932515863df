/*
 * Carries bytes, 16-bit words and text through the callback record; the byte, word and string
 * helpers all end in GIF_ReadBlock or GIF_WriteBlock, where a callback's answer becomes 0 or the
 * I/O error code.
 */
#include "GIFStreamIO.h"

#include <cstring>

int32_t GIF_ReadBlock(const GIFStream& io, void* destination, size_t count)
{
    if (count == 0)
        return 0;
    const long got = io.callbacks->read(destination, kImageStreamMode, count, io.stream);
    // The read callback answers a byte count, so a short read and a negative answer both fail this
    // comparison.
    return got == static_cast<long>(count) ? 0 : io.callbacks->ioErrorCode;
}

int32_t GIF_ReadByte(const GIFStream& io, uint8_t& value)
{
    return GIF_ReadBlock(io, &value, 1);
}

int32_t GIF_ReadWord(const GIFStream& io, uint16_t& value)
{
    uint8_t bytes[2];
    if (int32_t error = GIF_ReadBlock(io, bytes, 2))
        return error;
    // The bytes 0x2C 0x01 give 0x012C, which is 300.
    value = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    return 0;
}

int32_t GIF_WriteBlock(const GIFStream& io, const void* source, size_t count)
{
    if (count == 0)
        return 0;
    // Unlike the read callback, this one answers 0 for success, not a count.
    return io.callbacks->write(source, kImageStreamMode, count, io.stream) == 0 ? 0 : io.callbacks->ioErrorCode;
}

int32_t GIF_WriteByte(const GIFStream& io, uint8_t value)
{
    return GIF_WriteBlock(io, &value, 1);
}

int32_t GIF_WriteWord(const GIFStream& io, uint16_t value)
{
    const uint8_t bytes[2] = {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)};
    return GIF_WriteBlock(io, bytes, 2);
}

int32_t GIF_WriteString(const GIFStream& io, const char* text)
{
    return GIF_WriteBlock(io, text, std::strlen(text));
}
