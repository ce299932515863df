/*
 * Turns GIF LZW codes back into pixel bytes, rebuilding the string table from the codes
 * themselves. LZWExpand takes codes from a bit buffer that refillBits feeds from the sub-blocks,
 * adds strings as it goes, and writes each one straight to the destination, or through pending
 * when the caller's space runs out. Once ended is set, no more codes are read and further pixels
 * are 0; damaged tells a broken stream from a regular end. LZWExpandStart must succeed first,
 * LZWExpandSkipRest belongs after the last pixels, and LZWExpandEnd releases the memory.
 */
#include "LZWExpand.h"

#include <cstring>

#include "LZWCodes.h"

// One string of the table: the string of `prefix` followed by `suffix`.
// Its length and first byte are kept so that a string can be written
// straight to its place, back to front, in one walk of the prefix chain.
struct LZWEntry {
    uint16_t prefix;
    uint16_t length;
    uint8_t suffix;
    uint8_t first;
};

namespace {

void resetTable(LZWExpandState& state)
{
    // The single-byte strings below clearCode survive a reset, because added entries start at
    // clearCode + 2.
    state.nextFree = state.clearCode + 2;
    state.width = state.minimumCodeSize + 1;
    state.previousCode = -1;
}

// Writes the string of `code` (of `length` bytes) so that it ends at `end`.
inline void writeString(const LZWEntry* table, unsigned code, uint8_t* end, unsigned length)
{
    uint8_t* out = end;
    for (unsigned i = 0; i < length; ++i) {
        *--out = table[code].suffix;
        code = table[code].prefix;
    }
}

// Makes at least `width` bits available, reading further sub-blocks as
// needed. When the data sub-blocks end first, the stream ends as damaged.
int32_t refillBits(LZWExpandState& state)
{
    // Loops because a sub-block may end in the middle of a code, so one code can need bytes from
    // several of them.
    while (state.bitCount < state.width) {
        if (state.blockPosition == state.blockLength) {
            if (state.blocksEnded) {
                state.ended = state.damaged = true;
                return 0;
            }
            uint8_t count = 0;
            if (int32_t error = GIF_ReadByte(state.source, count))
                return error;
            if (count == 0) {
                state.blocksEnded = true;
                state.ended = state.damaged = true;
                return 0;
            }
            if (int32_t error = GIF_ReadBlock(state.source, state.block, count))
                return error;
            state.blockPosition = 0;
            state.blockLength = count;
        }
        // With at most 24 bits held, one more byte still fits the 32-bit buffer.
        while (state.bitCount <= 24 && state.blockPosition < state.blockLength) {
            state.bits |= static_cast<uint32_t>(state.block[state.blockPosition++]) << state.bitCount;
            state.bitCount += 8;
        }
    }
    return 0;
}

} // namespace

int32_t LZWExpandStart(LZWExpandState& state, unsigned minimumCodeSize, const GIFStream& io)
{
    state.source = io;
    state.blockPosition = state.blockLength = 0;
    state.blocksEnded = false;
    state.bits = 0;
    state.bitCount = 0;
    state.pendingPosition = state.pendingLength = 0;
    state.ended = state.damaged = false;
    state.minimumCodeSize = minimumCodeSize;
    state.clearCode = 1u << minimumCodeSize;
    unsigned char* memory
        = static_cast<unsigned char*>(io.callbacks->allocate(kLZWMaxCodes * (sizeof(LZWEntry) + 1)));
    // The entries come first for their alignment and the pending bytes follow in the same
    // allocation, so freeing table releases both.
    state.table = reinterpret_cast<LZWEntry*>(memory);
    state.pending = memory != nullptr ? memory + kLZWMaxCodes * sizeof(LZWEntry) : nullptr;
    if (memory == nullptr)
        return io.callbacks->memoryErrorCode;
    for (unsigned code = 0; code < state.clearCode; ++code) {
        state.table[code].prefix = 0;
        state.table[code].length = 1;
        state.table[code].suffix = state.table[code].first = static_cast<uint8_t>(code);
    }
    resetTable(state);
    return 0;
}

