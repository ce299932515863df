// The X state the plug-in shares across its instances: the display of the
// first window the browser gave, and the atoms the window host uses for
// its window protocol and for the PRIMARY selection. Set up once by
// XtSVG_init; later displays are not taken.
#ifndef XT_SVG_INIT_H
#define XT_SVG_INIT_H

#include <X11/Xlib.h>

struct XtSVGState {
    Display* display = nullptr;
    // Image buffers converted for the window are written least significant
    // byte first.
    int imageByteOrder = LSBFirst;
    Atom wmProtocols = None;
    Atom wmDeleteWindow = None;
    Atom text = None;
    Atom compoundText = None;
    Atom utf8String = None;
    Atom targets = None;
    Atom multiple = None;
    // Marks a window that shows part of a drawing in progress
    // (XtPartialPicture).
    Atom partialPicture = None;
};

// The first call takes the display and interns the atoms; the option
// "xshm" false turns shared memory off for the process. Later calls do
// nothing; a null display is ignored.
void XtSVG_init(Display* display);

// The state; its display is null until XtSVG_init took one.
const XtSVGState& xtSVGState();

#endif // XT_SVG_INIT_H
