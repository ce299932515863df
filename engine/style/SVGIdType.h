// The kind of reference under which an element registers with its document
// as referencing another element by id: the document tells the element
// again when an element of that id appears, changes or goes away.
#ifndef SVG_ID_TYPE_H
#define SVG_ID_TYPE_H

#include <cstdint>

typedef int32_t SVGIdType;

enum : SVGIdType {
    kSVGIdTypeClipPath = 2,
    kSVGIdTypeFill = 3,
    kSVGIdTypeStroke = 4,
    kSVGIdTypeFilter = 5,
    kSVGIdTypeUseHref = 6,
    kSVGIdTypeFeImageHref = 7,
    kSVGIdTypeTextHref = 8,
    kSVGIdTypeMarker = 9,
    kSVGIdTypeMarkerStart = 10,
    kSVGIdTypeMarkerMid = 11,
    kSVGIdTypeMarkerEnd = 12,
    kSVGIdTypeMask = 13,
    kSVGIdTypePatternHref = 14,
    kSVGIdTypeGradientHref = 15,
    kSVGIdTypeGlyphRefHref = 16,
    kSVGIdTypeMPathHref = 17,
    kSVGIdTypeAnimationHref = 18
};

#endif // SVG_ID_TYPE_H
