/*
 * Walks up the Xt parents of a plug-in's widget to the one named Navigator and replaces that
 * window's WM_NAME property with the title, encoded as compound text.
 */
#include "XtWindowTitle.h"

#include <X11/Xutil.h>

#include <cstring>

bool setNavigatorWindowTitle(Widget view, const char* title)
{
    int drawingAreas = 0;
    for (Widget widget = view ? XtParent(view) : nullptr; widget; widget = XtParent(widget)) {
        const char* name = XtName(widget);
        if (!name || !*name)
            return false;
        if (std::strcmp(name, "Navigator") == 0) {
            Window window = XtWindow(widget);
            if (!window)
                return false;
            char* text = const_cast<char*>(title ? title : "");
            XTextProperty property{};
            // A positive result counts characters that had no conversion; the property exists then
            // too, so just negative results are failures.
            if (XmbTextListToTextProperty(XtDisplay(widget), &text, 1, XCompoundTextStyle, &property) < 0)
                return false;
            XSetWMName(XtDisplay(widget), window, &property);
            XFree(property.value);
            return true;
        }
        if (std::strcmp(name, "drawingArea") == 0 && ++drawingAreas > 1)
            return false;
    }
    return false;
}
