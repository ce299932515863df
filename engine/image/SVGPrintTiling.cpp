#include "SVGPrintTiling.h"

#include <algorithm>
#include <cmath>

namespace {

int roundUpTo(int value, int multiple)
{
    return int((int64_t(value) + multiple - 1) / multiple * multiple);
}

} // namespace

SVGTileSize SVGComputeTileSize(int areaWidth, int areaHeight, const SVGPrintTileRules& rules)
{
    int width = std::max(areaWidth, 0);
    int height = std::max(areaHeight, 0);
    if (rules.splitVertically) {
        width = roundUpTo(width, 4);
        if (width > kMaxColumnWidth + 1) {
            // A multiplier below 1 would make no multiple at all.
            int multiple = std::max(rules.widthMultiplier, 1);
            if (multiple % 4 != 0)
                multiple *= 4;
            const int columns = (width + kMaxColumnWidth - 1) / kMaxColumnWidth;
            width = width / columns + rules.overlap;
            if (width > multiple)
                width = roundUpTo(width, multiple);
            if (width > areaWidth)
                width = roundUpTo(areaWidth, 4);
        }
    }
    const unsigned limit = rules.maxTileArea ? rules.maxTileArea : kDefaultMaxTileArea;
    if (width > 0 && int64_t(width) * height > int64_t(limit)) {
        height = int(limit / unsigned(width));
        const int multiple = rules.heightMultiplier;
        if (multiple > 0 && height > multiple)
            height = height / multiple * multiple;
    }
    // A tile no larger than the overlap would never move the loop on.
    const int least = std::max(rules.overlap, 0) + 1;
    return SVGTileSize{std::max(width, least), std::max(height, least)};
}

int SVGComputePrePassFactor(float horizontalResolution, int areaWidth, int areaHeight,
                            unsigned maxArea)
{
    // Beyond this a pass pixel would cover more than the page anyway.
    constexpr double kMaxFactor = 32767;
    const double byResolution = double(horizontalResolution) / 200 + 1;
    if (!(byResolution >= 1))
        return 1;
    double factor = std::trunc(std::min(byResolution, kMaxFactor));
    const double limit = maxArea ? maxArea : kDefaultMaxPrePassArea;
    const double byArea = std::ceil(double(std::max(areaWidth, 0)) * std::max(areaHeight, 0) / limit);
    if (byArea < factor)
        factor = byArea;
    if (factor <= 1)
        return 1;
    // The pass is only a preparation: one that would hold more than its
    // limit is left out rather than allowed to take the memory.
    const double passWidth =
        std::ceil(std::floor((std::max(areaWidth, 0) + factor + 1) / factor) / 4) * 4;
    const double passHeight = std::floor((std::max(areaHeight, 0) + factor + 1) / factor);
    if (passWidth * passHeight > limit)
        return 1;
    return int(factor);
}
