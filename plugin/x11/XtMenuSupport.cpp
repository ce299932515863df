/*
 * Builds a popup menu from the engine's begin, item and end calls, shows it at the pointer in
 * override-redirect shells and sends the chosen command back to the view host. The description
 * grows into one item tree owned through m_top; each open submenu adds a level that only borrows
 * its part of that tree. Levels form a chain from m_innermost outwards, and the innermost one
 * holds the keyboard and pointer grabs. One walk, traverseMenu, does the measuring, drawing,
 * highlighting and picking. Closing removes the levels first and the items last.
 */
#include "XtMenuSupport.h"

#include <X11/IntrinsicP.h>
#include <X11/Shell.h>
#include <X11/StringDefs.h>
#include <X11/keysym.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "XPOptions.h"
#include "XtVistane.h"

namespace {

const char kMenuFonts[] =
    "-*-lucida-medium-r-normal-*-12-*-*-*-*-*-*-*,-*-fixed-medium-r-normal-*-14-*-*-*-*-*-*-*";
const char kShellName[] = "DerizEDI.Menu";
// Adding and removing the handler both use this mask; a removal naming fewer events would leave
// the handler registered for the others.
const EventMask kShellEvents =
    KeyPressMask | ButtonPressMask | ButtonReleaseMask | EnterWindowMask | LeaveWindowMask | PointerMotionMask | ExposureMask;
const unsigned kGrabbedPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
// Results of traverseMenu.
enum { kNothing = 0, kChanged = 1, kSubmenuOpened = 2, kCloseAll = 3 };

// Missing charsets are reported once per process.
bool s_missingCharsetsReported = false;

} // namespace

XtMenuSupport::XtMenuSupport(Widget widget, XtVistane* host) : XtViewHostLink(host), m_widget(widget)
{
    m_top.support = this;
    if (m_widget) {
        m_display = XtDisplay(m_widget);
        // Tells this object when the widget dies, so that m_widget never dangles; the destructor
        // takes the callback out again for the opposite order.
        XtAddCallback(m_widget, XtNdestroyCallback, widgetDestroyedStub, this);
    }
    createFontSetAndContexts();
}

XtMenuSupport::~XtMenuSupport()
{
    // The menu goes first: its shells carry handlers that point into this object, and closing
    // still needs the display.
    closeAll();
    if (m_widget)
        XtRemoveCallback(m_widget, XtNdestroyCallback, widgetDestroyedStub, this);
    if (m_fontSet)
        XFreeFontSet(m_display, m_fontSet);
    for (GC gc : {m_normalGC, m_thickGC, m_disabledGC}) {
        if (gc)
            XFreeGC(m_display, gc);
    }
    if (m_stipple)
        XFreePixmap(m_display, m_stipple);
}

// Leaves the contexts unmade when there is no font set. show() refuses to open a menu without a
// font set, so the drawing code can count on having both.
void XtMenuSupport::createFontSetAndContexts()
{
    if (m_display) {
        char** missing = nullptr;
        int missingCount = 0;
        char* defaultText = nullptr;
        m_fontSet = XCreateFontSet(m_display, kMenuFonts, &missing, &missingCount, &defaultText);
        if (missingCount > 0 && isVerboseOutput() && !s_missingCharsetsReported) {
            s_missingCharsetsReported = true;
            for (int i = 0; i < missingCount; ++i)
                std::fprintf(stderr, "Missing charset: %s\n", missing[i]);
        }
        // The caller owns the list of missing charsets, while the default text belongs to Xlib and
        // must not be freed.
        if (missing)
            XFreeStringList(missing);
    }
    if (!m_fontSet) {
        std::fprintf(stderr, "Could not find font to display menu\n");
        return;
    }
    const int screen = DefaultScreen(m_display);
    const Window root = RootWindow(m_display, screen);
    XGCValues values{};
    values.foreground = BlackPixel(m_display, screen);
    m_normalGC = XCreateGC(m_display, root, GCForeground, &values);
    values.line_width = 2;
    m_thickGC = XCreateGC(m_display, root, GCForeground | GCLineWidth, &values);
    // A 50 % checkerboard: bits set at (0, 0) and (1, 1).
    static const char kCheckerboard[] = {0x01, 0x02};
    m_stipple = XCreateBitmapFromData(m_display, root, kCheckerboard, 2, 2);
    // The same `values` serves all three contexts, and the mask picks the fields that count: the
    // line width of 2 does not reach this one. Stippled filling paints only the set bits, so
    // disabled text loses half of its pixels.
    values.fill_style = FillStippled;
    values.stipple = m_stipple;
    m_disabledGC = XCreateGC(m_display, root, GCForeground | GCFillStyle | GCStipple, &values);
}

