// feDistantLight, fePointLight and feSpotLight: the light source of a
// lighting filter primitive, which reads its settings from here. Angles
// are given in degrees and handed out in radians.
#ifndef SVG_FE_LIGHT_SOURCE_ELEMENT_IMPL_H
#define SVG_FE_LIGHT_SOURCE_ELEMENT_IMPL_H

#include "SVGElementImpl.h"

class SVGfeLightSourceElementImpl : public SVGElementImpl {
public:
    enum LightMode { kDistantLight = 0, kPointLight = 1, kSpotLight = 2 };

    // The mode follows the element's name.
    SVGfeLightSourceElementImpl(const XPString& localName, const XPString& prefix,
                                const XPNamespace* ns, XPNamedNodeMap* attributes,
                                SVGDocument* document, CTraitContainer* traitList);
    SVGfeLightSourceElementImpl(const SVGfeLightSourceElementImpl& other) = default;

    XPNode* cloneNodeShallow() const override { return new SVGfeLightSourceElementImpl(*this); }
    void setElementChanged(bool changed, bool notifyParent) override
    {
        setSimpleElementChanged(changed, notifyParent);
    }

    LightMode getLightMode() const { return m_mode; }
    // The numbers as given (animated values; their defaults when unset).
    float getSpotSpecularExponent() const;
    float getAzimuth() const;
    float getElevation() const;
    float getLightX() const;
    float getLightY() const;
    float getLightZ() const;
    float getPointsAtX() const;
    float getPointsAtY() const;
    float getPointsAtZ() const;
    float getLimitingConeAngle() const;

    // Everything a lighting primitive needs, azimuth, elevation and the
    // limiting cone angle in radians.
    void getLightSourceSettings(LightMode& mode, float& specularExponent, float& azimuth,
                                float& elevation, float& x, float& y, float& z, float& pointsAtX,
                                float& pointsAtY, float& pointsAtZ,
                                float& limitingConeAngle) const;

private:
    float number(int atom) const;

    LightMode m_mode;
};

#endif // SVG_FE_LIGHT_SOURCE_ELEMENT_IMPL_H
