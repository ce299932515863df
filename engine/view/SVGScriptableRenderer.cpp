#include "SVGScriptableRenderer.h"

#include <cstring>

#include "SOMPackage.h"
#include "VistaneException.h"

namespace {

const SVGSharedOffscreenInterface_s kSharedOffscreen = {
    &SVGScriptableRenderer::setSharedOffscreen,
    &SVGScriptableRenderer::setHWND,
    &SVGScriptableRenderer::startDrawThread,
    &SVGScriptableRenderer::endDrawThread,
    &SVGScriptableRenderer::scheduleImmediatePaint,
};

bool calledFromScript()
{
    const SOMCallFrame_s* frame = SOMStackGet();
    return frame && frame->framework && (frame->framework->flags & kSOMFrameworkUntrustedScript);
}

} // namespace

SVGScriptableRenderer::SVGScriptableRenderer()
{
    if (calledFromScript())
        throw VistaneException(VistaneException::SECURITY_VIOLATION_ERR);
}

void SVGScriptableRenderer::cleanup()
{
    if (!hasPeers())
        delete this;
}

const void* SVGScriptableRenderer::getCInterface(const char* name, int version)
{
    if (!name || std::strcmp(name, "SharedOffscreen") != 0 || version != 2)
        return nullptr;
    return &kSharedOffscreen;
}

void SVGScriptableRenderer::setSharedOffscreen(void*, int, int, int, const char*, void*) {}

void SVGScriptableRenderer::setHWND(void*, void*) {}

void SVGScriptableRenderer::startDrawThread(void*, void*, SVGDrawThreadCallback,
                                            SVGDrawThreadCallback)
{
}

void SVGScriptableRenderer::endDrawThread(void*) {}

void SVGScriptableRenderer::scheduleImmediatePaint(void*, long, long, long, long) {}
