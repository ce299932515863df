/*
 * Turns pixel bytes into GIF LZW codes and writes them as sub-blocks, each led by its length.
 * LZWCompress extends the current string through the hash table; on a miss, emitCode packs the
 * string's code into bits, putByte collects whole bytes and flushBlock hands them to the sink. The
 * state carries the unfinished string, bits and block between calls, so pixels may arrive in
 * pieces. LZWCompressStart comes first, and LZWCompressEnd must follow to write what is still held
 * and release the memory.
 */
#include "LZWCompress.h"

#include <cstring>

#include "LZWCodes.h"

namespace {

void flushBlock(LZWCompressState& state)
{
    // An empty block is skipped, since a length byte of 0 would end the image data.
    if (state.blockLength > 0 && state.error == 0) {
        state.error = GIF_WriteByte(state.sink, static_cast<uint8_t>(state.blockLength));
        if (state.error == 0)
            state.error = GIF_WriteBlock(state.sink, state.block, state.blockLength);
    }
    // Emptied even after an error, so that putByte can go on storing without running past the
    // block.
    state.blockLength = 0;
}

void putByte(LZWCompressState& state, uint8_t byte)
{
    state.block[state.blockLength++] = byte;
    if (state.blockLength == kGIFSubBlockMax)
        flushBlock(state);
}

// Writes a code at the current width. The expander adds its string one code
// later than the compressor does, so the width grows after the code that
// the expander reads just before its table reaches 2^width entries.
void emitCode(LZWCompressState& state, unsigned code)
{
    // At most 7 bits are left over from earlier codes, so a 12-bit code brings the total to no
    // more than 19 of the 32.
    state.bits |= static_cast<uint32_t>(code) << state.bitCount;
    state.bitCount += state.width;
    while (state.bitCount >= 8) {
        putByte(state, static_cast<uint8_t>(state.bits & 0xFF));
        state.bits >>= 8;
        state.bitCount -= 8;
    }
    if (state.nextCode >= (1u << state.width) && state.width < kLZWMaxWidth)
        ++state.width;
}

void resetTable(LZWCompressState& state)
{
    std::memset(state.slots, 0, kLZWCompressHashSlots * sizeof(uint16_t));
    state.nextCode = state.clearCode + 2;
    state.width = state.minimumCodeSize + 1;
}

inline unsigned firstSlot(uint32_t key)
{
    return (key * 2654435761u >> 7) % kLZWCompressHashSlots;
}

} // namespace

int32_t LZWCompressStart(LZWCompressState& state, unsigned minimumCodeSize, const GIFStream& io)
{
    state.sink = io;
    state.minimumCodeSize = minimumCodeSize;
    state.clearCode = 1u << minimumCodeSize;
    state.currentCode = -1;
    state.bits = 0;
    state.bitCount = 0;
    state.blockLength = 0;
    state.error = 0;
    unsigned char* memory = static_cast<unsigned char*>(
        io.callbacks->allocate(kLZWMaxCodes * sizeof(uint32_t) + kLZWCompressHashSlots * sizeof(uint16_t)));
    state.keys = reinterpret_cast<uint32_t*>(memory);
    state.slots = memory != nullptr ? reinterpret_cast<uint16_t*>(memory + kLZWMaxCodes * sizeof(uint32_t)) : nullptr;
    if (memory == nullptr)
        return io.callbacks->memoryErrorCode;
    resetTable(state);
    emitCode(state, state.clearCode);
    return state.error;
}

int32_t LZWCompress(LZWCompressState& state, const uint8_t* pixels, size_t count)
{
    size_t i = 0;
    if (state.currentCode < 0 && count > 0)
        state.currentCode = pixels[i++];
    for (; i < count && state.error == 0; ++i) {
        const uint8_t byte = pixels[i];
        const uint32_t key = static_cast<uint32_t>(state.currentCode) << 8 | byte;
        unsigned slot = firstSlot(key);
        // Fewer than 4092 of the 8191 slots are ever filled, so the probe always meets its key or
        // an empty slot. 0 can mark an empty slot because added codes start at clearCode + 2.
        while (state.slots[slot] != 0 && state.keys[state.slots[slot]] != key)
            slot = slot + 1 == kLZWCompressHashSlots ? 0 : slot + 1;
        if (state.slots[slot] != 0) {
            state.currentCode = state.slots[slot];
            continue;
        }
        emitCode(state, static_cast<unsigned>(state.currentCode));
        if (state.nextCode >= kLZWCompressTableLimit) {
            // The clear code goes out before the reset because the expander still reads it at the
            // old width.
            emitCode(state, state.clearCode);
            resetTable(state);
        } else {
            state.keys[state.nextCode] = key;
            state.slots[slot] = static_cast<uint16_t>(state.nextCode++);
        }
        state.currentCode = byte;
    }
    return state.error;
}

int32_t LZWCompressEnd(LZWCompressState& state)
{
    if (state.currentCode >= 0)
        emitCode(state, static_cast<unsigned>(state.currentCode));
    emitCode(state, state.clearCode + 1);
    if (state.bitCount > 0)
        putByte(state, static_cast<uint8_t>(state.bits & 0xFF));
    flushBlock(state);
    state.sink.callbacks->free(state.keys);
    state.keys = nullptr;
    state.slots = nullptr;
    return state.error;
}
