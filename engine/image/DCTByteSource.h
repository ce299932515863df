// The JPEG decoder's bytes: read through the callback record in blocks,
// handed out one at a time, with the marker search that marker parsing and
// restart handling share.
#ifndef DCT_BYTE_SOURCE_H
#define DCT_BYTE_SOURCE_H

#include <cstddef>
#include <cstdint>

#include "ImageStreamCallbacks.h"

class DCTByteSource {
public:
    // The end of the bytes, or a source that fails.
    static constexpr int kEnd = -1;

    void attach(const JPEGCallbacks* callbacks, void* stream);

    // The next byte as 0..255, or kEnd.
    int next()
    {
        if (m_position < m_length)
            return m_buffer[m_position++];
        return refill();
    }

    // The code of the next marker, found by skipping to a 0xFF byte and over
    // the 0xFF fill bytes after it (a 0xFF 0x00 pair is no marker); a marker
    // that the entropy decoder ran into comes first. kEnd when the bytes end.
    int findMarker();

    // The entropy decoder stopped at this marker; findMarker answers it next.
    void setPendingMarker(int marker) { m_pendingMarker = marker; }
    int pendingMarker() const { return m_pendingMarker; }

private:
    static constexpr size_t kBufferBytes = 4096;

    int refill();

    const JPEGCallbacks* m_callbacks;
    void* m_stream;
    size_t m_position;
    size_t m_length;
    bool m_ended;
    int m_pendingMarker;
    uint8_t m_buffer[kBufferBytes];
};

#endif // DCT_BYTE_SOURCE_H
