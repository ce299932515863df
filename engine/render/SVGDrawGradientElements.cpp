/*
 * Resolves the vector of a linear gradient, or the circle and focus of a radial one, into six
 * floats. The classes tell the base which lengths to read, how each is measured and what stands in
 * for a missing one. computeGeometry() then checks the resolved lengths, keeps the result in the
 * members behind the getters and writes it to `out`. beginImport() instead hands the port the
 * lengths themselves, not the derived angle or ratio.
 */
#include "SVGDrawGradientElements.h"

#include <cmath>

#include "SVGReferenceAtoms.h"

namespace {

// The position in this table is the index used by boxDefault, lengthType and computeGeometry, so
// the order can't change alone.
const int kLinearAtoms[] = {kRefAtomX1, kRefAtomY1, kRefAtomX2, kRefAtomY2};
// Must stay in step with RadialIndex below.
const int kRadialAtoms[] = {kRefAtomCx, kRefAtomCy, kRefAtomR, kRefAtomFx, kRefAtomFy};
enum RadialIndex { kCx, kCy, kR, kFx, kFy };

bool allFinite(const float values[], int count)
{
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i]))
            return false;
    }
    return true;
}

} // namespace

// Angles grow counter-clockwise from the positive x axis, so (1, 1) gives 45 and (0, -1) gives
// -90. A zero vector would give 180, which is why both callers set 0 themselves in that case.
float SVGGradientVectorAngle(float dx, float dyUp)
{
    if (dyUp == 0)
        return dx > 0 ? 0.0f : 180.0f;
    if (dx == 0)
        return dyUp > 0 ? 90.0f : -90.0f;
    return float(std::atan2(double(dyUp), double(dx)) * 57.29577951308232);
}

// Linear.

const int* SVGDrawLinearGradientElement::lengthAtoms(int& count) const
{
    count = 4;
    return kLinearAtoms;
}

float SVGDrawLinearGradientElement::boxDefault(int index, const float[]) const
{
    // Only x2 defaults to 1, which makes the vector (0, 0) to (1, 0), from left to right across
    // the box.
    return index == 2 ? 1.0f : 0.0f;
}

SVGPort::LengthType SVGDrawLinearGradientElement::lengthType(int index) const
{
    // Even indices are x1 and x2, odd ones y1 and y2.
    return index % 2 == 0 ? SVGPort::kLengthHorizontal : SVGPort::kLengthVertical;
}

bool SVGDrawLinearGradientElement::computeGeometry(const float lengths[], float out[6],
                                                   bool& collapsed)
{
    // Refused before anything is stored, so the members, `out` and `collapsed` keep their earlier
    // values.
    if (!allFinite(lengths, 4))
        return false;
    const float x1 = lengths[0];
    const float y1 = lengths[1];
    const float x2 = lengths[2];
    const float y2 = lengths[3];
    collapsed = x1 == x2 && y1 == y2;
    m_startX = x1;
    m_startY = y1;
    m_length = float(std::hypot(double(x2) - x1, double(y1) - y2));
    // The y difference is reversed because y grows downwards while the angle function wants it
    // upwards.
    m_angle = collapsed ? 0.0f : SVGGradientVectorAngle(x2 - x1, y1 - y2);
    out[0] = m_startX;
    out[1] = m_startY;
    out[2] = m_length;
    out[3] = m_angle;
    out[4] = 0;
    out[5] = 0;
    return true;
}

int SVGDrawLinearGradientElement::beginImport(SVGPort* port, int32_t units, const float lengths[],
                                              const SVGMatrix& transform, int32_t spread)
{
    return port->beginLinearGradientElement(this, static_cast<SVGGradientUnits>(units),
                                            lengths[0], lengths[1], lengths[2], lengths[3],
                                            transform, static_cast<SVGSpreadMethod>(spread));
}

// Radial.

const int* SVGDrawRadialGradientElement::lengthAtoms(int& count) const
{
    count = 5;
    return kRadialAtoms;
}

float SVGDrawRadialGradientElement::boxDefault(int index, const float lengths[]) const
{
    // Reads the centre from `lengths`, so cx and cy must be filled in before the focus; the
    // table's order puts them first.
    if (index == kFx)
        return lengths[kCx];
    if (index == kFy)
        return lengths[kCy];
    return 0.5f;
}

SVGPort::LengthType SVGDrawRadialGradientElement::lengthType(int index) const
{
    switch (index) {
    case kCx:
    case kFx:
        return SVGPort::kLengthHorizontal;
    case kCy:
    case kFy:
        return SVGPort::kLengthVertical;
    default:
        return SVGPort::kLengthDiagonal;
    }
}

void SVGDrawRadialGradientElement::completeLengths(ChainValues& values) const
{
    // Copies the whole entry, flag included: if the centre is a default as well, the focus remains
    // marked as one.
    if (values.lengths[kFx].isDefault)
        values.lengths[kFx] = values.lengths[kCx];
    if (values.lengths[kFy].isDefault)
        values.lengths[kFy] = values.lengths[kCy];
}

bool SVGDrawRadialGradientElement::computeGeometry(const float lengths[], float out[6],
                                                   bool& collapsed)
{
    const float r = lengths[kR];
    // A negative radius is an error: nothing is painted.
    if (!allFinite(lengths, 5) || r < 0)
        return false;
    collapsed = r == 0;
    m_centerX = lengths[kCx];
    m_centerY = lengths[kCy];
    m_radius = r;
    const float dx = lengths[kFx] - m_centerX;
    const float dyUp = m_centerY - lengths[kFy];
    const float distance = float(std::hypot(double(dx), double(dyUp)));
    // With centre (50, 50), r = 50 and focus (65, 30), dx is 15 and dyUp 20, so the distance is
    // 25, the ratio 0.5 and the angle about 53.13 degrees. A zero radius skips the division.
    m_focusRatio = collapsed ? 0.0f : distance / r;
    m_focusAngle = m_focusRatio == 0 ? 0.0f : SVGGradientVectorAngle(dx, dyUp);
    // The focus stays inside the circle.
    if (m_focusRatio > 1)
        m_focusRatio = 1;
    out[0] = m_centerX;
    out[1] = m_centerY;
    out[2] = m_radius;
    out[3] = 0;
    out[4] = m_focusRatio;
    out[5] = m_focusAngle;
    return true;
}

int SVGDrawRadialGradientElement::beginImport(SVGPort* port, int32_t units, const float lengths[],
                                              const SVGMatrix& transform, int32_t spread)
{
    return port->beginRadialGradientElement(this, static_cast<SVGGradientUnits>(units),
                                            lengths[kCx], lengths[kCy], lengths[kR],
                                            lengths[kFx], lengths[kFy], transform,
                                            static_cast<SVGSpreadMethod>(spread));
}
