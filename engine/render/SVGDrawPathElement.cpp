/*
 * Supplies the path element's geometry from its "d" attribute and answers length queries from a
 * measured path. Both queries go through getMeasuredPath, which builds the object on demand and
 * keeps it until setElementChanged deletes it. The element owns that object, so a pointer to it
 * must not be held across a change notice.
 */
#include "SVGDrawPathElement.h"

#include "SVGMeasuredPath.h"
#include "SVGScriptablePoint.h"

namespace {

// What an element without "d" measures: a path of no operations.
const SVGPathType& emptyPath()
{
    static const SVGPathType path;
    return path;
}

} // namespace

SVGDrawPathElement::SVGDrawPathElement(const SVGElementArguments& arguments)
    : SVGDrawShapeElement(arguments, 0x489)
{
}

// m_measuredPath stays null in the copy; sharing the pointer would have both destructors delete
// it.
SVGDrawPathElement::SVGDrawPathElement(const SVGDrawPathElement& other)
    : SVGDrawShapeElement(other)
{
}

SVGDrawPathElement::~SVGDrawPathElement()
{
    delete m_measuredPath;
}

const SVGPathType* SVGDrawPathElement::getPathPtrOrNull() const
{
    return static_cast<const SVGPathType*>(
        getTraitList().getTraitValuePtr(kAnimatedValues, kShapeAtomD, false));
}

bool SVGDrawPathElement::getUserSpaceUnclippedBBox(SVGPort*, SVGRectangle& box,
                                                   ValuesBlockSelector) const
{
    return attributePathBBox(box);
}

void SVGDrawPathElement::setElementChanged(bool changed, bool notifyParent)
{
    SVGDrawShapeElement::setElementChanged(changed, notifyParent);
    delete m_measuredPath;
    // Nulling makes the next query measure again and keeps the destructor from deleting twice.
    m_measuredPath = nullptr;
}

SVGMeasuredPath* SVGDrawPathElement::getMeasuredPath()
{
    if (!m_measuredPath) {
        const SVGPathType* path = getPathPtrOrNull();
        // The transform goes into the measurement, so a changed transform needs a change notice
        // too.
        m_measuredPath = (path ? *path : emptyPath()).getMeasuredPath(getTransform());
    }
    return m_measuredPath;
}

float SVGDrawPathElement::getTotalLength()
{
    const SVGMeasuredPath* measured = getMeasuredPath();
    return measured ? measured->getLength() : 0;
}

SVGScriptablePoint* SVGDrawPathElement::getPointAtLength(float distance)
{
    const SVGMeasuredPath* measured = getMeasuredPath();
    float x = 0;
    float y = 0;
    if (!measured || !measured->calcPoint(distance, &x, &y, nullptr, nullptr))
        return nullptr;
    return new SVGScriptablePoint(x, y);
}

void SVGDrawPathElement::beginImport(SVGPort* port, const SVGPathType& path)
{
    port->beginPathElement(this, path.getOps(), path.getData());
}
