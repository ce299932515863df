// The path element: the path of its "d" attribute, and the measures
// scripts ask of it (total length, point at a distance).
#ifndef SVG_DRAW_PATH_ELEMENT_H
#define SVG_DRAW_PATH_ELEMENT_H

#include "SVGDrawMarker.h"
#include "SVGDrawShapeElement.h"

class SVGMeasuredPath;
class SVGScriptablePoint;

class SVGDrawPathElement : public SVGDrawShapeElement, public SVGDrawMarker {
public:
    SVGDrawMarker* markerHost() override { return this; }
    explicit SVGDrawPathElement(const SVGElementArguments& arguments);
    // The copy measures its path anew.
    SVGDrawPathElement(const SVGDrawPathElement& other);
    SVGDrawPathElement& operator=(const SVGDrawPathElement&) = delete;
    ~SVGDrawPathElement() override;

    int getClass() const override { return 65; }
    XPNode* cloneNodeShallow() const override { return new SVGDrawPathElement(*this); }
    const SVGPathType* getPathPtrOrNull() const override;
    bool getUserSpaceUnclippedBBox(SVGPort* port, SVGRectangle& box,
                                   ValuesBlockSelector block) const override;
    // Any change notice drops the measured path.
    void setElementChanged(bool changed, bool notifyParent) override;

    // Measured through the element's own transform, made on first request
    // and kept until the next change notice.
    SVGMeasuredPath* getMeasuredPath();
    // 0 without a measured path.
    float getTotalLength();
    // A new point (the caller owns it), or null for a distance below 0 or
    // beyond the total length, or a path without segments.
    SVGScriptablePoint* getPointAtLength(float distance);

protected:
    void beginImport(SVGPort* port, const SVGPathType& path) override;
    bool canImport(SVGPort* port) override { return port->canDoPathElement(); }
    void endImport(SVGPort* port) override { port->endPathElement(); }
    bool buildsPath() const override { return false; }

private:
    SVGMeasuredPath* m_measuredPath = nullptr;
};

#endif // SVG_DRAW_PATH_ELEMENT_H
