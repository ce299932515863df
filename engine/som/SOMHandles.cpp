// The package functions on handles, and the peer invalidator that keeps
// handles consistent when an engine object dies.
#include "SOMFrameworks.h"

#include "SOMDeleteNotices.h"
#include "SOMHandleTable.h"
#include "SOMPeerIndex.h"

namespace {

// Frameworks without a handle table name an object by its address. That is
// the address of its SOMObject part, not getThis(): such a handle comes
// back as a SOMObject*, and for a class whose base offsets are measured
// from elsewhere in the object the two differ.
SOMObject* addressObject(SOMHandle_s handle)
{
    return reinterpret_cast<SOMObject*>(handle);
}

SOMHandle_s addressHandle(SOMObject* object)
{
    return reinterpret_cast<SOMHandle_s>(object);
}

// The handle the object remembers for this framework, when it still names
// the object (a stale or placeholder entry does not).
SOMHandle_s liveHandleOf(SOMFrameworkRecord_s* record, int id, SOMObject* object)
{
    SOMHandle_s handle = static_cast<SOMHandle_s>(object->getPeer(id));
    SOMHandleSlot_s* slot = SOMLookupHandle(record, handle);
    return slot && slot->object == object ? handle : nullptr;
}

// The object behind a handle of a known framework, or null.
SOMObject* objectOf(SOMFrameworkRecord_s* record, SOMHandle_s handle)
{
    if (!record || !handle)
        return nullptr;
    if (!SOMHasHandleTable(record))
        return addressObject(handle);
    SOMHandleSlot_s* slot = SOMLookupHandle(record, handle);
    return slot ? slot->object : nullptr;
}

} // namespace

SOMHandleSlot_s* SOMLookupHandle(SOMFrameworkRecord_s* record, SOMHandle_s handle)
{
    return record ? SOMHandleTableFind(*record, SOMHandleValue(handle)) : nullptr;
}

SOMHandle_s SOMNewHandle(int id, SOMObject* object)
{
    SOMFrameworkRecord_s* record = SOMGetFrameworkRecord(id);
    if (!record || !object)
        return nullptr;
    if (!SOMHasHandleTable(record))
        return addressHandle(object);
    if (SOMHandle_s existing = liveHandleOf(record, id, object))
        return existing;
    if (record->unregistering)
        return nullptr;
    const uint32_t value = SOMHandleTableAdd(*record, object);
    if (!value)
        return nullptr;
    SOMHandle_s handle = SOMHandleFromValue(value);
    object->setPeer(id, handle, kSOMPeerDefault);
    // Without its peer entry the object could not clear the slot when it
    // dies, and the slot would outlive it.
    if (object->getPeer(id) != handle) {
        SOMHandleTableClear(*record, *SOMLookupHandle(record, handle));
        return nullptr;
    }
    return handle;
}

SOMHandle_s SOMGetObjectHandle(int id, SOMObject* object)
{
    return SOMNewHandle(id, object);
}

void SOMFreeHandle(int id, SOMHandle_s handle, bool cleanUp)
{
    SOMFrameworkRecord_s* record = SOMGetFrameworkRecord(id);
    if (!record || !handle)
        return;
    SOMObject* object = nullptr;
    if (SOMHasHandleTable(record)) {
        SOMHandleSlot_s* slot = SOMLookupHandle(record, handle);
        if (!slot)
            return;
        object = slot->object;
        if (object)
            object->setPeer(id, nullptr, kSOMPeerDefault);
        // An index entry left behind would hand the freed handle out again.
        if (SOMPeerHashEntry_s* entry = SOMPeerIndexFind(*record, slot->peer)) {
            if (entry->handle == handle)
                SOMPeerIndexRemove(*record, slot->peer);
        }
        SOMHandleTableClear(*record, *slot);
    } else {
        object = addressObject(handle);
    }
    // An object whose destruction has started is never cleaned up again.
    if (cleanUp && object && !SOMIsRetired(object))
        object->cleanup();
}

