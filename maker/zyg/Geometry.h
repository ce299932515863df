// Device geometry: points, matrices in double precision, floating and
// integer rectangles, and conversions that saturate instead of overflowing.
#ifndef ZYG_GEOMETRY_H
#define ZYG_GEOMETRY_H

#include "MakerInterfaces.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zyg {

// Device coordinates beyond this many pixels from the origin are never
// given to the rasteriser (a path reaching farther is brought within it
// first, FarPaths.h): it works in 24.8 fixed point (about 8.4 million
// pixels), and what is drawn is always measured from a port's corner,
// which itself lies within 16-bit range.
constexpr double kMaxCoordinate = 4194304.0;

struct Point {
    double x = 0;
    double y = 0;
};

inline Point plus(Point a, Point b)
{
    return {a.x + b.x, a.y + b.y};
}

inline Point minus(Point a, Point b)
{
    return {a.x - b.x, a.y - b.y};
}

inline Point scaled(Point a, double by)
{
    return {a.x * by, a.y * by};
}

inline double dot(Point a, Point b)
{
    return a.x * b.x + a.y * b.y;
}

// Positive where b turns from a the way of positive area.
inline double cross(Point a, Point b)
{
    return a.x * b.y - a.y * b.x;
}

// Maps (x, y) to (a x + c y + e, b x + d y + f).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static Matrix from(const _t_VLMMatrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }
    static Matrix translation(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }
    _t_VLMMatrix toVLM() const;

    Point apply(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // A distance vector: the linear part alone.
    Point applyToVector(Point v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // This transformation followed by outer.
    Matrix then(const Matrix& outer) const;

    bool isFinite() const;
    // Finite with an inverse that is finite too: points it maps can be
    // mapped back, and a pen under it has an extent.
    bool isInvertible() const;
    // The inverse of a matrix that isInvertible.
    Matrix inverse() const;
    // The stretch of the linear part along the x and y device axes: how far
    // a unit circle reaches.
    double reachX() const;
    double reachY() const;
};

// The length of (x, y). std::hypot guards against overflow and underflow
// at a cost that shows wherever a small shape needs several (a pen's
// reach, each piece of a stroke); parts of ordinary size take the square
// root of the sum, within a unit in the last place of it.
inline double hypotenuse(double x, double y)
{
    const double largest = std::max(std::fabs(x), std::fabs(y));
    if (largest > 1e-100 && largest < 1e100)
        return std::sqrt(x * x + y * y);
    return std::hypot(x, y);
}

// floor's answer without a call into the maths library, which the
// x86-64 baseline makes of std::floor (samplers floor twice a pixel):
// values this large are whole already, and NaN stays NaN.
inline double floorOf(double value)
{
    if (!(std::fabs(value) < 0x1p52))
        return std::floor(value);
    const double truncated = double(static_cast<int64_t>(value));
    return truncated > value ? truncated - 1 : truncated;
}

// A coordinate as a whole pixel index, far values held within range (and
// NaN outside).
inline int64_t pixelIndexOf(double coordinate)
{
    if (std::isnan(coordinate))
        return -1;
    return static_cast<int64_t>(floorOf(std::clamp(coordinate, -1e15, 1e15)));
}

struct Box {
    double left, top, right, bottom;

    // No point at all: every point added becomes the box.
    static Box none();
    bool hasPoints() const { return left <= right; }
    // Without area (a point, a line, or none).
    bool isEmpty() const { return !(left < right) || !(top < bottom); }
    void add(Point p);
    void add(const Box& other);
    // Whether every point of the box lies in outer; whether the two boxes
    // share a point (edges count).
    bool isWithin(const Box& outer) const
    {
        return outer.left <= left && right <= outer.right && outer.top <= top && bottom <= outer.bottom;
    }
    bool meets(const Box& other) const
    {
        return left <= other.right && other.left <= right && top <= other.bottom && other.top <= bottom;
    }
    Box grownBy(double dx, double dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
};

struct IntRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;

    bool isEmpty() const { return left >= right || top >= bottom; }
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    int64_t area() const { return isEmpty() ? 0 : int64_t(width()) * height(); }
    bool contains(const IntRect& other) const;
    IntRect intersect(const IntRect& other) const;
    IntRect unite(const IntRect& other) const;
    IntRect offset(int32_t dx, int32_t dy) const;
    // Empty rectangles all read (0, 0, 0, 0).
    IntRect normalized() const { return isEmpty() ? IntRect{} : *this; }
    bool operator==(const IntRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const IntRect& o) const { return !(*this == o); }

    static IntRect from(const _t_VLMInt16Rect& r) { return {r.left, r.top, r.right, r.bottom}; }
    static IntRect from(const _t_VLMInt32Rect& r) { return {r.left, r.top, r.right, r.bottom}; }
    _t_VLMInt16Rect toInt16() const;
};

// The value as an integer, clamped to the 32-bit range; NaN gives 0.
int32_t saturate(double value);
// The pixels a box touches: its edges rounded outwards; empty for an empty
// or non-finite box.
IntRect pixelsTouched(const Box& box);
// The pixels whose centres lie inside an upright box, as a fill without
// antialiasing covers them; false where that is not plain: an edge so near
// a row or column of centres that the rasteriser's rounding decides, or a
// box beyond the 32-bit range or not finite.
bool pixelCentresWithin(const Box& box, IntRect& pixels);

} // namespace zyg

#endif // ZYG_GEOMETRY_H
