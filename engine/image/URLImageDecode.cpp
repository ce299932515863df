// Recognising a complete transfer by its first bytes and decoding it.
#include "URLImage.h"

#include <cstring>

#include "HTChunk8.h"
#include "ImageLoaders.h"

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
    // Anything else is taken for SVG; what does not parse stays inside the
    // hosted document.
    return Format::kSVG;
}

} // namespace

void URLImage::decode()
{
    // The codecs read from the buffer's start.
    m_buffer->readPosition = 0;
    const bool hasBytes = m_buffer->size > 0;
    switch (recognise(*m_buffer)) {
    case Format::kJPEG:
        m_imageSource = kSourceJPEG;
        m_data = LoadJFIFImage(m_buffer, m_width, m_height, m_byteWidth, m_bitDepth);
        m_numColors = 256;
        m_colorSpace = m_bitDepth == 8 ? kColorTypeGray
            : m_bitDepth == 32        ? kColorTypeCMYK
                                      : kColorTypeRGB;
        finish(m_data && hasBytes ? kComplete : kFailed, true);
        return;
    case Format::kGIF: {
        m_imageSource = kSourceGIF;
        unsigned char* colorMap = nullptr;
        m_data = LoadGifImage(m_buffer, m_numColors, colorMap, m_transparentColor, m_bgColor,
                              m_width, m_height, m_byteWidth, m_bitDepth, m_hasBGColor,
                              m_hasTransparentColor);
        if (m_data && colorMap) {
            m_colorMap = colorMap;
            m_colorSpace = m_hasTransparentColor ? (kColorTypeRGB | kHasTransparency) : kColorTypeRGB;
        } else {
            svg_free(colorMap);
            // Pixels without a colour table to read them by show nothing.
            svg_free(m_data);
            m_data = nullptr;
        }
        finish(m_data ? kComplete : kFailed, true);
        return;
    }
    case Format::kPNG:
        m_imageSource = kSourcePNG;
        m_data = LoadPNGImage(m_buffer, m_numColors, m_colorMap, m_width, m_height, m_byteWidth,
                              m_bitDepth, m_colorSpace, m_hasBGColor, m_bgColor,
                              m_transparentColor, m_hasTransparentColor);
        finish(m_data && hasBytes ? kComplete : kFailed, true);
        return;
    case Format::kSVG:
        m_imageSource = kSourceSVG;
        finish(kComplete, true);
        return;
    }
}
