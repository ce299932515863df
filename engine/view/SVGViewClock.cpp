/*
 * Answers the time through one process-wide function pointer, read afresh on each call.
 */
#include "SVGViewClock.h"

#include "XPClock.h"

namespace {

SVGViewClock::Source s_source = nullptr;

} // namespace

uint64_t SVGViewClock::now()
{
    return s_source ? s_source() : getMillisecondClock();
}

void SVGViewClock::setSource(Source source)
{
    s_source = source;
}
