/*
 * Defines the view proxy's members from its method table, next to constructors for a new engine
 * view or an existing handle.
 */
#include "BaseSVGRenderer.h"

#include "ProxyCall.h"
#include "ViewerImports.h"

namespace {

enum { PLOVER_SVG_RENDERER_METHODS(PLOVER_PROXY_INDEX) };

} // namespace

// The base runs first, so the framework is registered before the class id is looked up.
BaseSVGRenderer::BaseSVGRenderer() : SOMImported(true)
{
    createInstance(viewerClassId(kSVGRendererClass));
}

BaseSVGRenderer::BaseSVGRenderer(SOMHandle_s handle) : SOMImported(handle)
{
}

void BaseSVGRenderer::setHandle(SOMHandle_s handle)
{
    storeHandle(handle);
}

#define PLOVER_DEFINE_MEMBER(name, model, kind, Result, Params, Args) \
    PLOVER_PROXY_DEFINE(BaseSVGRenderer, kSVGRendererClass, name, Result, Params, Args)
PLOVER_SVG_RENDERER_METHODS(PLOVER_DEFINE_MEMBER)
#undef PLOVER_DEFINE_MEMBER