Widget XtMenuSupport::innermostShell() const
{
    return m_innermost ? m_innermost->shell : nullptr;
}

void XtMenuSupport::menuBegin(const SOM_STR& label, uint32_t flags)
{
    // Only a nested call makes an item. The outermost one starts the menu itself, and its label
    // and flags go unused.
    if (!m_describing) {
        // A new menu replaces whatever is still shown or half described.
        closeAll();
        m_describing = true;
        m_currentParent = nullptr;
        m_insertion = &m_top.firstItem;
        m_nextCommand = 1;
        return;
    }
    auto* submenu = new XtMenuItem;
    submenu->label = XtMenuItem::withoutMnemonics(label);
    submenu->flags = flags & XtMenuItem::kEngineFlags;
    appendItem(submenu);
    // Set after appendItem, which must still see the old parent and which moves the insertion
    // point behind the submenu. From here on items go below the submenu, until menuEnd leads back.
    m_currentParent = submenu;
    m_insertion = &submenu->firstChild;
}

void XtMenuSupport::menuAddItem(const SOM_STR& label, uint32_t flags, int16_t)
{
    if (!m_describing)
        return;
    auto* item = new XtMenuItem;
    item->label = XtMenuItem::withoutMnemonics(label);
    item->flags = flags & XtMenuItem::kEngineFlags;
    // Commands are numbered in the order they are described, across all submenus; separators and
    // submenu entries take no number. Copy, a submenu holding Zoom, then Quit get 1, 2 and 3.
    item->command = m_nextCommand++;
    appendItem(item);
}

void XtMenuSupport::menuAddSeparator()
{
    if (!m_describing)
        return;
    auto* separator = new XtMenuItem;
    separator->flags = XtMenuItem::kSeparator;
    appendItem(separator);
}

void XtMenuSupport::appendItem(XtMenuItem* item)
{
    item->parent = m_currentParent;
    *m_insertion = item;
    // m_insertion points at the link to fill next, be it a list head or an item's `next`, so an
    // empty list needs no case of its own.
    m_insertion = &item->next;
}

int16_t XtMenuSupport::menuEnd(int32_t, int32_t)
{
    if (!m_describing)
        return -1;
    // Ends a submenu: the next item goes behind the submenu entry, one level up. Only the call
    // that matches the outermost menuBegin finds no parent and shows the menu.
    if (m_currentParent) {
        m_insertion = &m_currentParent->next;
        m_currentParent = m_currentParent->parent;
        return -1;
    }
    m_describing = false;
    show();
    // The choice arrives later, through doMenuCommand.
    return -1;
}

void XtMenuSupport::show()
{
    const Widget widget = m_widget && XtIsRealized(m_widget) ? m_widget : nullptr;
    if (!m_fontSet || !widget || !m_top.firstItem) {
        // Nothing can be shown, so the items described so far are freed here.
        closeAll();
        return;
    }
    Window root;
    Window child;
    int rootX = 0;
    int rootY = 0;
    int windowX;
    int windowY;
    unsigned mask;
    // The root coordinates are the ones used, because a popup shell is placed relative to the root
    // window.
    XQueryPointer(m_display, XtWindow(widget), &root, &child, &rootX, &rootY, &windowX, &windowY, &mask);
    m_top.parent = nullptr;
    m_top.x = rootX;
    m_top.y = rootY;
    if (!createMenuWidget(&m_top))
        closeAll();
}

