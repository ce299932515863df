/*
 * Keeps a per-thread chain of scopes, of which only the innermost is consulted, and matches ports
 * by their first port so that sub-ports count.
 */
#include "SVGDrawingStopCheck.h"

#include "SVGPort.h"

namespace {

// The innermost scope of this thread.
thread_local SVGDrawingStopCheck::Scope* t_scope = nullptr;

} // namespace

SVGDrawingStopCheck::Scope::Scope(SVGPort* port, SVGDrawingStopCheck* check)
    : m_port(port ? port->getFirstPort() : nullptr), m_check(check), m_outer(t_scope)
{
    t_scope = this;
}

SVGDrawingStopCheck::Scope::~Scope()
{
    t_scope = m_outer;
}

bool SVGDrawingStopCheck::Scope::stopped() const
{
    return m_stopped;
}

bool SVGDrawingStopCheck::leavesOut(SVGPort* port)
{
    Scope* scope = t_scope;
    if (!scope || !scope->m_check || !port || port->getFirstPort() != scope->m_port || port->drawingSpecial()
        || port->drawingFilter())
        return false;
    // With an interval of 16 the check is asked at the 16th element, the 32nd and so on, and no
    // more after it says stop.
    if (!scope->m_stopped && ++scope->m_count % kInterval == 0)
        scope->m_stopped = scope->m_check->drawingShouldStop();
    return scope->m_stopped;
}
