#include "ImagePixels.h"

#include "ByteMath.h"
#include "ColorConversion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zyg {

namespace {

// The byte a sample of bits bits stands for, 0 to 255.
uint8_t scaledSample(uint32_t value, uint32_t bits)
{
    return bits == 8 ? static_cast<uint8_t>(value) : static_cast<uint8_t>(value * 255 / ((1u << bits) - 1));
}

// Sample i of a row of samples of bits bits each.
uint32_t sampleAt(const uint8_t* row, int32_t i, uint32_t bits)
{
    if (bits == 8)
        return row[i];
    const uint32_t perByte = 8 / bits;
    const uint32_t shift = 8 - bits * (uint32_t(i) % perByte + 1);
    return (row[uint32_t(i) / perByte] >> shift) & ((1u << bits) - 1);
}

} // namespace

ImagePixels ImagePixels::ofSpans(const uint8_t* pixels, uint32_t rowBytes, int32_t width, int32_t height)
{
    ImagePixels result;
    result.m_kind = Kind::spans;
    result.m_pixels = pixels;
    result.m_rowBytes = rowBytes;
    result.m_width = width;
    result.m_height = height;
    result.m_bytesPerPixel = 4;
    return result;
}

bool ImagePixels::open(const ImageData& image, const ChannelOrder& order, const ProfileData* destination)
{
    const ColorSpaceData* space = gColorSpaces.instance(image.colorSpace.get());
    m_pixels = static_cast<const uint8_t*>(image.pixels.data());
    if (!space || (!m_pixels && image.width() && image.height()))
        return false;
    m_order = order;
    m_rowBytes = image.rowBytes;
    m_width = static_cast<int32_t>(image.width());
    m_height = static_cast<int32_t>(image.height());
    m_bits = image.bitsPerPixel;
    m_bytesPerPixel = std::max(1u, image.bitsPerPixel / 8);
    m_hasKey = image.hasChromaKey;
    m_key = image.chromaKey;
    const uint32_t firstColor = space->hasAlpha ? 1 : 0;
    // Which decode pair each sample takes: alpha's is the first.
    int decodeOf[4] = {-1, -1, -1, -1};

    if (space->family == kZygFamilyIndexed) {
        m_kind = Kind::indexed;
        for (uint32_t index = 0; index < 256; ++index) {
            m_palette[index] = indexedEntry(*space, index, order, destination);
            const uint8_t alpha = order.alphaOf(m_palette[index]);
            if (alpha && keyed(order.byte(m_palette[index], order.red), order.byte(m_palette[index], order.green),
                               order.byte(m_palette[index], order.blue)))
                m_palette[index] = 0;
        }
        m_hasKey = false;
        decodeOf[0] = int(firstColor);
    } else if (space->baseFamily == kZygFamilyCMYK) {
        m_kind = Kind::cmyk;
        for (int i = 0; i < 4; ++i) {
            m_offsets[i] = i;
            decodeOf[i] = int(firstColor) + i;
        }
        m_hasKey = false;
    } else if (space->baseFamily == kZygFamilyGray) {
        m_kind = space->hasAlpha ? Kind::grayAlpha : Kind::gray;
        m_offsets[0] = 0;
        m_offsets[1] = space->hasAlpha ? 1 : -1;
        decodeOf[0] = int(firstColor);
        decodeOf[1] = space->hasAlpha ? 0 : -1;
    } else {
        PixelFormat format;
        if (!pixelFormatOf(image, format))
            return false;
        m_kind = Kind::rgb;
        m_offsets[0] = format.red;
        m_offsets[1] = format.green;
        m_offsets[2] = format.blue;
        m_offsets[3] = format.alpha;
        for (int i = 0; i < 3; ++i)
            decodeOf[i] = int(firstColor) + i;
        decodeOf[3] = format.hasAlpha() ? 0 : -1;
    }
    if (!space->canHaveDepth(m_bits) || (m_kind != Kind::gray && m_kind != Kind::indexed && m_bits % 8 != 0))
        return false;

    m_hasDecode = image.hasDecode;
    for (int sample = 0; m_hasDecode && sample < 4; ++sample) {
        if (decodeOf[sample] < 0)
            continue;
        const float low = image.decode[2 * decodeOf[sample]];
        const float high = image.decode[2 * decodeOf[sample] + 1];
        for (uint32_t value = 0; value < 256; ++value) {
            if (m_kind == Kind::indexed) {
                const uint32_t largest = (1u << std::min(m_bits, 8u)) - 1;
                const float index = low + float(std::min(value, largest)) * (high - low) / float(largest);
                m_decode[sample][value] = static_cast<uint8_t>(std::isnan(index) ? 0 : std::clamp(std::lround(index), 0L, 255L));
            } else {
                m_decode[sample][value] = toByte(low + value / 255.0f * (high - low));
            }
        }
    }
    // Pixels of the destination's own profile (the pictures a port makes
    // for itself, composited back) need no conversion.
    const bool calibrated = space->family == kZygFamilyICCBased && !calibratedSpanUnchanged(*space, destination);
    m_calibrated = calibrated ? space : nullptr;
    m_destination = destination;
    // Four-byte pixels already as spans have them, with nothing to decode,
    // key out or convert, are used in place: read a row at a time, and
    // sampled at random without a converted copy. Rows read as whole words
    // must start on one.
    const bool wordAligned = reinterpret_cast<uintptr_t>(m_pixels) % alignof(uint32_t) == 0 &&
                             m_rowBytes % alignof(uint32_t) == 0;
    if (m_kind == Kind::rgb && m_bytesPerPixel == 4 && wordAligned && !m_hasDecode && !m_hasKey && !m_calibrated &&
        m_offsets[0] == order.red && m_offsets[1] == order.green && m_offsets[2] == order.blue &&
        m_offsets[3] == order.alpha)
        m_kind = Kind::spans;
    return true;
}

