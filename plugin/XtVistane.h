// The view host of one instance: the view core (BaseVistane) with the
// browser's widget to draw into.
//
// For now attaching to a widget only records it: the X window, its events,
// its off-screen buffers and copies to the screen, and the host supports
// that need the window come with the window. Until then nothing is drawn
// to the screen and nothing of the window is handed to the view object.
#ifndef XT_VISTANE_H
#define XT_VISTANE_H

#include <cstdio>

#include "BaseVistane.h"

class XtVistane : public BaseVistane {
public:
    XtVistane() = default;
    ~XtVistane() override;

    // Records the widget to draw into; `addReference` is not used.
    void attachTo(void* widget, bool addReference);
    // Forgets the widget; `removeHandlers` is not used.
    void detach(bool removeHandlers);
    // Whether the widgets belong to the browser (their event handlers are
    // then never removed).
    void setWidgetsOwnedByBrowser(bool owned) { m_widgetsOwnedByBrowser = owned; }
    // Hands the view object the supports that depend on the window: none
    // exist yet, so nothing is handed over.
    void setupSupportObjects();

    void* attachedWidget() const { return m_widget; }
    void* getWidget() const { return m_widget; }

    // Renders the document into the PostScript file for the area of the
    // page (points); the last two numbers are not used.
    void print(std::FILE* file, int x, int y, int width, int height, bool embedded, int, int);

private:
    void* m_widget = nullptr;
    bool m_widgetsOwnedByBrowser = false;
};

#endif // XT_VISTANE_H
