// Reads the entropy-coded data of a scan bit by bit, most significant bit
// first, taking out the 0x00 stuffed after every 0xFF data byte. At a marker
// or the end of the bytes it stops: the bits past that point read as zeros
// so that a short code can still be looked up near the end, but using one
// of them is an error (a marker inside the data, or the data ended).
#ifndef DCT_BIT_READER_H
#define DCT_BIT_READER_H

#include <cstdint>

#include "DCTByteSource.h"
#include "DCTErrors.h"
#include "DCTHuffmanTable.h"

class DCTBitReader {
public:
    void start(DCTByteSource* source)
    {
        m_source = source;
        m_bits = 0;
        m_count = 0;
        m_stopped = false;
    }

    // Drops the bits left before a restart marker and takes the next marker,
    // which must be a restart marker (its number is not checked).
    void restart();

    // The next n bits (1 to 16) without using them.
    uint32_t peek(int n)
    {
        if (m_count < n)
            fill();
        return static_cast<uint32_t>(m_bits >> (64 - n));
    }

    void skip(int n)
    {
        if (n > m_count)
            ranOut();
        m_bits <<= n;
        m_count -= n;
    }

    uint32_t bits(int n)
    {
        const uint32_t value = peek(n);
        skip(n);
        return value;
    }

    // A coefficient coded in `size` (0 to 15) extra bits (T.81 RECEIVE and
    // EXTEND).
    int32_t receiveExtend(int size)
    {
        if (size == 0)
            return 0;
        const uint32_t value = bits(size);
        return value < (1u << (size - 1)) ? static_cast<int32_t>(value) - (1 << size) + 1
                                          : static_cast<int32_t>(value);
    }

    int decodeSymbol(const DCTHuffmanTable& table)
    {
        const uint32_t prefix = peek(kDCTHuffmanLookupBits);
        const int length = table.lookupLength[prefix];
        if (length != 0) {
            skip(length);
            return table.lookupSymbol[prefix];
        }
        return decodeLongSymbol(table);
    }

    // Tops the buffer up so that peek(kDCTHuffmanLookupBits) needs no fill:
    // lets a caller use a table's AC lookup directly.
    uint32_t peekLookup()
    {
        return peek(kDCTHuffmanLookupBits);
    }

private:
    void fill();
    int decodeLongSymbol(const DCTHuffmanTable& table);
    [[noreturn]] void ranOut() const;

    DCTByteSource* m_source;
    uint64_t m_bits;  // the next bits, from the most significant end
    int m_count;      // how many of them are data
    bool m_stopped;   // a marker or the end of the bytes was reached
};

#endif // DCT_BIT_READER_H
