/*
 * Tries the two kinds of buffer in turn, deletes one that is not valid, and leaves the returned
 * one for the caller to delete.
 */
#include "X11OffscreenFactory.h"

#include "X11ImgOffscreen.h"
#include "X11OffscreenState.h"
#include "X11ShmOffscreen.h"
#include "XPOptions.h"

X11Offscreen* createX11Offscreen(Display* display, Window window, int x, int y, int width, int height)
{
    if (!display)
        return nullptr;
    if (!getBooleanOptionValue("xshm", true))
        X11OffscreenState::shmDisabled = true;
    // A remote server cannot reach this machine's shared memory.
    const char* name = DisplayString(display);
    if (name && name[0] == ':' && !X11OffscreenState::shmDisabled) {
        auto* shared = new X11ShmOffscreen(display, window, x, y, width, height);
        if (shared->isValid())
            return shared;
        // A failed build has also set shmDisabled, so later calls go straight to the image buffer.
        delete shared;
    }
    auto* image = new X11ImgOffscreen(display, window, x, y, width, height);
    if (image->isValid())
        return image;
    delete image;
    return nullptr;
}
