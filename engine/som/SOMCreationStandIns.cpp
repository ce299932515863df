// Object creation and import as far as they go before factories and host
// stubs are wired into the class table: every class answers that it has
// neither, through the error record or a 0 handle, never with a success it
// did not have.
#include "SOMPackage.h"

#include "SOMFrameworks.h"
#include "SOMPackageTables.h"

namespace {

void setError(SOMErrorInfo_s* error, uint32_t code, int32_t extra, const char* text)
{
    if (!error)
        return;
    error->code = code;
    error->extra = extra;
    error->text = text;
}

} // namespace

SOMHandle_s SOMCreateInstance(int classId, int framework, SOMErrorInfo_s* error, void* data)
{
    if (!SOMIsClassId(classId)) {
        setError(error, 10, classId, nullptr);
        return nullptr;
    }
    const SOMClassInfo_s& row = s_SOMClassTable[classId];
    if (error) {
        error->code = 1;
        error->text = row.name;
    }
    if (!row.factory) {
        setError(error, 10, classId, row.name);
        return nullptr;
    }
    if (!SOMGetFrameworkRecord(framework)) {
        setError(error, 5, framework, row.name);
        return nullptr;
    }
    // Factories are wired in together with the call frames and the
    // exception mapping they run under; until then no class has one.
    setError(error, 17, classId, row.name);
    return nullptr;
}

SOMHandle_s SOMImportObject(int classId, int framework, void* foreignPeer)
{
    // Host stubs are not wired in yet, so no class accepts an import.
    (void)classId;
    (void)framework;
    (void)foreignPeer;
    return nullptr;
}
