#include "InternalJavaScriptEngine.h"

namespace {

[[noreturn]] void notFound()
{
    throw SOMErrorInfo_s{kSOMErrorMethodNotFound, 0, nullptr};
}

} // namespace

void InternalJavaScriptEngine::cleanup()
{
    if (!m_peers.hasPeers())
        delete this;
}

void InternalJavaScriptEngine::setWindowObject(SOMObject*)
{
    notFound();
}

void InternalJavaScriptEngine::setEvtObject(XPEvent*)
{
    notFound();
}

void InternalJavaScriptEngine::evalScript(long, bool, const XPString&)
{
    notFound();
}
