/*
 * Registers the view layer's classes, C interfaces and method bindings with the object model. A
 * static initializer calls the installer at load, and later callers may repeat it; the refusals of
 * each table are added into one count.
 */
#include "ViewBindings.h"

#include "AsyncPostStatusImpl.h"
#include "BinaryDataImpl.h"
#include "HostInterfaceStubs.h"
#include "InternalJavaScriptEngine.h"
#include "SOMCallThunks.h"
#include "SOMPackageTables.h"
#include "SOMURLConnection.h"
#include "SVGRendererBindings.h"
#include "SVGScriptableRenderer.h"
#include "SVGTilingRendererImpl.h"
#include "SVGWindowObject.h"
#include "VistaneException.h"

namespace {

// Method ids are the rows of the package's viewer module.
const SOMMethodBinding_s g_bindings[] = {
    SOMBind<&BinaryDataImpl::setLength>(323),
    SOMBind<&BinaryDataImpl::getLength>(324),
    SOMBind<&BinaryDataImpl::getCrc32>(325),
    SOMBind<&BinaryDataImpl::set>(326),
    SOMBind<&BinaryDataImpl::get>(327),
};

// Initializers in one file run from top to bottom, so this must stay below g_bindings, which the
// installer reads.
const size_t g_refusedAtLoad = ViewInstallBindings();

} // namespace

size_t ViewInstallBindings()
{
    VistaneException::install();
    SOMSetClassFactory(BinaryDataImpl::kClassId, &SOMDefaultFactory<BinaryDataImpl>);
    SOMSetClassCInterface(BinaryDataImpl::kClassId, &BinaryDataImpl::getCInterface);
    SOMSetClassFactory(InternalJavaScriptEngine::kClassId, &SOMDefaultFactory<InternalJavaScriptEngine>);
    SOMSetClassFactory(SVGScriptableRenderer::kClassId, &SOMDefaultFactory<SVGScriptableRenderer>);
    SOMSetClassCInterface(SVGScriptableRenderer::kClassId, &SVGScriptableRenderer::getCInterface);
    // Zero means that every binding was accepted. C++ leaves the order of these calls open, so no
    // installer here may rely on another one having run.
    return SOMRegisterMethodBindings(g_bindings, sizeof g_bindings / sizeof g_bindings[0]) +
           SVGRendererInstallBindings() + installHostInterfaceStubs() + SOMURLConnection::installBindings() +
           SVGWindowObject::installBindings() + AsyncPostStatusImpl::installBindings() + SVGTilingRendererImpl::installBindings();
}
