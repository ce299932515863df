#include "ViewBindings.h"

#include "BinaryDataImpl.h"
#include "HostInterfaceStubs.h"
#include "InternalJavaScriptEngine.h"
#include "SOMPackageTables.h"
#include "SOMURLConnection.h"
#include "SVGScriptableRenderer.h"
#include "VistaneException.h"

namespace {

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
    return installHostInterfaceStubs() + SOMURLConnection::installBindings();
}
