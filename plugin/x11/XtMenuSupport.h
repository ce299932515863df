// The engine's context menu as X popup menus. The engine describes a menu
// with nested menuBegin / menuAddItem / menuAddSeparator / menuEnd calls;
// at the last menuEnd the menu pops up at the pointer as an override shell
// that is drawn here with Xlib, holding the keyboard and pointer grabs.
// Submenus open as further shells to the right of their parent. A chosen
// item goes back to the view object as its command number.
#ifndef XT_MENU_SUPPORT_H
#define XT_MENU_SUPPORT_H

#include <X11/Intrinsic.h>

#include <cstdint>

#include "BaseHostSupports.h"
#include "XtMenuItem.h"
#include "XtViewHostLink.h"

class XtVistane;

class XtMenuSupport : public BaseMenuSupport, private XtViewHostLink {
public:
    // Menus pop up over `widget`; chosen items go to `host`'s view object.
    XtMenuSupport(Widget widget, XtVistane* host);
    ~XtMenuSupport() override;

    void menuBegin(const SOM_STR& label, uint32_t flags) override;
    void menuAddItem(const SOM_STR& label, uint32_t flags, int16_t command) override;
    void menuAddSeparator() override;
    int16_t menuEnd(int32_t x, int32_t y) override;

    // Whether menus can be shown at all (a font was found).
    bool canShowMenus() const { return m_fontSet != nullptr; }
    // The shell of the innermost menu shown, or null.
    Widget innermostShell() const;
    // Closes every menu level shown and forgets the menu.
    void closeAll();

protected:
    // Runs a chosen command: the view object's doMenuCommand. What it
    // throws is dropped by the caller.
    virtual void runCommand(int16_t command);

private:
    // One shown menu level (the top level's record lives as long as the
    // support; a submenu's while its shell is shown).
    struct Level {
        XtMenuSupport* support;
        Level* parent;
        int x;
        int y;
        int width;
        int height;
        Widget shell;
        XtMenuItem* firstItem;
    };
    enum Command { kDraw, kMeasure, kHighlight, kActivate };

    void onViewHostDetached() override;
    void createFontSetAndContexts();
    void appendItem(XtMenuItem* item);
    void show();
    bool createMenuWidget(Level* level);
    void grab(Level* level);
    void menuDispatchEvent(Level* level, XEvent* event);
    void redraw(Level* level);
    int traverseMenu(Command command, Level* level, int px, int py);
    // Picks the item: a command closes every level and runs (3), a submenu
    // opens (2).
    int doItem(Level* level, XtMenuItem* item, int x, int y);
    // Closes the levels from the innermost one out to `outermost`.
    void closeLevels(Level* outermost);
    void destroyShell(Level* level);
    void forgetWidget();

    static void dispatchStub(Widget shell, XtPointer closure, XEvent* event, Boolean* continueDispatch);
    static void shellDestroyedStub(Widget shell, XtPointer closure, XtPointer);
    static void widgetDestroyedStub(Widget widget, XtPointer closure, XtPointer);

    Widget m_widget;
    Display* m_display = nullptr;
    XFontSet m_fontSet = nullptr;
    GC m_normalGC = nullptr;
    GC m_thickGC = nullptr;
    GC m_disabledGC = nullptr;
    Pixmap m_stipple = 0;
    Level m_top{};
    Level* m_innermost = nullptr;
    bool m_describing = false;
    XtMenuItem* m_currentParent = nullptr;
    XtMenuItem** m_insertion = nullptr;
    int16_t m_nextCommand = 1;
};

#endif // XT_MENU_SUPPORT_H
