// Marker parsing: the header step and the markers between scans.
#include "DCTMarkers.h"

#include "DCTApplicationSegments.h"
#include "DCTErrors.h"
#include "DCTMemory.h"
#include "DCTScanDecoder.h"
#include "DCTSegment.h"
#include "DCTZigzag.h"

namespace {

constexpr int kMarkerSOF0 = 0xC0;  // baseline
constexpr int kMarkerSOF1 = 0xC1;  // extended sequential
constexpr int kMarkerSOF2 = 0xC2;  // progressive
constexpr int kMarkerSOF3 = 0xC3;  // lossless
constexpr int kMarkerDHT = 0xC4;
constexpr int kMarkerDAC = 0xCC;
constexpr int kMarkerRST0 = 0xD0;
constexpr int kMarkerRST7 = 0xD7;
constexpr int kMarkerSOI = 0xD8;
constexpr int kMarkerEOI = 0xD9;
constexpr int kMarkerSOS = 0xDA;
constexpr int kMarkerDQT = 0xDB;
constexpr int kMarkerDRI = 0xDD;
constexpr int kMarkerAPP0 = 0xE0;
constexpr int kMarkerAPP15 = 0xEF;
constexpr int kMarkerCOM = 0xFE;

constexpr int kSamplePrecision = 8;
constexpr int kBaselineMaxBlocksPerMCU = 10;
// DC symbols are the sizes 0 to 11, which makes 12.
constexpr int kMaxDCSymbols = 12;
// 16 runs times the sizes 1 to 10 make 160; end of block and the 16-zero skip make 162.
constexpr int kMaxACSymbols = 162;
// Here size 0 is valid with each of the 16 runs, so 16 times the sizes 0 to 10 make 176. As the
// largest limit it also sizes the symbol buffer in readHuffmanTables.
constexpr int kMaxProgressiveACSymbols = 176;
constexpr int kMaxDCSymbol = 11;
constexpr int kMaxACSize = 10;
constexpr int kZeroRunLength = 15;  // AC run of a size-0 symbol that skips 16 zeros
// Keeps 1 << approxLow at 2048 or less, which fits the 16-bit coefficients.
constexpr int kMaxApproximationBit = 11;

// The state leaves New when the marker loop meets SOI, so this also passes when the loop is
// entered again between scans.
void requireSOI(const DCTDecoder& decoder)
{
    if (decoder.state == DCTDecodeState::New)
        DCTRaise(kDCTErrorNoSOI);
}

// Takes the frame's fields in the order they are stored and checks each before something depends
// on it: non-zero sampling factors, for instance, before DCTPlanFrame derives the geometry from
// them. The quantisation table number is just recorded, because its DQT segment may still follow;
// readScanHeader checks it.
void readFrame(DCTDecoder& decoder, DCTSegment& segment, DCTProcess process)
{
    if (decoder.seenFrame)
        DCTRaise(kDCTErrorSecondSOIOrSOF);
    decoder.process = process;
    // Has to be set before the sampling sum is tested below, since it lifts that limit.
    decoder.extendedLimits = process != DCTProcess::Baseline;
    if (segment.byte() != kSamplePrecision)
        DCTRaise(kDCTErrorPrecision);
    decoder.height = segment.word();
    decoder.width = segment.word();
    if (decoder.width == 0)
        DCTRaise(kDCTErrorWidthZero);
    if (decoder.height == 0)
        DCTRaise(kDCTErrorHeightZero);
    decoder.componentCount = segment.byte();
    if (decoder.componentCount < 1 || decoder.componentCount > kDCTMaxComponents)
        DCTRaise(kDCTErrorComponentCount);
    int blocksPerMCU = 0;
    for (int i = 0; i < decoder.componentCount; ++i) {
        DCTComponent& component = decoder.components[i];
        component.id = segment.byte();
        const uint8_t sampling = segment.byte();
        component.h = sampling >> 4;
        component.v = sampling & 15;
        component.quantTable = segment.byte();
        if (component.h < 1 || component.h > kDCTMaxSamplingFactor || component.v < 1
            || component.v > kDCTMaxSamplingFactor)
            DCTRaise(kDCTErrorSamplingFactor);
        // Sampling 2x2, 1x1, 1x1 gives 4 + 1 + 1 = 6 blocks, within the baseline limit of 10.
        blocksPerMCU += component.h * component.v;
    }
    if (blocksPerMCU > kBaselineMaxBlocksPerMCU && !decoder.extendedLimits)
        DCTRaise(kDCTErrorSamplingSum);
    DCTPlanFrame(decoder);
    // Set last, so the flag stands for a frame that passed the checks and has its geometry
    // planned.
    decoder.seenFrame = true;
}

// One or more tables.
void readHuffmanTables(DCTDecoder& decoder, DCTSegment& segment)
{
    const bool progressive = decoder.process == DCTProcess::Progressive;
    while (segment.remaining() > 0) {
        const uint8_t classAndNumber = segment.byte();
        // The mask lets through bit 4, the class, and bits 0 and 1, the number: 0x13 is AC table
        // 3, while 0x04 and 0x20 are refused.
        if (classAndNumber & ~0x13)
            DCTRaise(kDCTErrorHuffmanTableNumber);
        const bool isAC = classAndNumber & 0x10;
        const int number = classAndNumber & 3;
        if (number >= 2 && decoder.process == DCTProcess::Baseline)
            DCTRaise(kDCTErrorNonBaselineTable);
        uint8_t counts[kDCTHuffmanMaxCodeLength];
        segment.read(counts, sizeof counts);
        int symbolCount = 0;
        for (uint8_t count : counts)
            symbolCount += count;
        const int limit = !isAC ? kMaxDCSymbols : progressive ? kMaxProgressiveACSymbols : kMaxACSymbols;
        // The count has to be checked before the read: 16 counts of up to 255 could add up to far
        // more than the symbol buffer holds.
        if (symbolCount > limit)
            DCTRaise(kDCTErrorHuffmanTooManySymbols);
        uint8_t symbols[kMaxProgressiveACSymbols];
        segment.read(symbols, static_cast<size_t>(symbolCount));
        for (int i = 0; i < symbolCount; ++i) {
            const int run = symbols[i] >> 4;
            const int size = symbols[i] & 15;
            if (!isAC && symbols[i] > kMaxDCSymbol)
                DCTRaise(kDCTErrorDCSymbol);
            // Size 0 is the end of block (run 0) or 16 zeros (run 15); other
            // runs code end-of-band runs, which only progressive scans have.
            if (isAC && (size > kMaxACSize || (size == 0 && run != 0 && run != kZeroRunLength && !progressive)))
                DCTRaise(kDCTErrorACSymbol);
        }
        DCTHuffmanTable& table = isAC ? decoder.acTables[number] : decoder.dcTables[number];
        // Replaces whatever the slot held, so a scan decodes with the tables defined last before
        // it.
        DCTBuildHuffmanTable(table, counts, symbols, symbolCount, isAC);
        decoder.seenHuffmanTable = true;
    }
}

void readQuantTables(DCTDecoder& decoder, DCTSegment& segment)
{
    if (decoder.process == DCTProcess::Progressive && decoder.scanSeen)
        DCTRaise(kDCTErrorDQTAfterScan);
    while (segment.remaining() > 0) {
        const uint8_t precisionAndNumber = segment.byte();
        const int precision = precisionAndNumber >> 4;  // 0: 8-bit entries, 1: 16-bit
        const int number = precisionAndNumber & 15;
        if (precision > 1)
            DCTRaise(kDCTErrorQuantPrecision);
        if (number >= kDCTMaxTables)
            DCTRaise(kDCTErrorQuantTableNumber);
        for (int k = 0; k < kDCTBlockSize; ++k) {
            // A zero entry is refused for either precision. Entries arrive in zigzag order and are
            // stored in natural order, which DCTPrepareDequantTable expects.
            const uint16_t value = precision ? segment.word() : segment.byte();
            if (value == 0)
                DCTRaise(kDCTErrorQuantizerZero);
            decoder.quant[number][kDCTZigzag[k]] = value;
        }
        // Marked after the 64th entry, so a table that raised an error part way is not marked by
        // this segment.
        decoder.quantDefined[number] = true;
        decoder.seenQuantTable = true;
    }
}

// Returns the index in decoder.components, not the id; when ids repeat, the lowest index wins. The
// end of the function relies on DCTRaise not returning.
int frameComponentWithId(const DCTDecoder& decoder, uint8_t id)
{
    for (int i = 0; i < decoder.componentCount; ++i) {
        if (decoder.components[i].id == id)
            return i;
    }
    DCTRaise(kDCTErrorScanComponentID);
}

// Accepts a DC scan (start and end both 0) or an AC band such as 1 to 5. A refinement scan
// (approxHigh not 0) must go to a lower bit, so high 2 with low 1 passes and high 1 with low 1
// does not.
void checkProgression(const DCTScan& scan)
{
    const int ss = scan.spectralStart, se = scan.spectralEnd, ah = scan.approxHigh, al = scan.approxLow;
    if (se >= kDCTBlockSize || se < ss || (ss == 0 && se != 0) || (ah != 0 && al >= ah) || al > kMaxApproximationBit)
        DCTRaise(kDCTErrorProgressionFields);
    // The AC decoders in DCTDecodeScanToStore take their table from the scan's first entry, so an
    // AC scan has to have a single component.
    if (ss > 0 && scan.componentCount != 1)
        DCTRaise(kDCTErrorACScanComponents);
}

// Fills decoder.scan, which DCTStartScan and the block decoders then use without checking it
// again. The component and table numbers stored here become array indices there, hence the range
// checks.
void readScanHeader(DCTDecoder& decoder, DCTSegment& segment)
{
    if (!decoder.seenFrame || !decoder.seenQuantTable || !decoder.seenHuffmanTable)
        DCTRaise(kDCTErrorTablesBeforeSOS);
    DCTScan& scan = decoder.scan;
    scan.componentCount = segment.byte();
    if (scan.componentCount < 1 || scan.componentCount > decoder.componentCount)
        DCTRaise(kDCTErrorScanComponentCount);
    for (int i = 0; i < scan.componentCount; ++i) {
        const int index = frameComponentWithId(decoder, segment.byte());
        const uint8_t tables = segment.byte();
        scan.component[i] = static_cast<uint8_t>(index);
        scan.dcTable[i] = tables >> 4;
        scan.acTable[i] = tables & 15;
        // Only four tables of each class exist.
        if (scan.dcTable[i] >= kDCTMaxTables || scan.acTable[i] >= kDCTMaxTables)
            DCTRaise(kDCTErrorHuffmanTableNumber);
        // DCTStartScan builds the component's dequantisation table from this one, so it must have
        // been defined by now.
        const int quantTable = decoder.components[index].quantTable;
        if (quantTable >= kDCTMaxTables || !decoder.quantDefined[quantTable])
            DCTRaise(kDCTErrorScanQuantTable);
    }
    scan.spectralStart = segment.byte();
    scan.spectralEnd = segment.byte();
    const uint8_t approximation = segment.byte();
    scan.approxHigh = approximation >> 4;
    scan.approxLow = approximation & 15;
    if (decoder.process == DCTProcess::Progressive) {
        checkProgression(scan);
    } else {
        // A sequential scan codes every coefficient at full precision,
        // whatever its header says.
        scan.spectralStart = 0;
        scan.spectralEnd = kDCTBlockSize - 1;
        scan.approxHigh = scan.approxLow = 0;
    }
}

} // namespace

