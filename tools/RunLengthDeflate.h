// Raw deflate for bytes that repeat in runs, as filtered picture rows do:
// every byte is either itself or part of a run repeating the byte before
// it, and the block's symbols are coded with prefix codes made for them.
// Nothing refers to bytes before those given, so pieces compressed apart
// and put one after another make one stream.
#ifndef TOOLS_RUN_LENGTH_DEFLATE_H
#define TOOLS_RUN_LENGTH_DEFLATE_H

#include <cstddef>
#include <cstdint>
#include <memory>

class RunLengthDeflate {
public:
    // Symbols a block holds at most. On drawn pictures, blocks of 8 Ki
    // symbols came out the size of zlib's, and of 64 Ki from half a per
    // cent (small shapes) to 1.7 (text) smaller: fewer codes to send saved
    // more than codes for nearer bytes. And each block's codes take time
    // to make, a fifth of all on the gradients with 16 Ki.
    static constexpr size_t kBlockSymbols = size_t(64) << 10;

    // compress() writes words at a time, and needs this much room past
    // the last byte it writes.
    static constexpr size_t kSpareRoom = 8;

    RunLengthDeflate();

    // The room compress() needs for size bytes, whatever they are.
    static size_t mostBytes(size_t size);

    // Compresses size bytes of data into out, which has room bytes. The
    // last piece ends the stream; any other ends on a byte boundary with
    // the stream going on. The number of bytes written, or 0 when they and
    // the spare room do not fit.
    size_t compress(const uint8_t* data, size_t size, bool last, uint8_t* out, size_t room);

private:
    size_t symbolsOf(const uint8_t* data, size_t at, size_t size);

    // The block's symbols (see DeflateBlocks.h) and how often each came.
    std::unique_ptr<uint16_t[]> m_symbols;
    size_t m_symbolCount = 0;
    std::unique_ptr<uint32_t[]> m_counts;
    // The literals the search for runs takes a word at a time, counted
    // for each place in the word.
    std::unique_ptr<uint32_t[]> m_wordLiteralCounts;
};

#endif // TOOLS_RUN_LENGTH_DEFLATE_H
