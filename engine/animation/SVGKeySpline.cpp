#include "SVGKeySpline.h"

namespace {

// s (3 c1 + s (3 c2 - 6 c1) + s^2 (3 c1 - 3 c2 + 1)): one coordinate of the
// curve at parameter s.
float bezier(float s, float c1, float c2)
{
    return s * (3 * c1 + s * (3 * c2 - 6 * c1) + s * s * (3 * c1 - 3 * c2 + 1));
}

} // namespace

float evaluateKeySpline(float x, const float spline[4])
{
    // Bisection on x: twelve halvings of the step, fine enough for any
    // curve whose x rises monotonically (the control x values lie in
    // [0, 1]).
    float s = 0.5f;
    float step = 0.25f;
    while (step > 0.0001f) {
        if (x < bezier(s, spline[0], spline[2]))
            s -= step;
        else
            s += step;
        step = static_cast<float>(step * 0.5f);
    }
    return bezier(s, spline[1], spline[3]);
}
