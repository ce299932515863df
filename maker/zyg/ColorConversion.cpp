#include "ColorConversion.h"

#include "ByteMath.h"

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
void readEntry(const uint8_t* entry, ZygColorSpaceFamily family, bool alpha, uint32_t layout, float (&values)[4],
               float& entryAlpha)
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
    // Gray (G, A) and CMYK (A first).
    const int first = alpha && family == kZygFamilyCMYK ? 1 : 0;
    const int count = family == kZygFamilyCMYK ? 4 : 1;
    for (int i = 0; i < count; ++i)
        values[i] = at(first + i);
    if (alpha)
        entryAlpha = at(family == kZygFamilyCMYK ? 0 : 1);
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

bool colorOf(const ColorSpaceData& space, const float* components, Rgba& color)
{
    Rgba result;
    if (space.hasAlpha) {
        result.alpha = std::isnan(components[0]) ? 1.0f : unit(components[0]);
        ++components;
    }
    if (space.family == kZygFamilyIndexed) {
        const float index = std::isnan(components[0]) ? 0.0f : std::round(components[0]);
        const ChannelOrder order;
        const uint32_t entry = indexedEntry(space, index < 0 ? 0 : index > 255 ? 256 : uint32_t(index), order);
        result.red = order.byte(entry, order.red) / 255.0f;
        result.green = order.byte(entry, order.green) / 255.0f;
        result.blue = order.byte(entry, order.blue) / 255.0f;
        result.alpha *= order.alphaOf(entry) / 255.0f;
        color = result;
        return true;
    }
    float rgb[3];
    if (!familyToRgb(space.baseFamily, components, rgb))
        return false;
    if (space.family == kZygFamilyICCBased)
        calibratedToDevice(space, rgb);
    result.red = rgb[0];
    result.green = rgb[1];
    result.blue = rgb[2];
    color = result;
    return true;
}

uint32_t indexedEntry(const ColorSpaceData& space, uint32_t index, const ChannelOrder& order)
{
    const IndexedTable& table = space.indexed;
    const ColorSpaceData* base = gColorSpaces.instance(space.base.get());
    if (!base || !table.bytes() || index >= table.entries())
        return 0;
    float values[4] = {};
    float alpha = 1;
    readEntry(table.bytes() + size_t(index) * table.componentsPerEntry(), base->baseFamily, space.hasAlpha,
              table.layout(), values, alpha);
    float rgb[3];
    if (!familyToRgb(base->baseFamily, values, rgb))
        return 0;
    if (base->family == kZygFamilyICCBased)
        calibratedToDevice(*base, rgb);
    return order.pack(toByte(rgb[0]), toByte(rgb[1]), toByte(rgb[2]), toByte(alpha));
}

void calibratedToDevice(const ColorSpaceData&, float (&)[3])
{
}

void convertCalibratedSpan(const ColorSpaceData&, uint32_t*, int32_t, const ChannelOrder&)
{
}

} // namespace zyg
