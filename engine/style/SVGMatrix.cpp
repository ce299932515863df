#include "SVGMatrix.h"

#include <cmath>

#include "XPNumberWriter.h"
#include "XPStringUtils.h"

typedef long double Wide;

const SVGMatrix SVGMatrix::identity = {1, 0, 0, 1, 0, 0};

bool SVGMatrix::operator==(const SVGMatrix& o) const
{
    return a == o.a && b == o.b && c == o.c && d == o.d && e == o.e && f == o.f;
}

void SVGMatrix::makeIdentity()
{
    *this = identity;
}

namespace {

// Sums of products of floats fit a double; beyond the float range they
// become the largest float of their sign instead of an undefined
// narrowing (scripts can scale a matrix as often as they like).
float stored(Wide value)
{
    return XPStringUtils::narrowToFloat(static_cast<double>(value));
}

// The product left x right, computed wide and stored as floats.
SVGMatrix product(const SVGMatrix& l, const SVGMatrix& r)
{
    return SVGMatrix{
        stored(Wide(l.a) * r.a + Wide(l.c) * r.b),
        stored(Wide(l.b) * r.a + Wide(l.d) * r.b),
        stored(Wide(l.a) * r.c + Wide(l.c) * r.d),
        stored(Wide(l.b) * r.c + Wide(l.d) * r.d),
        stored(Wide(l.a) * r.e + Wide(l.c) * r.f + l.e),
        stored(Wide(l.b) * r.e + Wide(l.d) * r.f + l.f),
    };
}

} // namespace

void SVGMatrix::concat(const SVGMatrix& m)
{
    *this = product(*this, m);
}

void SVGMatrix::concatRight(const SVGMatrix& m)
{
    *this = product(m, *this);
}

bool SVGMatrix::calculateInverse(SVGMatrix* out) const
{
    if (out == nullptr)
        return false;
    const Wide determinant = Wide(a) * d - Wide(b) * c;
    if (determinant == 0 || !std::isfinite(determinant))
        return false;
    const Wide k = 1 / determinant;
    const float values[6] = {
        float(d * k),
        float(-b * k),
        float(-c * k),
        float(a * k),
        float((Wide(c) * f - Wide(d) * e) * k),
        float((Wide(b) * e - Wide(a) * f) * k),
    };
    for (float value : values) {
        if (!std::isfinite(value))
            return false;
    }
    *out = SVGMatrix{values[0], values[1], values[2], values[3], values[4], values[5]};
    return true;
}

void SVGMatrix::applyToPoint(_SVGFloatPoint& point) const
{
    const Wide x = point.x;
    const Wide y = point.y;
    point.x = stored(a * x + c * y + e);
    point.y = stored(b * x + d * y + f);
}

XPString SVGMatrix::getStringRepresentation() const
{
    // Six huge values in "%f" form can need several hundred characters.
    char text[400];
    XPWriteNumbers(text, sizeof text, "matrix(%f %f %f %f %f %f)", double(a), double(b),
                  double(c), double(d), double(e), double(f));
    return XPString(text);
}
