// feSpecularLighting: a shiny surface, bright where it reflects the light
// toward the viewer; the highlight's alpha is its brightest channel, so
// that it adds onto what lies below it.
#ifndef SVG_DRAW_FE_SPECULAR_LIGHTING_ELEMENT_H
#define SVG_DRAW_FE_SPECULAR_LIGHTING_ELEMENT_H

#include "SVGDrawfeLightingElement.h"

class SVGDrawfeSpecularLightingElement : public SVGDrawfeLightingElement {
public:
    using SVGDrawfeLightingElement::SVGDrawfeLightingElement;
    SVGDrawfeSpecularLightingElement(const SVGDrawfeSpecularLightingElement& other) = default;

    int getClass() const override { return 94; }
    XPNode* cloneNodeShallow() const override
    {
        return new SVGDrawfeSpecularLightingElement(*this);
    }

    float getSpecularConstant() const;
    float getSpecularExponent() const;

protected:
    bool getShading(Shading& shading) const override;
};

#endif // SVG_DRAW_FE_SPECULAR_LIGHTING_ELEMENT_H
