// The easing of a keySplines interval: the cubic Bezier through (0, 0),
// (x1, y1), (x2, y2) and (1, 1), read as y at the parameter whose x is the
// linear fraction.
#ifndef SVG_KEY_SPLINE_H
#define SVG_KEY_SPLINE_H

// spline holds x1, y1, x2, y2.
float evaluateKeySpline(float x, const float spline[4]);

#endif // SVG_KEY_SPLINE_H
