// What the seven basic shapes share beyond the path base: drawing, layout,
// hit testing and clipping all start from the shape's path, which is
// either an attribute's value (path, polyline, polygon) or built from the
// shape's geometry on each use (rect, circle, ellipse, line), and an
// import port hears of the shape through its own callbacks.
#ifndef SVG_DRAW_SHAPE_ELEMENT_H
#define SVG_DRAW_SHAPE_ELEMENT_H

#include "SVGBasePathElementImpl.h"
#include "SVGElementClasses.h"
#include "SVGPathType.h"

class SVGDrawShapeElement : public SVGBasePathElementImpl {
public:
    // The element constructor; the class gives its presentation groups.
    SVGDrawShapeElement(const SVGElementArguments& arguments, unsigned long presentationGroups);
    SVGDrawShapeElement(const SVGDrawShapeElement& other) = default;

    void draw(SVGPort* port, ValuesBlockSelector block) override;
    SVGLayout doLayout(SVGPort* port, ChangedAreas* areas, ValuesBlockSelector block, bool forced,
                       SVGLayoutStatusValue status) override;
    bool hitTest(SVGPort* port, short x, short y, HitDetails* details) override;
    bool clip(SVGPort* port, ValuesBlockSelector block) override;

    // The value of the shape's path attribute (animated block); null when
    // absent, and for shapes built from their geometry.
    virtual const SVGPathType* getPathPtrOrNull() const { return nullptr; }

protected:
    // The import port's begin callback with the shape's geometry, its
    // capability query and its end callback.
    virtual void beginImport(SVGPort* port, const SVGPathType& path) = 0;
    virtual bool canImport(SVGPort* port) = 0;
    virtual void endImport(SVGPort* port) = 0;
    // Whether the shape is built from its geometry rather than kept as an
    // attribute.
    virtual bool buildsPath() const { return true; }
    // A zero size in the geometry disables the shape's rendering (its
    // stroke too); its path and box stay.
    virtual bool isRenderingDisabled(SVGPort*) const { return false; }

    // The box of the attribute's path; the empty rectangle and false
    // without one.
    bool attributePathBBox(SVGRectangle& box) const;
    // A length attribute of the animated block in user units.
    float lengthTrait(SVGPort* port, const CParentLink* link, int atom,
                      SVGPort::LengthType type) const
    {
        return getSVGLengthTrait(port, link, atom, false, type);
    }
    // The same through the port's draw-tree link.
    float geometryLength(SVGPort* port, int atom, SVGPort::LengthType type) const
    {
        return lengthTrait(port, SVGPort::drawTreeParentLinkOf(port), atom, type);
    }

private:
    // The shape's path: the attribute's value, or `built` filled by
    // fillPath; null when the shape has none to draw.
    SVGPathType* pathFor(SVGPort* port, SVGPathType& built) const;
    // A shape without a path (or whose rendering is disabled) ends its
    // layout record's change with nothing drawn.
    void resetWithoutPath(SVGPort* port);
};

// Atoms of the geometry attributes the shapes read.
enum SVGShapeAtom : int {
    kShapeAtomCx = 148,
    kShapeAtomCy = 149,
    kShapeAtomD = 150,
    kShapeAtomHeight = 281,
    kShapeAtomPoints = 470,
    kShapeAtomR = 488,
    kShapeAtomRx = 520,
    kShapeAtomRy = 521,
    kShapeAtomWidth = 681,
    kShapeAtomX = 685,
    kShapeAtomX1 = 689,
    kShapeAtomX2 = 690,
    kShapeAtomY = 716,
    kShapeAtomY1 = 717,
    kShapeAtomY2 = 718
};

#endif // SVG_DRAW_SHAPE_ELEMENT_H
