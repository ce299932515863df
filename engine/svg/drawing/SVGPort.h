// The drawing surface every element draws, hit-tests and measures itself
// through: a PostScript-like imaging model (current path, graphics-state
// stack, matrix, colour and paint servers, fills, strokes, text and
// images), device-space queries (hit tests, bounds, coverage runs), the
// surface's geometry, callbacks for ports that export the document element
// by element, and the bookkeeping of viewports, transparency groups and the
// chain of sub-ports used for intermediate images.
//
// This class holds the state that does not depend on the rasteriser and
// implements the operations on it; the drawing operations are pure and
// belong to the concrete port over the graphics manager (SVGZygPort, in
// the rendering layer). The header names no concrete drawing class, so
// that the element layer can draw through it.
//
// Device rectangles are left, top, right, bottom in the port's own pixels.
// "Original" device space is the outermost port's: a sub-port's pixels map
// into it through the current-device-to-original-device transform and the
// first port's origin.
#ifndef SVG_PORT_H
#define SVG_PORT_H

#include <cstdint>

#include "PathOp.h"
#include "SVGCacheKey.h"
#include "SVGImageBudget.h"
#include "SVGImageRecord.h"
#include "SVGInt16Point.h"
#include "SVGInt16Rect.h"
#include "SVGLayout.h"
#include "SVGMatrix.h"
#include "SVGPropertyKeywords.h"
#include "SVGRectangle.h"
#include "XPMemory.h"

class CTextParentTree;
class CToggleMutex;
class SVGCache;
class SVGCachedZygRun;
class SVGColor;
class SVGColorMgr;
class SVGColorProfile;
class SVGColorSpace;
class SVGElementImpl;
class SVGGradient;
class SVGMaskServer;
class SVGTextFillAndStroke;
class UDirectory;
class XPComment;
class XPNode;
class XPProcessingInstruction;
class XPString;
class XPText;
struct CParentLink;
struct _SVGChromaKey;
struct _SVGFloatTextRecord;

// Keyword values of attributes the export callbacks and paint servers
// pass on; the elements that read them define their values.
enum SVGBlendingMode : int32_t;
enum SVGFilterUnits : int32_t;
enum SVGGradientType : int32_t;
enum SVGGradientUnits : int32_t;
enum SVGMaskUnits : int32_t;
enum SVGMeetMode : int32_t;
enum SVGPatternUnits : int32_t;
enum SVGPreserveAspectRatioAlign : int32_t;
enum SVGSpreadMethod : int32_t;

class SVGPort : public XPAllocated {
public:
    // The kind of pixels of a new port or intermediate image.
    enum ePortTypeRequest {
        kPortTypeColor = 0,
        // Colour without alpha laid out red first (no option 256).
        kPortTypeColorRedFirst = 1,
        kPortTypeGray = 2,
        // Colour whose destination profile is the display's when colour
        // management is on.
        kPortTypeDisplay = 3
    };

    // What a percentage length is relative to.
    enum LengthType {
        kLengthDiagonal = 0,   // the viewport's normalised diagonal
        kLengthHorizontal = 1, // its width
        kLengthVertical = 2    // its height
    };

    // Stored for the filter code, which alone gives it meaning.
    typedef int32_t FilterDrawingMode;

    // What the filter code does with filter results across print passes.
    enum FilterCacheMode { kFilterCacheNone = 0, kFilterCacheRecord = 1, kFilterCacheReplay = 2 };

    // A print pass: the low-resolution pass before the tiles, or tiles
    // after one.
    enum PassNumber { kNoPass = 0, kPrePass = 1, kTilePass = 2 };

    // The two directory pointers, as saved while a hosted document draws
    // with its own cache entries.
    struct UDirectoryPair {
        UDirectory* current;
        UDirectory* other;
    };

    SVGPort();
    SVGPort(const SVGPort&) = delete;
    SVGPort& operator=(const SVGPort&) = delete;

