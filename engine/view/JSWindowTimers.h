// setTimeout and setInterval given a script function. The object model's
// window takes only code text for them, and a function passed there would
// arrive as its source text, which defines the function and calls
// nothing. A global that is a window gets members of these names of its
// own: given a function they hand it to the window's function timers (it
// is then called with the window as `this`); given anything else they are
// the window's own members.
#ifndef JS_WINDOW_TIMERS_H
#define JS_WINDOW_TIMERS_H

#include <jsapi.h>

// Defines the two members on a global whose wrapped object is a window
// (nothing for any other global); false with an exception pending when
// SpiderMonkey refuses them.
bool JSWindowTimersDefine(JSContext* cx, JS::HandleObject global);

#endif // JS_WINDOW_TIMERS_H
