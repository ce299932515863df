// The platform-neutral half of a view host: it owns the engine's view
// object (through its proxy base), keeps the off-screen buffer the view
// object renders into, and turns the view object's notices into painting
// (a changed view area is rendered into the buffer) and blitting (a
// painted area is copied to the screen, which a window host does).
//
// It is the engine's view listener and off-screen manager through two
// host sub-objects of its own. Each holds one reference of this object's
// own, so that the engine letting go of either never ends the whole.
#ifndef BASE_VISTANE_H
#define BASE_VISTANE_H

#include <cstdint>

#include "BaseHostSupports.h"
#include "BaseSVGRenderer.h"
#include "SVGOffscreenRect.h"

class BaseOffscreen;
class BaseOffscreenFactory;

class BaseVistane : public BaseSVGRenderer, public BaseViewListener, public BaseOffscreenManager {
public:
    using SelectionChangedCallback = void (*)(BaseVistane* vistane, bool hasSelection, void* datum);

    // Makes the engine's view object (the first one opens the engine) and
    // registers this object as its view listener and off-screen manager.
    BaseVistane();
    ~BaseVistane() override;

    // The use count of the whole object is the view object proxy's (each
    // listener sub-object keeps a handle and count of its own).
    void addRef() { asRenderer()->addRef(); }
    void release() { asRenderer()->release(); }
    BaseSVGRenderer* asRenderer() { return static_cast<BaseSVGRenderer*>(this); }

    // What the buffer holds for the screen.
    enum class Picture {
        // The picture as the view object last drew it.
        kFinished,
        // Nothing drawn since the buffer was made for a new size or view
        // rectangle: the view object's next update draws all of it.
        kNothingYet,
        // A drawing in progress, or one the view object gave up for a
        // close request or a newer size.
        kUnfinished,
    };
    Picture picture() const { return m_picture; }

    // A new client size for the view object and the buffer; false when the
    // size is unchanged, the object is not resizable, or the buffer is
    // locked (the size is then applied when the lock is released). The
    // new buffer is not drawn here: the view object's update draws it,
    // showing a long drawing as it goes and giving it up for a newer size.
    bool setSize(int width, int height);
    // Sets the buffer's image and change locks. Releasing the change lock
    // applies what was only recorded while it was held: a new size (which
    // rebuilds and paints the buffer) or else a new view rectangle.
    void lockOffscreen(bool image, bool change);
    // Rebuilds the buffer (its locks carried over) and, unless asked not
    // to, paints it.
    virtual void updateOffscreen(bool skipPainting);
    // Makes the buffer when there is none and the size is not empty.
    virtual void update(bool skipPainting, bool lockImage);
    // Copies a rectangle of the buffer to the screen: nothing here.
    virtual void blitToScreen(int x, int y, int width, int height);
    // Copies a rectangle of the buffer to the screen while the view object
    // still draws into it (a long drawing showing how far it got): nothing
    // here. The selection and zoom outline are not drawn, which would ask
    // the view object to draw in the middle of its drawing; the update's
    // blitToScreen of the rectangle shows the whole picture.
    virtual void showDrawingSoFar(int x, int y, int width, int height);
    // Draws the selection and the zoom outline into the buffer just before
    // a blit; answers what it covered, for restoreSelectedRect after it.
    virtual BaseOffscreen* saveSelectedRectAndDrawSelection();
    virtual void restoreSelectedRect(BaseOffscreen* saved);
    virtual void signalImmediateAction() {}
    // Renders the rectangle into the buffer (making it when needed).
    virtual void paint(int x, int y, int width, int height);
    virtual void selectionChanged() {}

    // Asks the view object to render into a checked-out rectangle.
    void renderTo(const SVGOffscreenRect& rect, bool selectionOnly);
    // A changed value is set on the view object, the buffer rebuilt and the
    // whole client area reported as changed.
    void setMediaOpacity(float value);
    void setBackgroundARGB(int32_t value);

    // The view listener. An area to copy reported while the view object
    // draws into the buffer is shown as a drawing in progress; one
    // reported after it (the update copying what it drew) finishes the
    // picture.
    void viewChanged(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void areaChanged(int32_t x, int32_t y, int32_t width, int32_t height) override;
    // The off-screen manager.
    void setSelectedRect(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void setZoomRect(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void scroll(int32_t dx, int32_t dy) override;
    void setViewRect(int32_t x, int32_t y, int32_t width, int32_t height) override;

    // The URL that assigns `value` to the page's property `name`.
    static SOM_STR makeJSAssignmentURL(const SOM_STR& name, const SOM_STR& value);
    // The first UTF-16 unit of a key's character code read as platform
    // multibyte text (low byte first), or 0.
    static unsigned short charCodeToUnicode(unsigned code);

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    BaseOffscreen* getOffscreen() const { return m_offscreen; }
    bool offscreenImageIsLocked() const;
    void setOffscreenFactory(BaseOffscreenFactory* factory) { m_factory = factory; }
    void setResizeable(bool resizable) { m_resizable = resizable; }
    void setSelectionChangedCallback(SelectionChangedCallback callback, void* datum)
    {
        m_selectionChanged = callback;
        m_selectionChangedDatum = datum;
    }

private:
    struct Rect {
        int32_t x;
        int32_t y;
        int32_t width;
        int32_t height;
        bool isEmpty() const { return width <= 0 || height <= 0; }
    };

    void deleteOffscreen();

    BaseOffscreen* m_offscreen = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_requestedWidth = 0;
    int m_requestedHeight = 0;
    bool m_resizable = true;
    int m_offscreenWidth = 0;
    int m_offscreenHeight = 0;
    Rect m_viewRect{0, 0, 0, 0};
    bool m_hasViewRect = false;
    bool m_viewRectPending = false;
    Rect m_selectedRect{0, 0, -1, -1};
    Rect m_zoomRect{0, 0, -1, -1};
    SelectionChangedCallback m_selectionChanged = nullptr;
    void* m_selectionChangedDatum = nullptr;
    BaseOffscreenFactory* m_factory = nullptr;
    // Set while the view object draws the view into the buffer.
    bool m_drawingView = false;
    Picture m_picture = Picture::kNothingYet;
};

#endif // BASE_VISTANE_H