    // Paths and clipping.
    virtual void NewPath() = 0;
    virtual void MoveTo(float x, float y) = 0;
    virtual void LineTo(float x, float y) = 0;
    virtual void CurveTo(float x1, float y1, float x2, float y2, float x3, float y3) = 0;
    virtual void ClosePath() = 0;
    // Left, top, right and bottom edges.
    virtual void RectPath(float left, float top, float right, float bottom) = 0;
    // Intersect the clip with the current path (non-zero and even-odd).
    virtual void Clip() = 0;
    virtual void EOClip() = 0;
    virtual void RunClip(const void* run) = 0;
    // Left, top, right and bottom edges of a device rectangle.
    virtual void RectClip(short left, short top, short right, short bottom) = 0;
    // Two disjoint triangles leave nothing of the clip.
    virtual void ClipEverything();
    virtual void Mask(SVGMaskServer* server) = 0;

    // Graphics state and matrix.
    virtual void GSave() = 0;
    virtual void GRestore() = 0;
    virtual long CurrentGStateLevel() const = 0;
    virtual void Translate(float tx, float ty) = 0;
    virtual void Scale(float sx, float sy) = 0;
    // A null matrix changes nothing.
    virtual void Concat(const SVGMatrix* matrix) = 0;
    virtual void Rotate(float degrees) = 0;
    // A port without a surface leaves `out` as it was.
    virtual void GetMatrix(SVGMatrix* out) = 0;
    // Replaces the matrix, so that resets never depend on inverting a
    // matrix that may be singular. A null matrix changes nothing.
    virtual void SetMatrix(const SVGMatrix* matrix) = 0;

    // Stroke parameters.
    virtual void SetLineWidth(float width) = 0;
    virtual void SetLineDash(float offset, unsigned long count, const float* lengths) = 0;
    // Answers the previous setting.
    virtual bool SetStrokeAdjust(bool on) = 0;
    virtual void SetLineCap(long cap) = 0;
    virtual void SetLineJoin(long join) = 0;
    virtual void SetMiterLimit(float limit) = 0;
    virtual void SetVisibility(SVGCSSVisibility visibility) = 0;
    virtual SVGCSSVisibility GetVisibility() const = 0;

    // Colour, alpha and blending; components 0 to 1.
    virtual void Set_sRGB_Color(float red, float green, float blue) = 0;
    virtual void SetDeviceRGBColor(float red, float green, float blue) = 0;
    virtual void SetICCColor(const SVGColorSpace* space, float* components) = 0;
    // Answers the previous options.
    virtual unsigned long SetPortOptions(unsigned long options) = 0;
    // The options in force: runs made now are antialiased as they say.
    virtual unsigned long getPortOptions() const { return 0; }
    virtual void SetColorInterpolation(SVGColorInterpolation interpolation) = 0;
    virtual void SetAlpha(float alpha, bool flag) = 0;
    virtual void SetBlendingMode(SVGBlendingMode mode) = 0;
    virtual void SetAlphaServer(void* server, bool flag) = 0;
    // A new alpha server made from a mask image, or null.
    virtual void* GetAlphaServer(_SVGImageRecord* mask) = 0;
    virtual void DestroyAlphaServer(void* server) = 0;

    // Paint servers and group opacity. The answers are the render-cache
    // keys of the installed server, kNone for none.
    virtual SVGCacheKey SetGradient(SVGGradientType type, SVGSpreadMethod spread,
                            const SVGGradient* gradient, SVGColorInterpolation interpolation,
                            SVGMatrix* gradientMatrix, float g1, float g2, float g3, float g4,
                            float g5, float g6, SVGCache* cache) = 0;
    // No pattern is cached by name here.
    virtual bool SetPattern(const char* key, const SVGMatrix& matrix, const SVGRectangle& tile,
                            const SVGRectangle& content);
    // The port the tile is drawn on, or null.
    virtual SVGPort* beginPattern(const SVGMatrix& matrix, const SVGRectangle& tile,
                                  const SVGRectangle& content) = 0;
    virtual SVGCacheKey endPattern(SVGCache* cache) = 0;
    // Tiles kept for the rest of a drawing, which runs from beginDrawing
    // to endDrawing on the first port, so that every shape a pattern
    // paints at the same size reuses the one tile. While a tile is drawn
    // (between beginPattern and endPattern) keepPatternTile keeps it for
    // its owner; reusePatternTile installs the tile kept for the owner
    // over the same tile at the same size on the device, placed by the
    // matrix, and answers true with the cache key of the installed server
    // in key; false when none is kept (always, in ports that keep none).
    virtual void beginDrawing() {}
    virtual void endDrawing() {}
    virtual void keepPatternTile(const void* /*owner*/) {}
    virtual bool reusePatternTile(const void* /*owner*/, const SVGMatrix& /*matrix*/,
                                  const SVGRectangle& /*tile*/, SVGCache* /*cache*/,
                                  SVGCacheKey& /*key*/)
    {
        return false;
    }
    // True while a pattern tile is recorded, and in the tile's own port.
    virtual bool drawingPattern() const = 0;
    virtual void SetGroupOpacity(bool flag, bool knockout, float opacity, bool share,
                                 SVGBlendingMode mode) = 0;

