#include "XtInputTranslation.h"

#include <cwchar>
#include <utility>

#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

struct KeyRow {
    unsigned long first;
    unsigned long last;
    int32_t code;
    uint32_t modifier;
};

// Keysyms besides F1 to F12 that the view object has codes for; everything else (lower-case
// letters, Return, Escape...) is 0 and reaches it as characters.
const KeyRow kKeys[] = {
    {XK_BackSpace, XK_BackSpace, 8, 0},
    {XK_Tab, XK_Tab, 9, 0},
    {XK_Pause, XK_Pause, 0x13, 0},
    {XK_Scroll_Lock, XK_Scroll_Lock, 0x91, 0},
    {XK_Home, XK_Home, 0x24, 0},
    {XK_Left, XK_Left, 0x25, 0},
    {XK_Up, XK_Up, 0x26, 0},
    {XK_Right, XK_Right, 0x27, 0},
    {XK_Down, XK_Down, 0x28, 0},
    {XK_Prior, XK_Prior, 0x21, 0},
    {XK_Next, XK_Next, 0x22, 0},
    {XK_End, XK_End, 0x23, 0},
    {XK_Insert, XK_Insert, 0x9B, 0},
    {XK_Shift_L, XK_Shift_R, 0x10, kModifierShift},
    {XK_Control_L, XK_Control_R, 0x11, kModifierCtrl},
    {XK_Caps_Lock, XK_Shift_Lock, 0x14, 0},
    {XK_Meta_L, XK_Alt_R, 0x12, kModifierAlt},
    {XK_Delete, XK_Delete, 0x7F, 0},
};

uint32_t buttonBit(unsigned int button)
{
    switch (button) {
    case Button1:
        return kModifierLeft;
    case Button2:
        return kModifierMiddle;
    case Button3:
        return kModifierRight;
    default:
        return 0;
    }
}

XtViewInput mouse(int32_t type, int x, int y, uint32_t modifiers, int32_t button)
{
    XtViewInput input;
    input.kind = XtViewInput::kMouse;
    input.type = type;
    input.x = x;
    input.y = y;
    input.modifiers = modifiers;
    input.button = button;
    return input;
}

XtViewInput keyboard(int32_t type, const XKeyEvent& key, uint32_t modifiers, int32_t charCode, int32_t keyCode)
{
    XtViewInput input;
    input.kind = XtViewInput::kKeyboard;
    input.type = type;
    input.x = key.x;
    input.y = key.y;
    input.modifiers = modifiers;
    input.charCode = charCode;
    input.keyCode = keyCode;
    return input;
}

XtViewInput focus(int32_t type)
{
    XtViewInput input;
    input.kind = XtViewInput::kFocus;
    input.type = type;
    return input;
}

// Focus coming in at the pointer's place in the window: focus events carry
// no position of their own. A pointer on another screen leaves (0, 0).
XtViewInput focusAtPointer(const XFocusChangeEvent& change)
{
    XtViewInput input = focus(kFocusIn);
    if (!change.display || !change.window)
        return input;
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned int mask = 0;
    if (XQueryPointer(change.display, change.window, &root, &child, &rootX, &rootY, &x, &y, &mask)) {
        input.x = x;
        input.y = y;
    }
    return input;
}

// Whether a focus event changes the window's own focus. Grabs that take
// the keyboard for a while (a menu's) move no focus; a change from or to
// an inferior keeps the focus within the window; the PointerRoot and None
// details go to root windows only.
bool movesFocus(const XFocusChangeEvent& change)
{
    if (change.mode == NotifyGrab || change.mode == NotifyUngrab)
        return false;
    switch (change.detail) {
    case NotifyPointer:
    case NotifyAncestor:
    case NotifyVirtual:
    case NotifyNonlinear:
    case NotifyNonlinearVirtual:
        return true;
    default:
        return false;
    }
}

// The focus-in of one window in the focus events at the head of the
// queue, taking nothing from it. The server sends each change's events
// together, every focus-out before its focus-ins, so the search ends at
// the first event of another kind: a focus-in after the pointer moved or
// a key was typed belongs to a later change, and the focus was really
// gone in between.
struct FocusInSearch {
    Window window = None;
    bool found = false;
    bool ended = false;
};

