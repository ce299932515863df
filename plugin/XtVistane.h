// The view host of one instance: the plug-in's side of the engine's view
// object, which it creates and owns through its proxy base.
//
// For now only what an instance needs to load a document: the client size
// is passed on to the view object. The X window, its events, the off-screen
// buffer and the host supports handed to the view object come with the
// window; until then attaching to a widget only records it, and nothing is
// drawn or handed over.
#ifndef XT_VISTANE_H
#define XT_VISTANE_H

#include "BaseSVGRenderer.h"

class XtVistane : public BaseSVGRenderer {
public:
    // Makes the engine's view object (the first one opens the engine) with
    // its rendering options at 1.
    XtVistane();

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

    // Tells the view object a new client size; false when the size is
    // unchanged.
    bool setSize(int width, int height);
    // Copies a rectangle of the buffer to the window: there is no buffer
    // or window yet, so nothing is copied.
    void blitToScreen(int x, int y, int width, int height);

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    void* attachedWidget() const { return m_widget; }

private:
    void* m_widget = nullptr;
    bool m_widgetsOwnedByBrowser = false;
    int m_width = 0;
    int m_height = 0;
};

#endif // XT_VISTANE_H