    // Fills, strokes, text and images.
    virtual bool RunFill(SVGCachedZygRun* run) = 0;
    // Fills the run moved by whole pixels of this port (at most 2^24 each
    // way); false where the port cannot (then nothing is drawn).
    virtual bool RunFillMoved(SVGCachedZygRun* /*run*/, int32_t /*dx*/, int32_t /*dy*/) { return false; }
    virtual void Fill() = 0;
    virtual void FillClip() = 0;
    virtual void EOFill() = 0;
    virtual void Stroke() = 0;
    // Without a fill-and-stroke policy the glyphs are added to the clip.
    virtual void Show(const _SVGFloatTextRecord* record, const CTextParentTree& tree,
                      const SVGTextFillAndStroke* policy) = 0;
    virtual void UnionWithIrregularShowBounds(const _SVGFloatTextRecord* record,
                                              const CTextParentTree& tree,
                                              const SVGTextFillAndStroke* policy,
                                              SVGInt16Rect* bounds) = 0;
    virtual void ImageNoCS(const _SVGImageRecord* image, const SVGMatrix* matrix, long flags) = 0;
    virtual void ImageCK(const _SVGImageRecord* image, SVGColorSpace* space,
                         const SVGMatrix* matrix, _SVGChromaKey* key, long flags) = 0;
    virtual void ImageCS(const _SVGImageRecord* image, SVGColorSpace* space,
                         const SVGMatrix* matrix, long flags) = 0;

    // Hit tests, bounds and runs, in this port's device pixels.
    virtual void InitClip() = 0;
    virtual bool InFill(SVGInt16Rect* rect) = 0;
    virtual bool InEOFill(SVGInt16Rect* rect) = 0;
    virtual bool InStroke(SVGInt16Rect* rect) = 0;
    virtual bool InRun(SVGCachedZygRun* run, SVGInt16Rect* rect) = 0;
    // How the rectangle relates to the clip; 2 when nothing of it can be
    // drawn (always, on a port without a surface).
    virtual int ClipClassDev(SVGInt16Rect* rect) = 0;
    virtual void CurrentFillBounds(SVGInt16Rect& out, bool evenOdd) = 0;
    virtual void CurrentStrokeBounds(SVGInt16Rect& out) = 0;
    virtual void CurrentClipBounds(SVGInt16Rect& out) = 0;
    virtual void GetRunBounds(SVGCachedZygRun* run, SVGInt16Rect* out) = 0;
    // A new cache item holding the coverage run of the current path,
    // locked once for the caller; null for none.
    virtual SVGCachedZygRun* GetCurrentZygRun(bool stroke, bool evenOdd) = 0;
    // The same for the stroke or fill of the current path whole, not cut
    // by the clip, so that it can be filled again elsewhere; null where the
    // port makes no runs.
    virtual SVGCachedZygRun* GetCurrentUnclippedRun(bool /*stroke*/, bool /*evenOdd*/) { return nullptr; }
    // The caller releases the run with ReleaseClipRun.
    virtual const void* GetCopyOfCurrentClipRun() = 0;
    virtual void ReleaseClipRun(const void* run) = 0;
    // True with a new run in `result` when both runs are given.
    virtual bool GetUnionClipRuns(const void* a, const void* b, const void*& result) = 0;
    virtual void SetXORMode(bool on) = 0;
    virtual void drawOnlyToOffscreenPort(bool only) = 0;

    // Surface geometry.
    // Either pointer may be null.
    virtual void getSize(short* width, short* height) const = 0;
    virtual SVGInt16Point getOrigin() const = 0;
    virtual SVGInt16Rect getClipRect() const = 0;
    // Always a record; a null base address means no pixels.
    virtual _SVGImageRecord* getImageRecord() const = 0;
    virtual void setOrigin(const SVGInt16Point& origin) = 0;
    virtual void setScale(float scale) = 0;
    virtual void setClipRect(const SVGInt16Rect& rect) = 0;
    virtual void setClipRectIsApplied(bool applied) = 0;
    virtual bool getClipRectIsApplied() const = 0;
    // Whether recomputing the layout would make it tighter.
    virtual bool canTightenLayout(const SVGLayout& layout, SVGLayoutStatusValue wanted) const = 0;
    virtual float getScale() const = 0;
    virtual float getMinScale() const = 0;
    virtual float getMaxScale() const = 0;

