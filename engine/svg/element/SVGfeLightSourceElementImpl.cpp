/*
 * Turns the animated traits of a light source element into plain numbers for a lighting primitive.
 * The element's name fixes the mode once, at construction, while the numbers are read from the
 * trait list on each call and so follow an animation. The single getters return angles in degrees;
 * only getLightSourceSettings converts them, so a caller that uses both must not mix the units.
 */
#include "SVGfeLightSourceElementImpl.h"

#include "SVGElementAtoms.h"
#include "XPAtom.h"

namespace {

// Any name other than the two tested here counts as a distant light.
SVGfeLightSourceElementImpl::LightMode modeOf(const XPString& localName)
{
    if (localName == XPAtom::atom(kElementAtomFeSpotLight))
        return SVGfeLightSourceElementImpl::kSpotLight;
    if (localName == XPAtom::atom(kElementAtomFePointLight))
        return SVGfeLightSourceElementImpl::kPointLight;
    return SVGfeLightSourceElementImpl::kDistantLight;
}

// In double precision, then rounded once.
float radians(float degrees)
{
    // The double constant lifts degrees to double before the product; 90 gives about 1.570796.
    return static_cast<float>(degrees * 3.141592653589793 / 180);
}

} // namespace

SVGfeLightSourceElementImpl::SVGfeLightSourceElementImpl(const XPString& localName,
                                                         const XPString& prefix,
                                                         const XPNamespace* ns,
                                                         XPNamedNodeMap* attributes,
                                                         SVGDocument* document,
                                                         CTraitContainer* traitList)
    : SVGElementImpl(localName, prefix, ns, attributes, document, traitList)
    , m_mode(modeOf(localName))
{
    setAndParseAllowedPresentationAttributes(0);
}

float SVGfeLightSourceElementImpl::number(int atom) const
{
    // The list returns an untyped pointer, so atom has to name a trait stored as a float; another
    // type would be misread. Without a value the result is 0.
    const auto* value =
        static_cast<const float*>(getTraitList().getTraitValueOrDefault(kAnimatedValues, atom, false));
    return value ? *value : 0;
}

float SVGfeLightSourceElementImpl::getSpotSpecularExponent() const
{
    return number(kElementAtomSpecularExponent);
}

float SVGfeLightSourceElementImpl::getAzimuth() const
{
    return number(kElementAtomAzimuth);
}

float SVGfeLightSourceElementImpl::getElevation() const
{
    return number(kElementAtomElevation);
}

float SVGfeLightSourceElementImpl::getLightX() const
{
    return number(kElementAtomX);
}

float SVGfeLightSourceElementImpl::getLightY() const
{
    return number(kElementAtomY);
}

float SVGfeLightSourceElementImpl::getLightZ() const
{
    return number(kElementAtomZ);
}

float SVGfeLightSourceElementImpl::getPointsAtX() const
{
    return number(kElementAtomPointsAtX);
}

float SVGfeLightSourceElementImpl::getPointsAtY() const
{
    return number(kElementAtomPointsAtY);
}

float SVGfeLightSourceElementImpl::getPointsAtZ() const
{
    return number(kElementAtomPointsAtZ);
}

float SVGfeLightSourceElementImpl::getLimitingConeAngle() const
{
    return number(kElementAtomLimitingConeAngle);
}

void SVGfeLightSourceElementImpl::getLightSourceSettings(
    LightMode& mode, float& specularExponent, float& azimuth, float& elevation, float& x,
    float& y, float& z, float& pointsAtX, float& pointsAtY, float& pointsAtZ,
    float& limitingConeAngle) const
{
    // All settings are filled in whatever the mode is. For a point light the azimuth is still
    // written, as its default if unset, so the caller has to go by mode to know which ones count.
    mode = m_mode;
    specularExponent = getSpotSpecularExponent();
    azimuth = radians(getAzimuth());
    elevation = radians(getElevation());
    x = getLightX();
    y = getLightY();
    z = getLightZ();
    pointsAtX = getPointsAtX();
    pointsAtY = getPointsAtY();
    pointsAtZ = getPointsAtZ();
    limitingConeAngle = radians(getLimitingConeAngle());
}
