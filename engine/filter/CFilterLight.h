// A lighting primitive's light source as the pass applies it: the unit
// vector of a distant light, or the position of a point or spot light with
// the spot's axis, cone and falloff. The surface point of a pixel gives
// the vector toward the light and the share of the light's colour that
// reaches it.
#ifndef C_FILTER_LIGHT_H
#define C_FILTER_LIGHT_H

#include "SVGfeLightSourceElementImpl.h"

struct CLightVector {
    float x = 0, y = 0, z = 0;

    float dot(const CLightVector& o) const { return x * o.x + y * o.y + z * o.z; }
    float length() const;
};

class CFilterLight {
public:
    // From the light element's settings; `draftAzimuth` takes the
    // azimuth's sine with the opposite sign, as documents of the draft
    // namespace expect.
    CFilterLight(const SVGfeLightSourceElementImpl& light, bool draftAzimuth);

    // A spot light pointing nowhere (its target is its position) lights
    // nothing and changes nothing.
    bool changesNothing() const { return m_pointsNowhere; }
    bool isPositional() const { return m_mode != SVGfeLightSourceElementImpl::kDistantLight; }
    bool isSpot() const { return m_mode == SVGfeLightSourceElementImpl::kSpotLight; }

    // The vector toward the light from the surface point (unnormalised for
    // positional lights, a unit vector for a distant one) and the share of
    // the colour that reaches the point: 0 for a point the light does not
    // reach, including the light's own position, where no direction
    // exists.
    float lightAt(float x, float y, float z, CLightVector& toLight) const;

private:
    SVGfeLightSourceElementImpl::LightMode m_mode;
    CLightVector m_distant;
    CLightVector m_position;
    CLightVector m_axis;
    bool m_pointsNowhere = false;
    bool m_hasCone = false;
    float m_coneLimit = 0;
    float m_spotExponent = 0;
};

#endif // C_FILTER_LIGHT_H
