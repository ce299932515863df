/*
 * Decodes the entropy-coded data of a scan into samples or stored coefficients. DCTStartScan
 * resets the scan state, which the block decoders then share: the bit reader, the DC predictors,
 * the restart count and the end-of-band run. After it, DCTDecodeStrip decodes one strip and
 * transforms it at once, while DCTDecodeScanToStore decodes a whole scan into the coefficient
 * store, choosing the block decoder by process and progression. Both walk the blocks through
 * decodeUnitRow. The bits can be read just once and in order, so strips have to be requested from
 * the top down.
 */
#include "DCTScanDecoder.h"

#include <algorithm>
#include <cstring>

#include "DCTErrors.h"
#include "DCTInverseTransform.h"
#include "DCTMemory.h"
#include "DCTZigzag.h"

namespace {

constexpr int kZeroRunLength = 15;  // run of a size-0 AC symbol that skips 16 zeros

// Coefficients are kept in 16 bits; values that only damaged data can make
// wrap around instead of overflowing.
inline int16_t coefficient(int32_t value)
{
    return static_cast<int16_t>(static_cast<uint16_t>(value));
}

// The predictor is wrapped to 16 bits too, so damaged data cannot make it grow from block to
// block.
inline void addDCDifference(DCTBitReader& bits, const DCTHuffmanTable& table, int32_t& predictor)
{
    const int size = bits.decodeSymbol(table);
    predictor = coefficient(predictor + bits.receiveExtend(size));
}

// A sequential block into zeroed coefficients (natural order). Answers the
// zigzag index of the last non-zero coefficient (0 when only DC is left).
int decodeSequentialBlock(DCTBitReader& bits, const DCTHuffmanTable& dc, const DCTHuffmanTable& ac,
                          int32_t& predictor, int16_t* block)
{
    addDCDifference(bits, dc, predictor);
    block[0] = static_cast<int16_t>(predictor);
    int last = 0;
    for (int k = 1; k < kDCTBlockSize;) {
        // The combined entry settles code and extra bits with one lookup. It is 0 for long codes
        // and for size-0 symbols, which take the path below.
        const int32_t shortCode = ac.lookupAC[bits.peekLookup()];
        if (shortCode != 0) {
            k += (shortCode >> 4) & 15;
            // Keeps the index into kDCTZigzag in range; a run from k = 60 with length 5 would
            // reach 65.
            if (k >= kDCTBlockSize)
                DCTRaise(kDCTErrorMissingEOB);
            bits.skip(shortCode & 15);
            block[kDCTZigzag[k]] = static_cast<int16_t>(shortCode >> 8);
            last = k++;
            continue;
        }
        const int symbol = bits.decodeSymbol(ac);
        const int run = symbol >> 4;
        const int size = symbol & 15;
        if (size == 0) {
            if (run != kZeroRunLength)
                break;  // end of block
            k += 16;
            continue;
        }
        k += run;
        if (k >= kDCTBlockSize)
            DCTRaise(kDCTErrorMissingEOB);
        block[kDCTZigzag[k]] = coefficient(bits.receiveExtend(size));
        last = k++;
    }
    return last;
}

void decodeDCFirst(DCTScan& scan, const DCTHuffmanTable& dc, int32_t& predictor, int16_t* block)
{
    addDCDifference(scan.bits, dc, predictor);
    // The predictor stays unscaled, since differences are coded at the reduced precision.
    // Multiplying avoids a left shift of a negative number.
    block[0] = coefficient(predictor * (1 << scan.approxLow));
}

// The bit is set in two's complement, so it raises negative values as well: with approxLow 1, -4 |
// 2 is -2. AC refinement moves away from zero instead.
void decodeDCRefinement(DCTScan& scan, int16_t* block)
{
    if (scan.bits.bits(1))
        block[0] = coefficient(block[0] | (1 << scan.approxLow));
}

// The length of an end-of-band run coded by a size-0 symbol of run r < 15.
uint32_t endOfBandRun(DCTBitReader& bits, int run)
{
    // Run 3 with extra bits 101 gives 8 + 5 = 13 blocks; run 0 takes no extra bits and gives 1,
    // the current block alone.
    return (1u << run) + (run > 0 ? bits.bits(run) : 0);
}

void decodeACFirst(DCTScan& scan, const DCTHuffmanTable& ac, int16_t* block)
{
    if (scan.endOfBandRun > 0) {
        --scan.endOfBandRun;
        return;
    }
    DCTBitReader& bits = scan.bits;
    for (int k = scan.spectralStart; k <= scan.spectralEnd;) {
        const int symbol = bits.decodeSymbol(ac);
        const int run = symbol >> 4;
        const int size = symbol & 15;
        if (size == 0) {
            if (run != kZeroRunLength) {
                // The run includes the current block, which is finished here, so one is taken off
                // at once.
                scan.endOfBandRun = endOfBandRun(bits, run) - 1;
                return;
            }
            k += 16;
            continue;
        }
        k += run;
        if (k > scan.spectralEnd)
            DCTRaise(kDCTErrorMissingEOB);
        block[kDCTZigzag[k]] = coefficient(bits.receiveExtend(size) * (1 << scan.approxLow));
        ++k;
    }
}

// A coefficient that already has a value gets one more bit of it.
inline void refineNonZero(DCTBitReader& bits, int16_t& value, int bit)
{
    // The bit is read in either case. Testing value & bit keeps it from being added twice. With
    // bit 2, a value of -4 becomes -6.
    if (bits.bits(1) && (value & bit) == 0)
        value = coefficient(value >= 0 ? value + bit : value - bit);
}

// Existing non-zero coefficients take one correction bit each as they are passed, in between the
// symbols, so the walk must visit them in exactly this order to stay in step with the data.
void decodeACRefinement(DCTScan& scan, const DCTHuffmanTable& ac, int16_t* block)
{
    DCTBitReader& bits = scan.bits;
    const int bit = 1 << scan.approxLow;
    int k = scan.spectralStart;
    if (scan.endOfBandRun == 0) {
        for (; k <= scan.spectralEnd; ++k) {
            const int symbol = bits.decodeSymbol(ac);
            int run = symbol >> 4;
            const int size = symbol & 15;
            int newValue = 0;
            if (size != 0) {
                // A newly non-zero coefficient is always +-1 at this bit.
                newValue = bits.bits(1) ? bit : -bit;
            } else if (run != kZeroRunLength) {
                // Not reduced by one here, unlike in decodeACFirst: the part after the loop
                // handles the rest of this block and then counts it.
                scan.endOfBandRun = endOfBandRun(bits, run);
                break;
            }
            // Skip `run` coefficients that are still zero, refining the
            // non-zero ones passed on the way; the new value goes into the
            // next zero one.
            for (; k <= scan.spectralEnd; ++k) {
                int16_t& value = block[kDCTZigzag[k]];
                if (value != 0) {
                    refineNonZero(bits, value, bit);
                } else {
                    // For the 16-zero symbol, run 15 passes 15 zeros and stops at the 16th, which
                    // the outer ++k then steps over.
                    if (run == 0)
                        break;
                    --run;
                }
            }
            if (newValue != 0) {
                if (k > scan.spectralEnd)
                    DCTRaise(kDCTErrorMissingEOB);
                block[kDCTZigzag[k]] = static_cast<int16_t>(newValue);
            }
        }
    }
    if (scan.endOfBandRun > 0) {
        // Inside an end-of-band run only the non-zero coefficients get bits.
        for (; k <= scan.spectralEnd; ++k) {
            int16_t& value = block[kDCTZigzag[k]];
            if (value != 0)
                refineNonZero(bits, value, bit);
        }
        --scan.endOfBandRun;
    }
}

// Calls decodeBlock(scan index, block column, block row) for every block of
// unit row `row` in coding order, taking the restart markers between
// intervals.
template <typename DecodeBlock>
void decodeUnitRow(DCTDecoder& decoder, uint32_t row, DecodeBlock&& decodeBlock)
{
    DCTScan& scan = decoder.scan;
    for (uint32_t unit = 0; unit < scan.unitsWide; ++unit) {
        if (decoder.restartInterval != 0) {
            // Tested before a unit rather than after one, so no restart is expected behind the
            // last unit of a scan. With interval 4, the first restart comes before unit 4, counted
            // from 0.
            if (scan.restartsLeft == 0) {
                scan.bits.restart();
                std::memset(scan.dcPredictor, 0, sizeof scan.dcPredictor);
                scan.endOfBandRun = 0;
                scan.restartsLeft = decoder.restartInterval;
            }
            --scan.restartsLeft;
        }
        // With a single component the unit is one block, whatever its sampling factors.
        if (scan.componentCount == 1) {
            decodeBlock(0, unit, row);
            continue;
        }
        for (int i = 0; i < scan.componentCount; ++i) {
            const DCTComponent& component = decoder.components[scan.component[i]];
            for (uint32_t v = 0; v < component.v; ++v) {
                for (uint32_t h = 0; h < component.h; ++h)
                    decodeBlock(i, unit * component.h + h, row * component.v + v);
            }
        }
    }
}

// Rows are spaced by the padded width, so scans with one component and with several address the
// same block alike.
int16_t* storedBlock(const DCTComponent& component, uint32_t column, uint32_t row)
{
    return component.coefficients + (size_t(row) * component.paddedBlocksWide + column) * kDCTBlockSize;
}

} // namespace

