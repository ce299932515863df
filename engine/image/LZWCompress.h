// Compresses pixel bytes into GIF LZW data sub-blocks. The string table is
// found through a hash table of (prefix code, byte) keys; when it would
// pass kLZWCompressTableLimit entries the compressor writes a clear code
// and starts a new table, so the code width never passes 12 bits.
#ifndef LZW_COMPRESS_H
#define LZW_COMPRESS_H

#include <cstddef>
#include <cstdint>

#include "GIFStreamIO.h"
#include "LZWCodes.h"

constexpr unsigned kLZWCompressTableLimit = 4092;
constexpr unsigned kLZWCompressHashSlots = 8191;

struct LZWCompressState {
    GIFStream sink;
    uint16_t* slots;  // kLZWCompressHashSlots codes, 0 for an empty slot
    uint32_t* keys;   // the (prefix << 8 | byte) key of each table code
    unsigned minimumCodeSize;
    unsigned clearCode;
    unsigned nextCode;
    unsigned width;
    int currentCode;  // the string matched so far, -1 before the first byte
    uint32_t bits;
    unsigned bitCount;
    uint8_t block[kGIFSubBlockMax];
    unsigned blockLength;
    int32_t error;  // the first write error; nothing is written after it
};

// Starts a compressed stream of the given minimum code size (2 to 11):
// pixel bytes must be below 2^minimumCodeSize. Writes the clear code that
// opens the data. Answers 0, or the memory or I/O error code.
int32_t LZWCompressStart(LZWCompressState& state, unsigned minimumCodeSize, const GIFStream& io);

// Compresses count pixel bytes. Answers 0 or the I/O error code.
int32_t LZWCompress(LZWCompressState& state, const uint8_t* pixels, size_t count);

// Writes the last string, the end code and the last sub-block (but not the
// zero-length one that closes the data), then frees the tables, also after
// an error. Answers 0 or the first I/O error code.
int32_t LZWCompressEnd(LZWCompressState& state);

#endif // LZW_COMPRESS_H
