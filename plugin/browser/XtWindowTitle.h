// Titles of the browser windows whose page is one full-page instance.
#ifndef XT_WINDOW_TITLE_H
#define XT_WINDOW_TITLE_H

#include <X11/Intrinsic.h>

// Gives the Netscape 4 main window around `view` the title: the first
// ancestor named "Navigator", looked for from the widget's parent and not
// past a second widget named "drawingArea" (the page is then in a frame,
// not the whole window). False when none was found.
bool setNavigatorWindowTitle(Widget view, const char* title);

#endif // XT_WINDOW_TITLE_H