    // Export callbacks: a port that exports the document receives its
    // nodes and elements. A port that draws answers 0 and does nothing,
    // as here; the meaning of other answers belongs to the calling
    // elements (2 skips an element's subtree).
    virtual int commentNode(XPComment* node);
    virtual int textNode(XPText* node);
    virtual int CDATASectionNode(XPText* node);
    virtual int processingInstructionNode(XPProcessingInstruction* node);
    virtual int beginSVGElement(const XPNode* node, float x, float y, float width, float height,
                                const SVGRectangle& viewBox, SVGPreserveAspectRatioAlign align,
                                SVGMeetMode meet);
    virtual void endSVGElement();
    virtual int beginGroupElement(const XPNode* node, const SVGMatrix& transform);
    virtual void endGroupElement();
    virtual int beginUnknownElement(const XPNode* node);
    virtual void endUnknownElement();
    virtual int beginPathElement(const XPNode* node, const PathOp* operations,
                                 const float* coordinates);
    virtual void endPathElement();
    virtual int beginRectElement(const XPNode* node, float x, float y, float width, float height);
    virtual void endRectElement();
    virtual int beginCircleElement(const XPNode* node, float cx, float cy, float r);
    virtual void endCircleElement();
    virtual int beginEllipseElement(const XPNode* node, float cx, float cy, float rx, float ry);
    virtual void endEllipseElement();
    virtual int beginLineElement(const XPNode* node, float x1, float y1, float x2, float y2);
    virtual void endLineElement();
    virtual int beginPolylineElement(const XPNode* node, unsigned long count,
                                     const float* coordinates);
    virtual void endPolylineElement();
    virtual int beginPolygonElement(const XPNode* node, unsigned long count,
                                    const float* coordinates);
    virtual void endPolygonElement();
    virtual int beginImageElement(const XPNode* node, float x, float y, float width, float height,
                                  const char* reference, const SVGMatrix& matrix);
    virtual void endImageElement();
    virtual int beginUseElement(const XPNode* node, float x, float y, float width, float height,
                                const SVGMatrix& matrix);
    virtual void endUseElement();
    virtual int beginDefsElement(const XPNode* node);
    virtual void endDefsElement();
    virtual int beginScriptElement(const XPNode* node);
    virtual void endScriptElement();
    virtual int beginSwitchElement(const XPNode* node, const SVGMatrix& matrix);
    virtual void endSwitchElement();
    virtual int beginFilterElement(const XPNode* node, SVGFilterUnits filterUnits,
                                   SVGFilterUnits primitiveUnits, float x, float y, float width,
                                   float height, float resolutionX, float resolutionY);
    virtual void endFilterElement();
    virtual int beginMaskElement(const XPNode* node, SVGMaskUnits maskUnits,
                                 SVGMaskUnits contentUnits, float x, float y, float width,
                                 float height);
    virtual void endMaskElement();
    virtual int beginLinearGradientElement(const XPNode* node, SVGGradientUnits units, float x1,
                                           float y1, float x2, float y2, const SVGMatrix& matrix,
                                           SVGSpreadMethod spread);
    virtual void endLinearGradientElement();
    virtual int beginRadialGradientElement(const XPNode* node, SVGGradientUnits units, float cx,
                                           float cy, float r, float fx, float fy,
                                           const SVGMatrix& matrix, SVGSpreadMethod spread);
    virtual void endRadialGradientElement();
    virtual int beginGradientStopElement(const XPNode* node, float offset, const SVGColor& color,
                                         float opacity);
    virtual void endGradientStopElement();
    virtual int beginPatternElement(const XPNode* node, SVGPatternUnits units, float x, float y,
                                    float width, float height, const SVGMatrix& matrix,
                                    SVGPatternUnits contentUnits, const SVGRectangle& viewBox,
                                    SVGPreserveAspectRatioAlign align, SVGMeetMode meet);
    virtual void endPatternElement();
    virtual int beginSymbolElement(const XPNode* node, const SVGRectangle& viewBox,
                                   SVGPreserveAspectRatioAlign align, SVGMeetMode meet);
    virtual void endSymbolElement();
    virtual int beginMarkerElement(const XPNode* node, int units, float refX, float refY,
                                   float width, float height, float angle,
                                   const SVGRectangle& viewBox, SVGPreserveAspectRatioAlign align,
                                   SVGMeetMode meet);
    virtual void endMarkerElement();
    virtual int beginAElement(const XPNode* node, const SVGMatrix& matrix, const XPString& target);
    virtual void endAElement();
    virtual int beginTextElement(const XPNode* node);
    virtual void endTextElement();
    virtual int beginTSpanElement(const XPNode* node);
    virtual void endTSpanElement();
    virtual int beginTRefElement(const XPNode* node);
    virtual void endTRefElement();
    virtual int beginTextPathElement(const XPNode* node);
    virtual void endTextPathElement();
    // True for a port that receives the callbacks instead of drawing.
    virtual bool isImport();

