/*
 * Turns a light element's settings into a form that can be evaluated for each surface point. The
 * constructor does the work that is the same for all points: it normalises the distant direction
 * and the spot's axis and turns the cone angle into a cosine limit. lightAt then only reads those
 * fields.
 */
#include "CFilterLight.h"

#include <cfloat>
#include <cmath>

namespace {

const float kHalfPi = 1.57079632679f;

} // namespace

float CLightVector::length() const
{
    return std::sqrt(dot(*this));
}

CFilterLight::CFilterLight(const SVGfeLightSourceElementImpl& light, bool draftAzimuth)
{
    float azimuth, elevation, coneAngle;
    CLightVector target;
    light.getLightSourceSettings(m_mode, m_spotExponent, azimuth, elevation, m_position.x,
                                 m_position.y, m_position.z, target.x, target.y, target.z,
                                 coneAngle);
    const float sine = draftAzimuth ? -std::sin(azimuth) : std::sin(azimuth);
    m_distant = {std::cos(azimuth) * std::cos(elevation), sine * std::cos(elevation),
                 std::sin(elevation)};
    const float distantLength = m_distant.length();
    if (distantLength > 0) {
        m_distant.x /= distantLength;
        m_distant.y /= distantLength;
        m_distant.z /= distantLength;
    }
    if (m_mode != SVGfeLightSourceElementImpl::kSpotLight)
        return;
    m_axis = {target.x - m_position.x, target.y - m_position.y, target.z - m_position.z};
    const float axisLength = m_axis.length();
    // Also an axis too long for a float: it has no direction either.
    if (!(axisLength > 0) || !std::isfinite(axisLength)) {
        m_pointsNowhere = true;
        return;
    }
    m_axis.x /= axisLength;
    m_axis.y /= axisLength;
    m_axis.z /= axisLength;
    // An angle outside this range sets no cone, and the spot then reaches the whole half-space in
    // front of it.
    m_hasCone = coneAngle >= 0 && coneAngle < kHalfPi;
    // Negated to match the cosine in lightAt, which is -1 on the axis: a 60 degree cone gives
    // -0.5, so a point 70 degrees off, at about -0.34, stays dark.
    m_coneLimit = -std::cos(coneAngle);
}

float CFilterLight::lightAt(float x, float y, float z, CLightVector& toLight) const
{
    if (!isPositional()) {
        toLight = m_distant;
        return 1;
    }
    toLight = {m_position.x - x, m_position.y - y, m_position.z - z};
    const float length = toLight.length();
    if (!(length > 0) || !std::isfinite(length))
        return 0;
    if (!isSpot())
        return 1;
    // toLight points back at the light and the axis away from it, so points in front give a
    // negative value.
    const float along = toLight.dot(m_axis);
    if (!(along < 0))
        return 0;
    const float cosine = along / length;
    if (m_hasCone && cosine > m_coneLimit)
        return 0;
    // A negative falloff brightens toward the cone's edge without bound;
    // the colour saturates there.
    const float share = std::pow(-cosine, m_spotExponent);
    if (std::isnan(share))
        return 0;
    return std::isinf(share) ? FLT_MAX : share;
}
