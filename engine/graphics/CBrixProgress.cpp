/*
 * Holds a counted binder progress object, and lets the binder report to an engine client through
 * the plain procedure update. Construction and _NewClientProgress both call Init themselves, so
 * neither needs an earlier one.
 */
#include "CBrixProgress.h"

_t_BrixProgressInterface* CBrixProgress::fProcs = nullptr;

namespace {

uint8_t update(void* client, uint32_t done, uint32_t total)
{
    // No exception may cross into the binder; an Update that throws answers 0, the same as asking
    // the work to stop.
    try {
        return BrixClientCallback::clientOf<BrixClientProgress>(client)->Update(done, total) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

} // namespace

CBrixProgress::CBrixProgress(BrixProgress* progress, bool adopted) : m_progress(progress)
{
    FinishConstruct(adopted);
}

CBrixProgress::~CBrixProgress()
{
    if (m_progress && fProcs)
        fProcs->Release(m_progress);
}

void CBrixProgress::FinishConstruct(bool adopted)
{
    if (!Init()) {
        m_progress = nullptr;
        return;
    }
    // The destructor releases whatever m_progress holds, so an object whose reference was refused
    // has to be forgotten here.
    if (m_progress && !adopted && !fProcs->AddRef(m_progress))
        m_progress = nullptr;
}

BrixProgress* CBrixProgress::_NewClientProgress(BrixClientProgress* client)
{
    return BrixClientCallback::handOver<BrixProgress>(client, Init(), [](BrixProgress** result, void* c) {
        return fProcs->NewClientProgress(result, c, &update, &BrixClientCallback::destroy);
    });
}

bool CBrixProgress::Init()
{
    fProcs = GetGlobalBrixProgressInterfaceProcs();
    return fProcs != nullptr;
}
