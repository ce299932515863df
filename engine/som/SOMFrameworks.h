// Frameworks (language bindings registered with the package) and the
// handles by which each of them names engine objects.
//
// A framework with a handle table names an object by a small integer that
// maps back to the object through one masked table index. An object keeps
// its handle as its peer entry under the framework id, so it gets the same
// handle for as long as the handle lives. A framework may bind its own
// value (its peer) and one data word to each handle, and find a handle
// again from its peer through the peer index.
//
// Handle values: the low bits hold the smallest free value counted from 1;
// the bits above it hold the generation of that value, raised each time
// the value is freed. A handle that a client keeps after it was released
// therefore stops being valid instead of naming the next object that gets
// the same value. See SOMHandleTable.h for the exact layout.
#ifndef SOM_FRAMEWORKS_H
#define SOM_FRAMEWORKS_H

#include <cstdint>

#include "SOMObject.h"
#include "SOMRecords.h"

// One handle of a framework; handle 0 marks a free slot.
struct SOMHandleSlot_s {
    uint32_t handle;
    // Generation that the slot's value carries the next time it is given
    // out (while taken: the one it carries now).
    uint32_t generation;
    SOMObject* object;
    void* peer;  // the framework's own value for the object, null until bound
    void* data;  // one word for the framework
};

// One peer known to the peer index. The index holds the bucket heads; a
// head whose peer is null is an empty bucket.
struct SOMPeerHashEntry_s {
    void* peer;
    SOMHandle_s handle;
    SOMPeerHashEntry_s* next;
};

enum {
    kSOMFirstFrameworkId = 3,        // ids given out when none is asked for start here
    kSOMMaxFrameworkId = INT16_MAX,  // framework ids are 16-bit peer keys
    kSOMInitialTableLog2 = 6,        // 64 slots at registration
    kSOMPeerIndexSize = 117
};

// The package's record of one registered framework, indexed by its id.
struct SOMFrameworkRecord_s {
    SOMFramework_s* framework;   // null when the id is free
    uint32_t handleMask;         // (1 << handle bits) - 1, all ones for 32 bits
    uint32_t firstHandle;        // always 1
    SOMHandleSlot_s* table;      // null for frameworks without a handle table
    uint32_t tableLog2;          // log2 of the table's slot count, 0 without a table
    SOMPeerHashEntry_s* peerIndex;  // kSOMPeerIndexSize bucket heads, or null
    uint32_t peerIndexSize;
    uint32_t peerCount;
    uint32_t valueBits;          // low handle bits that hold the value, the rest the generation
    bool unregistering;          // handles are being given up: no new ones
    // Names this registration among all registrations ever made (never 0):
    // a framework that leaves and registers again, even with the same
    // record and id, is another one.
    uint32_t registration;
};

// --- Package functions ---------------------------------------------------

// API 3: registers the binding's record and answers the id given (also
// written into the record); 0 when the record is unusable or no id is left.
int SOMRegisterFramework(SOMFramework_s* framework);
// API 4: gives up every handle of the framework and frees its id.
void SOMUnregisterFramework(int id);
// API 5: the registered framework named `frameworkName` (lowest id first):
// its record for ("*Framework", 1), else what its find procedure answers.
void* SOMFindFramework(const char* frameworkName, const char* objectName, int mode);

// API 41: frees a handle that has no peer bound, calling the object's
// cleanup; a handle that still has a peer is left alone.
void SOMReleaseHandle(int id, SOMHandle_s handle);
// API 42
void* SOMGetHandlePeer(int id, SOMHandle_s handle);
// API 43: binds (null: unbinds) the framework's peer and keeps the peer
// index in step.
void SOMSetHandlePeer(int id, SOMHandle_s handle, void* peer);
// API 44: the handle indexed for the peer, or 0.
SOMHandle_s SOMFindHandleByPeer(int id, void* peer);
// API 45: the class id of the object behind the handle, 0 when none.
int SOMGetHandleClass(int id, SOMHandle_s handle);
// API 46: the same object as a handle of framework `toId` (made there when
// needed). Framework id 0 stands for plain object addresses.
SOMHandle_s SOMConvertHandle(int fromId, SOMHandle_s handle, int toId);
// API 47, 48
void SOMSetHandleData(int id, SOMHandle_s handle, void* data);
void* SOMGetHandleData(int id, SOMHandle_s handle);

// The default peer invalidator: an engine object that a framework names is
// being destroyed. Clears the handle, drops the peer from the index and
// tells the framework through its delete procedure.
void SOMInvalidatePeer(int id, void* value);

// --- Engine-side operations ----------------------------------------------

// The record when 0 < id < count and it holds a framework, else null. The
// pointer is good until the next registration.
SOMFrameworkRecord_s* SOMGetFrameworkRecord(int id);
bool SOMHasHandleTable(const SOMFrameworkRecord_s* record);
// The record of framework `id` while the registration named by
// `registration` lasts and is not being torn down; else null. For engine
// objects that keep calling a framework after they were handed to it.
SOMFrameworkRecord_s* SOMGetLiveFrameworkRecord(int id, uint32_t registration);

// The object's handle in the framework, made when it has none; 0 for a
// null object, an unknown id or a full table. Without a handle table the
// handle is the object's address.
SOMHandle_s SOMGetObjectHandle(int id, SOMObject* object);
// A handle for an object the framework is being handed; an object that
// already has a live handle there keeps it (two handles for one object
// would leave one naming it after it died).
SOMHandle_s SOMNewHandle(int id, SOMObject* object);
// The slot of a valid handle, else null.
SOMHandleSlot_s* SOMLookupHandle(SOMFrameworkRecord_s* record, SOMHandle_s handle);
// Gives a handle up: removes the object's entry for the framework and
// clears the slot; with `cleanUp` then calls the object's cleanup.
void SOMFreeHandle(int id, SOMHandle_s handle, bool cleanUp);
// Enters a peer into the framework's peer index (no-op without an index),
// for peers that a framework imports.
void SOMIndexPeer(int id, void* peer, SOMHandle_s handle);
// Converts a string variant in place to the framework's string encoding
// (UTF-8 for an unknown framework).
void SOMConvertStringForFramework(int id, SOMVariant_s* variant);
// Unregisters every framework in id order and frees the registry; false
// when there was no registry.
bool SOMUnregisterAllFrameworks();

// Handles as the integers they stand for.
inline uintptr_t SOMHandleValue(SOMHandle_s handle)
{
    return reinterpret_cast<uintptr_t>(handle);
}
inline SOMHandle_s SOMHandleFromValue(uintptr_t value)
{
    return reinterpret_cast<SOMHandle_s>(value);
}

#endif // SOM_FRAMEWORKS_H
