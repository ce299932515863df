// The static helpers every drawable element shares: its transform, clip
// path and mask applied to a port, the mask region in either unit system,
// a cached device layout moved with its element; setting the port up from
// the element's computed style before a fill or a stroke (paint, opacity,
// stroke geometry, antialiasing), and the device bounds of the current path
// or of a cached coverage run.
//
// Computed values come from the animated block, inheriting through the
// parent link the caller passes (the port's CSS-property link when drawing
// through a use element).
#ifndef DRAW_UTILS_H
#define DRAW_UTILS_H

#include <cstdint>

#include "SVGMatrix.h"
#include "SVGPropertyKeywords.h"
#include "ValuesBlockSelector.h"

class SVGCachedZygRun;
class SVGMaskElementBase;
class XPNode;
class SVGElementImpl;
class SVGInt16Rect;
class SVGLayout;
class SVGMatrix;
class SVGPaint;
class SVGPort;
class SVGRectangle;
struct CParentLink;
struct _SVGImageRecord;

class DrawUtils {
public:
    // Concatenates the element's transform in the block, when it has one.
    static void doConcat(const SVGElementImpl& element, SVGPort* port, ValuesBlockSelector block);
    // The product of the transforms of the element and its SVG ancestors,
    // the outermost applied last.
    static SVGMatrix getRecursiveConcatMatrix(const SVGElementImpl& element);
    // The inverse of `in` into `out`; false, with `out` untouched, for a
    // singular matrix or one with a part that is not finite.
    static bool ComputeInverseMatrix(SVGMatrix* out, const SVGMatrix* in);
    // matrix := matrix x other (other acts first).
    static void ConcatMatrix(SVGMatrix& matrix, const SVGMatrix& other);
    // The transform that fits the viewBox into the viewport by the
    // alignment (0 none, 1 xMaxYMax ... 9 xMinYMin) and meet (0) or slice
    // (1); a side of the viewBox that is not above 0 takes the default
    // scale, and then neither axis is offset.
    static void computeAlignAndMeetTransform(SVGMatrix& out, const SVGRectangle& viewport,
                                             const SVGRectangle& viewBox, float defaultScale,
                                             int32_t align, int32_t meetOrSlice);
    // Clips to the viewport unless "overflow" is visible, inset by the
    // "clip" rectangle; nothing is left of a box the insets cross.
    static void applyCSSOverflowAndClipProperties(SVGPort* port, const SVGElementImpl& element,
                                                  const SVGRectangle& viewport);
    // The clip above, then the port's viewport with its transform.
    static void startViewport(SVGPort* port, const SVGElementImpl& element,
                              const SVGRectangle& viewport, const SVGMatrix& transform);
    // Adds the box of `boxOf` (through the transform of `transformOf`,
    // when it has one) to the accumulated box; an empty or failing box
    // adds nothing.
    static void ExpandBBoxForContainerUserSpaceBBox(SVGElementImpl* boxOf,
                                                    SVGElementImpl* transformOf, SVGPort* port,
                                                    SVGRectangle& box, ValuesBlockSelector block);
    // Draws the parent's children in document order: those changed or
    // touching the update rectangle (all of them on an export port or
    // inside a marker or pattern), skipping disabled ones, stopping at a
    // child that still waits for resources it requires, and drawing runs
    // of sprite-flagged siblings through a cached picture while the device
    // scale stays the same.
    static void groupDraw(SVGPort* port, ValuesBlockSelector block, SVGElementImpl* parent,
                          const SVGInt16Rect* updateRect);