// Needs the planned frame and a checked scan header. The first call also allocates the memory
// block, which later scans reuse.
void DCTStartScan(DCTDecoder& decoder)
{
    if (!decoder.scanSeen) {
        DCTPrepareFirstScan(decoder);
        decoder.scanSeen = true;
    }
    DCTScan& scan = decoder.scan;
    for (int i = 0; i < scan.componentCount; ++i) {
        DCTComponent& component = decoder.components[scan.component[i]];
        // Built at the component's first scan and then kept, so a DQT segment read later does not
        // alter it.
        if (!component.dequantReady) {
            DCTPrepareDequantTable(decoder.quant[component.quantTable], component.dequant);
            component.dequantReady = true;
        }
    }
    if (scan.componentCount == 1) {
        const DCTComponent& component = decoder.components[scan.component[0]];
        // Counts the blocks the component really covers, without MCU padding: 13 instead of 14 in
        // a component 97 samples wide with h = 2.
        scan.unitsWide = component.blocksWide;
        scan.unitsHigh = component.blocksHigh;
    } else {
        scan.unitsWide = decoder.mcusWide;
        scan.unitsHigh = decoder.mcusHigh;
    }
    scan.nextUnitRow = 0;
    // Starting with a full interval keeps decodeUnitRow from taking a restart before the first
    // unit.
    scan.restartsLeft = decoder.restartInterval;
    std::memset(scan.dcPredictor, 0, sizeof scan.dcPredictor);
    scan.endOfBandRun = 0;
    scan.bits.start(&decoder.source);
    decoder.state = DCTDecodeState::ScanStarted;
}

