// The base of every element drawn from one path (path, line, polyline,
// polygon, rect, circle, ellipse): drawing the path's fill and stroke with
// the element's opacity folded into the paint or carried by a transparency
// group, the coverage runs of fill and stroke kept in the render cache so
// that redrawing an unchanged shape plays no path, layout into device
// bounds, hit testing, adding the shape to a clip, and the path's
// bounding box in user units.
//
// A shape drawn in the document tree keeps its layout and cache keys in
// itself; drawn inside a use instance (or mask or filter content) it keeps
// them in its entry of the port's current cache directory, so that every
// instance has its own device geometry (Record).
#ifndef SVG_BASE_PATH_ELEMENT_IMPL_H
#define SVG_BASE_PATH_ELEMENT_IMPL_H

#include "Clippable.h"
#include "SVGDrawnItemKeys.h"
#include "SVGElementImpl.h"
#include "SVGRectangle.h"

class HitDetails;
class SVGCache;
class SVGCachedZygRun;
class SVGDrawMarker;
class SVGPathType;
class UDirectoryEntry;

class SVGBasePathElementImpl : public SVGElementImpl, public Clippable, public SVGDrawnItemKeys {
public:
    SVGBasePathElementImpl(const XPString& localName, const XPString& prefix,
                           const XPNamespace* ns, XPNamedNodeMap* attributes,
                           SVGDocument* document, CTraitContainer* traitList);
    // The copy has no cached items of its own.
    SVGBasePathElementImpl(const SVGBasePathElementImpl& other);
    // Takes the element's own cached items out of the render cache.
    ~SVGBasePathElementImpl() override;

    // A change drops the cached items and marks every instance changed.
    void setElementChanged(bool changed, bool notifyParent) override;
    // Runs are device geometry and go; a pattern paint goes too, a
    // gradient paint stays.
    bool transformLayout(SVGPort& port, const SVGMatrix& matrix) override;
    // The cached paint server of the fill (or stroke) installed into the
    // port; false when there is none or the port cannot take it.
    bool InstallCachedPaintServer(SVGPort* port, bool fill) const override;
    bool RecordCachedPaintServer(SVGCacheKey key, SVGPort* port, bool fill) const override;
    // Writes a path the class builds on demand into `path`; paths kept as
    // attributes need nothing.
    virtual void fillPath(SVGPort* port, SVGPathType& path) const;
    // The element as the drawer of its markers, for the classes that have
    // them (a cross cast would cost every shape hundreds of instructions
    // in each layout and drawing).
    virtual SVGDrawMarker* markerHost() { return nullptr; }

    bool canBeClippedViaUseElement() const override { return true; }
    bool canBeClippedViaClipPathElement() const override { return true; }

    // Draws the shape. `isImport` is the port's isImport(); `pathHandled`
    // is an import port's own drawing of the geometry (no path needed).
    void drawUtil(SVGPort* port, ValuesBlockSelector block, SVGPathType& path, bool isImport,
                  bool pathHandled);
    // Paints the fill, then the stroke, with cached runs where given.
    void pathFillStroke(SVGPort* port, float opacity, bool opacityShareIsZero,
                        SVGBlendingMode mode, SVGColorInterpolation interpolation, bool inGroup,
                        bool paintFill, bool paintStroke, SVGCachedZygRun* fillRun,
                        SVGCachedZygRun* strokeRun, bool isImport);
    // Writes the path into the port, each point mapped by the matrix when
    // one is given. Nothing without operations or floats.
    static void playPath(SVGPort* port, const PathOp* ops, const float* data,
                         const SVGMatrix* matrix);
    // Empties the port's current path once a shape is done with it. A group
    // drawn after the shape saves the port's state, and a saved state keeps
    // its path alive: nested deep, every level would hold its shape's path.
    static void dropPath(SVGPort* port);
    // Adds the path to whatever the port's current path already holds.
    static void appendPath(SVGPort* port, const PathOp* ops, const float* data,
                           const SVGMatrix* matrix);
    // Captures the runs of the port's current path into the cache, under
    // the entry's keys (the element's own without one).
    void CacheZygRuns(SVGPort* port, UDirectoryEntry* entry, SVGCache& cache, bool stroke,
                      bool fill, SVGFillRule rule);
    // The record's cached run, locked for the caller; null for none.
    SVGCachedZygRun* getCachedFillRun(SVGCache& cache, UDirectoryEntry* entry) const;
    SVGCachedZygRun* getCachedStrokeRun(SVGCache& cache, UDirectoryEntry* entry) const;
    // The device bounds of the current path's stroke and fill and the
    // layout status they earn. `measureOnly` measures without antialiasing
    // or stroke adjustment.
    SVGLayoutStatusValue getContentBoundsDev(SVGPort* port, SVGInt16Rect* bounds,
                                             bool measureOnly, bool stroke, bool fill,
                                             SVGFillRule rule);