int32_t LZWExpand(LZWExpandState& state, uint8_t* destination, size_t count)
{
    size_t done = 0;
    if (state.pendingLength > 0) {
        done = count < state.pendingLength ? count : state.pendingLength;
        std::memcpy(destination, state.pending + state.pendingPosition, done);
        state.pendingPosition += static_cast<unsigned>(done);
        state.pendingLength -= static_cast<unsigned>(done);
    }
    LZWEntry* const table = state.table;
    while (done < count) {
        if (state.ended) {
            // Also reached when a regular end code comes before count pixels; damaged then stays
            // false.
            std::memset(destination + done, 0, count - done);
            break;
        }
        if (state.bitCount < state.width) {
            if (int32_t error = refillBits(state))
                return error;
            // refillBits answers 0 for a damaged end too, so ended has to be checked before the
            // bits are taken as a code.
            if (state.ended)
                continue;
        }
        const unsigned code = state.bits & ((1u << state.width) - 1);
        state.bits >>= state.width;
        state.bitCount -= state.width;

        if (code == state.clearCode) {
            resetTable(state);
            continue;
        }
        if (code == state.clearCode + 1) {
            state.ended = true;
            continue;
        }
        if (state.previousCode < 0) {
            // Right after a clear code only single bytes are defined.
            if (code >= state.nextFree) {
                state.ended = state.damaged = true;
                continue;
            }
        } else {
            // The code just past the table is the previous string followed
            // by its own first byte; anything further is damage.
            if (code > state.nextFree) {
                state.ended = state.damaged = true;
                continue;
            }
            // A full table stays in use: no strings are added and codes keep 12 bits until a clear
            // code arrives.
            if (state.nextFree < kLZWMaxCodes) {
                const LZWEntry& previous = table[state.previousCode];
                LZWEntry& added = table[state.nextFree];
                added.prefix = static_cast<uint16_t>(state.previousCode);
                added.length = static_cast<uint16_t>(previous.length + 1);
                added.first = previous.first;
                // With minimum code size 2, the codes 4, 1, 6 reach this line with nextFree at 6,
                // so entry 6 becomes prefix 1 with suffix 1 and code 6 yields the bytes 1 1. The
                // entry has to be complete before its length is read below.
                added.suffix = code == state.nextFree ? previous.first : table[code].first;
                ++state.nextFree;
            }
        }
        // With minimum code size 2, the third code after a clear adds entry 7 and takes nextFree
        // to 8, so the next code is read with 4 bits instead of 3.
        if (state.nextFree >= (1u << state.width) && state.width < kLZWMaxWidth)
            ++state.width;
        state.previousCode = static_cast<int>(code);

        const unsigned length = table[code].length;
        if (length <= count - done) {
            writeString(table, code, destination + done + length, length);
            done += length;
        } else {
            // Nothing is waiting in pending here, because the loop runs only after the earlier
            // remainder was handed out in full. A string of 5 bytes with 2 places left copies 2
            // and leaves position 2 and length 3 for the next call.
            writeString(table, code, state.pending + length, length);
            const size_t fits = count - done;
            std::memcpy(destination + done, state.pending, fits);
            done = count;
            state.pendingPosition = static_cast<unsigned>(fits);
            state.pendingLength = length - static_cast<unsigned>(fits);
        }
    }
    return 0;
}

int32_t LZWExpandSkipRest(LZWExpandState& state)
{
    // Overwrites the current sub-block without resetting blockPosition, so no more pixels can be
    // expanded afterwards.
    while (!state.blocksEnded) {
        uint8_t count = 0;
        if (int32_t error = GIF_ReadByte(state.source, count))
            return error;
        if (count == 0)
            state.blocksEnded = true;
        else if (int32_t error = GIF_ReadBlock(state.source, state.block, count))
            return error;
    }
    return 0;
}

bool LZWExpandEnd(LZWExpandState& state)
{
    state.source.callbacks->free(state.table);
    state.table = nullptr;
    state.pending = nullptr;
    return state.damaged;
}
