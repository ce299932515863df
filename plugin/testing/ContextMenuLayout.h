// Where the view's own context menu shows its items, for tests that choose
// from the real menu with XTEST, in this process or in another one.
//
// For a document without a link, selected text or animation, in a host
// that offers no find or save dialog, the view shows these entries ("-" a
// separator): the link items, Copy, Find and Find Again are left out, and
// of the two separators around the find items one stays.
#ifndef CONTEXT_MENU_LAYOUT_H
#define CONTEXT_MENU_LAYOUT_H

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <set>
#include <string>
#include <vector>

namespace ContextMenuLayout {

// While it lives, X errors are ignored instead of ending the program: the
// windows looked at may belong to another client and go at any time.
class IgnoredXErrors {
public:
    explicit IgnoredXErrors(Display* display) : m_display(display)
    {
        XSync(m_display, False);
        m_previous = XSetErrorHandler(&ignore);
    }
    ~IgnoredXErrors()
    {
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
    }
    IgnoredXErrors(const IgnoredXErrors&) = delete;
    IgnoredXErrors& operator=(const IgnoredXErrors&) = delete;

private:
    static int ignore(Display*, XErrorEvent*) { return 0; }
    Display* m_display;
    XErrorHandler m_previous = nullptr;
};

inline const std::vector<std::string>& plainDocumentEntries()
{
    static const std::vector<std::string> s_entries = {
        "ZoomIn", "ZoomOut",  "OriginalView", "-",      "Quality", "Pause", "Mute",  "-",
        "CopySVG", "ViewSVG", "ViewSource",   "SaveAs", "-",       "Help",  "About",
    };
    return s_entries;
}

// The one mapped override-redirect window among the screen's top-level
// windows (the menu), or 0 when there is none or more than one.
inline Window shownMenu(Display* display)
{
    const IgnoredXErrors ignored(display);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    int seen = 0;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.override_redirect &&
            attributes.map_state == IsViewable) {
            found = children[i];
            ++seen;
        }
    }
    if (children)
        XFree(children);
    return seen == 1 ? found : 0;
}

// The root point of the middle of `action`'s item in the shown menu. False
// (with the reason) when the menu's size or the rows its separators blacken
// do not match plainDocumentEntries, or when it has no such item: drawn
// items are one line high and separators 6 pixels, below a 3 pixel margin.
inline bool itemPoint(Display* display, Window menu, const std::string& action, int& x, int& y,
                      std::string& why)
{
    const IgnoredXErrors ignored(display);
    XWindowAttributes g{};
    if (!XGetWindowAttributes(display, menu, &g)) {
        why = "no menu window";
        return false;
    }
    int items = 0;
    int separators = 0;
    for (const std::string& entry : plainDocumentEntries())
        (entry == "-" ? separators : items) += 1;
    const int itemSpace = g.height - 6 - 6 * separators;
    if (itemSpace <= 0 || itemSpace % items != 0) {
        why = "a menu " + std::to_string(g.height) + " pixels high holds other entries";
        return false;
    }
    const int h = itemSpace / items;

    std::set<int> expectedLines;
    int top = 3;
    int wanted = -1;
    for (const std::string& entry : plainDocumentEntries()) {
        if (entry == "-") {
            expectedLines.insert(top + 3);
            top += 6;
            continue;
        }
        if (entry == action)
            wanted = top;
        top += h;
    }
    if (wanted < 0) {
        why = "the menu has no " + action;
        return false;
    }

    // Rows black from edge to edge are separator lines.
    XImage* image = XGetImage(display, menu, 0, 0, unsigned(g.width), unsigned(g.height), AllPlanes, ZPixmap);
    if (!image) {
        why = "the menu cannot be read";
        return false;
    }
    std::set<int> lines;
    for (int row = 0; row < g.height; ++row) {
        bool black = true;
        for (int column = 0; column < g.width && black; ++column)
            black = (XGetPixel(image, column, row) & 0xFFFFFF) == 0;
        if (black)
            lines.insert(row);
    }
    XDestroyImage(image);
    if (lines != expectedLines) {
        why = "the separator lines are not where the entries put them";
        return false;
    }
    x = g.x + g.border_width + 30;
    y = g.y + g.border_width + wanted + h / 2;
    return true;
}

} // namespace ContextMenuLayout

#endif // CONTEXT_MENU_LAYOUT_H
