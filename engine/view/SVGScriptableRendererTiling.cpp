// Printing: the host renders the document tile by tile through a tiling
// renderer of this view.
#include "SVGScriptableRenderer.h"

#include "SVGTilingRendererImpl.h"

SOMObject* SVGScriptableRenderer::createTilingRenderer(bool flag)
{
    return new SVGTilingRendererImpl(this, flag);
}
