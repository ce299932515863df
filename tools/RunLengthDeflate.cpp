#include "RunLengthDeflate.h"

#include "DeflateBlocks.h"

#include <algorithm>
#include <cstring>

namespace {

// Bytes of a word that the search for runs can tell are literals.
constexpr int kWordLiterals = 6;

static_assert(RunLengthDeflate::kSpareRoom >= DeflateBitWriter::kSpareRoom, "the writer's spare room");

uint64_t load64(const uint8_t* bytes)
{
    uint64_t value;
    std::memcpy(&value, bytes, sizeof value);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    value = __builtin_bswap64(value);
#endif
    return value;
}

// The top bit of each byte of word that is zero, and nothing else: adding
// 0x7F to the low seven bits carries into the top one unless they are
// all clear, and the byte's own top bit covers the rest.
uint64_t zeroBytes(uint64_t word)
{
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    return ~(((word & kLow7) + kLow7) | word | kLow7);
}

int lowestSetByte(uint64_t word)
{
    return __builtin_ctzll(word) >> 3;
}

} // namespace

RunLengthDeflate::RunLengthDeflate()
    // A step of the search writes up to seven symbols past the check.
    : m_symbols(new uint16_t[kBlockSymbols + 8]), m_counts(new uint32_t[kBlockSymbolKinds]),
      m_wordLiteralCounts(new uint32_t[kWordLiterals * 256])
{
}

size_t RunLengthDeflate::mostBytes(size_t size)
{
    // Every block takes no more than its bytes stored, and there are no
    // more blocks than one for each kBlockSymbols bytes, one more, and the
    // empty one that ends a piece: each costs at most a stored block's
    // head and a byte of rounding.
    const size_t heads = size / kLongestStored + size / kBlockSymbols + 3;
    return size + heads * ((kMostStoredHeadBits + 7) / 8 + 1) + kSpareRoom;
}

// The symbols of the bytes from at on, up to a block's worth, into
// m_symbols, counted in m_counts; where they end.
size_t RunLengthDeflate::symbolsOf(const uint8_t* data, size_t at, size_t size)
{
    uint16_t* symbols = m_symbols.get();
    uint32_t* counts = m_counts.get();
    std::fill(counts, counts + kBlockSymbolKinds, 0);
    size_t count = 0;
    auto literal = [&](uint8_t byte) {
        symbols[count++] = byte;
        ++counts[byte];
    };
    // The bytes from at on that repeat the one before, up to kLongestRun.
    auto run = [&](size_t from) {
        const size_t most = std::min(kLongestRun, size - from);
        const uint64_t repeated = uint64_t(data[from - 1]) * 0x0101010101010101ull;
        size_t length = 0;
        for (; length + 8 <= most; length += 8) {
            const uint64_t differ = load64(data + from + length) ^ repeated;
            if (differ)
                return length + size_t(lowestSetByte(differ));
        }
        while (length < most && data[from + length] == data[from - 1])
            ++length;
        return length;
    };
    auto addRun = [&](size_t length) {
        symbols[count++] = uint16_t(kRunSymbols + length);
        ++counts[kRunSymbols + length];
        at += length;
    };
    // The first byte of a piece has none before it.
    if (at == 0 && size > 0)
        literal(data[at++]);
    // Eight bytes at a time, each against the one before: a run starts
    // where three in a row are equal to theirs. Only the first six of the
    // eight can be told to start none. The literals before a run are
    // written and counted as if all six were, and only those before the
    // run kept: a branch on how many there are is a guess that often
    // fails. Each of the six places in the word counts in a table of its
    // own, as the same value counted again at once would wait for the
    // count before it to be stored.
    uint32_t* wordCounts = m_wordLiteralCounts.get();
    std::fill(wordCounts, wordCounts + kWordLiterals * 256, 0);
    while (at + 8 <= size && count < kBlockSymbols) {
        const uint64_t bytes = load64(data + at);
        const uint64_t same = zeroBytes(bytes ^ load64(data + at - 1));
        const uint64_t starts = same & (same >> 8) & (same >> 16);
        const int literals = starts ? lowestSetByte(starts) : kWordLiterals;
        if (literals) {
            for (int i = 0; i < kWordLiterals; ++i) {
                const uint8_t byte = uint8_t(bytes >> (8 * i));
                symbols[count + size_t(i)] = byte;
                wordCounts[i * 256 + byte] += i < literals ? 1 : 0;
            }
            count += size_t(literals);
            at += size_t(literals);
        }
        if (starts)
            addRun(run(at));
    }
    while (at < size && count < kBlockSymbols) {
        const size_t length = at + kShortestRun <= size ? run(at) : 0;
        if (length >= kShortestRun)
            addRun(length);
        else
            literal(data[at++]);
    }
    for (int i = 0; i < kWordLiterals; ++i) {
        for (int byte = 0; byte < 256; ++byte)
            counts[byte] += wordCounts[i * 256 + byte];
    }
    m_symbolCount = count;
    return at;
}

size_t RunLengthDeflate::compress(const uint8_t* data, size_t size, bool last, uint8_t* out, size_t room)
{
    if (room < kSpareRoom)
        return 0;
    DeflateBitWriter writer(out);
    // Room for bits more, and the spare room their writing needs.
    auto fits = [&](uint64_t bits) { return (writer.bits() + bits + 7) / 8 + kSpareRoom <= room; };
    if (size > 0 || last) {
        size_t at = 0;
        do {
            const size_t begin = at;
            at = symbolsOf(data, at, size);
            const bool final = last && at == size;
            const CodedBlock coded(m_counts.get());
            const uint64_t stored = storedBlockBits(at - begin, writer.filled());
            if (!fits(std::min(coded.bits(), stored)))
                return 0;
            if (coded.bits() <= stored)
                coded.put(m_symbols.get(), m_symbolCount, final, writer);
            else
                putStoredBlocks(data + begin, at - begin, final, writer);
        } while (at < size);
    }
    if (!last) {
        // An empty stored block, not the last: the piece ends on a byte
        // boundary and the next goes on from there.
        if (!fits(storedBlockBits(0, writer.filled())))
            return 0;
        putStoredBlocks(data + size, 0, false, writer);
    }
    return writer.size();
}