    // Capabilities of an exporting port: whether it takes the element
    // natively. A port that draws takes none.
    virtual bool canDoPathElement();
    virtual bool canDoRectElement();
    virtual bool canDoCircleElement();
    virtual bool canDoEllipseElement();
    virtual bool canDoLineElement();
    virtual bool canDoPolygonElement();
    virtual bool canDoPolylineElement();
    virtual bool canDoImageElement();
    virtual bool canDoTextElement();
    virtual bool canDoClipPathElement();
    virtual bool canDoMaskElement();
    virtual bool canDoPatternElement();
    virtual bool canDoSymbolElement();
    virtual bool canDoMarkerElement();
    virtual bool canDoLinearGradientElement();
    virtual bool canDoRadialGradientElement();
    virtual bool canDoFilterEffects();
    virtual bool canDoGroupOpacity();

    // Viewports, on the first port's stack. The view box transform's a and
    // d give the viewport's size in user units (0 where they are 0).
    virtual void beginViewport(const SVGRectangle& viewport, const SVGMatrix& viewBoxTransform,
                               const SVGElementImpl* element);
    // Puts back the matrix the viewport began with; the outermost record
    // stays.
    virtual void endViewport(const SVGElementImpl* element);
    // The outermost view rectangle.
    virtual SVGRectangle* getViewRect();

    // Frees the viewport and group records the port holds.
    virtual ~SVGPort();

    // Transparency groups: a record with the flags and the current matrix.
    virtual void StartTransparencyGroup(const SVGInt16Rect* bounds, bool isolated, bool knockout,
                                        float opacity, float second, SVGBlendingMode mode,
                                        SVGColorInterpolation interpolation);
    virtual void EndTransparencyGroup();

    // Masks, intermediate images and colour spaces.
    virtual void SetMask(_SVGImageRecord* mask, bool flag);
    virtual bool mergeBackgroundImages(SVGPort* child) = 0;
    virtual bool SetMask(const char* key, const SVGInt16Rect& rect);
    // The sub-port the mask content is drawn into, and the new 8-bit
    // luminance mask made from it, or null. endMask destroys the child;
    // the caller owns the mask and gives it back to this port's
    // disposeMask.
    virtual SVGPort* beginMask(const SVGInt16Rect& deviceRect) = 0;
    virtual _SVGImageRecord* endMask(SVGPort* child) = 0;
    // Frees a mask endMask made, pixels and record, with what making it
    // took from the image budget; null does nothing.
    virtual void disposeMask(_SVGImageRecord* mask);
    virtual SVGColorSpace* GetUncalibratedRGBColorSpace(bool alpha) = 0;
    // Answers the previous setting.
    virtual bool setUncalibratedColor(bool uncalibrated) = 0;
    virtual float getAAGamma() const;
    // A new sub-port with pixels of its own, or null; endIntermediateImage
    // composites the child into this port and destroys it.
    virtual SVGPort* beginIntermediateImage(const SVGInt16Rect& deviceRect,
                                            ePortTypeRequest request) = 0;
    virtual SVGPort* beginIntermediateImage(int width, int height, float tx, float ty, float sx,
                                            float sy, ePortTypeRequest request) = 0;
    virtual void endIntermediateImage(SVGPort* child, float opacity,
                                      SVGColorInterpolation interpolation,
                                      _SVGImageRecord* mask) = 0;
    virtual bool SetDstColorProfile(SVGColorProfile* profile) = 0;
    virtual bool SetSrcColorSpace(SVGColorSpace* space) = 0;
    // The colour manager's default spaces without and with alpha, one
    // reference each; true when colour management is off, else when both
    // exist.
    virtual bool InitBaseColorSpaces();

