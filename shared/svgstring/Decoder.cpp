#include "Decoder.h"

#include "GZipDecoder.h"
#include "ZLibDecoder.h"

Decoder::~Decoder() = default;

Decoder* Decoder::findDecoder(char first, char second, Decoder* next)
{
    const unsigned char b0 = static_cast<unsigned char>(first);
    const unsigned char b1 = static_cast<unsigned char>(second);
    if (b0 == 0x1F && b1 == 0x8B)
        return new GZipDecoder(next);
    // Only the two header checks that deflate writers actually emit with the
    // default and best levels count; 78 01 is too common in plain data.
    if (b0 == 0x78 && (b1 == 0x9C || b1 == 0xDA))
        return new ZLibDecoder(next);
    return next;
}
