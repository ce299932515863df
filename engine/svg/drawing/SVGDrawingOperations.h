// What the element layer needs of the rendering layer to lay out and draw:
// the process-wide render cache, the changed-areas list, the drawing
// frame's transform, clip and mask helpers, the layout transform and a
// port for measuring. The rendering layer installs the table when the
// library loads; until then no cache is made, the frame draws an element
// without its clip and mask, and measuring finds nothing.
#ifndef SVG_DRAWING_OPERATIONS_H
#define SVG_DRAWING_OPERATIONS_H

#include <cstdint>

#include "ValuesBlockSelector.h"

class ChangedAreas;
class SVGCache;
class SVGElementImpl;
class SVGLayout;
class SVGMatrix;
class SVGPort;
struct SVGRectangle;
struct _SVGImageRecord;

struct SVGDrawingOperations {
    // A render cache of that maximum size, purged down to the second size;
    // null when memory runs out.
    SVGCache* (*newRenderCache)(int32_t maxSize, int32_t afterPurgeSize);
    void (*deleteRenderCache)(SVGCache* cache);
    // Where the list's areas are measured from, and whether it drops the
    // next area it is given.
    void (*setAreasOrigin)(ChangedAreas* areas, int x, int y);
    void (*ignoreNextArea)(ChangedAreas* areas, bool ignore);
    // The element's transform, clip path and mask applied to the port; the
    // mask answers the mask record the caller frees (the port's disposeMask).
    void (*doConcat)(const SVGElementImpl& element, SVGPort* port, ValuesBlockSelector block);
    void (*doClip)(const SVGElementImpl& element, SVGPort* port, ValuesBlockSelector block);
    _SVGImageRecord* (*doMask)(const SVGElementImpl& element, SVGPort* port,
                               ValuesBlockSelector block);
    // A cached device layout mapped through the matrix's scale and
    // translation.
    void (*transformLayout)(SVGLayout& layout, const SVGMatrix& matrix);
    // A new port without a surface, for measuring; null when none can be
    // made. The caller deletes it.
    SVGPort* (*newMeasuringPort)();
    // The viewport rectangle of a document's root element, as its svg
    // element answers it; the empty rectangle when the root is no svg
    // element of the rendering layer.
    void (*rootViewportRectangle)(const SVGElementImpl& root, SVGRectangle* rect,
                                  bool honourOverflow, float scale);

    // The table stays in use until another is installed; null uninstalls.
    static void install(const SVGDrawingOperations* operations);
    static const SVGDrawingOperations* installed();
};

#endif // SVG_DRAWING_OPERATIONS_H
