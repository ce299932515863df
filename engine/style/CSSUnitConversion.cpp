// Conversion of a stored number to the unit a reader asks for. Relative
// lengths, pixels and unknown pairs do not convert and answer 0.
#include <cmath>

#include "CSSPrimitiveValue.h"
#include "XPStringUtils.h"

namespace {

// How many of the unit make one inch.
double perInch(unsigned short unit)
{
    switch (unit) {
    case CSS_CM:
        return 2.54;
    case CSS_MM:
        return 25.4;
    case CSS_IN:
        return 1.0;
    case CSS_PT:
        return 72.0;
    case CSS_PC:
        return 6.0;
    default:
        return 0.0;
    }
}

// How many of the unit make one degree.
double perDegree(unsigned short unit)
{
    switch (unit) {
    case CSS_DEG:
        return 1.0;
    case CSS_RAD:
        return M_PI / 180.0;
    case CSS_GRAD:
        return 10.0 / 9.0;
    default:
        return 0.0;
    }
}

// Relies on the length constants from CSS_CM to CSS_PC being consecutive. convert() asks this
// before it divides by perInch(), whose 0 for other units must not become the divisor.
bool isAbsoluteLength(unsigned short unit)
{
    return unit >= CSS_CM && unit <= CSS_PC;
}

bool isAngle(unsigned short unit)
{
    return unit >= CSS_DEG && unit <= CSS_GRAD;
}

// Takes v from the stored unit s to the requested unit r. Asking for the stored unit returns v
// itself, which avoids the rounding of a multiplication and a division.
double convert(double v, unsigned short s, unsigned short r)
{
    switch (r) {
    case CSS_NUMBER:
        if (s == CSS_NUMBER || s == CSS_DIMENSION)
            return v;
        // 50% read as a number is 0.5, but read as CSS_DIMENSION it is 0.
        return s == CSS_PERCENTAGE ? v / 100.0 : 0.0;
    case CSS_DIMENSION:
        return (s == CSS_NUMBER || s == CSS_DIMENSION) ? v : 0.0;
    case CSS_PERCENTAGE:
        if (s == CSS_PERCENTAGE)
            return v;
        return (s == CSS_NUMBER || s == CSS_DIMENSION) ? v * 100.0 : 0.0;
    case CSS_EMS:
    case CSS_EXS:
    case CSS_PX:
        return s == r ? v : 0.0;
    case CSS_CM:
    case CSS_MM:
    case CSS_IN:
    case CSS_PT:
    case CSS_PC:
        if (s == r)
            return v;
        // Goes by way of inches: 1pc asked for in CSS_PT is 1 * 72 / 6 = 12.
        return isAbsoluteLength(s) ? v * perInch(r) / perInch(s) : 0.0;
    case CSS_DEG:
    case CSS_RAD:
    case CSS_GRAD:
        if (s == r)
            return v;
        // Goes by way of degrees: 100grad asked for in CSS_DEG is 100 * 1 / (10 / 9) = 90.
        return isAngle(s) ? v * perDegree(r) / perDegree(s) : 0.0;
    case CSS_MS:
        if (s == CSS_MS)
            return v;
        return s == CSS_S ? v * 1000.0 : 0.0;
    case CSS_S:
        if (s == CSS_S)
            return v;
        return s == CSS_MS ? v / 1000.0 : 0.0;
    case CSS_HZ:
        if (s == CSS_HZ)
            return v;
        return s == CSS_KHZ ? v * 1000.0 : 0.0;
    case CSS_KHZ:
        if (s == CSS_KHZ)
            return v;
        return s == CSS_HZ ? v / 1000.0 : 0.0;
    default:
        return 0.0;
    }
}

} // namespace

float CSSPrimitiveValue::getFloatValue(unsigned short unit) const
{
    // The payload is read as a number only for units in the numeric range; an identifier or a
    // string answers 0 for any requested unit.
    if (m_unitType < CSS_NUMBER || m_unitType > CSS_DIMENSION)
        return 0.0f;
    // The arithmetic is done in double, so 3e38 seconds can become 3e41 milliseconds before the
    // result is clamped to the float range.
    return XPStringUtils::narrowToFloat(convert(m_payload.number, m_unitType, unit));
}
