// Objects a client gets besides method results: new objects of the
// creatable classes, and engine stubs for the host objects it hands over.
#include "SOMPackage.h"

#include "SOMAutoFrame.h"
#include "SOMFrameworks.h"
#include "SOMMethodBindings.h"
#include "SOMPackageTables.h"

namespace {

// A stub of a framework with a handle table is made with this stand-in
// peer, which its new handle replaces at once.
void* const kPlaceholderPeer = reinterpret_cast<void*>(4096);

// An object nobody could be handed: it goes the way its last release
// would send it.
void dropUnhanded(SOMObject* object)
{
    try {
        object->cleanup();
    } catch (...) {
    }
}

} // namespace

SOMHandle_s SOMCreateInstance(int classId, int framework, SOMErrorInfo_s* error, void* data)
{
    SOMErrorInfo_s ignoredError;
    if (!error)
        error = &ignoredError;
    if (!SOMIsClassId(classId)) {
        SOMSetError(error, 10, classId, nullptr);
        return nullptr;
    }
    const SOMClassInfo_s& row = s_SOMClassTable[classId];
    // Preset for a factory that answers nothing.
    error->code = 1;
    error->text = row.name;
    if (!row.factory) {
        SOMSetError(error, 10, classId, row.name);
        return nullptr;
    }
    const SOMFrameworkRecord_s* record = SOMGetFrameworkRecord(framework);
    if (!record) {
        SOMSetError(error, 5, framework, row.name);
        return nullptr;
    }

    SOMObject* object = nullptr;
    try {
        SOMPackageLockGuard lock;
        // The constructor may look at the frame to learn who is asking.
        SOMAutoFrame frame(classId, 0, record->framework, data);
        object = static_cast<SOMObject*>(row.factory());
    } catch (...) {
        SOMRecordCurrentException(error, row.name);
        return nullptr;
    }
    if (!object)
        return nullptr;
    SOMHandle_s handle = SOMNewHandle(framework, object);
    if (!handle)
        dropUnhanded(object);
    return handle;
}

SOMHandle_s SOMImportObject(int classId, int framework, void* foreignPeer)
{
    SOMFrameworkRecord_s* record = SOMGetFrameworkRecord(framework);
    if (!record || record->unregistering || !SOMIsClassId(classId))
        return nullptr;
    const SOMStubCreateProc create = s_SOMClassTable[classId].stubCreate;
    if (!create)
        return nullptr;
    const bool withTable = SOMHasHandleTable(record);

    SOMObject* stub = nullptr;
    try {
        stub = static_cast<SOMObject*>(create(record->framework, withTable ? kPlaceholderPeer : foreignPeer));
    } catch (...) {
        return nullptr;
    }
    if (!stub)
        return nullptr;
    SOMHandle_s handle = SOMNewHandle(framework, stub);
    if (!handle) {
        // The placeholder is no handle: nobody may be told it went away.
        stub->setPeer(framework, nullptr, kSOMPeerDefault);
        dropUnhanded(stub);
        return nullptr;
    }
    if (withTable)
        SOMLookupHandle(SOMGetFrameworkRecord(framework), handle)->peer = foreignPeer;
    // A null peer names nothing a framework could look up.
    if (foreignPeer)
        SOMIndexPeer(framework, foreignPeer, handle);
    return handle;
}
