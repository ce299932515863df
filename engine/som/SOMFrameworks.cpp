// The framework registry: ids, records and giving up every handle of a
// framework when it leaves.
#include "SOMFrameworks.h"

#include <cstring>

#include "SOMHandleTable.h"
#include "SOMPeerIndex.h"
#include "XPMemory.h"

namespace {

// Indexed by framework id; index 0 is never used. The count is one more
// than the highest id ever given.
SOMFrameworkRecord_s* s_registry = nullptr;
int s_registryCount = 0;
uint32_t s_lastRegistration = 0;

uint32_t nextRegistration()
{
    if (++s_lastRegistration == 0)
        ++s_lastRegistration;
    return s_lastRegistration;
}

bool isFree(int id)
{
    return id >= s_registryCount || !s_registry[id].framework;
}

int chooseId(int wanted)
{
    if (wanted > 0 && wanted <= kSOMMaxFrameworkId && isFree(wanted))
        return wanted;
    for (int id = kSOMFirstFrameworkId; id < s_registryCount; ++id) {
        if (isFree(id))
            return id;
    }
    const int id = s_registryCount > kSOMFirstFrameworkId ? s_registryCount : kSOMFirstFrameworkId;
    return id <= kSOMMaxFrameworkId ? id : 0;
}

bool growRegistry(int count)
{
    if (count <= s_registryCount)
        return true;
    SOMFrameworkRecord_s* grown =
        static_cast<SOMFrameworkRecord_s*>(svg_calloc(static_cast<size_t>(count), sizeof(SOMFrameworkRecord_s)));
    if (!grown)
        return false;
    if (s_registry) {
        std::memcpy(grown, s_registry, static_cast<size_t>(s_registryCount) * sizeof(SOMFrameworkRecord_s));
        svg_free(s_registry);
    }
    s_registry = grown;
    s_registryCount = count;
    return true;
}

// Whether the flags ask for a peer index: only bit 25 without bit 24
// turns it off.
bool wantsPeerIndex(uint32_t flags)
{
    return (flags & kSOMFrameworkPeerIndexA) || !(flags & kSOMFrameworkPeerIndexB);
}

// The binding's procedures may be C++ code that throws; nothing of that
// may unwind through the package.
void callDelete(const SOMFramework_s* framework, void* peer, void* data)
{
    if (!framework->deleteProc)
        return;
    try {
        framework->deleteProc(framework, peer, data);
    } catch (...) {
    }
}

void giveUpObject(SOMObject* object, int id)
{
    try {
        object->setPeer(id, nullptr, kSOMPeerDefault);
        object->cleanup();
    } catch (...) {
    }
}

} // namespace

SOMFrameworkRecord_s* SOMGetFrameworkRecord(int id)
{
    if (id <= 0 || id >= s_registryCount || !s_registry[id].framework)
        return nullptr;
    return &s_registry[id];
}

bool SOMHasHandleTable(const SOMFrameworkRecord_s* record)
{
    return record && record->table;
}

SOMFrameworkRecord_s* SOMGetLiveFrameworkRecord(int id, uint32_t registration)
{
    SOMFrameworkRecord_s* record = SOMGetFrameworkRecord(id);
    if (!record || record->registration != registration || record->unregistering)
        return nullptr;
    return record;
}

int SOMRegisterFramework(SOMFramework_s* framework)
{
    // The package reads every field up to the find procedure.
    if (!framework || framework->size < sizeof(SOMFramework_s))
        return 0;
    const int id = chooseId(framework->id);
    if (!id || !growRegistry(id + 1))
        return 0;

    uint32_t handleBits = framework->handleBits;
    // Handles cross as 32-bit values, so a wider claim gets 32 bits.
    if (handleBits == 0 || handleBits > 32)
        handleBits = 32;

    SOMFrameworkRecord_s record = {};
    record.framework = framework;
    record.handleMask = handleBits == 32 ? UINT32_MAX : (uint32_t(1) << handleBits) - 1;
    record.firstHandle = 1;
    record.valueBits = SOMHandleValueBits(handleBits);
    // A handle that is an object's address can name anything: only a
    // trusted binding may have them, never one that runs scripts.
    const bool addressHandles = (framework->flags & kSOMFrameworkNoHandleTable)
                                && !(framework->flags & kSOMFrameworkUntrustedScript)
                                && record.handleMask == UINT32_MAX;
    if (!addressHandles && !SOMHandleTableCreate(record))
        return 0;
    if (wantsPeerIndex(framework->flags) && !SOMPeerIndexCreate(record)) {
        SOMHandleTableDestroy(record);
        return 0;
    }
    record.registration = nextRegistration();
    s_registry[id] = record;
    framework->id = id;
    framework->handleBits = handleBits;
    return id;
}

void SOMUnregisterFramework(int id)
{
    SOMFrameworkRecord_s* record = SOMGetFrameworkRecord(id);
    if (!record || record->unregistering)
        return;
    record->unregistering = true;
    SOMFramework_s* framework = record->framework;

    // Procedures and clean-ups called here may register frameworks (moving
    // the registry) or destroy other objects of this framework (clearing
    // their slots through SOMInvalidatePeer), so the slot is read afresh
    // each time. A throwing procedure does not stop the rest: the binding
    // takes its record back after this call, so nothing of it may stay.
    for (uint32_t index = 0;; ++index) {
        if (id >= s_registryCount)
            return;  // a clean-up terminated the whole package
        record = &s_registry[id];
        if (!record->table || index >= (uint32_t(1) << record->tableLog2))
            break;
        SOMHandleSlot_s& slot = record->table[index];
        const uint32_t handle = slot.handle;
        SOMObject* object = slot.object;
        void* peer = slot.peer;
        void* data = slot.data;
        slot.handle = 0;
        slot.object = nullptr;
        if (handle)
            callDelete(framework, peer, data);
        if (object)
            giveUpObject(object, id);
    }

    if (id >= s_registryCount)
        return;
    record = &s_registry[id];
    SOMHandleTableDestroy(*record);
    SOMPeerIndexDestroy(*record);
    framework->id = 0;
    *record = SOMFrameworkRecord_s{};
}

void* SOMFindFramework(const char* frameworkName, const char* objectName, int mode)
{
    if (!frameworkName)
        return nullptr;
    for (int id = 1; id < s_registryCount; ++id) {
        SOMFramework_s* framework = s_registry[id].framework;
        if (!framework || !framework->name || std::strcmp(framework->name, frameworkName) != 0)
            continue;
        if (mode == 1 && objectName && std::strcmp(objectName, "*Framework") == 0)
            return framework;
        return framework->find ? framework->find(framework, objectName, mode) : nullptr;
    }
    return nullptr;
}

bool SOMUnregisterAllFrameworks()
{
    if (!s_registry)
        return false;
    for (int id = 1; id < s_registryCount; ++id)
        SOMUnregisterFramework(id);
    svg_free(s_registry);
    s_registry = nullptr;
    s_registryCount = 0;
    return true;
}
