/*
 * Serves bytes from a block buffer and refills it through the read callback when it is empty. The
 * marker search uses the same bytes, after any marker handed back to it.
 */
#include "DCTByteSource.h"

void DCTByteSource::attach(const JPEGCallbacks* callbacks, void* stream)
{
    m_callbacks = callbacks;
    m_stream = stream;
    m_position = m_length = 0;
    m_ended = false;
    m_pendingMarker = kEnd;
}

int DCTByteSource::refill()
{
    if (m_ended)
        return kEnd;
    const long count = m_callbacks->read(m_buffer, kImageStreamMode, kBufferBytes, m_stream);
    // Nothing more, or an error code from the source: either way the bytes
    // have ended.
    if (count <= 0 || static_cast<size_t>(count) > kBufferBytes) {
        // The end is remembered, so the callback is not asked again after a failure.
        m_ended = true;
        m_position = m_length = 0;
        return kEnd;
    }
    m_length = static_cast<size_t>(count);
    // Byte 0 is returned here, so next continues at 1.
    m_position = 1;
    return m_buffer[0];
}

int DCTByteSource::findMarker()
{
    if (m_pendingMarker != kEnd) {
        const int marker = m_pendingMarker;
        m_pendingMarker = kEnd;
        return marker;
    }
    for (;;) {
        int byte = next();
        if (byte == kEnd)
            return kEnd;
        if (byte != 0xFF)
            continue;
        do
            byte = next();
        while (byte == 0xFF);
        if (byte != 0)
            return byte;
    }
}