// Opens one level and makes it the innermost. The order matters: measuring needs the shell and
// sets its size before the window is created, mapping needs the window, and the server refuses a
// grab on a window that is not viewable.
bool XtMenuSupport::createMenuWidget(Level* level)
{
    if (!m_widget)
        return false;
    level->shell = XtCreatePopupShell(kShellName, overrideShellWidgetClass, m_widget, nullptr, 0);
    XtAddEventHandler(level->shell, kShellEvents, True, dispatchStub, level);
    XtAddCallback(level->shell, XtNdestroyCallback, shellDestroyedStub, level);
    m_innermost = level;
    XtMoveWidget(level->shell, static_cast<Position>(level->x), static_cast<Position>(level->y));
    traverseMenu(kMeasure, level, -1, -1);
    XtRealizeWidget(level->shell);
    XtMapWidget(level->shell);
    grab(level);
    return true;
}

void XtMenuSupport::grab(Level* level)
{
    const Window window = XtWindow(level->shell);
    // With owner events off, pointer events anywhere on the screen are reported relative to this
    // window, which is how a click outside the menu is noticed. Grabbing again from the same
    // client replaces the grab of the level before.
    XGrabKeyboard(m_display, window, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    XGrabPointer(m_display, window, False, kGrabbedPointerEvents, GrabModeAsync, GrabModeAsync, None, None,
                 CurrentTime);
}

void XtMenuSupport::dispatchStub(Widget, XtPointer closure, XEvent* event, Boolean*)
{
    auto* level = static_cast<Level*>(closure);
    level->support->menuDispatchEvent(level, event);
}

void XtMenuSupport::menuDispatchEvent(Level* level, XEvent* event)
{
    switch (event->type) {
    case KeyPress:
        // Index 0 ignores the modifiers, so Escape works with Shift held too. It closes this level
        // only and hands the grabs back to its parent.
        if (XLookupKeysym(&event->xkey, 0) == XK_Escape)
            closeLevels(level);
        break;
    case ButtonPress:
    case ButtonRelease: {
        // Press and release both pick, so an item can be clicked or dragged to. A press that picks
        // nothing, be it outside or on a separator or disabled item, closes the menu; such a
        // release leaves it open, as when the click that opened a submenu ends over the parent.
        const int result = traverseMenu(kActivate, level, event->xbutton.x, event->xbutton.y);
        // After kCloseAll the level records are gone.
        if (result == kNothing && event->type == ButtonPress)
            closeAll();
        break;
    }
    case MotionNotify:
        if (traverseMenu(kHighlight, level, event->xmotion.x, event->xmotion.y) == kChanged)
            redraw(level);
        break;
    case LeaveNotify:
        if (traverseMenu(kHighlight, level, -1, -1) == kChanged)
            redraw(level);
        break;
    case Expose:
        // Expose events come in series; only the last has count 0, so the level is drawn once for
        // each series.
        if (event->xexpose.count == 0)
            redraw(level);
        break;
    default:
        break;
    }
}

void XtMenuSupport::redraw(Level* level)
{
    if (!level->shell || !XtIsRealized(level->shell))
        return;
    // The area is larger than the window, which clears all of it and with it any old highlight.
    // Asking for no exposures keeps the redraw from causing another one.
    XClearArea(m_display, XtWindow(level->shell), 0, 0, 30000, 30000, False);
    traverseMenu(kDraw, level, -1, -1);
}

// All commands share this walk so that they agree on where each row lies. Rows start at 3, a
// separator takes 6 and the others h. With h = 15, an item, a separator and an item end at 18, 24
// and 39, and the level is 42 high. A point belongs to the first row whose end is not above it: at
// 30 that is the third.
int XtMenuSupport::traverseMenu(Command command, Level* level, int px, int py)
{
    XRectangle ink;
    XRectangle logical;
    XmbTextExtents(m_fontSet, "M", 1, &ink, &logical);
    const int h = logical.height + 1;
    const bool drawing = command == kDraw && level->shell && XtIsRealized(level->shell);
    const Window window = drawing ? XtWindow(level->shell) : 0;
    // A point outside the level's width, or above or left of it, is
    // infinitely far below every item.
    const bool outside = px < 0 || py < 0 || px > level->width;
    bool found = false;
    int y = 3;
    int maximumWidth = 0;
    int result = kNothing;
    for (XtMenuItem* item = level->firstItem; item; item = item->next) {
        if (item->isSeparator()) {
            if (drawing)
                XDrawLine(m_display, window, m_normalGC, 0, y + 3, 1000, y + 3);
            y += 6;
        } else {
            SOM_STR& label = item->label;
            const char* text = label.isNull() ? "" : label.getPlatformStr();
            if (!text)
                text = "";
            const int length = static_cast<int>(std::strlen(text));
            if (drawing) {
                const GC gc = item->isDisabled() ? m_disabledGC : m_normalGC;
                if (item->isHighlighted())
                    XDrawRectangle(m_display, window, gc, 12, y - 1, static_cast<unsigned>(level->width - 20),
                                   static_cast<unsigned>(h + 1));
                if (item->flags & XtMenuItem::kChecked) {
                    // The tick stays in the margin left of the text, which starts at 15. With h =
                    // 15 it runs from (3, y + 5) over (6, y + 8) to (11, y + 3).
                    XPoint tick[3] = {{3, static_cast<short>(y + h / 3)},
                                      {6, static_cast<short>(y + h / 3 + 3)},
                                      {11, static_cast<short>(y + h / 3 - 2)}};
                    XDrawLines(m_display, window, item->isDisabled() ? m_disabledGC : m_thickGC, tick, 3,
                               CoordModeOrigin);
                }
                if (item->firstChild) {
                    const short left = static_cast<short>(level->width - 20);
                    const short top = static_cast<short>(y + h / 5);
                    XPoint arrow[3] = {{left, top},
                                       {static_cast<short>(left + 5), static_cast<short>(top + 5)},
                                       {left, static_cast<short>(top + 10)}};
                    XFillPolygon(m_display, window, gc, arrow, 3, Convex, CoordModeOrigin);
                }
                XmbDrawString(m_display, window, m_fontSet, gc, 15, y + 4 * h / 5, text, length);
            } else if (command == kMeasure) {
                XmbTextExtents(m_fontSet, text, length, &ink, &logical);
                const int width = logical.width + (item->firstChild ? 15 : 0);
                if (width > maximumWidth)
                    maximumWidth = width;
            }
            y += h;
        }
        if (command != kHighlight && command != kActivate)
            continue;
        if (outside || y < py || found) {
            // The point lies below this item (or another item holds it):
            // only one item is ever highlighted.
            if (command == kHighlight && item->isHighlighted()) {
                item->flags &= ~XtMenuItem::kHighlighted;
                result = kChanged;
            }
            continue;
        }
        // Set for separators and disabled items too, so that no later row takes the point. The
        // walk still goes on, to clear a highlight further down.
        found = true;
        if (!item->isSelectable())
            continue;
        if (command == kHighlight) {
            if (!item->isHighlighted()) {
                item->flags |= XtMenuItem::kHighlighted;
                result = kChanged;
            }
        } else {
            // Returns at once, since doItem may have deleted this level and its items. `y` is
            // already past the row, so a submenu opens at the level's right edge, level with the
            // bottom of the chosen row.
            return doItem(level, item, level->x + level->width, level->y + y);
        }
    }
    if (command == kMeasure && level->shell) {
        // The 30 covers the margins. A submenu label 100 wide counts as 115 and gives 145: the
        // text ends at 115 and the arrow spans 125 to 130.
        level->width = maximumWidth + 30;
        level->height = y + 3;
        XtResizeWidget(level->shell, static_cast<Dimension>(level->width), static_cast<Dimension>(level->height), 1);
    }
    return result;
}

int XtMenuSupport::doItem(Level* level, XtMenuItem* item, int x, int y)
{
    if (!item->firstChild) {
        // Copied out because closeAll deletes the item.
        const int16_t command = item->command;
        // Closed before the command runs: the engine may open a dialog or
        // describe another menu, and no level record may outlive this.
        closeAll();
        try {
            runCommand(command);
        } catch (...) {
            // An engine failure must not leave the X event handler; the
            // menu is already closed, as for any chosen item.
        }
        return kCloseAll;
    }
    // Once opened, the level belongs to the chain and closeLevels deletes it; its items stay part
    // of the tree under m_top.
    auto* submenu = new Level{this, level, x, y, 0, 0, nullptr, item->firstChild};
    if (!createMenuWidget(submenu)) {
        delete submenu;
        return kNothing;
    }
    return kSubmenuOpened;
}

void XtMenuSupport::runCommand(int16_t command)
{
    // Without a view host the choice is dropped.
    if (XtVistane* host = viewHost())
        host->doMenuCommand(command);
}

void XtMenuSupport::closeAll()
{
    m_describing = false;
    m_currentParent = nullptr;
    m_insertion = nullptr;
    // With a level open, closeLevels frees the items as well. Otherwise only a described but
    // unshown tree can be left, and a repeated call finds nothing to delete.
    if (m_innermost) {
        closeLevels(&m_top);
        return;
    }
    XtMenuItem::deleteTree(m_top.firstItem);
    m_top.firstItem = nullptr;
}

// Closes levels from the innermost out to `outermost`, that one included. With three open, Escape
// in the third removes it and the second gets the grabs; closing from m_top on empties the chain,
// releases the grabs and frees the items.
void XtMenuSupport::closeLevels(Level* outermost)
{
    while (Level* level = m_innermost) {
        destroyShell(level);
        m_innermost = level->parent;
        if (level != &m_top)
            delete level;
        if (level == outermost)
            break;
    }
    if (m_innermost && m_innermost->shell) {
        grab(m_innermost);
        return;
    }
    if (m_innermost) {
        // A parent without its shell: nothing is left to hold the grabs.
        closeLevels(&m_top);
        return;
    }
    if (m_display) {
        XUngrabPointer(m_display, CurrentTime);
        XUngrabKeyboard(m_display, CurrentTime);
        // Sends the release right away, because doItem runs the chosen command straight after
        // this.
        XFlush(m_display);
    }
    m_describing = false;
    // Deleted only now that no level points into the tree any more.
    XtMenuItem::deleteTree(m_top.firstItem);
    m_top.firstItem = nullptr;
}

void XtMenuSupport::destroyShell(Level* level)
{
    const Widget shell = level->shell;
    if (!shell)
        return;
    level->shell = nullptr;
    // Unhooked first: Xt may destroy the widget only after the event being
    // dispatched, when the level record is already gone.
    XtRemoveEventHandler(shell, kShellEvents, True, dispatchStub, level);
    // Without this, destroying the shell here would be taken for an outside destruction and start
    // closeAll again in the middle of closing.
    XtRemoveCallback(shell, XtNdestroyCallback, shellDestroyedStub, level);
    XtDestroyWidget(shell);
}

void XtMenuSupport::shellDestroyedStub(Widget, XtPointer closure, XtPointer)
{
    // Destroyed by someone else (with the widget it pops up over): the
    // whole menu goes.
    auto* level = static_cast<Level*>(closure);
    // Cleared so that destroyShell passes over a widget that is already being destroyed.
    level->shell = nullptr;
    level->support->closeAll();
}

void XtMenuSupport::widgetDestroyedStub(Widget, XtPointer closure, XtPointer)
{
    static_cast<XtMenuSupport*>(closure)->forgetWidget();
}

void XtMenuSupport::forgetWidget()
{
    closeAll();
    // From now on show() and createMenuWidget refuse to open anything, and the destructor leaves
    // the callback list of the dead widget alone.
    m_widget = nullptr;
}

void XtMenuSupport::onViewHostDetached()
{
    // An open menu's commands would have no host left to run them.
    closeAll();
}