    // Sub-ports. The request form's sub-port covers the device rectangle
    // (original device pixels, limited to the clip; 1 x 1 at (0, 0) when
    // nothing is left), the sized form's is width x height pixels placed by
    // (tx, ty) and (sx, sy) in user space. Null when none can be made.
    SVGPort* pushPort(float opacity, SVGColorInterpolation interpolation, bool boundary,
                      const SVGInt16Rect* deviceRect, ePortTypeRequest request);
    SVGPort* pushPort(float opacity, SVGColorInterpolation interpolation, bool boundary, int width,
                      int height, float tx, float ty, float sx, float sy);
    SVGPort* pushPortInternal(float opacity, SVGColorInterpolation interpolation, bool boundary,
                              const SVGInt16Rect* deviceRect, bool sized, int width, int height,
                              float tx, float ty, float sx, float sy, ePortTypeRequest request);
    // Called on a sub-port: composites it into its parent, which destroys
    // it; answers the parent.
    SVGPort* popPort();
    // Clears this port's pixels and draws into them what the ports below
    // it up to the nearest background boundary hold; false without pixels.
    bool buildBackgroundImage();

    // Sizes of the first port's current viewport.
    float getViewportLength() const;
    float getViewportWidth() const;
    float getViewportHeight() const;
    float getPixelInUserUnits(LengthType) const { return 1.0f; }
    // The first port's current viewport rectangle.
    void setViewRect(const SVGRectangle& rect);

    // Device spaces of the sub-port chain. Whole-pixel results widen to
    // the pixels touched and saturate at the 16-bit range; an empty input,
    // or a transform that cannot be inverted, gives the empty rectangle.
    void transformOriginalDeviceToCurrentDevice(SVGInt16Rect& rect) const;
    void transformOriginalDeviceToCurrentDevice(SVGRectangle& rect) const;
    void transformCurrentDeviceToOriginalDevice(SVGInt16Rect& rect) const;
    void transformUserSpaceToOriginalDevice(const SVGRectangle& in, SVGRectangle* out);
    SVGInt16Rect getClipRectInOriginalDeviceCoords() const;
    SVGRectangle getViewRectInPhysicalCoords();
    const SVGMatrix& getCurrentDeviceToOriginalDeviceTransform() const
    {
        return m_currentToOriginal;
    }

    // Depths of marker, marker-layout and filter drawing.
    void beginMarker() { ++m_markerDepth; }
    void endMarker() { --m_markerDepth; }
    bool drawingMarker() const { return m_markerDepth != 0; }
    void beginFilter() { ++m_filterDepth; }
    void endFilter() { --m_filterDepth; }
    bool drawingFilter() const { return m_filterDepth != 0; }
    void beginMarkerLayoutWhileDraw() { ++m_markerLayoutDepth; }
    void endMarkerLayoutWhileDraw() { --m_markerLayoutDepth; }
    bool markerLayoutWhileDraw() const { return m_markerLayoutDepth != 0; }
    bool drawingSpecial() const { return drawingMarker() || drawingPattern(); }

    // Whether any open group knocks out, and whether the innermost does.
    bool hasShapeChannel() const;
    bool isInKnockoutGroup() const;
    // Colour is drawn uncalibrated when asked, without a colour manager or
    // while colour management is off.
    bool usingUncalibratedColor() const;

    // Opacity a container hands down to its one child instead of fading
    // a transparency group of its own: the child's group fades by both, so
    // that nested groups of one child each take one buffer, not one a
    // level. Kept for the child named alone, so that nothing else drawn
    // meanwhile (a mask's content, say) takes it.
    void handDownOpacity(const SVGElementImpl* child, float opacity)
    {
        m_opacityHeir = child;
        m_handedDownOpacity = opacity;
    }
    // What was handed down to the element, 1 when nothing was; taken once.
    float takeHandedDownOpacity(const SVGElementImpl* element)
    {
        if (element != m_opacityHeir)
            return 1.0f;
        m_opacityHeir = nullptr;
        return m_handedDownOpacity;
    }
    void clearHandedDownOpacity() { m_opacityHeir = nullptr; }

