// feDiffuseLighting: a matte surface, as bright as the light falls
// squarely on it, fully opaque.
#ifndef SVG_DRAW_FE_DIFFUSE_LIGHTING_ELEMENT_H
#define SVG_DRAW_FE_DIFFUSE_LIGHTING_ELEMENT_H

#include "SVGDrawfeLightingElement.h"

class SVGDrawfeDiffuseLightingElement : public SVGDrawfeLightingElement {
public:
    using SVGDrawfeLightingElement::SVGDrawfeLightingElement;
    SVGDrawfeDiffuseLightingElement(const SVGDrawfeDiffuseLightingElement& other) = default;

    int getClass() const override { return 91; }
    XPNode* cloneNodeShallow() const override
    {
        return new SVGDrawfeDiffuseLightingElement(*this);
    }

    float getDiffuseConstant() const;
    // Read only in the draft namespace, where 0, its default, counts as 1.
    float getResultScale() const;

protected:
    bool getShading(Shading& shading) const override;
};

#endif // SVG_DRAW_FE_DIFFUSE_LIGHTING_ELEMENT_H
