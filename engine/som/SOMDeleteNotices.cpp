#include "SOMDeleteNotices.h"

#include "SOMFrameworks.h"
#include "XPMemory.h"

namespace {

struct Notice : XPAllocated {
    int id;
    SOMFramework_s* framework;
    void* peer;
    void* data;
    Notice* next;
};

// Constant-initialised and without destructors: objects die, and frameworks
// are told, during the library's last unload steps too, after every other
// static object is gone.
int s_destructionDepth = 0;
Notice* s_first = nullptr;
Notice* s_last = nullptr;

void tell(int id, SOMFramework_s* framework, void* peer, void* data)
{
    // The binding may have gone since the object was invalidated; its
    // record is then no longer the package's to call.
    const SOMFrameworkRecord_s* record = SOMGetFrameworkRecord(id);
    if (!record || record->framework != framework || !framework->deleteProc)
        return;
    // Called at the end of a destructor: nothing may unwind out of here.
    try {
        framework->deleteProc(framework, peer, data);
    } catch (...) {
    }
}

} // namespace

void SOMBeginDestruction()
{
    ++s_destructionDepth;
}

void SOMEndDestruction()
{
    if (s_destructionDepth > 0)
        --s_destructionDepth;
    if (s_destructionDepth > 0)
        return;
    // A procedure may destroy further objects; their notices join the
    // queue (or go out from a nested end) and keep their order.
    while (Notice* notice = s_first) {
        s_first = notice->next;
        if (!s_first)
            s_last = nullptr;
        const Notice told = *notice;
        delete notice;
        tell(told.id, told.framework, told.peer, told.data);
    }
}

void SOMNotifyDeleted(int id, SOMFramework_s* framework, void* peer, void* data)
{
    if (s_destructionDepth == 0) {
        tell(id, framework, peer, data);
        return;
    }
    Notice* notice = new (std::nothrow) Notice;
    if (!notice) {
        // Out of memory: telling now is better than never.
        tell(id, framework, peer, data);
        return;
    }
    notice->id = id;
    notice->framework = framework;
    notice->peer = peer;
    notice->data = data;
    notice->next = nullptr;
    if (s_last)
        s_last->next = notice;
    else
        s_first = notice;
    s_last = notice;
}
