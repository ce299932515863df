#include "X11OffscreenState.h"

#include <sys/shm.h>

bool X11OffscreenState::shmDisabled = false;
bool X11OffscreenState::shmMessagePrinted = false;
bool X11OffscreenState::imageMessagePrinted = false;
X11OffscreenState::ShmGetProc X11OffscreenState::shmGet = ::shmget;
X11OffscreenState::CreateShmPixmapProc X11OffscreenState::createShmPixmap = XShmCreatePixmap;

namespace {

bool s_errorSeen = false;
XErrorHandler s_previousHandler = nullptr;

int noteError(Display*, XErrorEvent*)
{
    s_errorSeen = true;
    return 0;
}

} // namespace

namespace X11ErrorCatcher {

// Xlib's default handler ends the process on any error; a refused shared
// segment must only make the buffer fall back.
void begin(Display* display)
{
    XSync(display, False);
    s_errorSeen = false;
    s_previousHandler = XSetErrorHandler(noteError);
}

bool end(Display* display)
{
    XSync(display, False);
    XSetErrorHandler(s_previousHandler);
    s_previousHandler = nullptr;
    return !s_errorSeen;
}

} // namespace X11ErrorCatcher
