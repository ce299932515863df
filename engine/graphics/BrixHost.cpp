/*
 * Starts and stops the binder through the entry points in the engine's function table. Both
 * shorter start functions funnel into BrixHostInitFull, which starts the binder and then the
 * engine's client on the lookup function it gets. BrixHostTerminate takes them down in reverse,
 * client first, and the start counter then takes whatever the binder's stop answers.
 */
#include "BrixHost.h"

#include "BrixClient.h"
#include "SVGZygPortStatics.h"

namespace {

// Raised on every start and handed to the binder, which gives it back at
// its stop.
int32_t s_hostStartCounter = 0;

} // namespace

BrixGetProcAddressPtr BrixHostInit(void* host1, void* host2, BrixErrorReportPtr reportError)
{
    return BrixHostInitFull(host1, host2, nullptr, nullptr, nullptr, nullptr, reportError);
}

BrixGetProcAddressPtr BrixSuballocHostInit(void* subAlloc1, void* subAlloc2, void* subAlloc3, void* subAlloc4,
                                           BrixErrorReportPtr reportError)
{
    return BrixHostInitFull(nullptr, nullptr, subAlloc1, subAlloc2, subAlloc3, subAlloc4, reportError);
}

BrixGetProcAddressPtr BrixHostInitFull(void* host1, void* host2, void* subAlloc1, void* subAlloc2,
                                       void* subAlloc3, void* subAlloc4, BrixErrorReportPtr reportError)
{
    // Raised before the call, so the first start passes 1.
    ++s_hostStartCounter;
    BrixGetProcAddressPtr lookup = BrixInitialize3(host1, host2, subAlloc1, subAlloc2, subAlloc3, subAlloc4,
                                                   reportError, s_hostStartCounter);
    if (!lookup)
        return nullptr;
    if (BrixClientInit(lookup))
        return lookup;
    // The binder came up but our client cannot use it: stop it again.
    if (SVGZygPortStatics::s_VelmarFunctionTable.BrixTerminate)
        s_hostStartCounter = BrixTerminate();
    return nullptr;
}

void BrixHostTerminate()
{
    BrixClientTerminate();
    // Has to come before the binder stops: wrappers that die later still call release through the
    // bound tables.
    BrixDisarmCachedProcedures();
    // Tested here although BrixTerminate tests it too: without the entry the forwarder answers 0,
    // which would overwrite the counter.
    if (SVGZygPortStatics::s_VelmarFunctionTable.BrixTerminate)
        s_hostStartCounter = BrixTerminate();
}

BrixGetProcAddressPtr BrixInitialize3(void* host1, void* host2, void* subAlloc1, void* subAlloc2, void* subAlloc3,
                                      void* subAlloc4, BrixErrorReportPtr reportError, int32_t startCounter)
{
    BrixInitialize3Ptr entry = SVGZygPortStatics::s_VelmarFunctionTable.BrixInitialize3;
    return entry ? entry(host1, host2, subAlloc1, subAlloc2, subAlloc3, subAlloc4, reportError, startCounter)
                 : nullptr;
}

int32_t BrixTerminate()
{
    BrixTerminatePtr entry = SVGZygPortStatics::s_VelmarFunctionTable.BrixTerminate;
    return entry ? entry() : 0;
}

void SVGBrixError(const char*) {}
