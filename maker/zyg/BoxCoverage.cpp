#include "BoxCoverage.h"

#include "CellRaster.h"

#include <algorithm>
#include <cstring>

namespace zyg {

namespace {

// The cells' units: a pixel-wide cell's across, its rows' down.
constexpr int64_t kColumnUnits = kCellUnits;
constexpr int64_t kRowUnits = int64_t(kCellUnits) * kCellRowsPerPixel;

// A coordinate relative to the region (within it) in the cells' units, as
// they round it.
int64_t unitsOf(double value, int64_t perPixel)
{
    return roundedFixed(value * double(perPixel));
}

// The byte of a pixel covered by width x height units, as the cells'
// sweep makes it of their sum (a full pixel sums to 2^21, eight for each
// unit of area) at full scale.
uint8_t byteOf(int64_t width, int64_t height)
{
    return sweptByte(8 * width * height, int64_t(255) << 16);
}

} // namespace

void renderBox(const Mask& mask, const Box& box)
{
    const IntRect& region = mask.region;
    const double width = region.width(), height = region.height();
    // Beyond the region's left or top edge the box covers from that edge
    // on; beyond its right or bottom edge, nothing. NaN stays out of reach
    // of the clamps only as a box without area, which covers nothing.
    if (!(box.left <= box.right) || !(box.top <= box.bottom))
        return;
    const int64_t left = unitsOf(std::clamp(box.left - region.left, 0.0, width), kColumnUnits);
    const int64_t right = unitsOf(std::clamp(box.right - region.left, 0.0, width), kColumnUnits);
    const int64_t top = unitsOf(std::clamp(box.top - region.top, 0.0, height), kRowUnits);
    const int64_t bottom = unitsOf(std::clamp(box.bottom - region.top, 0.0, height), kRowUnits);
    if (left >= right || top >= bottom)
        return;
    const int32_t firstColumn = int32_t(left / kColumnUnits);
    const int32_t lastColumn = int32_t((right - 1) / kColumnUnits);
    const auto widthIn = [&](int32_t column) {
        return std::min(right, (column + 1) * kColumnUnits) - std::max(left, column * kColumnUnits);
    };
    const int64_t firstWidth = widthIn(firstColumn), lastWidth = widthIn(lastColumn);
    for (int32_t row = int32_t(top / kRowUnits); row <= int32_t((bottom - 1) / kRowUnits); ++row) {
        const int64_t rowHeight = std::min(bottom, (row + 1) * kRowUnits) - std::max(top, row * kRowUnits);
        uint8_t* bytes = mask.row(region.top + row);
        bytes[firstColumn] = byteOf(firstWidth, rowHeight);
        if (lastColumn == firstColumn)
            continue;
        if (lastColumn > firstColumn + 1)
            std::memset(bytes + firstColumn + 1, byteOf(kColumnUnits, rowHeight),
                        size_t(lastColumn - firstColumn - 1));
        bytes[lastColumn] = byteOf(lastWidth, rowHeight);
    }
}

} // namespace zyg