Bool findFocusIn(Display*, XEvent* event, XPointer argument)
{
    auto* search = reinterpret_cast<FocusInSearch*>(argument);
    if (search->ended || search->found)
        return False;
    if (event->type != FocusIn && event->type != FocusOut)
        search->ended = true;
    else if (event->type == FocusIn && event->xfocus.window == search->window && movesFocus(event->xfocus))
        search->found = true;
    return False;
}

bool focusInAtHead(Display* display, Window window)
{
    FocusInSearch search;
    search.window = window;
    XEvent unused;
    XCheckIfEvent(display, &unused, &findFocusIn, reinterpret_cast<XPointer>(&search));
    return search.found;
}

bool focusInQueued(Display* display, Window window)
{
    if (!display)
        return false;
    if (focusInAtHead(display, window))
        return true;
    // The reading may have stopped between the focus-out and the focus-in
    // of one change (a busy machine splits what the server sent): after a
    // round trip every event the server sent before it is queued. Only a
    // focus-out that would end the focus pays for it.
    XSync(display, False);
    return focusInAtHead(display, window);
}

// Whether the window's focus came in since `had`. Focus going out is told
// here, unless a focus-in already queued takes it back.
bool focusCameIn(bool had, XtKeyboardFocus& state, Display* display, Window window, std::vector<XtViewInput>& calls)
{
    if (!had && state.has())
        return true;
    if (had && !state.has()) {
        if (focusInQueued(display, window))
            state.comingBack = true;
        else
            calls.push_back(focus(kFocusOut));
    }
    return false;
}

void translateFocusChange(const XFocusChangeEvent& change, XtKeyboardFocus& state, std::vector<XtViewInput>& calls)
{
    const bool had = state.has();
    if (movesFocus(change)) {
        const bool in = change.type == FocusIn;
        if (change.detail == NotifyPointer)
            state.byPointer = in;
        else
            state.onWindow = in;
        if (in)
            state.comingBack = false;
    }
    if (focusCameIn(had, state, change.display, change.window, calls))
        calls.push_back(focusAtPointer(change));
}

// The pointer crossing into or out of the window while the keyboard
// follows it (the focus is PointerRoot or on an ancestor) moves the keys
// with it, and the server sends no focus event for that. Crossings into
// and out of inferiors stay within the window, and those of grabs move
// nothing.
void translateCrossing(const XCrossingEvent& crossing, XtKeyboardFocus& state, std::vector<XtViewInput>& calls)
{
    if (crossing.mode != NotifyNormal || crossing.detail == NotifyInferior)
        return;
    const bool had = state.has();
    if (crossing.type == LeaveNotify)
        state.byPointer = false;
    else if (crossing.focus && !state.onWindow)
        state.byPointer = true;
    if (focusCameIn(had, state, crossing.display, crossing.window, calls)) {
        XtViewInput in = focus(kFocusIn);
        in.x = crossing.x;
        in.y = crossing.y;
        calls.push_back(in);
    }
}

// X servers commonly keep no Scroll Lock state of their own (the key locks
// no modifier), so the presses are counted here.
bool s_scrollLock = false;

uint32_t withScrollLock(uint32_t modifiers)
{
    return s_scrollLock ? modifiers | kModifierScrollLock : modifiers;
}

