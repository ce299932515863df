#include "SVGInt16Rect.h"

#include <algorithm>
#include <cmath>

const SVGInt16Rect SVGInt16Rect::emptyRect;

int16_t saturateToInt16(double v)
{
    if (!(v == v))
        return 0;
    if (v <= -32768.0)
        return -32768;
    if (v >= 32767.0)
        return 32767;
    return static_cast<int16_t>(v);
}

namespace {

// The ceiling of the exact sum of two floats. Their sum in double is exact
// but for its rounding error, which can move the ceiling only where the
// rounded sum is a whole number: the error (Knuth's two-sum) then tells
// whether the exact sum lies above it. Extended precision would do the
// same, at the price of switching the FPU's rounding mode for each floor
// and ceiling.
double ceilingOfSum(float a, float b)
{
    const double sum = double(a) + double(b);
    const double ceiling = std::ceil(sum);
    if (ceiling != sum)
        return ceiling;
    const double bPart = sum - double(a);
    const double error = (double(a) - (sum - bPart)) + (double(b) - bPart);
    return error > 0 ? ceiling + 1 : ceiling;
}

// Sixteen-bit wrap-around as the device coordinates always did.
int16_t add16(int16_t a, short b)
{
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint16_t>(a) + static_cast<uint16_t>(b)));
}

} // namespace

SVGInt16Rect::SVGInt16Rect(const SVGRectangle& r)
    : SVGInt16Rect()
{
    if (r.width <= 0 || r.height <= 0)
        return;
    const double l = std::floor(double(r.x));
    const double t = std::floor(double(r.y));
    const double rt = ceilingOfSum(r.x, r.width);
    const double b = ceilingOfSum(r.y, r.height);
    if (std::isnan(l) || std::isnan(t) || std::isnan(rt) || std::isnan(b))
        return;
    SVGInt16Rect result(saturateToInt16(l), saturateToInt16(t), saturateToInt16(rt),
                        saturateToInt16(b));
    if (result.left >= result.right || result.top >= result.bottom)
        return;
    *this = result;
}

SVGInt16Rect& SVGInt16Rect::operator=(const SVGInt16Rect& other)
{
    if (this != &other) {
        left = other.left;
        top = other.top;
        right = other.right;
        bottom = other.bottom;
    }
    return *this;
}

SVGInt16Rect& SVGInt16Rect::operator=(const XPRect& other)
{
    left = other.left;
    top = other.top;
    right = other.right;
    bottom = other.bottom;
    return *this;
}

bool SVGInt16Rect::operator==(const SVGInt16Rect& o) const
{
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
}

bool SVGInt16Rect::operator==(const XPRect& o) const
{
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
}

void SVGInt16Rect::makeFull()
{
    left = top = -32768;
    right = bottom = 32767;
}

void SVGInt16Rect::offset(short dx, short dy)
{
    if (isEmpty() || isFull())
        return;
    left = add16(left, dx);
    right = add16(right, dx);
    top = add16(top, dy);
    bottom = add16(bottom, dy);
}

void SVGInt16Rect::unionWith(const SVGInt16Rect& r)
{
    if (r.isEmpty())
        return;
    if (isEmpty()) {
        *this = r;
        return;
    }
    left = std::min(left, r.left);
    top = std::min(top, r.top);
    right = std::max(right, r.right);
    bottom = std::max(bottom, r.bottom);
}

void SVGInt16Rect::intersectWith(const SVGInt16Rect& r)
{
    if (isEmpty())
        return;
    if (r.isEmpty()) {
        *this = r;
        return;
    }
    left = std::max(left, r.left);
    top = std::max(top, r.top);
    right = std::min(right, r.right);
    bottom = std::min(bottom, r.bottom);
    if (isEmpty())
        makeEmpty();
}

bool SVGInt16Rect::intersects(const SVGInt16Rect& r) const
{
    return std::max(left, r.left) < std::min(right, r.right) &&
           std::max(top, r.top) < std::min(bottom, r.bottom);
}

bool SVGInt16Rect::containsCornersOf(const SVGInt16Rect& inner) const
{
    const auto inside = [this](int16_t x, int16_t y) {
        return x >= left && x <= right && y >= top && y <= bottom;
    };
    return inside(inner.left, inner.top) && inside(inner.right, inner.bottom);
}

int32_t SVGInt16Rect::area() const
{
    if (isEmpty())
        return 0;
    // The full rectangle's area does not fit 32 bits; it saturates.
    const int64_t a = (int64_t(right) - left) * (int64_t(bottom) - top);
    return a > INT32_MAX ? INT32_MAX : static_cast<int32_t>(a);
}