    // The budget of pixels every port of the chain takes from: the first
    // port's.
    SVGImageBudget& imageBudget() const { return m_firstPort->m_imageBudget; }
    // Whether memory ran out somewhere in drawing, in the engine or the
    // graphics manager, so that the picture may miss parts: kept on the
    // first port for the whole chain. A picture missing parts must not pass
    // for a whole one; the drawing document clears it when it starts.
    void noteDrawingFailure() const { m_firstPort->m_drawingFailed = true; }
    bool drawingFailed() const { return m_firstPort->m_drawingFailed; }
    void clearDrawingFailure() { m_firstPort->m_drawingFailed = false; }

    int32_t getGroupCounter() const { return m_groupCounter; }
    float getOpacity() const { return m_opacity; }
    SVGColorInterpolation getColorInterpolation() const { return m_colorInterpolation; }
    bool isBackgroundBoundary() const { return m_backgroundBoundary; }
    SVGPort* getParentPort() const { return m_parent; }
    SVGPort* getFirstPort() const { return m_firstPort; }
    FilterDrawingMode getFilterDrawingMode() const { return m_filterDrawingMode; }
    void setFilterDrawingMode(FilterDrawingMode mode) { m_filterDrawingMode = mode; }
    // Whether a sub-port's pixels are smoothed when composited into its
    // parent (they are unless its owner wants them seen as blocks).
    bool getSmoothComposite() const { return m_smoothComposite; }
    void setSmoothComposite(bool smooth) { m_smoothComposite = smooth; }
    bool getNeverAntialiasFlag() const { return m_neverAntialias; }
    void setNeverAntialiasFlag(bool never) { m_neverAntialias = never; }
    SVGColorMgr* GetCurColorMgr() const { return m_colorMgr; }
    SVGColorSpace* GetSourceColorSpace() const { return m_sourceColorSpace; }
    SVGColorProfile* GetOutputColorProfile() const { return m_outputProfile; }
    SVGColorSpace* GetDefaultRGBColorSpace() const { return m_defaultRGB; }
    SVGColorSpace* GetDefaultARGBColorSpace() const { return m_defaultARGB; }
    UDirectory* getUDirectory() const { return m_directory; }
    void setUDirectory(UDirectory* directory) { m_directory = directory; }
    bool IsValid() const { return m_valid; }
    void SetIsValid(bool valid) { m_valid = valid; }
    CToggleMutex* getTreeTraversalMutex() const { return m_treeTraversalMutex; }
    void setTreeTraversalMutex(CToggleMutex& mutex) { m_treeTraversalMutex = &mutex; }

    const CParentLink* getDrawTreeParentLink() const { return m_drawTreeLink; }
    const CParentLink* getCSSPropertyInheritParentLink() const { return m_cssInheritLink; }
    // The same of a port that may be null, which has no links.
    static const CParentLink* drawTreeParentLinkOf(const SVGPort* port)
    {
        return port ? port->m_drawTreeLink : nullptr;
    }
    static const CParentLink* cssPropertyInheritParentLinkOf(const SVGPort* port)
    {
        return port ? port->m_cssInheritLink : nullptr;
    }
    void setParentLinks(const CParentLink* drawTree, const CParentLink* cssInherit);

