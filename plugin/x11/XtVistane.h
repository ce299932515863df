// The view host of one instance in an X window: the view core (BaseVistane)
// attached to the browser's Xt widget. It turns the widget's X events into
// the view object's mouse, keyboard and focus calls, repaints exposed areas
// from the off-screen buffer, follows resizes, makes buffers the window's
// server can copy from, hands the engine the Xt-based host supports, and
// serves the PRIMARY selection (the selected text, else the whole document
// as text, or a pixmap of the view).
#ifndef XT_VISTANE_H
#define XT_VISTANE_H

#include <cstdio>
#include <vector>

#include <X11/Intrinsic.h>

#include "BaseOffscreenFactory.h"
#include "BaseVistane.h"
#include "XtInputTranslation.h"
#include "XtPartialPicture.h"

class XtVistane : public BaseVistane, public BaseOffscreenFactory {
public:
    XtVistane();
    // Detaches (removing the handler), then the base parts go.
    ~XtVistane() override;

    // Detaches first, then handles the widget's events; with
    // `addReference` the host holds itself until the next detach.
    void attachTo(Widget widget, bool addReference);
    // Forgets the widget and drops the reference attachTo took. This host's
    // own handler is taken off a widget that still lives, whoever owns it
    // and whatever `removeHandler` says: left behind, it would call this
    // host once it is gone, or hand it another window's events.
    void detach(bool removeHandler);
    // The widgets belong to the browser.
    void setDontDetach(bool dontDetach) { m_dontDetach = dontDetach; }
    bool isSelectionOwner() const { return m_selectionOwner; }
    void setSelectionOwner(bool owner) { m_selectionOwner = owner; }
    Widget getWidget() const { return m_widget; }

    // Hands the view object the supports of the attached widget.
    void setupSupportObjects();

    // A buffer for the attached window: shared memory where the display
    // allows, else an image; null without a window.
    BaseOffscreen* createOffscreen(int x, int y, int width, int height) override;
    // Also notes whether the area shows the finished picture; a buffer
    // with nothing drawn yet is not copied.
    void blitToScreen(int x, int y, int width, int height) override;
    // Copies the area as it is, noting that it shows a drawing in
    // progress (XtPartialPicture).
    void showDrawingSoFar(int x, int y, int width, int height) override;
    // Also takes the PRIMARY selection when text is selected.
    void setSelectedRect(int32_t x, int32_t y, int32_t width, int32_t height) override;

    virtual void windowProc(Widget widget, XEvent* event);

    // Whether a configure event waits in the queue that gives the window,
    // or a widget it lies in, another size: the view will be resized once
    // the event loop gets to it. Nothing is taken from the queue.
    bool resizeIsWaiting() const;

    // Writes the selection in the form `target` to `property` of
    // `requestor`; false when it cannot.
    bool putSelection(Atom target, Atom property, Window requestor);

    // Renders the document into the PostScript file for the area of the
    // page (points); the last two numbers are not used.
    void print(std::FILE* file, int x, int y, int width, int height, bool embedded, int, int);

    // The event mask of the widget's handler.
    static const EventMask kEventMask = 0x22807F;

protected:
    // One input call to the view object.
    virtual void deliverInput(const XtViewInput& input);

private:
    static void windowProcStub(Widget widget, XtPointer closure, XEvent* event, Boolean* dispatch);
    static void widgetDestroyed(Widget widget, XtPointer closure, XtPointer data);

    void handleEvent(Widget widget, XEvent* event);
    // Resizes the view to the window's latest size.
    void followConfigure(const XConfigureEvent& configure);
    void clearSelection();
    void answerSelectionRequest(const XSelectionRequestEvent& request);
    void handleClientMessage(const XClientMessageEvent& message);
    bool putTargets(Atom property, Window requestor);
    bool putPixmap(Atom property, Window requestor);
    void freeSelectionPixmaps();

    Widget m_widget = nullptr;
    bool m_holdsAttachReference = false;
    bool m_dontDetach = false;
    bool m_selectionOwner = false;
    // The pixmaps of the last reply, freed at the next reply or at detach:
    // the requestor has copied them by then or never will.
    std::vector<Pixmap> m_selectionPixmaps;
    Display* m_selectionDisplay = nullptr;
    XtPartialPicture m_partialPicture;
    XtKeyboardFocus m_keyboardFocus;
};

#endif // XT_VISTANE_H
