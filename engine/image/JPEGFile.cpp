#include "JPEGFile.h"

#include <cstring>

#include "ASException.h"
#include "DCTDecoder.h"
#include "ImageCodes.h"

struct JPEGHandle {
    char mode;
    JPEGCallbacks callbacks;
    void* stream;
    DCTDecoder* decoder;
    JPEGInformation information;
};

namespace {

constexpr int kMarkerAPP0 = 0xE0;
constexpr int kMarkerAPP2 = 0xE2;
constexpr int kMarkerAPP13 = 0xED;

// Identifiers with their terminating 0 byte.
constexpr uint8_t kICCIdentifier[] = "ICC_PROFILE";
constexpr uint8_t kJFIFIdentifier[] = "JFIF";
constexpr uint8_t kImageResourcesIdentifier[] = "Tessarine 3.0";
// An ICC chunk: identifier, sequence number (from 1), chunk count, data.
constexpr uint32_t kICCHeaderLength = sizeof kICCIdentifier + 2;

// Runs a decoder step, turning what it raises into a result code.
template <typename Step>
int32_t guarded(Step&& step)
{
    try {
        return step();
    } catch (const ASException& failure) {
        return failure.errorClass == ASErrorClass::Memory ? kImageErrorNoMemory : kImageErrorFormat;
    }
}

bool hasIdentifier(const DCTSavedMarker& node, int code, const uint8_t* identifier, uint32_t identifierLength)
{
    return node.code() == code && node.payloadLength() >= identifierLength
        && std::memcmp(node.payload(), identifier, identifierLength) == 0;
}

// Appends count bytes to the delivery (only counting without a
// destination); false once the capacity is used up.
bool deliver(const uint8_t* bytes, uint32_t count, uint8_t* destination, uint32_t capacity, uint32_t& length)
{
    if (destination == nullptr) {
        length += count;
        return true;
    }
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
    if (opened->decoder == nullptr)
        return JPEGClose(opened, kImageErrorNoMemory);
    const int32_t code = guarded([&] {
        if (!DCTDReadHeader(opened->decoder))
            return kImageErrorFormat;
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
    return guarded([&] { return DCTDNextLine(handle->decoder, destination) ? kImageNoError : kImageErrorFormat; });
}

int32_t JPEGGetBlock(JPEGHandle* handle, int32_t item, uint8_t* destination, uint32_t capacity, uint32_t* length)
{
    if (handle == nullptr || length == nullptr)
        return kImageErrorParameter;
    *length = 0;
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
    *information = nullptr;
    *width = *height = *components = 0;
    *pixels = nullptr;
    JPEGInformation* record = static_cast<JPEGInformation*>(callbacks->allocateZeroed(sizeof(JPEGInformation)));
    if (record == nullptr)
        return kImageErrorNoMemory;
    JPEGHandle* handle = nullptr;
    int32_t code = JPEGOpen(callbacks, stream, record, kJPEGModeRead, &handle);
    int32_t imageWidth = 0, imageHeight = 0, imageComponents = 0;
    unsigned char* image = nullptr;
    if (code == kImageNoError) {
        JPEGGetLong(handle, kJPEGItemWidth, &imageWidth);
        JPEGGetLong(handle, kJPEGItemHeight, &imageHeight);
        JPEGGetLong(handle, kJPEGItemComponents, &imageComponents);
        const size_t rowBytes = size_t(imageWidth) * size_t(imageComponents);
        image = static_cast<unsigned char*>(callbacks->allocate(rowBytes * size_t(imageHeight)));
        if (image == nullptr)
            code = kImageErrorNoMemory;
        for (int32_t row = 0; row < imageHeight && code == kImageNoError; ++row) {
            unsigned char* line = image + size_t(row) * rowBytes;
            code = JPEGGetRow(handle, line);
            if (imageComponents == 4) {
                for (size_t i = 0; i < rowBytes; ++i)
                    line[i] = static_cast<unsigned char>(255 - line[i]);
            }
        }
    }
    code = JPEGClose(handle, code);
    if (code != kImageNoError) {
        callbacks->free(image);
        callbacks->free(record);
        return code;
    }
    *information = record;
    *width = imageWidth;
    *height = imageHeight;
    *components = imageComponents;
    *pixels = image;
    return kImageNoError;
}