// Samples go straight to the component strips, which the next strip overwrites, so the caller has
// to use them before asking for another.
void DCTDecodeStrip(DCTDecoder& decoder, uint32_t stripIndex)
{
    DCTScan& scan = decoder.scan;
    auto transformBlock = [&](int i, uint32_t column, uint32_t row) {
        DCTComponent& component = decoder.components[scan.component[i]];
        // Has to start as zeros for each block, because the decoder writes just the coefficients
        // that are coded.
        alignas(16) int16_t block[kDCTBlockSize] = {};
        const int last = decodeSequentialBlock(scan.bits, decoder.dcTables[scan.dcTable[i]],
                                               decoder.acTables[scan.acTable[i]], scan.dcPredictor[i], block);
        // The row is taken relative to the strip: in strip 3 with v = 2, block row 7 is the
        // second, 8 lines down, and column 5 starts 40 bytes in.
        uint8_t* out = component.strip + (row - stripIndex * component.v) * 8 * component.stripStride + column * 8;
        if (last == 0)
            DCTInverseTransformDC(block[0], component.dequant, out, component.stripStride);
        else
            DCTInverseTransform(block, component.dequant, out, component.stripStride);
    };
    if (scan.componentCount > 1) {
        decodeUnitRow(decoder, stripIndex, transformBlock);
        return;
    }
    // One component: the strip is v rows of blocks, fewer at the bottom.
    const DCTComponent& component = decoder.components[scan.component[0]];
    const uint32_t end = std::min<uint32_t>((stripIndex + 1) * component.v, scan.unitsHigh);
    for (uint32_t row = stripIndex * component.v; row < end; ++row)
        decodeUnitRow(decoder, row, transformBlock);
}

// Needs the coefficient store that DCTPrepareFirstScan lays out for buffered images. Progressive
// scans add to what is stored, so they must be run in the order they are read.
void DCTDecodeScanToStore(DCTDecoder& decoder)
{
    DCTScan& scan = decoder.scan;
    auto forEveryBlock = [&](auto&& decodeInto) {
        for (uint32_t row = 0; row < scan.unitsHigh; ++row) {
            decodeUnitRow(decoder, row, [&](int i, uint32_t column, uint32_t blockRow) {
                decodeInto(i, storedBlock(decoder.components[scan.component[i]], column, blockRow));
            });
        }
    };
    if (decoder.process != DCTProcess::Progressive) {
        forEveryBlock([&](int i, int16_t* stored) {
            alignas(16) int16_t block[kDCTBlockSize] = {};
            decodeSequentialBlock(scan.bits, decoder.dcTables[scan.dcTable[i]], decoder.acTables[scan.acTable[i]],
                                  scan.dcPredictor[i], block);
            // Replaces the whole stored block, unlike the progressive decoders, which change
            // single coefficients in place.
            std::memcpy(stored, block, sizeof block);
        });
    } else if (scan.spectralStart == 0 && scan.approxHigh == 0) {
        forEveryBlock([&](int i, int16_t* stored) {
            decodeDCFirst(scan, decoder.dcTables[scan.dcTable[i]], scan.dcPredictor[i], stored);
        });
    } else if (scan.spectralStart == 0) {
        forEveryBlock([&](int, int16_t* stored) { decodeDCRefinement(scan, stored); });
    } else if (scan.approxHigh == 0) {
        const DCTHuffmanTable& ac = decoder.acTables[scan.acTable[0]];
        forEveryBlock([&](int, int16_t* stored) { decodeACFirst(scan, ac, stored); });
    } else {
        const DCTHuffmanTable& ac = decoder.acTables[scan.acTable[0]];
        forEveryBlock([&](int, int16_t* stored) { decodeACRefinement(scan, ac, stored); });
    }
}
