/*
 * Gives a window global its own setTimeout and setInterval, which share one routine that branches
 * on the first argument. A callable one is turned into an engine listener and given to the window
 * with a delay in milliseconds, and the timer's id goes back to the script as a string. Anything
 * else is passed on, arguments unchanged, to the member of the same name on the global's
 * prototype, which the new members shadow.
 */
#include "JSWindowTimers.h"

#include <js/CallAndConstruct.h>
#include <js/Conversions.h>
#include <js/PropertyAndElement.h>
#include <js/String.h>

#include <cmath>

#include "JSBindingInternal.h"
#include "SOMFrameworks.h"
#include "SVGWindowObject.h"
#include "XPEventListener.h"
#include "XPString.h"

namespace {

// Both the class asked for when the function is converted and the type the resulting variant must
// have.
const int kEventListenerClass = 20;
// The longest delay a timer takes, as browsers hold it (about 24.8 days).
const double kLongestDelay = 2147483647.0;

// The engine's window behind a global that wraps one; null otherwise.
SVGWindowObject* windowOf(JSObject* global)
{
    const int framework = JSBindingFramework();
    SOMHandle_s handle = global ? JSBindingHandleOfObject(global) : nullptr;
    if (!framework || !handle || SOMGetHandleClass(framework, handle) != SVGWindowObject::kClassId)
        return nullptr;
    auto* object = reinterpret_cast<SOMObject*>(SOMConvertHandle(framework, handle, 0));
    return dynamic_cast<SVGWindowObject*>(object);
}

// The window's own member of the name, called with the same arguments.
bool callWindowMember(JSContext* cx, const JS::CallArgs& args, JS::HandleObject global, const char* name)
{
    // Looked up from the prototype because the global's own member is the one running now: reading
    // the name from the global would find it again and recurse.
    JS::RootedObject prototype(cx);
    if (!JS_GetPrototype(cx, global, &prototype) || !prototype)
        return false;
    JS::RootedValue member(cx);
    if (!JS_GetProperty(cx, prototype, name, &member))
        return false;
    JS::RootedValue self(cx, JS::ObjectValue(*global));
    return JS::Call(cx, self, member, JS::HandleValueArray::fromMarkedLocation(args.length(), args.array()),
                    args.rval());
}

// A delay in whole milliseconds: what is not a positive number is 0.
bool delayOf(JSContext* cx, const JS::CallArgs& args, unsigned long* delay)
{
    double value = 0;
    // The conversion can run script, such as an object's valueOf, and so can fail; a missing delay
    // stays 0.
    if (args.length() > 1 && !JS::ToNumber(cx, args[1], &value))
        return false;
    // Negated so that NaN, for which the comparison is false, also becomes 0. A delay of 12.7 ends
    // as 12, and Infinity as 2147483647.
    if (!(value > 0))
        value = 0;
    *delay = static_cast<unsigned long>(std::floor(std::fmin(value, kLongestDelay)));
    return true;
}

bool setTimer(JSContext* cx, unsigned argc, JS::Value* vp, bool repeat)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject global(cx, JS::CurrentGlobalOrNull(cx));
    if (!global)
        return false;
    if (args.length() == 0 || !args[0].isObject() || !JS::IsCallable(&args[0].toObject()))
        return callWindowMember(cx, args, global, repeat ? "setInterval" : "setTimeout");
    SVGWindowObject* window = windowOf(global);
    unsigned long delay = 0;
    if (!window || !delayOf(cx, args, &delay))
        return false;

    // The function becomes an engine listener; the timer holds it until
    // it ends, and with it the function.
    SOMVariant_s listener{};
    bool imported = false;
    if (!JSBindingValueToVariant(cx, args[0], kEventListenerClass, &listener, &imported) ||
        listener.type != kEventListenerClass)
        return false;
    const int framework = JSBindingFramework();
    auto* stub = reinterpret_cast<SOMObject*>(SOMConvertHandle(framework, listener.value.handle, 0));
    auto* function = dynamic_cast<XPEventListener*>(stub);
    const XPString id = function ? window->setFunctionTimer(function, delay, repeat) : XPString();
    // Comes after setFunctionTimer, so that a timer that was made already holds the listener, and
    // before the return below, so that it also runs when there is no timer.
    if (imported)
        JSBindingDropIfUnkept(listener.value.handle);
    // Covers both a converted object that is no XPEventListener and a null id from the window.
    if (id.isNull())
        return false;
    JSString* text = JS_NewStringCopyZ(cx, id.c_str());
    if (!text)
        return false;
    args.rval().setString(text);
    return true;
}

bool setTimeoutMember(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return setTimer(cx, argc, vp, false);
}

bool setIntervalMember(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return setTimer(cx, argc, vp, true);
}

} // namespace

bool JSWindowTimersDefine(JSContext* cx, JS::HandleObject global)
{
    if (!windowOf(global))
        return true;
    return JS_DefineFunction(cx, global, "setTimeout", &setTimeoutMember, 2, JSPROP_ENUMERATE) &&
           JS_DefineFunction(cx, global, "setInterval", &setIntervalMember, 2, JSPROP_ENUMERATE);
}