    // Lays the shape out for the port's current directory; the area to
    // report as changed (the empty tight layout when nothing changed).
    SVGLayout doLayoutUtil(SVGPort* port, SVGPathType& path, ChangedAreas* areas,
                           ValuesBlockSelector block, SVGLayoutStatusValue status);
    // This element when the device point hits it, else null.
    SVGElementImpl* hitTestUtil(SVGPort* port, SVGPathType& path, short x, short y,
                                HitDetails* details);
    // The geometric test alone, for the entry's record (null: the
    // element's own).
    bool hitTestContent(SVGPort* port, UDirectoryEntry* entry, SVGPathType& path,
                        SVGPointerEvents events, short x, short y);
    // Adds the shape to the clip the port is building; false without path
    // data. The port's matrix is left as it was.
    bool clipUtil(SVGPort* port, SVGPathType& path);

    // The path's bounding box in user units; false when the path has none
    // (no move-to, or a drawing operation before the first).
    static bool getPathBBox(SVGRectangle& box, const PathOp* ops, const float* data);
    // Adds the extrema strictly inside (0, 1) of one axis of the cubic
    // a t^3 + b t^2 + c t + d.
    static void ExpandBBoxByCubic(SVGRectangle2& box, float a, float b, float c, float d,
                                  bool isX);
    static void ExpandBBoxByX(SVGRectangle2& box, float x)
    {
        if (x < box.minX)
            box.minX = x;
        if (x > box.maxX)
            box.maxX = x;
    }
    static void ExpandBBoxByY(SVGRectangle2& box, float y)
    {
        if (y < box.minY)
            box.minY = y;
        if (y > box.maxY)
            box.maxY = y;
    }
    static void ExpandBBoxByPoint(SVGRectangle2& box, const float* point)
    {
        ExpandBBoxByX(box, point[0]);
        ExpandBBoxByY(box, point[1]);
    }
    // A point on an edge is inside.
    static bool IsPointOutsideBBox(const SVGRectangle2& box, const float* point)
    {
        return point[0] < box.minX || point[0] > box.maxX || point[1] < box.minY
            || point[1] > box.maxY;
    }
    static void processCritPoint(SVGRectangle2& box, float a, float b, float c, float d, float t,
                                 bool isX)
    {
        const float value = d + t * (c + t * (b + a * t));
        if (isX)
            ExpandBBoxByX(box, value);
        else
            ExpandBBoxByY(box, value);
    }

    // Gives one lock of a run back; a run no cache holds any more is then
    // freed. Null does nothing.
    static void releaseRun(SVGCachedZygRun* run);
    // Whether a path has anything to draw.
    static bool hasData(const SVGPathType& path);

protected:
    // Where the shape's layout and cache keys live for the port being
    // drawn: its entry in the port's current directory, else the element.
    class Record {
    public:
        Record(const SVGBasePathElementImpl& element, const SVGPort* port);
        Record(const SVGBasePathElementImpl& element, UDirectoryEntry* entry)
            : m_element(const_cast<SVGBasePathElementImpl&>(element)), m_entry(entry)
        {}

        UDirectoryEntry* entry() const { return m_entry; }
        bool changed() const;
        SVGLayout layout() const;
        void setLayout(const SVGLayout& layout) const;
        // The cache keys of this drawing: the entry's, else the element's.
        const SVGDrawnItemKeys& keys() const;
        // Unchanged, keeping the layout just stored.
        void markUnchangedAfterLayout() const;
        // Unchanged with the empty tight layout (nothing is drawn).
        void markUnchangedEmpty() const;

    private:
        SVGBasePathElementImpl& m_element;
        UDirectoryEntry* m_entry;
    };

    // The render cache shapes use on this port: none while a marker,
    // pattern or filter is drawn, or on an import port.
    SVGCache* cacheFor(SVGPort* port) const;
    // Computes the content bounds of the path (playing it unless it is in
    // the port already), stores them tight in the record and tells whether
    // they meet the port's clip rectangle.
    bool storeTightBounds(SVGPort* port, const Record& record, SVGPathType& path,
                          bool pathInPort, bool stroke, bool fill, SVGFillRule rule,
                          SVGLayout& working);

private:
    // Takes the element's own four items out of the render cache.
    void dropOwnCachedItems() const;
    // Paints one part of the shape.
    void paintPart(SVGPort* port, bool fill, SVGCachedZygRun* run, float alpha, bool shareZero,
                   bool setAlpha, SVGBlendingMode mode, SVGColorInterpolation interpolation);

};

#endif // SVG_BASE_PATH_ELEMENT_IMPL_H
