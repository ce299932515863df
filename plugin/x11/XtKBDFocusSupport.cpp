#include "XtKBDFocusSupport.h"

bool XtKBDFocusSupport::setFocus(bool takeFocus)
{
    const Widget widget = realizedWidget();
    if (!widget)
        return false;
    if (!takeFocus)
        return true;
    Display* display = XtDisplay(widget);
    XWindowAttributes attributes{};
    // Focus on a window that is not viewable is a protocol error, which
    // would end the process; such a window cannot take the focus.
    if (!XGetWindowAttributes(display, XtWindow(widget), &attributes) || attributes.map_state != IsViewable)
        return false;
    XSetInputFocus(display, XtWindow(widget), RevertToParent, CurrentTime);
    return true;
}
