// Starting and stopping the binder as its host: the engine starts libBrix
// itself and runs its own binder client on the lookup function it gets.
#ifndef BRIX_HOST_H
#define BRIX_HOST_H

#include "MakerInterfaces.h"

// The binder's lookup function, or null when the binder or the client on
// it does not start (a binder that started is stopped again).
BrixGetProcAddressPtr BrixHostInit(void* host1, void* host2, BrixErrorReportPtr reportError);
BrixGetProcAddressPtr BrixSuballocHostInit(void* subAlloc1, void* subAlloc2, void* subAlloc3, void* subAlloc4,
                                           BrixErrorReportPtr reportError);
BrixGetProcAddressPtr BrixHostInitFull(void* host1, void* host2, void* subAlloc1, void* subAlloc2,
                                       void* subAlloc3, void* subAlloc4, BrixErrorReportPtr reportError);
// Stops the client, disarms the procedures dying objects call, then stops
// the binder.
void BrixHostTerminate();

// Forwarders to libBrix's exported entry points, as registered in the
// engine's function table; without the entry they do nothing and answer
// null or 0.
BrixGetProcAddressPtr BrixInitialize3(void* host1, void* host2, void* subAlloc1, void* subAlloc2, void* subAlloc3,
                                      void* subAlloc4, BrixErrorReportPtr reportError, int32_t startCounter);
int32_t BrixTerminate();

// The error report handed to the binder; the engine shows nothing.
void SVGBrixError(const char* message);

#endif // BRIX_HOST_H
