/*
 * Ties the owned DOM implementation to the adapter for its lifetime and deletes removed listeners.
 */
#include "SVGContextAdapter.h"

#include "XPEventListener.h"

SVGContextAdapter::SVGContextAdapter()
{
    m_implementation.setXPContext(this);
}

SVGContextAdapter::~SVGContextAdapter()
{
    m_implementation.setXPContext(nullptr);
}

void SVGContextAdapter::eventListenerRemoved(XPEventListener* listener)
{
    delete listener;
}
