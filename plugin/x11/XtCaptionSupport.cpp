/*
 * Converts the title to an X text property and names the realized widget's window with it; a null
 * title gives an empty name.
 */
#include "XtCaptionSupport.h"

#include <X11/Xutil.h>

void XtCaptionSupport::setTitle(const SOM_STR& text)
{
    const Widget widget = realizedWidget();
    if (!widget)
        return;
    SOM_STR title(text);
    const char* platform = title.isNull() ? nullptr : title.getPlatformStr();
    char* list[1] = {const_cast<char*>(platform ? platform : "")};
    // A positive result only counts unconvertible characters and still yields a property, so just
    // negative ones give up.
    XTextProperty property{};
    Display* display = XtDisplay(widget);
    // Compound text carries any character of the user's locale.
    if (XmbTextListToTextProperty(display, list, 1, XCompoundTextStyle, &property) < Success)
        return;
    XSetWMName(display, XtWindow(widget), &property);
    XFree(property.value);
}