// Handles one marker per turn until a scan or the end of the image. Each call goes on from where
// the source stands, and the decoder keeps its state between calls, so tables read before one scan
// still hold for the next.
bool DCTReadMarkersToScan(DCTDecoder& decoder)
{
    for (;;) {
        const int marker = decoder.source.findMarker();
        if (marker == DCTByteSource::kEnd)
            DCTRaise(kDCTErrorSourceEndInMarker);
        if (marker == kMarkerSOI) {
            if (decoder.state != DCTDecodeState::New)
                DCTRaise(kDCTErrorSecondSOIOrSOF);
            decoder.state = DCTDecodeState::Header;
            continue;
        }
        if (marker == kMarkerEOI) {
            requireSOI(decoder);
            decoder.state = DCTDecodeState::EndOfImage;
            return false;
        }
        if (marker >= kMarkerRST0 && marker <= kMarkerRST7)
            continue;  // a restart marker outside a scan stands alone
        if (marker == kMarkerSOF3)
            DCTRaise(kDCTErrorLossless);
        // DHT (0xC4) lies inside this range of frame types and has to be let through.
        if (marker > kMarkerSOF3 && marker < kMarkerRST0 && marker != kMarkerDHT) {
            // SOF5-7 differential; SOF9-11, SOF13-15 and DAC arithmetic;
            // JPG (0xC8) is unknown.
            if (marker >= 0xC5 && marker <= 0xC7)
                DCTRaise(kDCTErrorDifferential);
            if (marker >= 0xC9 && marker <= 0xCF)
                DCTRaise(kDCTErrorArithmetic);
            DCTRaise(kDCTErrorUnknownMarker);
        }
        // Of the markers that get this far, those below 0xC0, 0xDC, 0xDE, 0xDF and 0xF0 to 0xFD
        // are refused here, before a segment is opened for them.
        const bool knownSegment = marker == kMarkerSOF0 || marker == kMarkerSOF1 || marker == kMarkerSOF2
            || marker == kMarkerDHT || marker == kMarkerDQT || marker == kMarkerDRI || marker == kMarkerSOS
            || (marker >= kMarkerAPP0 && marker <= kMarkerAPP15) || marker == kMarkerCOM;
        if (!knownSegment)
            DCTRaise(kDCTErrorUnknownMarker);
        if (marker == kMarkerDHT || marker == kMarkerDQT || marker == kMarkerSOS)
            requireSOI(decoder);

        DCTSegment segment(decoder.source, marker);
        switch (marker) {
        case kMarkerSOF0:
            readFrame(decoder, segment, DCTProcess::Baseline);
            break;
        case kMarkerSOF1:
            readFrame(decoder, segment, DCTProcess::ExtendedSequential);
            break;
        case kMarkerSOF2:
            readFrame(decoder, segment, DCTProcess::Progressive);
            break;
        case kMarkerDHT:
            readHuffmanTables(decoder, segment);
            break;
        case kMarkerDQT:
            readQuantTables(decoder, segment);
            break;
        case kMarkerDRI:
            // 0 turns restarts off. The interval is picked up by the next DCTStartScan.
            decoder.restartInterval = segment.word();
            break;
        case kMarkerSOS:
            readScanHeader(decoder, segment);
            // The coded data begins after the header segment, so the rest of the segment has to be
            // consumed before DCTStartScan hands the source to the bit reader.
            segment.skipRest();
            DCTStartScan(decoder);
            return true;
        default:
            DCTReadApplicationSegment(decoder, segment);
            break;
        }
        segment.skipRest();
    }
}
