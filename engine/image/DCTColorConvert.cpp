#include "DCTColorConvert.h"

#include <cstring>

namespace {

constexpr int kFractionBits = 16;
constexpr int32_t kOneHalf = 1 << (kFractionBits - 1);

constexpr int32_t fixedPoint(double value)
{
    return static_cast<int32_t>(value * (1 << kFractionBits) + 0.5);
}

inline uint8_t clampSample(int32_t value)
{
    return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

// Which of a component's `factor` rows (or columns) covers position b of a
// group of maxFactor output lines (or columns).
inline int sampleWithinGroup(int b, int factor, int maxFactor)
{
    if (factor == maxFactor)
        return b;
    if (factor == 1)
        return 0;
    if (factor == 2)
        return b / 2;  // of 3 or 4
    return (b + 1) / 2;  // 3 of 4
}

void expandRow(const uint8_t* samples, int h, int hMax, uint32_t width, uint8_t* out)
{
    if (hMax == 2 * h) {
        for (uint32_t x = 0; x + 1 < width; x += 2)
            out[x] = out[x + 1] = samples[x / 2];
        if (width % 2)
            out[width - 1] = samples[width / 2];
        return;
    }
    for (uint32_t x = 0; x < width; ++x) {
        const uint32_t group = x / hMax;
        out[x] = samples[group * h + sampleWithinGroup(static_cast<int>(x % hMax), h, hMax)];
    }
}

const uint8_t* componentLine(const DCTDecoder& decoder, DCTComponent& component, uint32_t line)
{
    const uint32_t band = line / decoder.vMax;
    const int withinBand = static_cast<int>(line % decoder.vMax);
    const uint32_t row = band * component.v + sampleWithinGroup(withinBand, component.v, decoder.vMax);
    const uint8_t* samples = component.strip + row * component.stripStride;
    if (component.h == decoder.hMax)
        return samples;
    // Chroma rows usually serve two lines in a row: expand each once.
    if (component.expandedFrom != static_cast<int32_t>(row)) {
        expandRow(samples, component.h, decoder.hMax, decoder.width, component.expandedRow);
        component.expandedFrom = static_cast<int32_t>(row);
    }
    return component.expandedRow;
}

void convertYCbCr(const DCTColorTables& tables, const uint8_t* y, const uint8_t* cb, const uint8_t* cr,
                  uint32_t width, uint8_t* out, int stride)
{
    for (uint32_t x = 0; x < width; ++x, out += stride) {
        const int32_t luma = y[x];
        out[0] = clampSample(luma + tables.crToRed[cr[x]]);
        out[1] = clampSample(luma + ((tables.cbToGreen[cb[x]] + tables.crToGreen[cr[x]]) >> kFractionBits));
        out[2] = clampSample(luma + tables.cbToBlue[cb[x]]);
    }
}

} // namespace

void DCTBuildColorTables(DCTColorTables& tables)
{
    for (int i = 0; i < 256; ++i) {
        const int32_t chroma = i - 128;
        tables.crToRed[i] = (fixedPoint(1.402) * chroma + kOneHalf) >> kFractionBits;
        tables.cbToBlue[i] = (fixedPoint(1.772) * chroma + kOneHalf) >> kFractionBits;
        tables.crToGreen[i] = -fixedPoint(0.714136) * chroma;
        tables.cbToGreen[i] = -fixedPoint(0.344136) * chroma + kOneHalf;
    }
}

void DCTWriteStripLine(DCTDecoder& decoder, uint32_t line, uint8_t* destination)
{
    const int count = decoder.componentCount;
    const uint8_t* lines[kDCTMaxComponents];
    for (int i = 0; i < count; ++i)
        lines[i] = componentLine(decoder, decoder.components[i], line);
    const uint32_t width = decoder.width;

    switch (decoder.colorTransform) {
    case DCTColorTransform::YCbCr:
        convertYCbCr(*decoder.colorTables, lines[0], lines[1], lines[2], width, destination, 3);
        return;
    case DCTColorTransform::YCCK:
        convertYCbCr(*decoder.colorTables, lines[0], lines[1], lines[2], width, destination, 4);
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* pixel = destination + 4 * x;
            pixel[0] = static_cast<uint8_t>(255 - pixel[0]);
            pixel[1] = static_cast<uint8_t>(255 - pixel[1]);
            pixel[2] = static_cast<uint8_t>(255 - pixel[2]);
            pixel[3] = lines[3][x];
        }
        return;
    default:
        break;
    }
    if (count == 1) {
        std::memcpy(destination, lines[0], width);
        return;
    }
    for (uint32_t x = 0; x < width; ++x) {
        for (int i = 0; i < count; ++i)
            destination[x * count + i] = lines[i][x];
    }
}
