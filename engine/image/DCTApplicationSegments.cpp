/*
 * Copies an APPn or COM segment into one allocated node, then decides what becomes of it. A Kelvo
 * APP14 segment is parsed into the decoder's transform and caption and its node is freed; another
 * segment is appended to the saved-marker list. The checks raise on bad data, so the node joins
 * the list only after the last step that can raise.
 */
#include "DCTApplicationSegments.h"

#include <cstring>

#include "DCTErrors.h"

namespace {

constexpr int kMarkerAPP14 = 0xEE;
constexpr char kKelvoIdentifier[] = "Kelvo";
constexpr size_t kKelvoIdentifierLength = sizeof kKelvoIdentifier - 1;
// Identifier, version (16 bits), flags (32 bits), transform byte.
constexpr uint32_t kKelvoFixedLength = kKelvoIdentifierLength + 2 + 4 + 1;
// The fixed part is 5 + 2 + 4 + 1 = 12 bytes, which puts the transform byte at offset 11.
constexpr size_t kKelvoTransformOffset = kKelvoFixedLength - 1;
// Tagged entries follow while more than this many bytes remain.
constexpr uint32_t kKelvoEntryMinimum = 3;
// Entry types below this have no body.
constexpr uint8_t kKelvoFirstEntryWithBody = 3;
constexpr uint8_t kKelvoScanDirectory = 3;
constexpr uint8_t kKelvoCaption = 4;
constexpr uint32_t kScanDirectoryMinimumLength = 5;
constexpr uint8_t kScanDirectoryMaxCount = 32;
constexpr uint32_t kMaxCaptionLength = 32767;

bool isKelvoSegment(const DCTSavedMarker& node)
{
    return node.code() == kMarkerAPP14 && node.payloadLength() >= kKelvoFixedLength
        && std::memcmp(node.payload(), kKelvoIdentifier, kKelvoIdentifierLength) == 0;
}

// Validates only and stores nothing. At the limit of 32 scans the body needs at least 1 + 5 x 32 =
// 161 bytes.
void checkScanDirectory(const uint8_t* body, uint32_t length)
{
    if (length < kScanDirectoryMinimumLength)
        DCTRaise(kDCTErrorAPP14Structure);
    const uint8_t count = body[0];
    if (count > kScanDirectoryMaxCount)
        DCTRaise(kDCTErrorScanDirectoryLength);
    // The count, a byte per scan and then a 32-bit word per scan.
    if (1 + 5 * static_cast<uint32_t>(count) > length)
        DCTRaise(kDCTErrorAPP14Structure);
}

void keepCaption(DCTDecoder& decoder, const uint8_t* body, uint32_t length)
{
    if (length > kMaxCaptionLength)
        DCTRaise(kDCTErrorCaptionLength);
    char* caption = static_cast<char*>(decoder.callbacks->allocate(length + 1));
    if (caption == nullptr)
        DCTRaise(kDCTErrorCaptionMemory);
    std::memcpy(caption, body, length);
    caption[length] = '\0';
    // The old caption goes only once its replacement is complete, so a refused length or failed
    // allocation leaves it in place; with several captions the last one wins.
    decoder.callbacks->free(decoder.caption);
    decoder.caption = caption;
}

void readKelvoSegment(DCTDecoder& decoder, const DCTSavedMarker& node)
{
    if (decoder.state == DCTDecodeState::New || decoder.scanSeen)
        DCTRaise(kDCTErrorNoSOI);
    const uint8_t* payload = node.payload();
    const uint32_t length = node.payloadLength();
    decoder.app14Transform = payload[kKelvoTransformOffset];
    uint32_t at = kKelvoFixedLength;
    // More than 3 bytes left means the type and both length bytes can be read. The body check
    // below keeps at from passing length, so this unsigned subtraction cannot wrap.
    while (length - at > kKelvoEntryMinimum) {
        const uint8_t type = payload[at++];
        if (type < kKelvoFirstEntryWithBody)
            continue;
        const uint32_t bodyLength = static_cast<uint32_t>(payload[at]) << 8 | payload[at + 1];
        at += 2;
        if (bodyLength > length - at)
            DCTRaise(kDCTErrorAPP14Structure);
        if (type == kKelvoScanDirectory)
            checkScanDirectory(payload + at, bodyLength);
        else if (type == kKelvoCaption)
            keepCaption(decoder, payload + at, bodyLength);
        at += bodyLength;
    }
}

} // namespace

void DCTReadApplicationSegment(DCTDecoder& decoder, DCTSegment& segment)
{
    // The length field counts itself but not the two marker bytes: a field of 14 gives 16 bytes in
    // all and a 12-byte payload.
    const uint32_t totalLength = segment.lengthField() + 2;
    DCTSavedMarker* node
        = static_cast<DCTSavedMarker*>(decoder.callbacks->allocate(sizeof(DCTSavedMarker) + totalLength));
    if (node == nullptr)
        DCTRaise(kDCTErrorMarkerMemory);
    node->next = nullptr;
    node->totalLength = totalLength;
    uint8_t* bytes = node->bytes();
    bytes[0] = 0xFF;
    bytes[1] = static_cast<uint8_t>(segment.marker());
    bytes[2] = static_cast<uint8_t>(segment.lengthField() >> 8);
    bytes[3] = static_cast<uint8_t>(segment.lengthField());
    try {
        segment.read(bytes + 4, segment.remaining());
        if (isKelvoSegment(*node)) {
            readKelvoSegment(decoder, *node);
            decoder.callbacks->free(node);
            return;
        }
    } catch (...) {
        // The node is not linked yet, so freeing the decoder's list would miss it.
        decoder.callbacks->free(node);
        throw;
    }
    if (decoder.lastSavedMarker != nullptr)
        decoder.lastSavedMarker->next = node;
    else
        decoder.savedMarkers = node;
    decoder.lastSavedMarker = node;
}
