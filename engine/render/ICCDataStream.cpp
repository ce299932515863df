/*
 * Serves one owned block of bytes through a callback: the record made by NewZygStreamWrapper
 * carries the object as its client, and SeqStreamProc gets it back from there. Reads and seeks
 * change the position and the bytes left together, so the two always add up to the size.
 */
#include "ICCDataStream.h"

#include <algorithm>
#include <cstring>

ICCDataStream::ICCDataStream(unsigned char* bytes, unsigned int size)
    : m_bytes(bytes), m_size(size), m_left(size)
{
}

ICCDataStream::~ICCDataStream()
{
    svg_free(m_bytes);
}

ZygSeqStream* ICCDataStream::NewZygStreamWrapper()
{
    // The record borrows this stream, so it must not be used once the stream is destroyed.
    return new ZygSeqStream{&ICCDataStream::SeqStreamProc, this};
}

int32_t ICCDataStream::SeqStreamProc(ZygSeqStream* stream, int32_t action, void* buffer,
                                     int32_t* count)
{
    ICCDataStream* self = stream ? static_cast<ICCDataStream*>(stream->client) : nullptr;
    if (!self || (!count && action != kZygSeqStreamNothing))
        return -1;
    switch (action) {
    case kZygSeqStreamRead: {
        const uint32_t wanted = *count > 0 ? static_cast<uint32_t>(*count) : 0;
        const uint32_t taken = std::min(wanted, self->m_left);
        // Tested before anything changes, so a refused read leaves position and count alone.
        if (taken > 0 && !buffer)
            return -1;
        if (taken > 0)
            std::memcpy(buffer, self->m_bytes + self->m_position, taken);
        self->m_position += taken;
        self->m_left -= taken;
        *count = static_cast<int32_t>(taken);
        return 0;
    }
    case kZygSeqStreamNothing:
        return 0;
    case kZygSeqStreamSeek:
        // A negative target becomes 0.
        self->m_position =
            std::min<uint32_t>(*count > 0 ? static_cast<uint32_t>(*count) : 0, self->m_size);
        self->m_left = self->m_size - self->m_position;
        return 0;
    case kZygSeqStreamTell:
        *count = static_cast<int32_t>(self->m_position);
        return 0;
    default:
        return -1;
    }
}
