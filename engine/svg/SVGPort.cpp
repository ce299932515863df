/*
 * Works in double, so squaring large sides cannot overflow; 70 by 10 gives 50.
 */
#include "SVGPort.h"

#include <cmath>

#include "XPStringUtils.h"

float SVGPort::getViewportLength() const
{
    const double width = m_viewport.width;
    const double height = m_viewport.height;
    return XPStringUtils::narrowToFloat(std::sqrt((width * width + height * height) * 0.5));
}
