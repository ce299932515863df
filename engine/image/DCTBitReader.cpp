/*
 * Keeps up to 64 bits left-aligned in a buffer, refilled from the byte source and consumed by the
 * inline readers. A marker met while filling is handed back to the source, where restart then
 * finds it.
 */
#include "DCTBitReader.h"

void DCTBitReader::fill()
{
    // At 56 bits or fewer a whole byte still fits, and the shift below stays between 0 and 56.
    while (m_count <= 56 && !m_stopped) {
        int byte = m_source->next();
        if (byte == 0xFF) {
            int following;
            do
                following = m_source->next();
            while (following == 0xFF);
            if (following != 0) {
                m_stopped = true;
                if (following != DCTByteSource::kEnd)
                    m_source->setPendingMarker(following);
                return;
            }
        } else if (byte == DCTByteSource::kEnd) {
            m_stopped = true;
            return;
        }
        m_bits |= static_cast<uint64_t>(byte) << (56 - m_count);
        m_count += 8;
    }
}

void DCTBitReader::ranOut() const
{
    DCTRaise(m_source->pendingMarker() != DCTByteSource::kEnd ? kDCTErrorMarkerInEntropyData
                                                              : kDCTErrorSourceEndInScan);
}

int DCTBitReader::decodeLongSymbol(const DCTHuffmanTable& table)
{
    const uint32_t code16 = peek(kDCTHuffmanMaxCodeLength);
    // Shorter codes were already answered by the lookup table, so the search starts one bit past
    // it and takes the first length whose maximum is not exceeded.
    for (int length = kDCTHuffmanLookupBits + 1; length <= kDCTHuffmanMaxCodeLength; ++length) {
        const int32_t code = static_cast<int32_t>(code16 >> (kDCTHuffmanMaxCodeLength - length));
        if (code <= table.maxCode[length]) {
            skip(length);
            return table.symbols[code + table.symbolOffset[length]];
        }
    }
    // No code matched: when the data ran out, that is what went wrong.
    if (m_stopped && m_count < kDCTHuffmanMaxCodeLength)
        ranOut();
    DCTRaise(kDCTErrorHuffmanCodeTooLong);
}

void DCTBitReader::restart()
{
    m_bits = 0;
    m_count = 0;
    m_stopped = false;
    // This takes the pending marker if filling stopped at one, and otherwise skips leftover data
    // to reach the next.
    const int marker = m_source->findMarker();
    if (marker == DCTByteSource::kEnd)
        DCTRaise(kDCTErrorSourceEndInScan);
    if (marker < 0xD0 || marker > 0xD7)
        DCTRaise(kDCTErrorRestartExpected);
}
