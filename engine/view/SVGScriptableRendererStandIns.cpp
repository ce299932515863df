// Members of the host's interface whose work belongs to pieces still to
// come. Each refuses with NOT_IMPLEMENTED_ERR, which the host receives as
// a failed call, rather than answering as if the work were done.
#include "SVGScriptableRenderer.h"

#include "VistaneException.h"

namespace {

[[noreturn]] void notImplemented()
{
    throw VistaneException(VistaneException::NOT_IMPLEMENTED_ERR);
}

} // namespace

SOMObject* SVGScriptableRenderer::createTilingRenderer(bool) { notImplemented(); }
