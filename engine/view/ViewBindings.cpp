#include "ViewBindings.h"

#include "BinaryDataImpl.h"
#include "HostInterfaceStubs.h"
#include "InternalJavaScriptEngine.h"
#include "SOMPackageTables.h"
#include "SVGScriptableRenderer.h"
#include "VistaneException.h"

namespace {

void* createBinaryData()
{
    return static_cast<SOMObject*>(new BinaryDataImpl());
}

void* createScriptEngine()
{
    return static_cast<SOMObject*>(new InternalJavaScriptEngine());
}

void* createRenderer()
{
    return static_cast<SOMObject*>(new SVGScriptableRenderer());
}

const size_t g_refusedAtLoad = ViewInstallBindings();

} // namespace

size_t ViewInstallBindings()
{
    VistaneException::install();
    SOMSetClassFactory(BinaryDataImpl::kClassId, &createBinaryData);
    SOMSetClassCInterface(BinaryDataImpl::kClassId, &BinaryDataImpl::getCInterface);
    SOMSetClassFactory(InternalJavaScriptEngine::kClassId, &createScriptEngine);
    SOMSetClassFactory(SVGScriptableRenderer::kClassId, &createRenderer);
    SOMSetClassCInterface(SVGScriptableRenderer::kClassId, &SVGScriptableRenderer::getCInterface);
    return installHostInterfaceStubs();
}
