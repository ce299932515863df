/*
 * Pairs seven shape class ids with functions that build the matching element, and installs or
 * clears them together. Both entry points walk one table, so an added row is registered and
 * cleared alike.
 */
#include "SVGShapeElementMakers.h"

#include "SVGDrawEllipseElement.h"
#include "SVGDrawLineElement.h"
#include "SVGDrawPathElement.h"
#include "SVGDrawPolyElements.h"
#include "SVGDrawRectElement.h"

namespace {

// Gives each constructor the same plain function type, so the table can hold its address; the
// caller gets a raw pointer from new.
template <class Element>
SVGElementImpl* make(const SVGElementArguments& arguments)
{
    return new Element(arguments);
}

struct ShapeMaker {
    SVGElementClassId id;
    SVGElementMaker maker;
};

const ShapeMaker kShapeMakers[] = {
    {SVGElementClassId::SVGDrawPathElement, &make<SVGDrawPathElement>},
    {SVGElementClassId::SVGDrawRectElement, &make<SVGDrawRectElement>},
    {SVGElementClassId::SVGDrawCircleElement, &make<SVGDrawCircleElement>},
    {SVGElementClassId::SVGDrawEllipseElement, &make<SVGDrawEllipseElement>},
    {SVGElementClassId::SVGDrawLineElement, &make<SVGDrawLineElement>},
    {SVGElementClassId::SVGDrawPolylineElement, &make<SVGDrawPolylineElement>},
    {SVGElementClassId::SVGDrawPolygonElement, &make<SVGDrawPolygonElement>},
};

} // namespace

void SVGRegisterShapeElementMakers()
{
    for (const ShapeMaker& shape : kShapeMakers)
        SVGRegisterElementMaker(shape.id, shape.maker);
}

void SVGUnregisterShapeElementMakers()
{
    // A null maker replaces each one set at registration.
    for (const ShapeMaker& shape : kShapeMakers)
        SVGRegisterElementMaker(shape.id, nullptr);
}
