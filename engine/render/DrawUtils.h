// The static helpers every drawable element shares: its transform, clip
// path and mask applied to a port, the mask region in either unit system,
// and a cached device layout moved with its element.
#ifndef DRAW_UTILS_H
#define DRAW_UTILS_H

#include "ValuesBlockSelector.h"

class SVGDrawMaskElement;
class SVGElementImpl;
class SVGLayout;
class SVGMatrix;
class SVGPort;
class SVGRectangle;
struct _SVGImageRecord;

class DrawUtils {
public:
    // Concatenates the element's transform in the block, when it has one.
    static void doConcat(const SVGElementImpl& element, SVGPort* port, ValuesBlockSelector block);
    // Plays the element's "clip-path" into the port's clip; a reference to
    // anything but a clip path clips everything.
    static void doClip(const SVGElementImpl& element, SVGPort* port, ValuesBlockSelector block);
    // Renders the element's "mask" into a mask port and answers the mask
    // record (the caller frees it with SVGPort::disposeMask), or null when
    // no mask was made. A mask that cannot apply clips everything.
    static _SVGImageRecord* doMask(const SVGElementImpl& element, SVGPort* port,
                                   ValuesBlockSelector block);
    // The mask region for userSpaceOnUse units: the transform (when given)
    // is concatenated and the region set from the mask's lengths. False
    // without a mask.
    static bool setupMaskUserSpaceInPort(const SVGElementImpl* element,
                                         const SVGDrawMaskElement* mask, SVGPort* port,
                                         const SVGMatrix* transform, SVGRectangle& region);
    // The mask region for objectBoundingBox units: the element's bounding
    // box becomes `box` (concatenated, then the transform when given), and
    // the region is the mask's numbers and percentages. False without a
    // mask.
    static bool setupMaskBBoxInPort(const SVGElementImpl* element, const SVGDrawMaskElement* mask,
                                    SVGPort* port, const SVGMatrix* transform, SVGMatrix& box,
                                    SVGRectangle& region, ValuesBlockSelector block);
    // Maps a cached device layout through the matrix's scale and
    // translation (rotation and skew are ignored): a tight layout grows
    // by a pixel first and becomes status 2; an edge at its extreme stays,
    // and one that leaves the 16-bit range grows the layout.
    static void transformLayout(SVGLayout& layout, const SVGMatrix& matrix);

    // Makes the element layer reach these helpers, the render cache and a
    // measuring port (SVGDrawingOperations.h); done once at library load.
    static void installOperations();
};

#endif // DRAW_UTILS_H
