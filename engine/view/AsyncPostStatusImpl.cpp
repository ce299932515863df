#include "AsyncPostStatusImpl.h"

#include "SVGScriptableRenderer.h"

AsyncPostStatusImpl::AsyncPostStatusImpl(SVGScriptableRenderer* view)
    : m_view(view)
{
    if (m_view)
        m_view->addAsyncPostStatusImpl(this);
}

AsyncPostStatusImpl::~AsyncPostStatusImpl()
{
    if (m_view)
        m_view->removeAsyncPostStatusImpl(this);
}
