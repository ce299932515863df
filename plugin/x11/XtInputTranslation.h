// What the view object hears of X input: one X event becomes at most a
// few of its mouse, keyboard and focus calls, with the modifier bits and
// key codes the view object knows.
#ifndef XT_INPUT_TRANSLATION_H
#define XT_INPUT_TRANSLATION_H

#include <cstdint>
#include <vector>

#include <X11/Xlib.h>

// The view object's event types and modifier bits.
enum XtViewEventType : int32_t {
    kMouseDown = 1,
    kMouseUp = 2,
    kMouseMove = 3,
    kMouseEnter = 4,
    kMouseExit = 5,
    kKeyDown = 0x10001,
    kKeyPress = 0x10002,
    kKeyUp = 0x10003,
    kFocusIn = 0x20001,
    kFocusOut = 0x20002,
};

enum XtViewModifier : uint32_t {
    kModifierLeft = 0x1,
    kModifierMiddle = 0x2,
    kModifierRight = 0x4,
    kModifierShift = 0x8,
    kModifierCtrl = 0x10,
    kModifierAlt = 0x20,
    // The pan modifier: arrow keys released under it pan the view.
    kModifierScrollLock = 0x80,
};

// One call of processMouseEvent, processKeyboardEvent or processFocusEvent.
struct XtViewInput {
    enum Kind { kMouse, kKeyboard, kFocus };
    Kind kind = kMouse;
    int32_t type = 0;
    int32_t x = 0;
    int32_t y = 0;
    uint32_t modifiers = 0;
    int32_t button = 0;
    int32_t charCode = 0;
    int32_t keyCode = 0;

    bool operator==(const XtViewInput& other) const
    {
        return kind == other.kind && type == other.type && x == other.x && y == other.y &&
               modifiers == other.modifiers && button == other.button && charCode == other.charCode &&
               keyCode == other.keyCode;
    }
};

// The modifier bits of an X state word (buttons 1 to 3, Shift, Control,
// Mod1); other bits are ignored.
uint32_t modifiersFromState(unsigned int state);

// The view object's key code of a keysym, 0 for keys it has no code for.
// The modifier keys also set (pressed) or clear their own bit.
int32_t keyCodeFromKeysym(unsigned long keysym, uint32_t& modifiers, bool pressed);

// Whether the keys of the keyboard reach one window: X reports focus set on
// the window itself apart from focus that reaches it only because the
// pointer is in it (the focus following the pointer, or set on an
// ancestor), and moving from one to the other brings a focus-out and a
// focus-in that together change nothing.
struct XtKeyboardFocus {
    bool onWindow = false;
    bool byPointer = false;
    // A focus-out left the window, but a focus-in of it was already
    // queued: the focus is taken as kept until that focus-in.
    bool comingBack = false;

    bool has() const { return onWindow || byPointer || comingBack; }
};

// The calls one input event becomes; none for other events. Focus calls
// are made only where the window's keyboard focus (kept in `focus`)
// changes. Focus coming in carries the pointer's place in the window, so
// that the element under the pointer hears of it. Key calls carry the pan
// modifier while Scroll Lock is on (the mouse keeps its own gestures).
std::vector<XtViewInput> translateInputEvent(XEvent& event, XtKeyboardFocus& focus);

// Scroll Lock as the keyboard has it: on after an odd number of presses.
// One keyboard serves every window of the process.
bool scrollLockIsOn();
void setScrollLock(bool on);

#endif // XT_INPUT_TRANSLATION_H
