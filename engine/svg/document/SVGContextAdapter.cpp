#include "SVGContextAdapter.h"

#include "XPEventListener.h"

namespace {

const unsigned short kEmptyStatus[1] = {0};

} // namespace

SVGContextAdapter::SVGContextAdapter()
{
    m_urlManager.setContext(this);
}

SVGContextAdapter::~SVGContextAdapter()
{
    // From here on no framework reaches this object (SOMDeleteNotices.h).
    retirePeers();
}

void SVGContextAdapter::eventListenerRemoved(XPEventListener* listener)
{
    delete listener;
}

const unsigned short* SVGContextAdapter::getDefaultStatus() const
{
    return kEmptyStatus;
}

bool SVGContextAdapter::evalScript(int, bool, const XPString&, const XPString& script)
{
    return evaluateScript(script);
}