// The UTF-16 units of looked-up key text read as platform multibyte text.
// A byte the locale cannot read is taken as Latin-1, which is what the
// key lookup writes without a locale of its own.
std::vector<uint16_t> unitsOf(const char* text, int length)
{
    std::vector<uint16_t> units;
    std::mbstate_t state{};
    int at = 0;
    while (at < length) {
        wchar_t character = 0;
        const size_t read = std::mbrtowc(&character, text + at, static_cast<size_t>(length - at), &state);
        if (read == static_cast<size_t>(-1) || read == static_cast<size_t>(-2) || read == 0) {
            units.push_back(static_cast<uint8_t>(text[at]));
            state = std::mbstate_t{};
            ++at;
            continue;
        }
        const auto value = static_cast<uint32_t>(character);
        if (value > 0xFFFF && value <= 0x10FFFF) {
            units.push_back(static_cast<uint16_t>(0xD800 + ((value - 0x10000) >> 10)));
            units.push_back(static_cast<uint16_t>(0xDC00 + ((value - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<uint16_t>(value));
        }
        at += static_cast<int>(read);
    }
    return units;
}

} // namespace

bool scrollLockIsOn()
{
    return s_scrollLock;
}

void setScrollLock(bool on)
{
    s_scrollLock = on;
}

uint32_t modifiersFromState(unsigned int state)
{
    uint32_t modifiers = 0;
    if (state & Button1Mask)
        modifiers |= kModifierLeft;
    if (state & Button2Mask)
        modifiers |= kModifierMiddle;
    if (state & Button3Mask)
        modifiers |= kModifierRight;
    if (state & ShiftMask)
        modifiers |= kModifierShift;
    if (state & ControlMask)
        modifiers |= kModifierCtrl;
    if (state & Mod1Mask)
        modifiers |= kModifierAlt;
    return modifiers;
}

int32_t keyCodeFromKeysym(unsigned long keysym, uint32_t& modifiers, bool pressed)
{
    if (keysym <= 0x60)
        return static_cast<int32_t>(keysym);
    if (keysym >= XK_F1 && keysym <= XK_F12)
        return 0x70 + static_cast<int32_t>(keysym - XK_F1);
    for (const KeyRow& row : kKeys) {
        if (keysym < row.first || keysym > row.last)
            continue;
        if (pressed)
            modifiers |= row.modifier;
        else
            modifiers &= ~row.modifier;
        return row.code;
    }
    return 0;
}

std::vector<XtViewInput> translateInputEvent(XEvent& event, XtKeyboardFocus& keyboardFocus)
{
    std::vector<XtViewInput> calls;
    switch (event.type) {
    case KeyPress: {
        char text[40];
        KeySym keysym = NoSymbol;
        const int length = XLookupString(&event.xkey, text, sizeof text, &keysym, nullptr);
        if (keysym == XK_Scroll_Lock)
            s_scrollLock = !s_scrollLock;
        uint32_t modifiers = withScrollLock(modifiersFromState(event.xkey.state));
        const int32_t code = keyCodeFromKeysym(keysym, modifiers, true);
        calls.push_back(keyboard(kKeyDown, event.xkey, modifiers, 0, code));
        if (keysym != XK_Delete) {
            for (uint16_t unit : unitsOf(text, length))
                calls.push_back(keyboard(kKeyPress, event.xkey, modifiers, unit, 0));
        }
        break;
    }
    case KeyRelease: {
        char text[40];
        KeySym keysym = NoSymbol;
        XLookupString(&event.xkey, text, sizeof text, &keysym, nullptr);
        uint32_t modifiers = withScrollLock(modifiersFromState(event.xkey.state));
        const int32_t code = keyCodeFromKeysym(keysym, modifiers, false);
        calls.push_back(keyboard(kKeyUp, event.xkey, modifiers, 0, code));
        break;
    }
    case ButtonPress: {
        const XButtonEvent& button = event.xbutton;
        calls.push_back(mouse(kMouseDown, button.x, button.y,
                              modifiersFromState(button.state) | buttonBit(button.button),
                              static_cast<int32_t>(button.button) - 1));
        break;
    }
    case ButtonRelease: {
        const XButtonEvent& button = event.xbutton;
        calls.push_back(mouse(kMouseUp, button.x, button.y,
                              modifiersFromState(button.state) & ~buttonBit(button.button),
                              static_cast<int32_t>(button.button) - 1));
        break;
    }
    case MotionNotify:
        calls.push_back(mouse(kMouseMove, event.xmotion.x, event.xmotion.y, modifiersFromState(event.xmotion.state), 0));
        break;
    case EnterNotify:
        calls.push_back(
            mouse(kMouseEnter, event.xcrossing.x, event.xcrossing.y, modifiersFromState(event.xcrossing.state), 0));
        translateCrossing(event.xcrossing, keyboardFocus, calls);
        break;
    case LeaveNotify:
        calls.push_back(
            mouse(kMouseExit, event.xcrossing.x, event.xcrossing.y, modifiersFromState(event.xcrossing.state), 0));
        translateCrossing(event.xcrossing, keyboardFocus, calls);
        break;
    case FocusIn:
    case FocusOut:
        translateFocusChange(event.xfocus, keyboardFocus, calls);
        break;
    default:
        break;
    }
    return calls;
}
