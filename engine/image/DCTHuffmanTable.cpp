/*
 * Turns the code counts per length and the symbol list into decoding tables. One pass over the
 * lengths assigns the canonical codes in ascending order and fills both the per-length ranges and
 * the prefix lookup. For AC tables a second pass reads that finished lookup and adds entries that
 * give run, value and bit count in one step.
 */
#include "DCTHuffmanTable.h"

#include <cstring>

#include "DCTErrors.h"

namespace {

// The value of `size` extra bits of a coefficient (T.81 EXTEND): the upper
// half of the range is positive, the lower half negative.
int32_t extendedValue(uint32_t bits, int size)
{
    // For size 3, bits 0 to 3 become -7 to -4, and bits 4 to 7 stay as they are.
    return bits < (1u << (size - 1)) ? static_cast<int32_t>(bits) - (1 << size) + 1 : static_cast<int32_t>(bits);
}

void fillACLookup(DCTHuffmanTable& table)
{
    for (int prefix = 0; prefix < kDCTHuffmanLookupSize; ++prefix) {
        const int length = table.lookupLength[prefix];
        const int symbol = table.lookupSymbol[prefix];
        const int run = symbol >> 4;
        const int size = symbol & 15;
        if (length == 0 || size == 0 || length + size > kDCTHuffmanLookupBits)
            continue;
        const uint32_t bits = (static_cast<uint32_t>(prefix) >> (kDCTHuffmanLookupBits - length - size))
            & ((1u << size) - 1);
        // Run and bit count fit in the low byte because length + size is at most 9. With run 0,
        // length 2 and size 1, bit 0 gives -256 + 3 = -253, and a reader's >> 8 turns that back
        // into -1.
        table.lookupAC[prefix] = extendedValue(bits, size) * 256 + run * 16 + length + size;
    }
}

} // namespace

void DCTBuildHuffmanTable(DCTHuffmanTable& table, const uint8_t counts[kDCTHuffmanMaxCodeLength],
                          const uint8_t* symbols, int symbolCount, bool isAC)
{
    std::memset(&table, 0, sizeof table);
    std::memcpy(table.symbols, symbols, static_cast<size_t>(symbolCount));
    table.maxCode[0] = -1;
    int32_t code = 0;  // the first code of the current length
    int index = 0;     // the first symbol of the current length
    for (int length = 1; length <= kDCTHuffmanMaxCodeLength; ++length) {
        const int count = counts[length - 1];
        // With no codes of length 1 and two of length 2, length 3 starts at code 4 and symbol 2,
        // so its offset is -2.
        table.symbolOffset[length] = index - code;
        table.maxCode[length] = count > 0 ? code + count - 1 : -1;
        // This has to precede the lookup fill: it keeps code + i below 1 << length, and so each
        // prefix below the lookup size.
        if (code + count > (1 << length))
            DCTRaise(kDCTErrorHuffmanOverfull);
        if (length <= kDCTHuffmanLookupBits) {
            const int spread = kDCTHuffmanLookupBits - length;
            for (int i = 0; i < count; ++i) {
                const int first = (code + i) << spread;
                for (int prefix = first; prefix < first + (1 << spread); ++prefix) {
                    table.lookupLength[prefix] = static_cast<uint8_t>(length);
                    table.lookupSymbol[prefix] = symbols[index + i];
                }
            }
        }
        index += count;
        code = (code + count) << 1;
    }
    if (isAC)
        fillACLookup(table);
    table.defined = true;
}
