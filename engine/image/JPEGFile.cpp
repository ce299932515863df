/*
 * Reads JPEG images on top of a DCTDecoder, turning the exceptions it raises into result codes.
 * JPEGOpen reads the header and runs through the scans, after which the handle answers sizes, rows
 * in order and the contents of saved application markers, until JPEGClose frees it.
 * ReadJPEGStreamAtMost drives that whole sequence and passes the rows through an ImageReduction
 * when the image is to come back smaller. JPEGFrameSize stands apart: it finds the size in a byte
 * buffer without a decoder or any allocation.
 */
#include "JPEGFile.h"

#include <cstring>

#include "ASException.h"
#include "DCTDecoder.h"
#include "ImageCodes.h"
#include "ImageReduction.h"

// Allocated zeroed, so the decoder is null until it is created. The callbacks are a copy because
// the decoder is created with their address, and the caller's record need not outlive JPEGOpen.
struct JPEGHandle {
    char mode;
    JPEGCallbacks callbacks;
    void* stream;
    DCTDecoder* decoder;
    JPEGInformation information;
};

namespace {

constexpr int kMarkerSOI = 0xD8;
constexpr int kMarkerEOI = 0xD9;
constexpr int kMarkerSOS = 0xDA;
constexpr int kMarkerAPP0 = 0xE0;
constexpr int kMarkerAPP2 = 0xE2;
constexpr int kMarkerAPP13 = 0xED;

// Identifiers with their terminating 0 byte.
constexpr uint8_t kICCIdentifier[] = "ICC_PROFILE";
constexpr uint8_t kJFIFIdentifier[] = "JFIF";
constexpr uint8_t kImageResourcesIdentifier[] = "Tessarine 3.0";
// An ICC chunk: identifier, sequence number (from 1), chunk count, data.
constexpr uint32_t kICCHeaderLength = sizeof kICCIdentifier + 2;

// The start-of-frame markers: C0 to CF but for the Huffman table (C4),
// the arithmetic conditioning (CC) and the extension (C8) markers.
bool isFrameMarker(int marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Runs a decoder step, turning what it raises into a result code.
template <typename Step>
int32_t guarded(Step&& step)
{
    try {
        return step();
    } catch (const ASException& failure) {
        // Every ASException class but Memory counts as bad data; exceptions of other types pass
        // through.
        return failure.errorClass == ASErrorClass::Memory ? kImageErrorNoMemory : kImageErrorFormat;
    }
}

bool hasIdentifier(const DCTSavedMarker& node, int code, const uint8_t* identifier, uint32_t identifierLength)
{
    // The length test comes first so that the comparison stays inside the payload. The
    // identifier's 0 byte is compared too, so a longer name with the same beginning does not
    // match.
    return node.code() == code && node.payloadLength() >= identifierLength
        && std::memcmp(node.payload(), identifier, identifierLength) == 0;
}

// Appends count bytes to the delivery (only counting without a
// destination); false once the capacity is used up.
bool deliver(const uint8_t* bytes, uint32_t count, uint8_t* destination, uint32_t capacity, uint32_t& length)
{
    // With a null destination the capacity is ignored, so a caller can ask for the length first
    // and fetch the bytes in a second call.
    if (destination == nullptr) {
        length += count;
        return true;
    }
    // The length starts at 0 and grows by at most the room left, so this cannot wrap. With
    // capacity 10 and 8 bytes delivered, a chunk of 5 gives 2 bytes and the answer false.
    const uint32_t room = capacity - length;
    const uint32_t copied = count < room ? count : room;
    std::memcpy(destination + length, bytes, copied);
    length += copied;
    return length < capacity;
}

void deliverICCProfile(const DCTDecoder& decoder, uint8_t* destination, uint32_t capacity, uint32_t& length)
{
    for (const DCTSavedMarker* node = decoder.savedMarkers; node != nullptr; node = node->next) {
        // A chunk too short for its sequence number and count is no chunk.
        if (!hasIdentifier(*node, kMarkerAPP2, kICCIdentifier, sizeof kICCIdentifier)
            || node->payloadLength() < kICCHeaderLength)
            continue;
        // Chunks are joined in the order of the saved list; the sequence number does not sort
        // them. It only ends the walk at the last chunk, such as 3 of 3.
        const uint8_t sequence = node->payload()[sizeof kICCIdentifier];
        const uint8_t count = node->payload()[sizeof kICCIdentifier + 1];
        if (!deliver(node->payload() + kICCHeaderLength, node->payloadLength() - kICCHeaderLength, destination,
                     capacity, length)
            || sequence == count)
            return;
    }
}

void deliverFirst(const DCTDecoder& decoder, int code, const uint8_t* identifier, uint32_t identifierLength,
                  uint8_t* destination, uint32_t capacity, uint32_t& length)
{
    for (const DCTSavedMarker* node = decoder.savedMarkers; node != nullptr; node = node->next) {
        if (hasIdentifier(*node, code, identifier, identifierLength)) {
            deliver(node->payload() + identifierLength, node->payloadLength() - identifierLength, destination,
                    capacity, length);
            return;
        }
    }
}

} // namespace

int32_t JPEGOpen(const JPEGCallbacks* callbacks, void* stream, const JPEGInformation* information, char mode,
                 JPEGHandle** handle)
{
    *handle = nullptr;
    if (mode != kJPEGModeRead)
        return kImageErrorOpenMode;
    JPEGHandle* opened = static_cast<JPEGHandle*>(callbacks->allocateZeroed(sizeof(JPEGHandle)));
    if (opened == nullptr)
        return kImageErrorNoMemory;
    opened->mode = mode;
    opened->callbacks = *callbacks;
    opened->stream = stream;
    if (information != nullptr)
        opened->information = *information;
    opened->decoder = DCTDCreate(&opened->callbacks, stream);
    // JPEGClose also cleans up a handle that is only partly opened, and answers the code it was
    // given.
    if (opened->decoder == nullptr)
        return JPEGClose(opened, kImageErrorNoMemory);
    const int32_t code = guarded([&] {
        if (!DCTDReadHeader(opened->decoder))
            return kImageErrorFormat;
        // Going through the scans here makes an error raised in one fail the open, before the
        // caller allocates any pixels.
        while (DCTDNextScan(opened->decoder)) {
        }
        return kImageNoError;
    });
    if (code != kImageNoError)
        return JPEGClose(opened, code);
    *handle = opened;
    return kImageNoError;
}

int32_t JPEGClose(JPEGHandle* handle, int32_t code)
{
    if (handle == nullptr)
        return code;
    DCTDDestroy(handle->decoder);
    // The callback is taken out first because the record holding it lies in the block being freed.
    const ImageFreeProc free = handle->callbacks.free;
    free(handle);
    return code;
}

int32_t JPEGGetLong(JPEGHandle* handle, int32_t item, int32_t* value)
{
    if (handle == nullptr || value == nullptr)
        return kImageErrorParameter;
    const DCTDecoder& decoder = *handle->decoder;
    switch (item) {
    case kJPEGItemWidth:
        *value = static_cast<int32_t>(decoder.width);
        return kImageNoError;
    case kJPEGItemHeight:
        *value = static_cast<int32_t>(decoder.height);
        return kImageNoError;
    case kJPEGItemComponents:
        *value = decoder.componentCount;
        return kImageNoError;
    default:
        return kImageErrorItem;
    }
}

int32_t JPEGGetRow(JPEGHandle* handle, uint8_t* destination)
{
    if (handle == nullptr || destination == nullptr)
        return kImageErrorParameter;
    // There is no row number: each call delivers the next line, and the destination needs width x
    // components bytes.
    return guarded([&] { return DCTDNextLine(handle->decoder, destination) ? kImageNoError : kImageErrorFormat; });
}

int32_t JPEGGetBlock(JPEGHandle* handle, int32_t item, uint8_t* destination, uint32_t capacity, uint32_t* length)
{
    if (handle == nullptr || length == nullptr)
        return kImageErrorParameter;
    *length = 0;
    // A block the file does not have is no error: the length stays 0. A block cut off by the
    // capacity also answers kImageNoError, with the length equal to the capacity.
    const DCTDecoder& decoder = *handle->decoder;
    switch (item) {
    case kJPEGBlockICCProfile:
        deliverICCProfile(decoder, destination, capacity, *length);
        return kImageNoError;
    case kJPEGBlockJFIF:
        deliverFirst(decoder, kMarkerAPP0, kJFIFIdentifier, sizeof kJFIFIdentifier, destination, capacity,
                     *length);
        return kImageNoError;
    case kJPEGBlockImageResources:
        deliverFirst(decoder, kMarkerAPP13, kImageResourcesIdentifier, sizeof kImageResourcesIdentifier,
                     destination, capacity, *length);
        return kImageNoError;
    default:
        return kImageErrorItem;
    }
}

int32_t ReadJPEGStream(const JPEGCallbacks* callbacks, void* stream, JPEGInformation** information,
                       int32_t* width, int32_t* height, int32_t* components, unsigned char** pixels)
{
    // A largest size of 0 x 0 gives factor 1, so the image keeps its full size.
    return ReadJPEGStreamAtMost(callbacks, stream, information, width, height, components, pixels, 0, 0);
}

int32_t ReadJPEGStreamAtMost(const JPEGCallbacks* callbacks, void* stream, JPEGInformation** information,
                             int32_t* width, int32_t* height, int32_t* components, unsigned char** pixels,
                             int32_t maxWidth, int32_t maxHeight)
{
    *information = nullptr;
    *width = *height = *components = 0;
    *pixels = nullptr;
    JPEGInformation* record = static_cast<JPEGInformation*>(callbacks->allocateZeroed(sizeof(JPEGInformation)));
    if (record == nullptr)
        return kImageErrorNoMemory;
    JPEGHandle* handle = nullptr;
    // A failed open leaves the handle null; JPEGClose below then just hands the code back.
    int32_t code = JPEGOpen(callbacks, stream, record, kJPEGModeRead, &handle);
    int32_t imageWidth = 0, imageHeight = 0, imageComponents = 0;
    unsigned char* image = nullptr;
    unsigned char* line = nullptr;
    uint64_t* sums = nullptr;
    ImageReduction reduction;
    if (code == kImageNoError) {
        JPEGGetLong(handle, kJPEGItemWidth, &imageWidth);
        JPEGGetLong(handle, kJPEGItemHeight, &imageHeight);
        JPEGGetLong(handle, kJPEGItemComponents, &imageComponents);
        // For example, 4000 x 3000 for at most 800 x 800 gives ratios 5 and 3, so factor 3 and a
        // result of 1334 x 1000. With 3 components that takes 4,002,000 bytes instead of
        // 36,000,000, plus one file row and one row of sums.
        reduction.factor = ImageReductionFactor(uint32_t(imageWidth), uint32_t(imageHeight), maxWidth, maxHeight);
        reduction.width = uint32_t(imageWidth);
        reduction.height = uint32_t(imageHeight);
        reduction.channels = size_t(imageComponents);
        const bool reduced = reduction.factor > 1;
        const size_t rowBytes = size_t(imageWidth) * size_t(imageComponents);
        image = static_cast<unsigned char*>(callbacks->allocate(reduction.outRowBytes() * reduction.outHeight()));
        if (reduced) {
            line = static_cast<unsigned char*>(callbacks->allocate(rowBytes));
            // One 64-bit sum for each byte of an output row, zeroed because takeRow adds to them
            // from the first row on.
            sums = static_cast<uint64_t*>(callbacks->allocateZeroed(reduction.outRowBytes() * sizeof(uint64_t)));
            reduction.sums = sums;
        }
        if (image == nullptr || (reduced && (line == nullptr || sums == nullptr)))
            code = kImageErrorNoMemory;
        for (int32_t row = 0; row < imageHeight && code == kImageNoError; ++row) {
            // Without reduction each row is decoded straight into its place in the image;
            // otherwise all rows share the one line buffer.
            unsigned char* destination = reduced ? line : image + size_t(row) * rowBytes;
            code = JPEGGetRow(handle, destination);
            // Four-component samples are turned round (0 becomes 255) before the reduction, so the
            // averages are taken over ordinary CMYK values.
            if (imageComponents == 4) {
                for (size_t i = 0; i < rowBytes; ++i)
                    destination[i] = static_cast<unsigned char>(255 - destination[i]);
            }
            if (reduced && code == kImageNoError)
                reduction.takeRow(line, uint32_t(row), image);
        }
    }
    // These are still null when the open failed or nothing is reduced, and the free callback
    // ignores null.
    callbacks->free(line);
    callbacks->free(sums);
    code = JPEGClose(handle, code);
    if (code != kImageNoError) {
        callbacks->free(image);
        callbacks->free(record);
        return code;
    }
    *information = record;
    *width = int32_t(reduction.outWidth());
    *height = int32_t(reduction.outHeight());
    *components = imageComponents;
    *pixels = image;
    return kImageNoError;
}

bool JPEGFrameSize(const uint8_t* bytes, size_t size, uint32_t* width, uint32_t* height, int32_t* components)
{
    *width = *height = 0;
    *components = 0;
    // The outputs are set only when a frame header is found, so they stay 0 whenever the answer is
    // false.
    if (size < 2 || bytes[0] != 0xFF || bytes[1] != kMarkerSOI)
        return false;
    size_t at = 2;
    while (at + 4 <= size) {
        if (bytes[at] != 0xFF)
            return false;
        const int marker = bytes[at + 1];
        // Fill bytes before a marker.
        if (marker == 0xFF) {
            // Moves one byte only, since the second 0xFF may itself begin the marker: FF FF C0 is
            // read next as FF C0.
            ++at;
            continue;
        }
        // Markers without a length; a scan or the end before any frame
        // means there is none.
        if (marker == kMarkerSOS || marker == kMarkerEOI)
            return false;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        // The big-endian length counts its own two bytes, so a value below 2 is malformed.
        const size_t length = size_t(bytes[at + 2]) << 8 | bytes[at + 3];
        if (length < 2)
            return false;
        if (isFrameMarker(marker)) {
            // Length (2), precision (1), height (2), width (2) and component count (1) make 8
            // bytes, all of which must lie in the buffer after the 2 marker bytes.
            if (length < 8 || at + 2 + 8 > size)
                return false;
            const uint8_t* frame = bytes + at + 4;
            *height = uint32_t(frame[1]) << 8 | frame[2];
            *width = uint32_t(frame[3]) << 8 | frame[4];
            *components = frame[5];
            return true;
        }
        // A segment of length 16 moves 18 bytes on, marker included. One that reaches past the
        // buffer ends the loop, and no frame is reported.
        at += 2 + length;
    }
    return false;
}
