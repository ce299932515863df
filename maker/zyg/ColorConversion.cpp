#include "ColorConversion.h"

#include "ByteMath.h"
#include "ProfileTransforms.h"

#include <algorithm>
#include <cmath>

namespace zyg {

namespace {

float unit(float value)
{
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

// The bytes of one table entry, read like a pixel of the base family in
// the table's layout: alpha last when blue or red comes first, else first.
void readEntry(const uint8_t* entry, ZygColorSpaceFamily family, uint32_t components, bool alpha, uint32_t layout,
               float (&values)[4], float& entryAlpha)
{
    entryAlpha = 1.0f;
    const auto at = [&](int i) { return entry[i] / 255.0f; };
    if (family == kZygFamilyRGB) {
        const bool alphaLast = layout == kZygLayoutBlueFirst || layout == kZygLayoutRedFirst;
        const int first = alpha && !alphaLast ? 1 : 0;
        if (alpha)
            entryAlpha = at(alphaLast ? 3 : 0);
        const bool blueFirst = layout == kZygLayoutBlueFirst;
        values[0] = at(first + (blueFirst ? 2 : 0));
        values[1] = at(first + 1);
        values[2] = at(first + (blueFirst ? 0 : 2));
        return;
    }
    // Gray (G, A), CMYK and Lab (A first).
    const int first = alpha && family != kZygFamilyGray ? 1 : 0;
    const int count = int(std::min(components, 4u));
    for (int i = 0; i < count; ++i)
        values[i] = at(first + i);
    if (alpha)
        entryAlpha = at(family == kZygFamilyGray ? 1 : 0);
}

// The RGB of colour values of a space that is not indexed: converted from
// the profile of a space over one, by family otherwise.
bool rgbOf(const ColorSpaceData& space, const float* values, const ProfileData* destination, float (&rgb)[3])
{
    if (space.family != kZygFamilyICCBased)
        return familyToRgb(space.baseFamily, values, rgb);
    const ProfileData* profile = gColorProfiles.instance(space.profile.get());
    return profile && convertColor(profile->icc, profile->intent, destination ? &destination->icc : nullptr,
                                   values, rgb);
}

} // namespace

bool familyToRgb(ZygColorSpaceFamily family, const float* values, float (&rgb)[3])
{
    switch (family) {
    case kZygFamilyGray:
        rgb[0] = rgb[1] = rgb[2] = unit(values[0]);
        return true;
    case kZygFamilyRGB:
        for (int i = 0; i < 3; ++i)
            rgb[i] = unit(values[i]);
        return true;
    case kZygFamilyCMYK: {
        const float white = 1 - unit(values[3]);
        for (int i = 0; i < 3; ++i)
            rgb[i] = (1 - unit(values[i])) * white;
        return true;
    }
    default:
        return false;
    }
}

bool colorOf(const ColorSpaceData& space, const float* components, const ProfileData* destination, Rgba& color)
{
    Rgba result;
    if (space.hasAlpha) {
        result.alpha = std::isnan(components[0]) ? 1.0f : unit(components[0]);
        ++components;
    }
    if (space.family == kZygFamilyIndexed) {
        const float index = std::isnan(components[0]) ? 0.0f : std::round(components[0]);
        const ChannelOrder order;
        const uint32_t entry =
            indexedEntry(space, index < 0 ? 0 : index > 255 ? 256 : uint32_t(index), order, destination);
        result.red = order.byte(entry, order.red) / 255.0f;
        result.green = order.byte(entry, order.green) / 255.0f;
        result.blue = order.byte(entry, order.blue) / 255.0f;
        result.alpha *= order.alphaOf(entry) / 255.0f;
        color = result;
        return true;
    }
    float rgb[3];
    if (!rgbOf(space, components, destination, rgb))
        return false;
    result.red = rgb[0];
    result.green = rgb[1];
    result.blue = rgb[2];
    color = result;
    return true;
}

uint32_t indexedEntry(const ColorSpaceData& space, uint32_t index, const ChannelOrder& order,
                      const ProfileData* destination)
{
    const IndexedTable& table = space.indexed;
    const ColorSpaceData* base = gColorSpaces.instance(space.base.get());
    if (!base || !table.bytes() || index >= table.entries())
        return 0;
    float values[4] = {};
    float alpha = 1;
    readEntry(table.bytes() + size_t(index) * table.componentsPerEntry(), base->baseFamily, base->colorComponents,
              space.hasAlpha, table.layout(), values, alpha);
    float rgb[3];
    if (!rgbOf(*base, values, destination, rgb))
        return 0;
    return order.pack(toByte(rgb[0]), toByte(rgb[1]), toByte(rgb[2]), toByte(alpha));
}

bool calibratedSpanUnchanged(const ColorSpaceData& space, const ProfileData* destination)
{
    const ProfileData* profile = gColorProfiles.instance(space.profile.get());
    return profile && destination && convertsRGBUnchanged(profile->icc, &destination->icc);
}

void convertCalibratedSpan(const ColorSpaceData& space, const ProfileData* destination, uint32_t* pixels,
                           int32_t count, const ChannelOrder& order)
{
    const ProfileData* profile = gColorProfiles.instance(space.profile.get());
    if (!profile || count <= 0)
        return;
    const IccProfile& source = profile->icc;
    const int channels[4] = {order.red, order.green, order.blue, order.alpha};
    const uint32_t samplesPerPixel = std::min(source.components, 4u);
    // In pieces, so that the samples and colours fit on the stack.
    constexpr int32_t kPiece = 256;
    uint8_t samples[kPiece * 4];
    uint8_t rgb[kPiece * 3];
    // The bits of a pixel that the conversion reads: a pixel whose samples
    // equal its left neighbour's gets that neighbour's colour without
    // being converted again (shapes and clear areas come in long runs).
    uint32_t sampleMask = 0;
    for (uint32_t c = 0; c < samplesPerPixel; ++c)
        sampleMask |= 0xffu << (8 * channels[c]);
    // Which converted colour each pixel of the piece takes.
    int16_t colourOf[kPiece];
    for (int32_t start = 0; start < count; start += kPiece) {
        const int32_t length = std::min(kPiece, count - start);
        uint32_t* piece = pixels + start;
        int32_t distinct = 0;
        for (int32_t i = 0; i < length; ++i) {
            if (i > 0 && ((piece[i] ^ piece[i - 1]) & sampleMask) == 0) {
                colourOf[i] = colourOf[i - 1];
                continue;
            }
            for (uint32_t c = 0; c < samplesPerPixel; ++c)
                samples[size_t(distinct) * samplesPerPixel + c] = order.byte(piece[i], channels[c]);
            colourOf[i] = int16_t(distinct++);
        }
        if (!convertPixels(source, profile->intent, destination ? &destination->icc : nullptr, samples, rgb,
                           uint32_t(distinct)))
            return;
        // Each converted colour packed once, its alpha byte left 0.
        uint32_t packed[kPiece];
        for (int32_t d = 0; d < distinct; ++d)
            packed[d] = order.pack(rgb[3 * d], rgb[3 * d + 1], rgb[3 * d + 2], 0);
        const uint32_t alphaMask = 0xffu << (8 * order.alpha);
        for (int32_t i = 0; i < length; ++i) {
            const uint32_t alpha = samplesPerPixel == 4 ? alphaMask : piece[i] & alphaMask;
            piece[i] = packed[colourOf[i]] | alpha;
        }
    }
}

} // namespace zyg
