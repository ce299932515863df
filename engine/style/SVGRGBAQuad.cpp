#include "SVGRGBAQuad.h"

#include "ColorDictionary.h"

const SVGRGBAQuad SVGRGBAQuad::initialColorValue = {0, 0, 0, 255};

bool SVGRGBAQuad::decode(const XPString& keyword, SVGRGBAQuad* quad)
{
    // Destroyed at library unload, which frees the table.
    static ColorDictionary dictionary;
    return dictionary.getColor(keyword, quad);
}
