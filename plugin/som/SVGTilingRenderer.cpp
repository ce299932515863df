/*
 * Creates or wraps an engine tiling renderer and defines its calls from the shared method table,
 * from which the index enum is also expanded.
 */
#include "SVGTilingRenderer.h"

#include "ProxyCall.h"
#include "ViewerImports.h"

namespace {

enum { PLOVER_TILING_RENDERER_METHODS(PLOVER_PROXY_INDEX) };

} // namespace

SVGTilingRenderer::SVGTilingRenderer() : SOMImported(false)
{
    // The class id is 0 until the viewer list has been resolved.
    createInstance(viewerClassId(kSVGTilingRendererClass));
}

SVGTilingRenderer::SVGTilingRenderer(SOMHandle_s handle) : SOMImported(handle)
{
}

void SVGTilingRenderer::setHandle(SOMHandle_s handle)
{
    storeHandle(handle);
}

#define PLOVER_DEFINE_MEMBER(name, model, kind, Result, Params, Args) \
    PLOVER_PROXY_DEFINE(SVGTilingRenderer, kSVGTilingRendererClass, name, Result, Params, Args)
PLOVER_TILING_RENDERER_METHODS(PLOVER_DEFINE_MEMBER)
#undef PLOVER_DEFINE_MEMBER
