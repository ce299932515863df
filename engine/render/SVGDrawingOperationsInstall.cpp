// The operations through which the element layer makes the render cache,
// tells the changed-areas list its origin, applies an element's transform,
// clip and mask, moves cached layouts and measures on a port of its own.
#include "DrawUtils.h"

#include <new>

#include "ChangedAreas.h"
#include "SVGCache.h"
#include "SVGDrawSVGElement.h"
#include "SVGDrawingOperations.h"
#include "SVGZygPort.h"

namespace {

SVGCache* newRenderCache(int32_t maxSize, int32_t afterPurgeSize)
{
    return new (std::nothrow) SVGCache(maxSize, afterPurgeSize);
}

void deleteRenderCache(SVGCache* cache)
{
    delete cache;
}

void setAreasOrigin(ChangedAreas* areas, int x, int y)
{
    areas->setOrigin(x, y);
}

void ignoreNextArea(ChangedAreas* areas, bool ignore)
{
    areas->ignoreNextArea(ignore);
}

SVGPort* newMeasuringPort()
{
    return new (std::nothrow) SVGZygPort();
}

void rootViewportRectangle(const SVGElementImpl& root, SVGRectangle* rect, bool honourOverflow,
                           float scale)
{
    const auto* svg = dynamic_cast<const SVGDrawSVGElement*>(&root);
    if (!svg) {
        rect->makeEmpty();
        return;
    }
    svg->getViewportRectangle(nullptr, rect, honourOverflow, scale);
}

const SVGDrawingOperations s_operations = {
    &newRenderCache,     &deleteRenderCache, &setAreasOrigin,
    &ignoreNextArea,     &DrawUtils::doConcat, &DrawUtils::doClip,
    &DrawUtils::doMask,  &DrawUtils::transformLayout, &newMeasuringPort,
    &rootViewportRectangle};

} // namespace

void DrawUtils::installOperations()
{
    SVGDrawingOperations::install(&s_operations);
}
