// The base of feDiffuseLighting and feSpecularLighting: the alpha of the
// input, taken as a height field, lit by the last light-source child. The
// lit colour replaces the input's pixels, premultiplied. Documents of the
// draft SVG namespace colour the light with the lightColor attribute
// instead of the lighting-color property.
#ifndef SVG_DRAW_FE_LIGHTING_ELEMENT_H
#define SVG_DRAW_FE_LIGHTING_ELEMENT_H

#include "SVGDrawfeNodeElement.h"
#include "SVGRGBAQuad.h"

class SVGfeLightSourceElementImpl;

class SVGDrawfeLightingElement : public SVGDrawfeNodeOneInputElement {
public:
    explicit SVGDrawfeLightingElement(const SVGElementArguments& arguments);
    SVGDrawfeLightingElement(const SVGDrawfeLightingElement& other) = default;

    // Only the input's alpha is read.
    void setChannelReferences(int mask) override;
    unsigned char* generateOutput() override;
    // One pixel more on every side: the slope of a pixel reads its
    // neighbours.
    void calculateInputRegion(SVGPort* port, SVGInt32Rect& needed,
                              const SVGInt32Rect& requested) override;

    float getSurfaceScale() const;
    // The lightColor attribute (black and clear when not given).
    SVGRGBAQuad getLightColor() const;
    // The computed lighting-color (white when nothing computes).
    SVGRGBAQuad getLightingColor(const CParentLink* link) const;
    // The last light-source child, or null.
    const SVGfeLightSourceElementImpl* getLightSource() const;
    // The element belongs to the draft form of the SVG namespace.
    bool isInDraftNamespace() const;

protected:
    // How the lit pixels are made from the light's colour.
    struct Shading {
        bool specular = false;
        // Multiplies the light's colour.
        float constant = 1;
        // Of the specular highlight.
        float exponent = 1;
        // Of every diffuse pixel.
        unsigned char alpha = 255;
    };
    // False when the input is to be the output unchanged.
    virtual bool getShading(Shading& shading) const = 0;
};

#endif // SVG_DRAW_FE_LIGHTING_ELEMENT_H
