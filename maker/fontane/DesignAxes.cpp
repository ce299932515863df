#include "DesignAxes.h"

#include "Fixed.h"

#include <cmath>

namespace fontane {

namespace {

// The percentages of the normal width that the width classes 1 to 9 stand
// for. Between them a width is interpolated, beyond them extrapolated
// along the end pieces, so that the mapping goes both ways.
constexpr double kClassWidths[] = {50, 62.5, 75, 87.5, 100, 112.5, 125, 150, 200};
constexpr int kClasses = 9;

double percentFromClass(double widthClass)
{
    int piece = static_cast<int>(std::floor(widthClass)) - 1;
    piece = piece < 0 ? 0 : piece > kClasses - 2 ? kClasses - 2 : piece;
    const double low = kClassWidths[piece], high = kClassWidths[piece + 1];
    return low + (widthClass - (piece + 1)) * (high - low);
}

FT_Fixed widthToEngine(FT_Fixed percent)
{
    return toFixed(100 * widthClassFromPercent(percent / 65536.0));
}

} // namespace

double widthClassFromPercent(double percent)
{
    int piece = 0;
    while (piece < kClasses - 2 && percent > kClassWidths[piece + 1])
        ++piece;
    const double low = kClassWidths[piece], high = kClassWidths[piece + 1];
    return piece + 1 + (percent - low) / (high - low);
}

void DesignAxes::add(FT_ULong tag, std::string name, FT_Fixed low, FT_Fixed high, FT_Fixed defaultValue)
{
    const bool width = tag == FT_MAKE_TAG('w', 'd', 't', 'h');
    names.push_back(std::move(name));
    isWidth.push_back(width);
    minimum.push_back(width ? widthToEngine(low) : low);
    maximum.push_back(width ? widthToEngine(high) : high);
    defaults.push_back(width ? widthToEngine(defaultValue) : defaultValue);
}

FT_Fixed DesignAxes::toFreeType(size_t axis, FT_Fixed value) const
{
    if (axis >= count() || !isWidth[axis])
        return value;
    return toFixed(percentFromClass(value / 100.0 / 65536.0));
}

} // namespace fontane
