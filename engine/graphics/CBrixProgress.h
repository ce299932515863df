// Progress objects: a binder progress object held by the engine, and the
// engine-side progress the binder reports to. Nothing in the engine makes
// them yet; they complete the binder's progress interface.
#ifndef CBRIX_PROGRESS_H
#define CBRIX_PROGRESS_H

#include "CBrixClientBase.h"

class BrixClientProgress : public CBrixClientBase {
public:
    // False asks the work to stop.
    virtual bool Update(uint32_t done, uint32_t total) = 0;
};

class CBrixProgress {
public:
    CBrixProgress() = default;
    // Holds the object; adopted means the caller's reference passes over,
    // otherwise one is taken.
    explicit CBrixProgress(BrixProgress* progress, bool adopted = false);
    CBrixProgress(const CBrixProgress&) = delete;
    CBrixProgress& operator=(const CBrixProgress&) = delete;
    ~CBrixProgress();

    BrixProgress* getProgress() const { return m_progress; }

    // The binder progress object over the client, or null when the
    // interface cannot be bound (the client is then deleted here; otherwise
    // the binder owns it).
    static BrixProgress* _NewClientProgress(BrixClientProgress* client);

    static bool Init();
    static _t_BrixProgressInterface* fProcs;

    // Binds the interface; without it the object is dropped, otherwise a
    // reference is taken unless the caller's was adopted.
    void FinishConstruct(bool adopted);

private:

    BrixProgress* m_progress = nullptr;
};

#endif // CBRIX_PROGRESS_H
