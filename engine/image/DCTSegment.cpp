/*
 * Serves a handler the segment's bytes through one countdown, m_remaining, so reading and skipping
 * stop at the same place.
 */
#include "DCTSegment.h"

#include "DCTErrors.h"

// The count starts at 2 so that word() can read the length field through the same counted byte().
DCTSegment::DCTSegment(DCTByteSource& source, int marker) : m_source(source), m_marker(marker), m_remaining(2)
{
    const uint32_t length = word();
    // A smaller length would wrap the unsigned subtraction below.
    if (length < 2)
        DCTRaise(kDCTErrorMarkerTooShort);
    m_remaining = length - 2;
}

uint8_t DCTSegment::sourceByte()
{
    const int value = m_source.next();
    if (value == DCTByteSource::kEnd)
        DCTRaise(kDCTErrorSourceEndInMarker);
    return static_cast<uint8_t>(value);
}

uint8_t DCTSegment::byte()
{
    if (m_remaining == 0)
        DCTRaise(kDCTErrorMarkerTooShort);
    --m_remaining;
    return sourceByte();
}

uint16_t DCTSegment::word()
{
    // Read in its own statement, since the operands of | have no fixed order.
    const uint16_t high = byte();
    return static_cast<uint16_t>(high << 8 | byte());
}

void DCTSegment::read(uint8_t* destination, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        destination[i] = byte();
}

void DCTSegment::skipRest()
{
    while (m_remaining > 0) {
        --m_remaining;
        sourceByte();
    }
}
