/*
 * Runs drawing, layout, hit testing and clipping of a shape by first resolving one path and then
 * handing it to the helpers of the path base. pathFor decides whether that path is filled into a
 * stack object or taken from the attribute, and a null result sends each caller down its own
 * nothing-to-show branch. Drawing and layout still settle the changed state there: in the layout
 * record when the port's directory has an entry for the shape, on the element itself otherwise.
 */
#include "SVGDrawShapeElement.h"

#include "SVGDrawDocument.h"

#include "UDirectoryEntry.h"
#include "UDirectory.h"

SVGDrawShapeElement::SVGDrawShapeElement(const SVGElementArguments& arguments,
                                         unsigned long presentationGroups)
    : SVGBasePathElementImpl(arguments.name, arguments.prefix, arguments.ns,
                             arguments.attributes, arguments.document, arguments.traitList)
{
    setAndParseAllowedPresentationAttributes(presentationGroups);
}

// The caller owns `built` and must keep it alive as long as it uses the result, which may point at
// it. A returned attribute value must not be written to, despite the non-const type.
SVGPathType* SVGDrawShapeElement::pathFor(SVGPort* port, SVGPathType& built) const
{
    if (buildsPath()) {
        fillPath(port, built);
        return &built;
    }
    // The attribute's own value is drawn from in place; only shapes that
    // build their path write into it (fillPath).
    return const_cast<SVGPathType*>(getPathPtrOrNull());
}

void SVGDrawShapeElement::resetWithoutPath(SVGPort* port)
{
    UDirectory* directory = port->getUDirectory();
    if (directory && directory->findEntry(this, 0)) {
        Record(*this, port).markUnchangedEmpty();
        return;
    }
    if (elementChanged())
        resetBranchBoundsDevAndMarkUnchanged(this, true);
}

void SVGDrawShapeElement::draw(SVGPort* port, ValuesBlockSelector block)
{
    const bool isImport = port->isImport();
    SVGPathStaticOpsType built;
    SVGPathType* path = pathFor(port, built);
    if (!path) {
        resetWithoutPath(port);
        return;
    }
    bool pathHandled = false;
    if (isImport) {
        // beginImport runs before the capability query and is paired with endImport below, even
        // when rendering is disabled. A shape without a path has already returned, so the port
        // hears neither call for it.
        beginImport(port, *path);
        pathHandled = canImport(port);
    }
    if (isRenderingDisabled(port) && !isImport) {
        if (Record(*this, port).changed())
            resetWithoutPath(port);
    } else {
        drawUtil(port, block, *path, isImport, pathHandled);
    }
    if (isImport) {
        // The port records the shape's own children (titles,
        // descriptions) as a group would pass them.
        drawChildrenForImport(port, block, this);
        endImport(port);
    }
}

SVGLayout SVGDrawShapeElement::doLayout(SVGPort* port, ChangedAreas* areas,
                                        ValuesBlockSelector block, bool,
                                        SVGLayoutStatusValue status)
{
    SVGPathStaticOpsType built;
    SVGPathType* path = pathFor(port, built);
    if (!path || isRenderingDisabled(port)) {
        const Record record(*this, port);
        if (!record.entry() && elementChanged())
            resetBranchBoundsDevAndMarkUnchanged(this, true);
        else if (record.entry())
            record.entry()->markAsUnchanged();
        record.setLayout(SVGLayout::tightEmptyLayout);
        return SVGLayout::tightEmptyLayout;
    }
    return doLayoutUtil(port, *path, areas, block, status);
}

bool SVGDrawShapeElement::hitTest(SVGPort* port, short x, short y, HitDetails* details)
{
    SVGPathStaticOpsType built;
    SVGPathType* path = pathFor(port, built);
    if (!path || isRenderingDisabled(port))
        return false;
    return hitTestUtil(port, *path, x, y, details) != nullptr;
}

bool SVGDrawShapeElement::clip(SVGPort* port, ValuesBlockSelector)
{
    SVGPathStaticOpsType built;
    SVGPathType* path = pathFor(port, built);
    // Disabled rendering isn't tested here, unlike in hitTest, so a shape with a zero size still
    // clips with whatever path it has.
    return path && clipUtil(port, *path);
}

bool SVGDrawShapeElement::attributePathBBox(SVGRectangle& box) const
{
    const SVGPathType* path = getPathPtrOrNull();
    if (!path || !getPathBBox(box, path->getOps(), path->getData())) {
        box = SVGRectangle::emptyRect;
        return false;
    }
    return true;
}
