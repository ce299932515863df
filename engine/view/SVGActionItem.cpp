#include "SVGActionItem.h"

namespace {

// Tokens name actions to cancel them; counting on across every view
// object of the process keeps a token from one view from cancelling
// another's action.
uint64_t s_nextToken = 0;

} // namespace

SVGActionItem::SVGActionItem(uint64_t due)
    : m_token(s_nextToken++), m_due(due)
{
}

uint64_t SVGActionItem::doIt(SVGScriptableRenderer*)
{
    m_scheduled = false;
    return kDone;
}

void SVGActionItem::cancel(SVGScriptableRenderer*) {}
