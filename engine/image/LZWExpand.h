// Expands the LZW-coded image data of a GIF into pixel bytes, reading the
// codes from the data sub-blocks that follow the minimum code size.
//
// A damaged stream is not an error: a code beyond the string table, or data
// sub-blocks that end before the end code, end the stream and set the error
// flag, and every further pixel is 0. Only a short read (the file itself
// ends) and a failed allocation are errors.
#ifndef LZW_EXPAND_H
#define LZW_EXPAND_H

#include <cstddef>
#include <cstdint>

#include "GIFStreamIO.h"
#include "LZWCodes.h"

struct LZWEntry;

struct LZWExpandState {
    GIFStream source;
    // The current data sub-block.
    uint8_t block[kGIFSubBlockMax];
    unsigned blockPosition;
    unsigned blockLength;
    bool blocksEnded;  // the zero-length sub-block that ends the data was read
    // Bits read but not yet used, least significant first.
    uint32_t bits;
    unsigned bitCount;
    // The string table (kLZWMaxCodes entries) and the codes that index it.
    LZWEntry* table;
    unsigned minimumCodeSize;
    unsigned clearCode;
    unsigned nextFree;
    unsigned width;
    int previousCode;  // -1 right after a clear code
    // The part of the last string that did not fit the caller's bytes.
    uint8_t* pending;  // kLZWMaxCodes bytes
    unsigned pendingPosition;
    unsigned pendingLength;
    bool ended;
    bool damaged;
};

// Prepares to expand codes of the given minimum size (at most
// kLZWMaxMinimumCodeSize) read from io. Answers 0 or the memory error code.
int32_t LZWExpandStart(LZWExpandState& state, unsigned minimumCodeSize, const GIFStream& io);

// Fills count pixel bytes. Answers 0 or the I/O error code.
int32_t LZWExpand(LZWExpandState& state, uint8_t* destination, size_t count);

// Reads the rest of the data sub-blocks up to the zero-length one, so that a
// file cut short anywhere inside its image data is noticed. Answers 0 or the
// I/O error code.
int32_t LZWExpandSkipRest(LZWExpandState& state);

// Frees the tables; answers the error flag (the stream was damaged).
bool LZWExpandEnd(LZWExpandState& state);

#endif // LZW_EXPAND_H
