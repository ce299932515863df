/*
 * Runs a decoder from creation to destruction. The header step stops at the first scan; buffered
 * images then have their scans decoded into the coefficient store, one call each, before lines are
 * requested. Lines come from a strip that is refilled when used up, either from that store or
 * directly from the scan data.
 */
#include "DCTDecoder.h"

#include <new>

#include "DCTColorConvert.h"
#include "DCTInverseTransform.h"
#include "DCTMarkers.h"
#include "DCTScanDecoder.h"

namespace {

// Rebuilds strip stripIndex of every component from the coefficient store.
void transformStrip(DCTDecoder& decoder, uint32_t stripIndex)
{
    for (int i = 0; i < decoder.componentCount; ++i) {
        DCTComponent& component = decoder.components[i];
        for (uint32_t v = 0; v < component.v; ++v) {
            // With v = 2, strip 3 covers block rows 6 and 7 of the component.
            const uint32_t blockRow = stripIndex * component.v + v;
            const int16_t* block
                = component.coefficients + size_t(blockRow) * component.paddedBlocksWide * kDCTBlockSize;
            uint8_t* out = component.strip + size_t(v) * 8 * component.stripStride;
            for (uint32_t column = 0; column < component.paddedBlocksWide; ++column) {
                DCTInverseTransformAny(block, component.dequant, out, component.stripStride);
                block += kDCTBlockSize;
                out += 8;
            }
        }
    }
}

void fillStrip(DCTDecoder& decoder, uint32_t stripIndex)
{
    if (decoder.buffered)
        transformStrip(decoder, stripIndex);
    else
        DCTDecodeStrip(decoder, stripIndex);
    // Row numbers start again in each strip, so a kept expanded row would otherwise pass for the
    // same row of the new strip.
    for (int i = 0; i < decoder.componentCount; ++i)
        decoder.components[i].expandedFrom = -1;
}

} // namespace

DCTDecoder* DCTDCreate(const JPEGCallbacks* callbacks, void* stream)
{
    void* memory = callbacks->allocateZeroed(sizeof(DCTDecoder));
    if (memory == nullptr)
        return nullptr;
    DCTDecoder* decoder = new (memory) DCTDecoder();
    decoder->callbacks = callbacks;
    decoder->source.attach(callbacks, stream);
    // Zero is a possible transform value, so the zeroed memory cannot stand for an absent segment.
    decoder->app14Transform = -1;
    decoder->colorTransform = DCTColorTransform::Undecided;
    return decoder;
}

bool DCTDReadHeader(DCTDecoder* decoder)
{
    return DCTReadMarkersToScan(*decoder);
}

bool DCTDNextScan(DCTDecoder* decoder)
{
    // Checking the state keeps a call without a started scan from decoding.
    if (!decoder->buffered || decoder->state != DCTDecodeState::ScanStarted)
        return false;
    DCTDecodeScanToStore(*decoder);
    return DCTReadMarkersToScan(*decoder);
}

bool DCTDNextLine(DCTDecoder* decoder, uint8_t* destination)
{
    if (decoder->nextLine >= decoder->height || decoder->memory == nullptr)
        return false;
    const uint32_t linesPerStrip = 8u * decoder->vMax;
    if (decoder->nextLine == 0 || decoder->stripLine == linesPerStrip) {
        fillStrip(*decoder, decoder->nextLine / linesPerStrip);
        decoder->stripLine = 0;
    }
    DCTWriteStripLine(*decoder, decoder->stripLine, destination);
    ++decoder->stripLine;
    ++decoder->nextLine;
    decoder->state = DCTDecodeState::Lines;
    return true;
}

void DCTDFreeMemory(DCTDecoder* decoder)
{
    if (decoder == nullptr)
        return;
    decoder->callbacks->free(decoder->memory);
    // The pointers cleared here lead into the freed block; the null memory also makes DCTDNextLine
    // answer false from now on.
    decoder->memory = nullptr;
    decoder->colorTables = nullptr;
    for (DCTComponent& component : decoder->components) {
        component.strip = nullptr;
        component.expandedRow = nullptr;
        component.coefficients = nullptr;
    }
}

void DCTDFreeMarkers(DCTDecoder* decoder)
{
    if (decoder == nullptr)
        return;
    for (DCTSavedMarker* node = decoder->savedMarkers; node != nullptr;) {
        DCTSavedMarker* next = node->next;
        decoder->callbacks->free(node);
        node = next;
    }
    // Clearing the tail as well matters: a later segment would otherwise be linked to a freed
    // node.
    decoder->savedMarkers = decoder->lastSavedMarker = nullptr;
    decoder->callbacks->free(decoder->caption);
    decoder->caption = nullptr;
}

void DCTDDestroy(DCTDecoder* decoder)
{
    if (decoder == nullptr)
        return;
    DCTDFreeMemory(decoder);
    DCTDFreeMarkers(decoder);
    // The callback record is fetched first because the context holding its pointer is destroyed
    // before its memory is freed.
    const JPEGCallbacks* callbacks = decoder->callbacks;
    decoder->~DCTDecoder();
    callbacks->free(decoder);
}