    // Plays the element's "clip-path" into the port's clip; a reference to
    // anything but a clip path clips everything.
    static void doClip(const SVGElementImpl& element, SVGPort* port, ValuesBlockSelector block);
    // Renders the element's "mask" into a mask port and answers the mask
    // record (the caller frees it with the port's disposeMask), or null when
    // no mask was made. A mask that cannot apply clips everything: a
    // reference that is not to a usable mask, a mask reached again inside
    // its own content, or one nested deeper than drawing goes.
    static _SVGImageRecord* doMask(const SVGElementImpl& element, SVGPort* port,
                                   ValuesBlockSelector block);
    // The mask region for userSpaceOnUse units: the transform (when given)
    // is concatenated and the region set from the mask's lengths. False
    // without a mask.
    static bool setupMaskUserSpaceInPort(const SVGElementImpl* element,
                                         const SVGMaskElementBase* mask, SVGPort* port,
                                         const SVGMatrix* transform, SVGRectangle& region);
    // The mask region for objectBoundingBox units: the element's bounding
    // box becomes `box` (concatenated, then the transform when given), and
    // the region is the mask's numbers and percentages. False without a
    // mask.
    static bool setupMaskBBoxInPort(const SVGElementImpl* element, const SVGMaskElementBase* mask,
                                    SVGPort* port, const SVGMatrix* transform, SVGMatrix& box,
                                    SVGRectangle& region, ValuesBlockSelector block);
    // Maps a cached device layout through the matrix's scale and
    // translation (rotation and skew are ignored): a tight layout grows
    // by a pixel first and becomes status 2; an edge at its extreme stays,
    // and one that leaves the 16-bit range grows the layout.
    static void transformLayout(SVGLayout& layout, const SVGMatrix& matrix);

    // Installs the computed fill and the fill's opacity and rendering
    // policy; false (the caller paints no fill) for none or a paint that
    // cannot be installed.
    static bool setFillPaint(const SVGElementImpl& element, const CParentLink* link,
                             SVGPort* port);
    // The same for the stroke; `lengths` converts the stroke's lengths.
    // With `skipGeometry` the width, dashes, caps and joins are left alone
    // (a cached stroke run already has them).
    static bool setStrokePaint(const SVGElementImpl& element, const CParentLink* link,
                               const SVGElementImpl& lengths, SVGPort* port, bool skipGeometry);
    // Installs one paint: its paint server when the reference names one
    // that installs, else its colour (currentColor taken from "color").
    // False, with the port untouched, when there is nothing to paint.
    static bool setFillStrokePaint(const SVGElementImpl& element, const SVGPaint& paint,
                                   SVGPort* port, bool fill);
    // Opacity (clamped to 0..1; NaN passes), colour interpolation, normal
    // blending and the rendering policy, for the fill or the stroke.
    static void setCommonFillAndStrokeParameters(const SVGElementImpl& element,
                                                 const CParentLink* link, SVGPort* port,
                                                 bool fill);
    // Dashes, width, cap, join and miter limit.
    static void setStrokeSpecificParameters(const SVGElementImpl& element,
                                            const CParentLink* link,
                                            const SVGElementImpl& lengths, SVGPort* port);
    // The port options of the rendering hints.
    static void setRenderingPolicy(const SVGElementImpl& element, const CParentLink* link,
                                   SVGPort* port);

    // Device bounds of a cached run, or of the current path's stroke or
    // fill, within the current clip, in original device coordinates; the
    // empty rectangle when nothing of it is left.
    static void getRunBoundsDev(SVGPort* port, SVGCachedZygRun* run, SVGInt16Rect* out);
    static void getPathBoundsDev(SVGPort* port, bool stroke, SVGFillRule rule,
                                 SVGInt16Rect* out);

    // Port option bits the rendering policy sets.
    enum PortOption : unsigned long {
        kTextAntialias = 0x1,
        kShapeAntialias = 0x2,
        kTextGeometricPrecision = 0x8,
        kImageSmoothing = 0x10,
        // Its meaning belongs to the port.
        kRenderingHint = 0x200
    };

    // Makes the element layer reach these helpers, the render cache and a
    // measuring port (SVGDrawingOperations.h); done once at library load.
    static void installOperations();
};

#endif // DRAW_UTILS_H
