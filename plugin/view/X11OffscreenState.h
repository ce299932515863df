// What the X11 buffers share across the process: whether shared memory is
// off for good (the option "xshm" was false, or a shared-memory step failed
// once), which one-time messages were printed, and the two system calls
// that tests replace to make a step fail.
#ifndef X11_OFFSCREEN_STATE_H
#define X11_OFFSCREEN_STATE_H

#include <sys/types.h>

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

struct X11OffscreenState {
    static bool shmDisabled;
    static bool shmMessagePrinted;
    static bool imageMessagePrinted;

    using ShmGetProc = int (*)(key_t key, size_t size, int flags);
    using CreateShmPixmapProc = Pixmap (*)(Display* display, Drawable drawable, char* data,
                                           XShmSegmentInfo* segment, unsigned width, unsigned height,
                                           unsigned depth);
    static ShmGetProc shmGet;
    static CreateShmPixmapProc createShmPixmap;
};

// Runs `work`, then waits for the server's answer, with X errors caught
// instead of ending the process; true when the server reported none.
template <typename Work>
bool runCatchingXErrors(Display* display, Work work);

namespace X11ErrorCatcher {
void begin(Display* display);
bool end(Display* display);
} // namespace X11ErrorCatcher

template <typename Work>
bool runCatchingXErrors(Display* display, Work work)
{
    X11ErrorCatcher::begin(display);
    const bool done = work();
    return X11ErrorCatcher::end(display) && done;
}

#endif // X11_OFFSCREEN_STATE_H
