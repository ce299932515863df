// The payload of one marker segment, read within the length its first two
// bytes give: reading past it is the "marker too short" error, and the end
// of the bytes inside it is a source error.
#ifndef DCT_SEGMENT_H
#define DCT_SEGMENT_H

#include <cstddef>
#include <cstdint>

#include "DCTByteSource.h"

class DCTSegment {
public:
    // Reads the length field.
    DCTSegment(DCTByteSource& source, int marker);

    int marker() const { return m_marker; }
    // The segment's length field: the payload and the field itself.
    uint32_t lengthField() const { return m_remaining + 2; }
    uint32_t remaining() const { return m_remaining; }

    uint8_t byte();
    uint16_t word();  // big-endian
    void read(uint8_t* destination, size_t count);
    // Skips what the handler left.
    void skipRest();

private:
    uint8_t sourceByte();

    DCTByteSource& m_source;
    int m_marker;
    uint32_t m_remaining;
};

#endif // DCT_SEGMENT_H