void SOMIndexPeer(int id, void* peer, SOMHandle_s handle)
{
    SOMFrameworkRecord_s* record = SOMGetFrameworkRecord(id);
    if (!record)
        return;
    if (SOMPeerHashEntry_s* entry = SOMPeerIndexInsert(*record, peer))
        entry->handle = handle;
}

void SOMReleaseHandle(int id, SOMHandle_s handle)
{
    if (!SOMGetHandlePeer(id, handle))
        SOMFreeHandle(id, handle, true);
}

void* SOMGetHandlePeer(int id, SOMHandle_s handle)
{
    SOMFrameworkRecord_s* record = SOMGetFrameworkRecord(id);
    if (!record || !handle)
        return nullptr;
    if (!SOMHasHandleTable(record))
        return addressObject(handle)->getPeer(id);
    SOMHandleSlot_s* slot = SOMLookupHandle(record, handle);
    return slot ? slot->peer : nullptr;
}

void SOMSetHandlePeer(int id, SOMHandle_s handle, void* peer)
{
    SOMFrameworkRecord_s* record = SOMGetFrameworkRecord(id);
    if (!record || !handle)
        return;
    void* oldPeer = nullptr;
    if (SOMHasHandleTable(record)) {
        SOMHandleSlot_s* slot = SOMLookupHandle(record, handle);
        if (!slot)
            return;
        oldPeer = slot->peer;
        slot->peer = peer;
    } else {
        SOMObject* object = addressObject(handle);
        oldPeer = object->getPeer(id);
        object->setPeer(id, peer, kSOMPeerDefault);
    }
    if (!record->peerIndex)
        return;
    // Without flag bit 24 only a peer that was indexed already (at import)
    // passes its entry on to the new peer.
    const bool removed = oldPeer && SOMPeerIndexRemove(*record, oldPeer);
    if (peer && (removed || (record->framework->flags & kSOMFrameworkPeerIndexA))) {
        if (SOMPeerHashEntry_s* entry = SOMPeerIndexInsert(*record, peer))
            entry->handle = handle;
    }
}

SOMHandle_s SOMFindHandleByPeer(int id, void* peer)
{
    SOMFrameworkRecord_s* record = SOMGetFrameworkRecord(id);
    if (!record)
        return nullptr;
    SOMPeerHashEntry_s* entry = SOMPeerIndexFind(*record, peer);
    return entry ? entry->handle : nullptr;
}

int SOMGetHandleClass(int id, SOMHandle_s handle)
{
    SOMObject* object = objectOf(SOMGetFrameworkRecord(id), handle);
    return object ? object->getClass() : 0;
}

SOMHandle_s SOMConvertHandle(int fromId, SOMHandle_s handle, int toId)
{
    if (!handle)
        return nullptr;
    SOMObject* object = nullptr;
    if (fromId == 0) {
        object = addressObject(handle);
    } else {
        SOMFrameworkRecord_s* from = SOMGetFrameworkRecord(fromId);
        if (!from)
            return nullptr;
        object = objectOf(from, handle);
    }
    if (!object)
        return nullptr;
    if (toId == 0)
        return addressHandle(object);
    return SOMGetObjectHandle(toId, object);
}

void SOMSetHandleData(int id, SOMHandle_s handle, void* data)
{
    if (SOMHandleSlot_s* slot = SOMLookupHandle(SOMGetFrameworkRecord(id), handle))
        slot->data = data;
}

void* SOMGetHandleData(int id, SOMHandle_s handle)
{
    SOMHandleSlot_s* slot = SOMLookupHandle(SOMGetFrameworkRecord(id), handle);
    return slot ? slot->data : nullptr;
}

void SOMInvalidatePeer(int id, void* value)
{
    SOMFrameworkRecord_s* record = SOMGetFrameworkRecord(id);
    if (!record)
        return;
    void* peer = value;
    void* data = nullptr;
    if (SOMHasHandleTable(record)) {
        SOMHandleSlot_s* slot = SOMLookupHandle(record, static_cast<SOMHandle_s>(value));
        if (!slot)
            return;
        peer = slot->peer;
        data = slot->data;
        SOMHandleTableClear(*record, *slot);
    }
    SOMPeerIndexRemove(*record, peer);
    SOMNotifyDeleted(id, record->framework, peer, data);
}
