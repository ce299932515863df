#include "SVGMatrix.h"

#include <cmath>
#include <cstdio>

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

void SVGMatrix::concat(const SVGMatrix& m)
{
    const Wide na = Wide(a) * m.a + Wide(c) * m.b;
    const Wide nb = Wide(b) * m.a + Wide(d) * m.b;
    const Wide nc = Wide(a) * m.c + Wide(c) * m.d;
    const Wide nd = Wide(b) * m.c + Wide(d) * m.d;
    const Wide ne = Wide(a) * m.e + Wide(c) * m.f + e;
    const Wide nf = Wide(b) * m.e + Wide(d) * m.f + f;
    a = float(na);
    b = float(nb);
    c = float(nc);
    d = float(nd);
    e = float(ne);
    f = float(nf);
}

void SVGMatrix::concatRight(const SVGMatrix& m)
{
    const Wide na = Wide(m.a) * a + Wide(m.c) * b;
    const Wide nb = Wide(m.b) * a + Wide(m.d) * b;
    const Wide nc = Wide(m.a) * c + Wide(m.c) * d;
    const Wide nd = Wide(m.b) * c + Wide(m.d) * d;
    const Wide ne = Wide(m.a) * e + Wide(m.c) * f + m.e;
    const Wide nf = Wide(m.b) * e + Wide(m.d) * f + m.f;
    a = float(na);
    b = float(nb);
    c = float(nc);
    d = float(nd);
    e = float(ne);
    f = float(nf);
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
    point.x = float(a * x + c * y + e);
    point.y = float(b * x + d * y + f);
}

XPString SVGMatrix::getStringRepresentation() const
{
    // Six huge values in "%f" form can need several hundred characters.
    char text[400];
    std::snprintf(text, sizeof text, "matrix(%f %f %f %f %f %f)", double(a), double(b),
                  double(c), double(d), double(e), double(f));
    return XPString(text);
}
