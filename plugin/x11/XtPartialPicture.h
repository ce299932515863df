// What a window shows of a drawing still in progress. A long drawing is
// copied to the window now and then before it ends; whoever watches the
// window (a test browser waiting for the first whole picture, a benchmark
// timing it) tells those copies from the picture by the window property
// named below, which is on the window while part of it shows a drawing
// not yet ended.
#ifndef XT_PARTIAL_PICTURE_H
#define XT_PARTIAL_PICTURE_H

#include <X11/Xlib.h>
#include <X11/Xutil.h>

// The property's name; its value is one CARDINAL, 1.
inline constexpr char kPartialPictureProperty[] = "_KELVO_PARTIAL_PICTURE";

class XtPartialPicture {
public:
    XtPartialPicture() = default;
    ~XtPartialPicture();
    XtPartialPicture(const XtPartialPicture&) = delete;
    XtPartialPicture& operator=(const XtPartialPicture&) = delete;

    // The area of the window now shows a drawing in progress.
    void shown(Display* display, Window window, int x, int y, int width, int height);
    // The area of the window now shows the finished picture.
    void completed(Display* display, Window window, int x, int y, int width, int height);
    // The window is left: its mark is taken off when a window is given
    // (none when it may be gone), and nothing more is said about it.
    void leave(Display* display, Window window);
    bool isEmpty() const;

private:
    Region m_region = nullptr;
};

#endif // XT_PARTIAL_PICTURE_H
