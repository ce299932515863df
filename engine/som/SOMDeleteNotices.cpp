#include "SOMDeleteNotices.h"

#include <deque>

#include "SOMFrameworks.h"

namespace {

struct Notice {
    int id;
    SOMFramework_s* framework;
    void* peer;
    void* data;
};

int s_destructionDepth = 0;

std::deque<Notice>& waitingNotices()
{
    static std::deque<Notice> s_notices;
    return s_notices;
}

void tell(const Notice& notice)
{
    // The binding may have gone since the object was invalidated; its
    // record is then no longer the package's to call.
    const SOMFrameworkRecord_s* record = SOMGetFrameworkRecord(notice.id);
    if (!record || record->framework != notice.framework || !notice.framework->deleteProc)
        return;
    // Called at the end of a destructor: nothing may unwind out of here.
    try {
        notice.framework->deleteProc(notice.framework, notice.peer, notice.data);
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
    std::deque<Notice>& notices = waitingNotices();
    while (!notices.empty()) {
        const Notice notice = notices.front();
        notices.pop_front();
        tell(notice);
    }
}

void SOMNotifyDeleted(int id, SOMFramework_s* framework, void* peer, void* data)
{
    const Notice notice{id, framework, peer, data};
    if (s_destructionDepth == 0) {
        tell(notice);
        return;
    }
    try {
        waitingNotices().push_back(notice);
    } catch (...) {
        // Out of memory: telling now is better than never.
        tell(notice);
    }
}
