// The JPEG decoder (Huffman-coded baseline, extended sequential and
// progressive, 8-bit samples, 1 to 4 components): a context per image and
// the steps the file layer runs over it. It reads and allocates through
// the callback record it is made with. Every step may raise an ASException
// (see DCTErrors.h); the caller catches it and then frees the context.
#ifndef DCT_DECODER_H
#define DCT_DECODER_H

#include <cstddef>
#include <cstdint>

#include "DCTBitReader.h"
#include "DCTByteSource.h"
#include "DCTHuffmanTable.h"
#include "ImageStreamCallbacks.h"

constexpr int kDCTMaxComponents = 4;
constexpr int kDCTMaxTables = 4;
constexpr int kDCTBlockSize = 64;
// The most blocks one component may have in an MCU (4 x 4).
constexpr int kDCTMaxSamplingFactor = 4;

enum class DCTProcess : uint8_t { Baseline = 0, ExtendedSequential = 1, Progressive = 2 };

enum class DCTColorTransform : int8_t { Undecided = -1, None = 0, YCbCr = 1, YCCK = 2 };

enum class DCTDecodeState : uint8_t {
    New = 0,
    Header = 1,       // SOI seen
    EndOfImage = 2,  // EOI seen
    ScanStarted = 4,
    Lines = 5,
};

// An APPn or COM segment kept as it was in the file: 0xFF, the marker
// code, the two length bytes (big-endian) and the payload, totalLength
// bytes in all, right after the node.
struct DCTSavedMarker {
    DCTSavedMarker* next;
    uint32_t totalLength;

    uint8_t* bytes() { return reinterpret_cast<uint8_t*>(this + 1); }
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(this + 1); }
    int code() const { return bytes()[1]; }
    const uint8_t* payload() const { return bytes() + 4; }
    uint32_t payloadLength() const { return totalLength - 4; }
};

struct DCTComponent {
    uint8_t id;
    uint8_t h;  // sampling factors, 1 to 4
    uint8_t v;
    uint8_t quantTable;  // as the frame names it (0 to 15; 0 to 3 usable)
    // Samples a line and lines of the component at its own resolution, and
    // the blocks that cover them (what a scan of this component alone codes).
    uint32_t width;
    uint32_t height;
    uint32_t blocksWide;
    uint32_t blocksHigh;
    // The blocks of whole MCUs (what interleaved scans code).
    uint32_t paddedBlocksWide;
    uint32_t paddedBlocksHigh;
    // Samples of the current strip: v * 8 rows of stripStride bytes.
    uint8_t* strip;
    size_t stripStride;
    // A full-width copy of one strip row when h is below the largest h,
    // and the strip row it holds (-1 for none).
    uint8_t* expandedRow;
    int32_t expandedFrom;
    // The whole image's coefficients when the scans are read before any line
    // (paddedBlocksWide x paddedBlocksHigh blocks of 64, natural order).
    int16_t* coefficients;
    // The quantisation table of the component's first scan, prepared for the
    // inverse transform.
    float dequant[kDCTBlockSize];
    bool dequantReady;
};

struct DCTScan {
    int componentCount;
    uint8_t component[kDCTMaxComponents];  // indexes of DCTDecoder::components
    uint8_t dcTable[kDCTMaxComponents];
    uint8_t acTable[kDCTMaxComponents];
    int spectralStart;  // Ss
    int spectralEnd;    // Se
    int approxHigh;     // Ah
    int approxLow;      // Al
    // The units the scan codes: MCUs, or blocks for a one-component scan.
    uint32_t unitsWide;
    uint32_t unitsHigh;
    uint32_t nextUnitRow;
    uint32_t restartsLeft;  // units before the next restart marker
    int32_t dcPredictor[kDCTMaxComponents];
    uint32_t endOfBandRun;  // progressive AC scans: blocks still to skip
    DCTBitReader bits;
};

// YCbCr conversion terms, 16 fraction bits where noted.
struct DCTColorTables {
    int32_t crToRed[256];
    int32_t cbToBlue[256];
    int32_t crToGreen[256];  // 16 fraction bits
    int32_t cbToGreen[256];  // 16 fraction bits, with the rounding half
};

struct DCTDecoder {
    const JPEGCallbacks* callbacks;
    DCTDecodeState state;
    DCTProcess process;
    bool extendedLimits;  // SOF1 and SOF2 lift the baseline limits
    bool seenFrame;
    bool seenQuantTable;
    bool seenHuffmanTable;
    bool scanSeen;       // the first scan has started
    bool buffered;       // scans are read into the coefficient store at open
    bool moreScans;      // buffered: a further scan has been set up

    uint32_t width;
    uint32_t height;
    int componentCount;
    int hMax;
    int vMax;
    uint32_t mcusWide;
    uint32_t mcusHigh;
    DCTComponent components[kDCTMaxComponents];

    uint16_t quant[kDCTMaxTables][kDCTBlockSize];  // natural order
    bool quantDefined[kDCTMaxTables];
    DCTHuffmanTable dcTables[kDCTMaxTables];
    DCTHuffmanTable acTables[kDCTMaxTables];
    uint32_t restartInterval;

    int32_t app14Transform;  // from a Kelvo APP14 segment, -1 without one
    DCTColorTransform colorTransform;
    DCTColorTables* colorTables;

    DCTSavedMarker* savedMarkers;
    DCTSavedMarker* lastSavedMarker;
    char* caption;  // NUL-terminated, or null

    // The one block that holds the strips, the expanded rows, the
    // coefficient store and the colour tables; its size is known at the
    // frame header.
    void* memory;
    size_t memoryBytes;
    size_t storeBytes;

    DCTScan scan;

    // Output: the next line to deliver and the strip of 8 x vMax lines it
    // comes from.
    uint32_t nextLine;
    uint32_t stripIndex;
    uint32_t stripLine;
    uint32_t stripsFilled;

    DCTByteSource source;
};

// A zeroed context over stream with its defaults (colour transform
// undecided, every APPn and COM segment kept), or null when it cannot be
// allocated.
DCTDecoder* DCTDCreate(const JPEGCallbacks* callbacks, void* stream);

// Reads markers up to the start of the first scan. False when the image
// ends before any scan.
bool DCTDReadHeader(DCTDecoder* decoder);

// Buffered images (progressive ones, and sequential ones whose first scan
// lacks a component): decodes the current scan into the coefficient store
// and reads on to the next scan, answering whether there is one. Sequential
// images decode as their lines are asked for: false at once.
bool DCTDNextScan(DCTDecoder* decoder);

// Writes the next line, width x components bytes interleaved in component
// order, converted by the colour transform. False when every line has been
// delivered.
bool DCTDNextLine(DCTDecoder* decoder, uint8_t* destination);

// Frees the memory block; the saved markers and the caption; the context
// itself (with everything it still holds). Null is ignored.
void DCTDFreeMemory(DCTDecoder* decoder);
void DCTDFreeMarkers(DCTDecoder* decoder);
void DCTDDestroy(DCTDecoder* decoder);

#endif // DCT_DECODER_H