    // State the layout, filter and print code keeps in the port; 0, false
    // or null at first.
    // Lay out and compute filters outside the clip too.
    bool getFullLayout() const { return m_fullLayout; }
    void setFullLayout(bool full) { m_fullLayout = full; }
    // Recompute bounds.
    bool getForceBounds() const { return m_forceBounds; }
    void setForceBounds(bool force) { m_forceBounds = force; }
    int32_t getLockCount() const { return m_lockCount; }
    void setLockCount(int32_t count) { m_lockCount = count; }
    FilterCacheMode getFilterCacheMode() const { return m_filterCacheMode; }
    void setFilterCacheMode(FilterCacheMode mode) { m_filterCacheMode = mode; }
    bool getPrintTile() const { return m_printTile; }
    void setPrintTile(bool tile) { m_printTile = tile; }
    bool getPrintFlag() const { return m_printFlag; }
    void setPrintFlag(bool flag) { m_printFlag = flag; }
    PassNumber getPassNumber() const { return m_passNumber; }
    void setPassNumber(PassNumber pass) { m_passNumber = pass; }
    // x, y, width and height of the device origin the print code places.
    const SVGRectangle& getDeviceOriginTransform() const { return m_deviceOrigin; }
    void setDeviceOriginTransform(const SVGRectangle& origin) { m_deviceOrigin = origin; }
    // The current directory and the other directory pointer; take clears
    // both and answers what they were.
    UDirectory* getOtherUDirectory() const { return m_otherDirectory; }
    void setOtherUDirectory(UDirectory* directory) { m_otherDirectory = directory; }
    UDirectoryPair takeUDirectories();
    void restoreUDirectories(const UDirectoryPair& saved);

protected:
    // Makes sub a sub-port of this port that shares the first port's
    // viewport stack: its own stack goes.
    void adoptSubPort(SVGPort& sub);
    // Whether this port is a background boundary or has an isolated group.
    bool endsBackgroundSearch() const;
    // Gives the colour state's references back through the colour manager
    // (which stays) and forgets it.
    void disposeColorState();
    // Gives one reference back, through the colour manager when there is
    // one, and forgets the pointer; null does nothing.
    void giveBack(SVGColorSpace*& space) const;
    void giveBack(SVGColorProfile*& profile) const;
    // The first port's current viewport rectangle, which the concrete port
    // keeps in step with its size, origin and scale.
    SVGRectangle& currentViewRect() const;
    // The matrix the innermost open group began with; null outside groups.
    const SVGMatrix* innermostGroupMatrix() const;
    // The innermost open group has pixels of its own, which hold bytes of
    // the budget until it ends. A group never marked so is drawn into
    // what it was started over.
    void innermostGroupHolds(uint64_t bytes);
    bool innermostGroupHasPixels() const;
    // Keeps the default spaces without and with alpha, one reference
    // each, giving back those kept before.
    void keepDefaultColorSpaces(SVGColorSpace* rgb, SVGColorSpace* argb);

    // State the concrete port keeps up to date.
    int32_t m_groupCounter = 1;
    SVGColorMgr* m_colorMgr = nullptr;
    SVGColorSpace* m_sourceColorSpace = nullptr;
    SVGColorProfile* m_outputProfile = nullptr;
    bool m_uncalibrated = false;

private:
    struct ViewportRecord;
    struct GroupRecord;

    // The stack every port of the chain uses: the first port's.
    ViewportRecord* topViewport() const;
    // The matrix now, identity without a surface.
    SVGMatrix currentMatrix();

    float m_opacity = 1.0f;
    SVGColorInterpolation m_colorInterpolation = kSVGColorInterpolationSRGB;
    bool m_backgroundBoundary = false;
    SVGPort* m_parent = nullptr;
    SVGPort* m_firstPort;
    bool m_neverAntialias = false;
    bool m_smoothComposite = true;
    FilterDrawingMode m_filterDrawingMode = 0;
    ViewportRecord* m_viewports;
    SVGMatrix m_currentToOriginal = SVGMatrix::identity;
    GroupRecord* m_groups = nullptr;
    SVGColorSpace* m_defaultRGB = nullptr;
    SVGColorSpace* m_defaultARGB = nullptr;
    UDirectory* m_directory = nullptr;
    bool m_valid = false;
    bool m_drawingFailed = false;
    int32_t m_markerDepth = 0;
    int32_t m_markerLayoutDepth = 0;
    int32_t m_filterDepth = 0;
    const CParentLink* m_drawTreeLink = nullptr;
    const CParentLink* m_cssInheritLink = nullptr;
    CToggleMutex* m_treeTraversalMutex = nullptr;

    bool m_fullLayout = false;
    bool m_forceBounds = false;
    int32_t m_lockCount = 0;
    FilterCacheMode m_filterCacheMode = kFilterCacheNone;
    bool m_printTile = false;
    bool m_printFlag = false;
    PassNumber m_passNumber = kNoPass;
    SVGRectangle m_deviceOrigin = {0, 0, 0, 0};
    UDirectory* m_otherDirectory = nullptr;
    // Only the first port's is used.
    SVGImageBudget m_imageBudget;
    const SVGElementImpl* m_opacityHeir = nullptr;
    float m_handedDownOpacity = 1.0f;
};

#endif // SVG_PORT_H