bool ImagePixels::keyed(uint8_t red, uint8_t green, uint8_t blue) const
{
    if (!m_hasKey)
        return false;
    if (red == green && green == blue && m_kind == Kind::gray)
        return red == m_key.bytes[0];
    return red == m_key.bytes[1] && green == m_key.bytes[2] && blue == m_key.bytes[3];
}

void ImagePixels::read(int32_t i, int32_t j, int32_t count, uint32_t* out) const
{
    if (m_kind == Kind::spans) {
        std::copy(spanRow(j) + i, spanRow(j) + i + count, out);
        return;
    }
    readSamples(i, j, count, out);
    if (m_calibrated)
        convertCalibratedSpan(*m_calibrated, m_destination, out, count, m_order);
}

void ImagePixels::readSamples(int32_t i, int32_t j, int32_t count, uint32_t* out) const
{
    const uint8_t* row = m_pixels + size_t(j) * m_rowBytes;
    // Four-byte pixels already in the spans' order, with nothing to decode
    // or key out: the row as it is (an intermediate image composited back
    // is the size of the view).
    if (m_kind == Kind::rgb && m_bytesPerPixel == 4 && !m_hasDecode && !m_hasKey
        && m_offsets[0] == m_order.red && m_offsets[1] == m_order.green
        && m_offsets[2] == m_order.blue && m_offsets[3] == m_order.alpha && count > 0) {
        std::memcpy(out, row + size_t(i) * 4, size_t(count) * 4);
        return;
    }
    // Four-byte pixels with alpha and nothing to decode or key out, in
    // another order: each byte moved to its place by shifts that are the
    // same for every pixel, which the compiler does several pixels at once.
    if (m_kind == Kind::rgb && m_bytesPerPixel == 4 && !m_hasDecode && !m_hasKey && m_offsets[3] >= 0) {
        const uint8_t* pixel = row + size_t(i) * 4;
        const uint32_t from[4] = {8u * uint32_t(m_offsets[0]), 8u * uint32_t(m_offsets[1]),
                                  8u * uint32_t(m_offsets[2]), 8u * uint32_t(m_offsets[3])};
        const uint32_t to[4] = {8u * uint32_t(m_order.red), 8u * uint32_t(m_order.green),
                                8u * uint32_t(m_order.blue), 8u * uint32_t(m_order.alpha)};
        for (int32_t k = 0; k < count; ++k) {
            uint32_t value;
            std::memcpy(&value, pixel + size_t(k) * 4, 4);
            out[k] = ((value >> from[0]) & 0xffu) << to[0] | ((value >> from[1]) & 0xffu) << to[1] |
                     ((value >> from[2]) & 0xffu) << to[2] | ((value >> from[3]) & 0xffu) << to[3];
        }
        return;
    }
    // Bytes of gray with nothing to decode or key out (a mask's
    // luminance): each byte in the three colour places, alpha opaque.
    if (m_kind == Kind::gray && m_bits == 8 && !m_hasDecode && !m_hasKey) {
        const uint8_t* gray = row + i;
        const uint32_t opaque = 0xFFu << (8 * m_order.alpha);
        for (int32_t k = 0; k < count; ++k)
            out[k] = uint32_t(gray[k]) * 0x01010101u | opaque;
        return;
    }
    const auto decode = [&](int sample, uint8_t value) { return m_hasDecode ? m_decode[sample][value] : value; };
    for (int32_t k = 0; k < count; ++k) {
        const int32_t column = i + k;
        switch (m_kind) {
        case Kind::indexed:
            out[k] = m_palette[decode(0, static_cast<uint8_t>(sampleAt(row, column, m_bits)))];
            break;
        case Kind::gray: {
            const uint8_t raw = scaledSample(sampleAt(row, column, m_bits), m_bits);
            const uint8_t gray = decode(0, raw);
            out[k] = keyed(raw, raw, raw) ? 0 : m_order.pack(gray, gray, gray, 255);
            break;
        }
        case Kind::grayAlpha: {
            const uint8_t* pixel = row + size_t(column) * 2;
            const uint8_t gray = decode(0, pixel[0]);
            out[k] = m_order.pack(gray, gray, gray, decode(1, pixel[1]));
            break;
        }
        case Kind::rgb: {
            const uint8_t* pixel = row + size_t(column) * m_bytesPerPixel;
            const uint8_t red = pixel[m_offsets[0]], green = pixel[m_offsets[1]], blue = pixel[m_offsets[2]];
            if (keyed(red, green, blue)) {
                out[k] = 0;
                break;
            }
            const uint8_t alpha = m_offsets[3] >= 0 ? decode(3, pixel[m_offsets[3]]) : 255;
            out[k] = m_order.pack(decode(0, red), decode(1, green), decode(2, blue), alpha);
            break;
        }
        case Kind::cmyk: {
            const uint8_t* pixel = row + size_t(column) * 4;
            if (m_calibrated) {
                // The samples themselves, for the profile to convert.
                out[k] = m_order.pack(decode(0, pixel[0]), decode(1, pixel[1]), decode(2, pixel[2]),
                                      decode(3, pixel[3]));
                break;
            }
            const uint32_t white = 255 - decode(3, pixel[3]);
            const auto channel = [&](int sample) {
                return static_cast<uint8_t>(div255((255 - decode(sample, pixel[sample])) * white));
            };
            out[k] = m_order.pack(channel(0), channel(1), channel(2), 255);
            break;
        }
        default:
            out[k] = 0;
            break;
        }
    }
}

} // namespace zyg
