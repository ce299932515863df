// The frame of one package call in progress, on the caller's stack. Frames
// chain from the innermost (SOMStackGet) outward, so engine code can tell
// which framework is calling; a chain deeper than 25 frames below the
// outermost refuses the call instead of running it.
#ifndef SOM_AUTO_FRAME_H
#define SOM_AUTO_FRAME_H

#include "SOMRecords.h"

class SOMAutoFrame {
public:
    enum { kMaxDepth = 25 };

    // Pushes the frame; throws SOMErrorInfo_s {18, 0, null} ("Stack
    // overflow") instead when its depth would exceed kMaxDepth.
    SOMAutoFrame(int classId, int method, const SOMFramework_s* framework, void* data);
    SOMAutoFrame(const SOMAutoFrame&) = delete;
    SOMAutoFrame& operator=(const SOMAutoFrame&) = delete;
    ~SOMAutoFrame();

    const SOMCallFrame_s& frame() const { return m_frame; }

    // The innermost frame, null when no call is in progress.
    static SOMCallFrame_s* s_stack;

private:
    SOMCallFrame_s m_frame;
};

// The package lock around every engine entry. This system runs on one
// thread and both do nothing; the guard keeps the pairing when an
// exception passes.
void SOMPackageLock();
int SOMPackageUnlock();

class SOMPackageLockGuard {
public:
    SOMPackageLockGuard() { SOMPackageLock(); }
    SOMPackageLockGuard(const SOMPackageLockGuard&) = delete;
    SOMPackageLockGuard& operator=(const SOMPackageLockGuard&) = delete;
    ~SOMPackageLockGuard() { SOMPackageUnlock(); }
};

#endif // SOM_AUTO_FRAME_H
