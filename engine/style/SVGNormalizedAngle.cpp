#include "SVGNormalizedAngle.h"

#include <cmath>

void computeSinAndCosOfNormalizedAngle(double degrees, double* cosine, double* sine)
{
    // Rounded to float only for the comparison; huge or NaN angles fall
    // through to the general case without an out-of-range conversion.
    const float rounded = std::fabs(degrees) < 1e30 ? static_cast<float>(degrees) : -1.0f;
    double c, s;
    if (rounded == 0.0f) {
        c = 1;
        s = 0;
    } else if (rounded == 90.0f) {
        c = 0;
        s = 1;
    } else if (rounded == 180.0f) {
        c = -1;
        s = 0;
    } else if (rounded == 270.0f) {
        c = 0;
        s = -1;
    } else {
        const double radians = degrees * 0.017453292519943295;
        c = std::cos(radians);
        s = std::sin(radians);
    }
    if (cosine)
        *cosine = c;
    if (sine)
        *sine = s;
}

double normalizeDegrees(double degrees)
{
    double reduced = std::fmod(degrees, 360.0);
    if (reduced < 0)
        reduced += 360.0;
    return reduced;
}
