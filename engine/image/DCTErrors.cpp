/*
 * Turns the codec's error numbers into diagnostic texts and into the broad classes that travel
 * with an exception. A caller passes just a number to DCTRaise, which looks up the class through
 * DCTErrorClassOf and raises both together. The text plays no part in raising: it is fetched
 * separately by using the same number as an index into the table.
 */
#include "DCTErrors.h"

// Position is meaning here: "Quantizer is 0" has to stay at index 22 to match
// kDCTErrorQuantizerZero. Inserting or removing a line shifts each later text to the wrong number.
// An entry too many does not compile, but one too few leaves a null pointer at the end.
const char* const DCTErrStrTab[kDCTErrorCount] = {
    "Cannot allocate %ld bytes",
    "Invalid sampling parameter",
    "Sum(HSamples * VSamples) > 10 limit",
    "Unusable ColorTransform=%ld",
    "Over-committed Huffman specification",
    "HuffTable exceeds %ld entry limit",
    "Missing EOB Huffcode for 8x8 block %ld",
    "Another JPEG marker occurred where RST%X was expected",
    "JPEG RST%d marker where Huffman codes were expected",
    "JPEG marker 0x%2X disallowed in Huffcoded region",
    "Source error or end in scan %ld 8x8 block %ld",
    "Missing marker before scan %ld 8x8 block %ld",
    "Huffcode too big in scan %ld 8x8 block %ld",
    "Source error or end in marker before scan %ld 8x8 block %ld",
    "AC HuffTable value 0x%X is unusable",
    "DC HuffTable value >= 0x%X is unusable",
    "Precision > 8 bits/color disallowed",
    "Image width is zero",
    "Image length is zero (JPEG DNL markers unsupported)",
    "Number of colors is not [1..4]",
    "QTable precision is not 8 bits",
    "QTable number is not [0..3]",
    "Quantizer is 0",
    "Input did not begin with a JPEG SOI marker",
    "Invalid value in JPEG APPE marker",
    "JPEG APPE marker scan directory length > 32",
    "Caption > 32767 bytes",
    "Caption allocate failed",
    "Invalid structure in JPEG APPE marker",
    "Invalid table number in JPEG DHT marker",
    "Non-Baseline table number in JPEG DHT marker",
    "Invalid number of colors in JPEG SOS marker",
    "JPEG SOS marker component ID matches no frame ID",
    "Invalid QTable number in JPEG SOF marker",
    "More than 1 AC scan color is invalid",
    "Invalid Ss Se Ah or Al field in JPEG SOS marker",
    "Progressive JPEG disallowed",
    "Allocate for APPn JPEG marker failed",
    "JPEG DQT marker is invalid after first scan",
    "JPEG SOFn DQT or DHT marker missing before SOS marker",
    "Spatial/lossless JPEG disallowed",
    "Invalid JPEG RST%x marker position",
    "Arithmetic-coded JPEG disallowed",
    "Differential JPEG disallowed",
    "Unknown or invalid JPEG marker = 0x%X",
    "JPEG 0x%X marker too short",
    "JPEG 0x%X marker too long",
    "Second SOI or SOFn JPEG marker is disallowed",
    "Source is not Progressive or Sequential JPEG",
    "Source image is truncated",
    "Needed code is not in HuffTable",
    "Unusable value 0x%X in AC HuffTable",
    "Unusable value 0x%X in DC HuffTable",
    "HuffCounts counter >= 2^31 overflow",
    "Stream receiving JPEG output has an error",
    "JPEG filter output hits end-of-file",
    "Reposition of compressed output stream failed",
    "Optimized parameter conflicts with Baseline JPEG",
    "Part of image raster was not coded",
    "Required dictionary parameter is missing",
    "Number of DC or AC HuffTables > 2 JPEG Baseline limit",
    "Image of %ld x %ld pixels is larger than the decoder accepts",
    "Internal inconsistency in the JPEG decoder",
};

// Only the numbers that are not format errors are listed. Any other, including an oversized image
// or an internal inconsistency, falls through to Format, so a new number needs a case only if it
// belongs elsewhere.
ASErrorClass DCTErrorClassOf(int32_t errorNumber)
{
    switch (errorNumber) {
    case kDCTErrorNoMemory:
    case kDCTErrorCaptionMemory:
    case kDCTErrorMarkerMemory:
        return ASErrorClass::Memory;
    case kDCTErrorSourceEndInScan:
    case kDCTErrorSourceEndInMarker:
        return ASErrorClass::Source;
    case kDCTErrorPrecision:
    case kDCTErrorLossless:
    case kDCTErrorArithmetic:
    case kDCTErrorDifferential:
        return ASErrorClass::Unsupported;
    default:
        return ASErrorClass::Format;
    }
}

// The header declares this noreturn, so it relies on ASRaiseException never coming back, and
// callers need no code after it.
void DCTRaise(int32_t errorNumber)
{
    ASRaiseException(errorNumber, DCTErrorClassOf(errorNumber));
}
