/*
 * Derives the image's block geometry and carves one allocation into the decoder's working buffers.
 * DCTPlanFrame runs at the frame header and checks the size for the larger case, with a
 * coefficient store. DCTPrepareFirstScan runs once the first scan's header is known, decides
 * whether the store is needed, and allocates. The size functions and the layout loop must stay in
 * step: a buffer added to one has to be added to the other.
 */
#include "DCTMemory.h"

#include <algorithm>

#include "DCTColorConvert.h"
#include "DCTErrors.h"
#include "ImageLimits.h"

namespace {

// The memory block of any image within the image limits (four components,
// whole MCUs of padding) stays below this; a plan above it is refused.
constexpr uint64_t kMaxMemoryBytes = uint64_t(1) << 30;
constexpr size_t kAlignment = 64;

uint32_t divideRoundingUp(uint64_t value, uint64_t divisor)
{
    return static_cast<uint32_t>((value + divisor - 1) / divisor);
}

// Rounds up to a multiple of 64: 0 stays 0, 64 stays 64 and 100 becomes 128.
size_t aligned(uint64_t bytes)
{
    return static_cast<size_t>((bytes + kAlignment - 1) / kAlignment * kAlignment);
}

// One MCU row of samples: the padded width in bytes times 8 * v lines. With 14 padded blocks and v
// = 2 that is 112 * 16 = 1792 bytes.
uint64_t stripBytes(const DCTComponent& component)
{
    return uint64_t(component.paddedBlocksWide) * 8 * component.v * 8;
}

// Tests the horizontal factor alone: a component with full h and a lower v gets no expanded row.
bool needsExpandedRow(const DCTDecoder& decoder, const DCTComponent& component)
{
    return component.h != decoder.hMax;
}

uint64_t storeBytes(const DCTDecoder& decoder)
{
    uint64_t bytes = 0;
    for (int i = 0; i < decoder.componentCount; ++i) {
        const DCTComponent& component = decoder.components[i];
        bytes += aligned(uint64_t(component.paddedBlocksWide) * component.paddedBlocksHigh * kDCTBlockSize
                         * sizeof(int16_t));
    }
    return bytes;
}

uint64_t blockBytesWithoutStore(const DCTDecoder& decoder)
{
    uint64_t bytes = aligned(sizeof(DCTColorTables));
    for (int i = 0; i < decoder.componentCount; ++i) {
        const DCTComponent& component = decoder.components[i];
        bytes += aligned(stripBytes(component));
        if (needsExpandedRow(decoder, component))
            bytes += aligned(decoder.width);
    }
    return bytes;
}

// A negative app14Transform leaves the choice to the component count: three are taken as YCbCr,
// other counts are left alone. Value 2 is accepted for four components; with another count, or for
// values above 2, the error is raised.
DCTColorTransform decideColorTransform(const DCTDecoder& decoder)
{
    const int count = decoder.componentCount;
    if (decoder.app14Transform < 0)
        return count == 3 ? DCTColorTransform::YCbCr : DCTColorTransform::None;
    switch (decoder.app14Transform) {
    case 0:
        return DCTColorTransform::None;
    case 1:
        return count == 3 ? DCTColorTransform::YCbCr : count == 4 ? DCTColorTransform::YCCK : DCTColorTransform::None;
    case 2:
        if (count == 4)
            return DCTColorTransform::YCCK;
        break;
    default:
        break;
    }
    DCTRaise(kDCTErrorColorTransform);
}

} // namespace

// Width 97 with hMax 2 gives 7 MCUs. A component with h = 2 then covers 13 blocks, padded to 14;
// one with h = 1 is 49 samples wide and has 7 blocks, padded to 7.
void DCTPlanFrame(DCTDecoder& decoder)
{
    if (!ImageSizeAllowed(decoder.width, decoder.height))
        DCTRaise(kDCTErrorImageTooLarge);
    decoder.hMax = decoder.vMax = 1;
    for (int i = 0; i < decoder.componentCount; ++i) {
        decoder.hMax = std::max<int>(decoder.hMax, decoder.components[i].h);
        decoder.vMax = std::max<int>(decoder.vMax, decoder.components[i].v);
    }
    decoder.mcusWide = divideRoundingUp(decoder.width, 8u * decoder.hMax);
    decoder.mcusHigh = divideRoundingUp(decoder.height, 8u * decoder.vMax);
    for (int i = 0; i < decoder.componentCount; ++i) {
        DCTComponent& component = decoder.components[i];
        component.width = divideRoundingUp(uint64_t(decoder.width) * component.h, decoder.hMax);
        component.height = divideRoundingUp(uint64_t(decoder.height) * component.v, decoder.vMax);
        component.blocksWide = divideRoundingUp(component.width, 8);
        component.blocksHigh = divideRoundingUp(component.height, 8);
        component.paddedBlocksWide = decoder.mcusWide * component.h;
        component.paddedBlocksHigh = decoder.mcusHigh * component.v;
        component.stripStride = size_t(component.paddedBlocksWide) * 8;
        component.expandedFrom = -1;
    }
    // Whether the scans will be stored is known only at the first scan; the
    // limit holds for the larger plan.
    const uint64_t withStore = blockBytesWithoutStore(decoder) + storeBytes(decoder);
    if (withStore > kMaxMemoryBytes)
        DCTRaise(kDCTErrorImageTooLarge);
}

void DCTPrepareFirstScan(DCTDecoder& decoder)
{
    decoder.colorTransform = decideColorTransform(decoder);
    // Lines cannot be finished while a scan is read if later scans add precision or whole
    // components, so those images collect their coefficients first.
    decoder.buffered = decoder.process == DCTProcess::Progressive
        || decoder.scan.componentCount < decoder.componentCount;
    decoder.storeBytes = decoder.buffered ? static_cast<size_t>(storeBytes(decoder)) : 0;
    decoder.memoryBytes = static_cast<size_t>(blockBytesWithoutStore(decoder)) + decoder.storeBytes;
    // The zeroing matters: the progressive decoders write just the non-zero coefficients and read
    // back what earlier scans left.
    decoder.memory = decoder.callbacks->allocateZeroed(decoder.memoryBytes);
    if (decoder.memory == nullptr)
        DCTRaise(kDCTErrorNoMemory);

    // Each buffer advances by the same rounded size that was summed above, which keeps their
    // offsets multiples of 64.
    uint8_t* next = static_cast<uint8_t*>(decoder.memory);
    decoder.colorTables = reinterpret_cast<DCTColorTables*>(next);
    next += aligned(sizeof(DCTColorTables));
    DCTBuildColorTables(*decoder.colorTables);
    for (int i = 0; i < decoder.componentCount; ++i) {
        DCTComponent& component = decoder.components[i];
        component.strip = next;
        next += aligned(stripBytes(component));
        if (needsExpandedRow(decoder, component)) {
            component.expandedRow = next;
            next += aligned(decoder.width);
        }
        if (decoder.buffered) {
            component.coefficients = reinterpret_cast<int16_t*>(next);
            next += aligned(uint64_t(component.paddedBlocksWide) * component.paddedBlocksHigh * kDCTBlockSize
                            * sizeof(int16_t));
        }
    }
    // Catches a layout that no longer matches the computed size.
    if (next != static_cast<uint8_t*>(decoder.memory) + decoder.memoryBytes)
        AS_CANT_HAPPEN();
}
