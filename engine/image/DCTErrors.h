// The JPEG codec's errors: a number (the index of its text in
// DCTErrStrTab) and a class. The texts are for diagnostics only; nobody
// shows them to the user.
#ifndef DCT_ERRORS_H
#define DCT_ERRORS_H

#include <cstdint>

#include "ASException.h"

// The numbers the decoder raises.
constexpr int32_t kDCTErrorNoMemory = 0;
constexpr int32_t kDCTErrorSamplingFactor = 1;
constexpr int32_t kDCTErrorSamplingSum = 2;
constexpr int32_t kDCTErrorColorTransform = 3;
constexpr int32_t kDCTErrorHuffmanOverfull = 4;
constexpr int32_t kDCTErrorHuffmanTooManySymbols = 5;
constexpr int32_t kDCTErrorMissingEOB = 6;
constexpr int32_t kDCTErrorRestartExpected = 7;
constexpr int32_t kDCTErrorMarkerInEntropyData = 9;
constexpr int32_t kDCTErrorSourceEndInScan = 10;
constexpr int32_t kDCTErrorHuffmanCodeTooLong = 12;
constexpr int32_t kDCTErrorSourceEndInMarker = 13;
constexpr int32_t kDCTErrorACSymbol = 14;
constexpr int32_t kDCTErrorDCSymbol = 15;
constexpr int32_t kDCTErrorPrecision = 16;
constexpr int32_t kDCTErrorWidthZero = 17;
constexpr int32_t kDCTErrorHeightZero = 18;
constexpr int32_t kDCTErrorComponentCount = 19;
constexpr int32_t kDCTErrorQuantPrecision = 20;
constexpr int32_t kDCTErrorQuantTableNumber = 21;
constexpr int32_t kDCTErrorQuantizerZero = 22;
constexpr int32_t kDCTErrorNoSOI = 23;
constexpr int32_t kDCTErrorScanDirectoryLength = 25;
constexpr int32_t kDCTErrorCaptionLength = 26;
constexpr int32_t kDCTErrorCaptionMemory = 27;
constexpr int32_t kDCTErrorAPP14Structure = 28;
constexpr int32_t kDCTErrorHuffmanTableNumber = 29;
constexpr int32_t kDCTErrorNonBaselineTable = 30;
constexpr int32_t kDCTErrorScanComponentCount = 31;
constexpr int32_t kDCTErrorScanComponentID = 32;
constexpr int32_t kDCTErrorScanQuantTable = 33;
constexpr int32_t kDCTErrorACScanComponents = 34;
constexpr int32_t kDCTErrorProgressionFields = 35;
constexpr int32_t kDCTErrorMarkerMemory = 37;
constexpr int32_t kDCTErrorDQTAfterScan = 38;
constexpr int32_t kDCTErrorTablesBeforeSOS = 39;
constexpr int32_t kDCTErrorLossless = 40;
constexpr int32_t kDCTErrorArithmetic = 42;
constexpr int32_t kDCTErrorDifferential = 43;
constexpr int32_t kDCTErrorUnknownMarker = 44;
constexpr int32_t kDCTErrorMarkerTooShort = 45;
constexpr int32_t kDCTErrorSecondSOIOrSOF = 47;
// Beyond the classic table: an image past the decoder's size limits, and
// an internal inconsistency.
constexpr int32_t kDCTErrorImageTooLarge = 61;
constexpr int32_t kDCTErrorCantHappen = 62;

constexpr int32_t kDCTErrorCount = 63;

// The error texts, indexed by number; the printf arguments are the values
// the texts name.
extern const char* const DCTErrStrTab[kDCTErrorCount];

ASErrorClass DCTErrorClassOf(int32_t errorNumber);

// Raises the error with its class.
[[noreturn]] void DCTRaise(int32_t errorNumber);

#endif // DCT_ERRORS_H
