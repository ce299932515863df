/*
 * Fills one static state from the first non-null display and hands it out read-only; before that,
 * readers find a null display and None atoms.
 */
#include "XtSVGInit.h"

#include "X11OffscreenState.h"
#include "XPOptions.h"
#include "XtPartialPicture.h"

namespace {

XtSVGState s_state;

} // namespace

void XtSVG_init(Display* display)
{
    if (s_state.display || !display)
        return;
    s_state.display = display;
    s_state.imageByteOrder = LSBFirst;
    // Only ever sets the flag: an absent option counts as true and leaves it as it was.
    if (!getBooleanOptionValue("xshm", true))
        X11OffscreenState::shmDisabled = true;
    // False makes the server create a name it does not know yet.
    s_state.wmProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
    s_state.wmDeleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    s_state.text = XInternAtom(display, "TEXT", False);
    s_state.compoundText = XInternAtom(display, "COMPOUND_TEXT", False);
    s_state.utf8String = XInternAtom(display, "UTF8_STRING", False);
    s_state.targets = XInternAtom(display, "TARGETS", False);
    s_state.multiple = XInternAtom(display, "MULTIPLE", False);
    s_state.partialPicture = XInternAtom(display, kPartialPictureProperty, False);
}

const XtSVGState& xtSVGState()
{
    return s_state;
}
