// A Huffman decoding table built from a DHT marker's code counts and
// symbols: a lookup of the first 9 bits for the short codes, which are
// nearly all codes read, and canonical code ranges per length for the rest.
#ifndef DCT_HUFFMAN_TABLE_H
#define DCT_HUFFMAN_TABLE_H

#include <cstdint>

constexpr int kDCTHuffmanLookupBits = 9;
constexpr int kDCTHuffmanLookupSize = 1 << kDCTHuffmanLookupBits;
constexpr int kDCTHuffmanMaxCodeLength = 16;

struct DCTHuffmanTable {
    bool defined;
    // For each 9-bit prefix: the length of the code it begins with, or 0 when
    // that code is longer than 9 bits (or is no code), and its symbol.
    uint8_t lookupLength[kDCTHuffmanLookupSize];
    uint8_t lookupSymbol[kDCTHuffmanLookupSize];
    // AC tables: for each 9-bit prefix that holds a whole code of a non-zero
    // coefficient and that coefficient's extra bits, value * 256 + run * 16
    // + the bits used; 0 otherwise.
    int32_t lookupAC[kDCTHuffmanLookupSize];
    // Per code length: the largest code of that length, or -1 for none; and
    // what to add to a code of that length to index `symbols`.
    int32_t maxCode[kDCTHuffmanMaxCodeLength + 1];
    int32_t symbolOffset[kDCTHuffmanMaxCodeLength + 1];
    uint8_t symbols[256];
};

// Builds the table from the number of codes of each length 1 to 16 and the
// symbols in code order (at most 256, as the caller has checked). Raises
// the over-subscription error when the counts need more codes of some
// length than there are.
void DCTBuildHuffmanTable(DCTHuffmanTable& table, const uint8_t counts[kDCTHuffmanMaxCodeLength],
                          const uint8_t* symbols, int symbolCount, bool isAC);

#endif // DCT_HUFFMAN_TABLE_H
