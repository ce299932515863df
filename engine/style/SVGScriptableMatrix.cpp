/*
 * Computes the matrices scripts get from an SVGMatrix operation. Apart from inverse, each
 * operation ends in concatenated, which works on a copy of m_matrix, so the receiver keeps its
 * numbers. Results are made with new and handed out without a reference; whoever receives them has
 * to hold and release them.
 */
#include "SVGScriptableMatrix.h"

#include <cmath>

#include "SVGException.h"
#include "XPStringUtils.h"

namespace {

// The float nearest pi / 180, and 180 / pi as scripts have always seen it.
const float kRadiansPerDegree = 0.017453292f;
const double kDegreesPerRadian = 57.29578399658203;

// The product is formed in double and only then narrowed, so a large angle is brought into float
// range by narrowToFloat and not by a plain cast.
float radiansOf(float degrees)
{
    return XPStringUtils::narrowToFloat(double(degrees) * kRadiansPerDegree);
}

} // namespace

SVGScriptableMatrix* SVGScriptableMatrix::concatenated(const SVGMatrix& operand) const
{
    SVGMatrix result = m_matrix;
    result.concat(operand);
    return new SVGScriptableMatrix(result);
}

SVGScriptableMatrix* SVGScriptableMatrix::multiply(SVGScriptableMatrix* other) const
{
    return other ? concatenated(other->m_matrix) : nullptr;
}

// The determinant is worked out in double, because a product of two small floats could vanish in
// float. The test is written as a negated "far enough from 0" so that a NaN determinant, which
// fails both comparisons, also throws. A scale of 1e-20 has determinant 1e-40 and is refused.
SVGScriptableMatrix* SVGScriptableMatrix::inverse() const
{
    const double determinant = double(m_matrix.d) * m_matrix.a - double(m_matrix.c) * m_matrix.b;
    SVGMatrix inverted;
    if (!(determinant <= -1e-30 || determinant >= 1e-30) || !m_matrix.calculateInverse(&inverted))
        throw SVGException(SVGException::SVG_MATRIX_NOT_INVERTABLE);
    return new SVGScriptableMatrix(inverted);
}

SVGScriptableMatrix* SVGScriptableMatrix::translate(float x, float y) const
{
    return concatenated(SVGMatrix{1, 0, 0, 1, x, y});
}

SVGScriptableMatrix* SVGScriptableMatrix::scale(float factor) const
{
    return concatenated(SVGMatrix{factor, 0, 0, factor, 0, 0});
}

SVGScriptableMatrix* SVGScriptableMatrix::scaleNonUniform(float x, float y) const
{
    return concatenated(SVGMatrix{x, 0, 0, y, 0, 0});
}

// Fills in {cos, sin, -sin, cos, 0, 0}, so 90 degrees gives about {0, 1, -1, 0, 0, 0}.
SVGScriptableMatrix* SVGScriptableMatrix::rotate(float degrees) const
{
    const float radians = radiansOf(degrees);
    const float cosine = static_cast<float>(std::cos(double(radians)));
    const float sine = static_cast<float>(std::sin(double(radians)));
    return concatenated(SVGMatrix{cosine, sine, -sine, cosine, 0, 0});
}

// atan2 takes y first and uses both signs, so all four quadrants are told apart: (0, 1) gives
// about 90 degrees and (-1, 0) about 180. The length of the vector has no effect.
SVGScriptableMatrix* SVGScriptableMatrix::rotateFromVector(float x, float y) const
{
    return rotate(static_cast<float>(std::atan2(double(y), double(x)) * kDegreesPerRadian));
}

SVGScriptableMatrix* SVGScriptableMatrix::flipX() const
{
    return concatenated(SVGMatrix{-1, 0, 0, 1, 0, 0});
}

SVGScriptableMatrix* SVGScriptableMatrix::flipY() const
{
    return concatenated(SVGMatrix{1, 0, 0, -1, 0, 0});
}

// The tangent goes into c, which adds a share of y to x; skewY puts it into b, which adds a share
// of x to y.
SVGScriptableMatrix* SVGScriptableMatrix::skewX(float degrees) const
{
    const float tangent = XPStringUtils::narrowToFloat(std::tan(double(radiansOf(degrees))));
    return concatenated(SVGMatrix{1, 0, tangent, 1, 0, 0});
}

SVGScriptableMatrix* SVGScriptableMatrix::skewY(float degrees) const
{
    const float tangent = XPStringUtils::narrowToFloat(std::tan(double(radiansOf(degrees))));
    return concatenated(SVGMatrix{1, tangent, 0, 1, 0, 0});
}
