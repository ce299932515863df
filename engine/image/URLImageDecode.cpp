// Recognising a complete transfer by its first bytes and decoding it.
#include "URLImage.h"

#include <algorithm>
#include <cstring>

#include "HTChunk8.h"
#include "ImageLimits.h"
#include "ImageLoaders.h"
#include "JPEGFile.h"

namespace {

enum class Format { kJPEG, kGIF, kPNG, kSVG };

Format recognise(const HTChunk8& buffer)
{
    const unsigned char* bytes = buffer.data;
    const size_t size = buffer.size;
    static const unsigned char kPNGSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8)
        return Format::kJPEG;
    if (size >= 3 && std::memcmp(bytes, "GIF", 3) == 0)
        return Format::kGIF;
    if (size >= 8 && std::memcmp(bytes, kPNGSignature, 8) == 0)
        return Format::kPNG;
    return Format::kSVG;
}

uint64_t g_decodes = 0;

// A PNG or JPEG whose pixels take more is decoded when first drawn, at
// the size it is drawn at.
constexpr uint64_t kDecodeWhenDrawnBytes = uint64_t(16) << 20;

uint32_t bigEndian32(const unsigned char* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

// The size a PNG's header announces and the bytes its decoded pixels take
// (16-bit samples kept as 8), read without decoding; false when the
// header is not whole.
bool pngHeaderSize(const HTChunk8& buffer, uint32_t& width, uint32_t& height, uint64_t& bytes)
{
    const unsigned char* data = buffer.data;
    if (buffer.size < 26 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    width = bigEndian32(data + 16);
    height = bigEndian32(data + 20);
    const unsigned bits = std::min<unsigned>(data[24], 8);
    const unsigned colorType = data[25];
    const unsigned channels = colorType == 2 ? 3 : colorType == 4 ? 2 : colorType == 6 ? 4 : 1;
    bytes = uint64_t(height) * ((uint64_t(width) * channels * bits + 7) / 8);
    return true;
}

// The same for a JPEG's frame header: a byte a sample.
bool jpegHeaderSize(const HTChunk8& buffer, uint32_t& width, uint32_t& height, uint64_t& bytes)
{
    int32_t components = 0;
    if (!JPEGFrameSize(buffer.data, buffer.size, &width, &height, &components) || components < 1)
        return false;
    bytes = uint64_t(width) * uint64_t(height) * uint64_t(components);
    return true;
}

// The size of an image that waits for its first drawing to be decoded
// there: a large one, or one whose pixels do not fit beside those held
// now, so that it is decoded at no more than the size it is drawn at, and
// without giving others' pixels up, or its own, only to decode them again
// for drawing. False for any other, which is decoded at once.
bool waitsToBeDrawn(const HTChunk8& buffer, int32_t source, int32_t& width, int32_t& height)
{
    uint32_t w = 0;
    uint32_t h = 0;
    uint64_t bytes = 0;
    const bool known = source == SVGImageRep::kSourcePNG    ? pngHeaderSize(buffer, w, h, bytes)
                       : source == SVGImageRep::kSourceJPEG ? jpegHeaderSize(buffer, w, h, bytes)
                                                            : false;
    // A size no decoder allows fails when decoded, at once.
    if (!known || !ImageSizeAllowed(w, h))
        return false;
    const DecodedImageBudget& budget = DecodedImageBudget::shared();
    if (bytes <= kDecodeWhenDrawnBytes && budget.held() + bytes <= budget.limit())
        return false;
    width = int32_t(w);
    height = int32_t(h);
    return true;
}

} // namespace

uint64_t URLImage::decodeCount()
{
    return g_decodes;
}

void URLImage::decode()
{
    switch (recognise(*m_buffer)) {
    case Format::kJPEG:
        m_imageSource = kSourceJPEG;
        break;
    case Format::kGIF:
        m_imageSource = kSourceGIF;
        break;
    case Format::kPNG:
        m_imageSource = kSourcePNG;
        break;
    case Format::kSVG:
        // Anything else is taken for SVG; what does not parse stays inside
        // the hosted document.
        m_imageSource = kSourceSVG;
        finish(kComplete, true);
        return;
    }
    int32_t width = 0;
    int32_t height = 0;
    if (waitsToBeDrawn(*m_buffer, m_imageSource, width, height)) {
        m_width = width;
        m_height = height;
        m_pixelsGivenUp = true;
        finish(kComplete, true);
        return;
    }
    const bool decoded = decodeRaster();
    // Complete bytes that give no pixels leave the picture without the
    // image: the host hears of it.
    m_unusable = !decoded;
    finish(decoded ? kComplete : kFailed, true);
}

bool URLImage::decodeRaster(int32_t maxWidth, int32_t maxHeight)
{
    ++g_decodes;
    freePixels();
    // The codecs read from the buffer's start.
    m_buffer->readPosition = 0;
    // The pixel grid decoded: the image's own size, or less for an image
    // read at no more than the size drawn.
    int32_t width = 0;
    int32_t height = 0;
    switch (m_imageSource) {
    case kSourceJPEG:
        m_data = LoadJFIFImage(m_buffer, width, height, m_byteWidth, m_bitDepth, maxWidth, maxHeight);
        m_numColors = 256;
        m_colorSpace = m_bitDepth == 8 ? kColorTypeGray
            : m_bitDepth == 32        ? kColorTypeCMYK
                                      : kColorTypeRGB;
        break;
    case kSourceGIF: {
        unsigned char* colorMap = nullptr;
        m_data = LoadGifImage(m_buffer, m_numColors, colorMap, m_transparentColor, m_bgColor, width,
                              height, m_byteWidth, m_bitDepth, m_hasBGColor, m_hasTransparentColor);
        if (m_data && colorMap) {
            m_colorMap = colorMap;
            m_colorSpace = m_hasTransparentColor ? (kColorTypeRGB | kHasTransparency) : kColorTypeRGB;
        } else {
            svg_free(colorMap);
            // Pixels without a colour table to read them by show nothing.
            svg_free(m_data);
            m_data = nullptr;
        }
        break;
    }
    case kSourcePNG:
        m_data = LoadPNGImage(m_buffer, m_numColors, m_colorMap, width, height, m_byteWidth,
                              m_bitDepth, m_colorSpace, m_hasBGColor, m_bgColor, m_transparentColor,
                              m_hasTransparentColor, maxWidth, maxHeight);
        break;
    default:
        break;
    }
    if (!m_data)
        return false;
    // The image's own size stays what its file says: a reduced read
    // knows it from the header read before.
    if (maxWidth <= 0 || maxHeight <= 0 || m_width <= 0 || m_height <= 0) {
        m_width = width;
        m_height = height;
    }
    m_pixelWidth = width;
    m_pixelHeight = height;
    const uint64_t bytes = uint64_t(std::max(m_pixelHeight, 0)) * uint64_t(std::max(m_byteWidth, 0));
    if (!DecodedImageBudget::shared().hold(this, bytes)) {
        freePixels();
        return false;
    }
    m_pixelsGivenUp = false;
    return true;
}

bool URLImage::holdsEnoughPixels(int32_t wantWidth, int32_t wantHeight) const
{
    if (wantWidth <= 0 || wantHeight <= 0)
        return m_pixelWidth >= m_width && m_pixelHeight >= m_height;
    return m_pixelWidth >= std::min(wantWidth, m_width) && m_pixelHeight >= std::min(wantHeight, m_height);
}

void URLImage::expectDrawingAt(int32_t width, int32_t height)
{
    // A size that cannot be measured stands for the whole image.
    if (width <= 0 || height <= 0) {
        width = m_width;
        height = m_height;
    }
    m_largestWantedWidth = std::max(m_largestWantedWidth, width);
    m_largestWantedHeight = std::max(m_largestWantedHeight, height);
}

unsigned char* URLImage::pixels(int32_t wantWidth, int32_t wantHeight)
{
    // A drawing larger than any announced (a layout announces each
    // drawing's size before any is drawn) or drawn before, of an image
    // already decoded to be drawn smaller: the sizes still to come are not
    // known, so it is decoded whole, and never again for a larger drawing,
    // unless the whole image does not fit.
    const bool outgrown = m_decodedToDraw
        && (wantWidth <= 0 || wantHeight <= 0 || wantWidth > m_largestWantedWidth
            || wantHeight > m_largestWantedHeight);
    expectDrawingAt(wantWidth, wantHeight);
    if (m_data && (holdsEnoughPixels(wantWidth, wantHeight) || !m_buffer)) {
        DecodedImageBudget::shared().touch(this);
        return m_data;
    }
    if ((!m_data && !m_pixelsGivenUp) || !m_buffer)
        return nullptr;
    m_pixelsGivenUp = false;
    const bool decoded = (outgrown && decodeRaster())
        || decodeRaster(m_largestWantedWidth, m_largestWantedHeight);
    if (!decoded) {
        // Bytes that decoded once and not again (memory ran out, or the
        // budget shrank below the image): the image stays out.
        m_unusable = true;
        HTChunk8_delete(m_buffer);
        m_buffer = nullptr;
    }
    m_decodedToDraw = true;
    return m_data;
}

void URLImage::freePixels()
{
    DecodedImageBudget::shared().release(this);
    svg_free(m_data);
    m_data = nullptr;
    svg_free(m_colorMap);
    m_colorMap = nullptr;
}

void URLImage::dropDecodedPixels()
{
    svg_free(m_data);
    m_data = nullptr;
    svg_free(m_colorMap);
    m_colorMap = nullptr;
    m_pixelsGivenUp = true;
}

bool URLImage::takeUnusableReport()
{
    if (!m_unusable || m_unusableReported)
        return false;
    m_unusableReported = true;
    return true;
}
