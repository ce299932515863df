/*
 * Does the matrix algebra, the gathering of bounding boxes and the pixel rectangle arithmetic in
 * device space. Conversions to narrower types clamp first, since casting an out-of-range floating
 * value to an integer is undefined. A box usually starts as Box::none() and grows through add;
 * pixelsTouched then rounds it outwards, while pixelCentresWithin asks which centres it covers.
 * inverse divides by the determinant unchecked, so isInvertible has to hold before it is called.
 */
#include "Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zyg {

namespace {

float toFloat(double value)
{
    // Infinities become the largest finite float of their sign; NaN is passed on as NaN.
    constexpr double kMax = std::numeric_limits<float>::max();
    return std::isnan(value) ? static_cast<float>(value) : static_cast<float>(std::clamp(value, -kMax, kMax));
}

int16_t saturate16(int32_t value)
{
    return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

} // namespace

_t_VLMMatrix Matrix::toVLM() const
{
    return {toFloat(a), toFloat(b), toFloat(c), toFloat(d), toFloat(e), toFloat(f)};
}

Matrix Matrix::then(const Matrix& o) const
{
    // This matrix's translation goes through o's linear part before o's own is added: a
    // translation by (2, 3) then a scale by 10 moves by (20, 30).
    return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c,
            c * o.b + d * o.d, e * o.a + f * o.c + o.e, e * o.b + f * o.d + o.f};
}

bool Matrix::isFinite() const
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(e) &&
           std::isfinite(f);
}

bool Matrix::isInvertible() const
{
    if (!isFinite())
        return false;
    const double determinant = a * d - b * c;
    if (determinant == 0 || !std::isfinite(determinant))
        return false;
    // A nonzero determinant is not enough: with a = 1, d = 1e-310 and b = c = 0, a / determinant
    // overflows to infinity.
    return std::isfinite(a / determinant) && std::isfinite(b / determinant) && std::isfinite(c / determinant) &&
           std::isfinite(d / determinant);
}

Matrix Matrix::inverse() const
{
    const double determinant = a * d - b * c;
    const double ia = d / determinant, ib = -b / determinant, ic = -c / determinant, id = a / determinant;
    // The translation is undone through the inverse linear part: a scale by 2 with e = 10 gives ia
    // = 0.5 and a new e of -5, so x = 10 maps back to 0.
    return {ia, ib, ic, id, -(e * ia + f * ic), -(e * ib + f * id)};
}

double Matrix::reachX() const
{
    // a * cos + c * sin, the x of a mapped unit circle, peaks at the length of (a, c).
    return hypotenuse(a, c);
}

double Matrix::reachY() const
{
    return hypotenuse(b, d);
}

Box Box::none()
{
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    return {kInfinity, kInfinity, -kInfinity, -kInfinity};
}

void Box::add(Point p)
{
    left = std::min(left, p.x);
    top = std::min(top, p.y);
    right = std::max(right, p.x);
    bottom = std::max(bottom, p.y);
}

void Box::add(const Box& other)
{
    // The corners of none() are infinite and would stretch this box without bound.
    if (!other.hasPoints())
        return;
    add(Point{other.left, other.top});
    add(Point{other.right, other.bottom});
}

bool IntRect::contains(const IntRect& o) const
{
    return o.isEmpty() || (left <= o.left && top <= o.top && right >= o.right && bottom >= o.bottom);
}

IntRect IntRect::intersect(const IntRect& o) const
{
    // Rectangles apart cross over, 0..10 and 20..30 giving left 20 and right 10, which normalized
    // turns into zeros.
    return IntRect{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)}
        .normalized();
}

IntRect IntRect::unite(const IntRect& o) const
{
    // An empty rectangle's coordinates must not stretch the union.
    if (isEmpty())
        return o.normalized();
    if (o.isEmpty())
        return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
}

IntRect IntRect::offset(int32_t dx, int32_t dy) const
{
    if (isEmpty())
        return {};
    // A double holds the sum of two 32-bit integers exactly, so a sum past the range is pinned to
    // its limit instead of wrapping.
    const auto shift = [](int32_t value, int32_t by) { return saturate(double(value) + by); };
    return {shift(left, dx), shift(top, dy), shift(right, dx), shift(bottom, dy)};
}

_t_VLMInt16Rect IntRect::toInt16() const
{
    return {saturate16(left), saturate16(top), saturate16(right), saturate16(bottom)};
}

int32_t saturate(double value)
{
    // clamp would let NaN through to the cast.
    if (std::isnan(value))
        return 0;
    return static_cast<int32_t>(std::clamp(value, double(INT32_MIN), double(INT32_MAX)));
}

IntRect pixelsTouched(const Box& box)
{
    if (box.isEmpty() || !std::isfinite(box.left) || !std::isfinite(box.top) || !std::isfinite(box.right) ||
        !std::isfinite(box.bottom))
        return {};
    return IntRect{saturate(std::floor(box.left)), saturate(std::floor(box.top)), saturate(std::ceil(box.right)),
                   saturate(std::ceil(box.bottom))}
        .normalized();
}

bool pixelCentresWithin(const Box& box, IntRect& pixels)
{
    // Cairo rounds coordinates to 1/256 of a pixel: an edge this near a
    // centre may fall on either side of it.
    constexpr double kNearCentre = 1.0 / 64;
    constexpr double kLargest = 1e9;
    double edges[4] = {box.left, box.top, box.right, box.bottom};
    int32_t first[4];
    for (int i = 0; i < 4; ++i) {
        const double centred = edges[i] - 0.5;
        // Written as a negated comparison so that NaN is refused as well; the limit also keeps the
        // cast below within 32 bits. On false, pixels is left as it was.
        if (!(std::fabs(centred) < kLargest) || std::fabs(centred - std::round(centred)) < kNearCentre)
            return false;
        // The first pixel whose centre lies past the edge.
        first[i] = int32_t(std::ceil(centred));
    }
    // One rounding serves all four edges because right and bottom are exclusive: 2.3 to 5.7 gives
    // ceil(1.8) = 2 and ceil(5.2) = 6, pixels 2 to 5.
    pixels = IntRect{first[0], first[1], first[2], first[3]};
    if (pixels.isEmpty())
        pixels = IntRect{};
    return true;
}

} // namespace zyg
