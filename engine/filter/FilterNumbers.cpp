/*
 * Limits floating-point lengths, corners and opacities before narrowing them, so that the casts
 * see values their types can hold.
 */
#include "FilterNumbers.h"

#include <cmath>

#include "SVGElementImpl.h"

int32_t saturatedInt32(long double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0L)
        return INT32_MAX;
    if (value <= -2147483648.0L)
        return INT32_MIN;
    return int32_t(value);
}

SVGInt16Rect originalDeviceRect(const SVGPort& port, double x1, double y1, double x2, double y2)
{
    // For a NaN, fmin returns the other operand, so such a corner becomes 1e9.
    const auto limited = [](double v) { return float(std::fmax(-1e9, std::fmin(1e9, v))); };
    SVGRectangle box;
    SVGElementImpl::transformBBox(port.getCurrentDeviceToOriginalDeviceTransform(), limited(x1),
                                  limited(y1), limited(x2), limited(y2), box);
    const SVGInt16Point origin = port.getFirstPort()->getOrigin();
    box.x += origin.x;
    box.y += origin.y;
    return SVGInt16Rect(box);
}

unsigned char opacityAlpha(float opacity)
{
    // Written as a negation to catch NaN too, which opacity <= 0 would let through.
    if (!(opacity > 0))
        return 0;
    if (opacity >= 1)
        return 255;
    return static_cast<unsigned char>(opacity * 255);
}
