/*
 * Carries out two engine actions, matched by exact name: "close" tears down a window the host
 * owns, and "copySVG" claims the PRIMARY selection for the widget's window. Other names do
 * nothing.
 */
#include "XtHostActionSupport.h"

#include <X11/Xatom.h>

#include <cstring>

#include "XtVistane.h"

namespace {

// A null action matches no name.
bool isAction(const SOM_STR& action, const char* name)
{
    SOM_STR copy(action);
    const char* text = copy.isNull() ? nullptr : copy.getUTF8Str();
    return text && std::strcmp(text, name) == 0;
}

} // namespace

bool XtHostActionSupport::supportsAction(const SOM_STR& action)
{
    return isAction(action, "close") || isAction(action, "copySVG");
}

void XtHostActionSupport::performAction(const SOM_STR& action, const SOM_STR&)
{
    XtVistane* host = viewHost();
    if (!host)
        return;
    if (isAction(action, "close")) {
        const Widget widget = static_cast<Widget>(host->getWidget());
        if (!m_ownsWindow || !widget)
            return;
        // The host lets go of the widget before it is destroyed; the local pointer outlasts the
        // detach.
        host->detach(false);
        XtDestroyWidget(widget);
    } else if (isAction(action, "copySVG")) {
        // No data moves here: X asks the selection's owner when another client pastes.
        if (const Widget widget = realizedWidget())
            XSetSelectionOwner(XtDisplay(widget), XA_PRIMARY, XtWindow(widget), CurrentTime);
    }
}
