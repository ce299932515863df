// Where colour values find the computed "opacity" and "color" properties
// of the element they are drawn for. The trait containers install the
// source; until one is installed no property can be resolved, and device
// components that need one are refused.
#ifndef SVG_COLOR_PROPERTY_SOURCE_H
#define SVG_COLOR_PROPERTY_SOURCE_H

#include "SVGRGBAQuad.h"

class CParentLink;
class SVGTraitElement;

class SVGColorPropertySource {
public:
    virtual ~SVGColorPropertySource() = default;
    // False when the value cannot be resolved.
    virtual bool getOpacity(const SVGTraitElement* element, const CParentLink* link,
                            float* opacity) = 0;
    virtual bool getColor(const SVGTraitElement* element, const CParentLink* link,
                          SVGRGBAQuad* color) = 0;

    // Null when none is installed.
    static SVGColorPropertySource* get();
    // Null uninstalls. The caller keeps ownership.
    static void install(SVGColorPropertySource* source);
};

#endif // SVG_COLOR_PROPERTY_SOURCE_H
