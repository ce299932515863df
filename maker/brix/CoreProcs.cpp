// Suite "Brix": registering and finding procedures, and reporting errors.
#include "BrixProcedures.h"
#include "Runtime.h"
#include "UnregisterCount.h"

namespace brix {

void* lookupProcedure(const char* suite, const char* name, const char* type)
{
    return gRuntime ? gRuntime->procs.find(suite, name, type) : nullptr;
}

namespace procs {

int32_t BrixRegisterProcAddress(const char* suite, const char* name, const char* type, void* proc)
{
    if (!gRuntime)
        return 0;
    switch (gRuntime->procs.add(suite, name, type, proc)) {
    case ProcRegistry::Outcome::Refused:
        return 0;
    case ProcRegistry::Outcome::Replaced:
        // Tables cached by clients still hold the old procedure.
        noteUnregistration();
        return 1;
    case ProcRegistry::Outcome::Added:
    case ProcRegistry::Outcome::Unchanged:
        break;
    }
    return 1;
}

void BrixReportError(const BrixError* error)
{
    if (!gRuntime || !gRuntime->reportError || !gRuntime->errors.isLive(error))
        return;
    gRuntime->reportError(error->message->text);
}

int32_t BrixUnregisterInterface(const char* suite)
{
    if (!gRuntime || !gRuntime->procs.removeSuite(suite))
        return 0;
    noteUnregistration();
    return 1;
}

uint32_t BrixGetUnregisterCount(void)
{
    return unregisterCount();
}

int32_t BrixIsMultiThreaded(void)
{
    // Nothing in the binder is locked; every caller uses one thread.
    return 0;
}

}  // namespace procs
}  // namespace brix
