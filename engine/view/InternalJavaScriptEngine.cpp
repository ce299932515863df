/*
 * Runs scripts through one script context, which init creates on the first setter call or
 * evaluation. A failure travels by two routes: the context hands its text to onError, which
 * forwards it to the bound view, while evalScriptFrom throws the error record to its own caller.
 */
#include "InternalJavaScriptEngine.h"

#include "JSRuntime.h"
#include "JSScriptContexts.h"
#include "SVGScriptableRenderer.h"
#include "XPEvent.h"

namespace {

const JSScriptEngineInterface_s& engineInterface()
{
    return *static_cast<const JSScriptEngineInterface_s*>(JSScriptEngineInterface("core.scriptEngine", 1));
}

SOMHandle_s pointerHandle(SOMObject* object)
{
    return reinterpret_cast<SOMHandle_s>(object);
}

} // namespace

InternalJavaScriptEngine::~InternalJavaScriptEngine()
{
    engineInterface().destroyContext(m_context);
}

void InternalJavaScriptEngine::cleanup()
{
    // The object may be gone when this returns, so a caller must not use it afterwards.
    if (!m_peers.hasPeers())
        delete this;
}

void InternalJavaScriptEngine::init()
{
    // Once: a context the engine cannot make stays missing, and every
    // evaluation reports that.
    if (m_initialised)
        return;
    m_initialised = true;
    JSScriptContextOptions_s options{};
    options.errorCallback = &InternalJavaScriptEngine::onError;
    options.user = this;
    m_context = engineInterface().createContext("JavaScript", -1, &options);
}

void InternalJavaScriptEngine::setWindowObject(SOMObject* window)
{
    // Read before init, which sets the flag; read later it would always be true and the window
    // would never become the global.
    const bool first = !m_initialised;
    init();
    engineInterface().setGlobal(m_context, first ? nullptr : "window", 0, pointerHandle(window));
}

void InternalJavaScriptEngine::setEvtObject(XPEvent* event)
{
    init();
    engineInterface().setGlobal(m_context, "evt", 0, pointerHandle(event));
}

void InternalJavaScriptEngine::evalScript(long line, bool flag, const XPString& script)
{
    evalScriptFrom(XPString(""), line, flag, script);
}

void InternalJavaScriptEngine::evalScriptFrom(const XPString& name, long line, bool flag, const XPString& script)
{
    init();
    SOMVariant_s text{};
    if (!script.toStringVariant(&text, kSOMStringUTF8))
        throw SOMErrorInfo_s{1, 0, "SOMEvalScript"};
    // Preset, so that something meaningful is thrown even if evaluate leaves the record untouched.
    SOMErrorInfo_s error{1, 0, "SOMEvalScript"};
    m_stoppedByTimeLimit = false;
    const bool evaluated = engineInterface().evaluate(m_context, flag ? 1 : 0, name.c_str(), line, &text, &error);
    // The converted text is ours to release, and this has to happen before the throw below.
    XPString::releaseStringVariant(&text);
    // A time limit counts only for a failed run; a successful evaluation leaves the flag false.
    m_stoppedByTimeLimit = !evaluated && JSRuntimeTimedOut();
    // A script without text has nothing to run.
    if (!evaluated && !script.isNull())
        throw error;
}

int InternalJavaScriptEngine::onError(void* engine, const char* file, long line, const char* message)
{
    auto* self = static_cast<InternalJavaScriptEngine*>(engine);
    if (!self || !self->m_view)
        return 1;
    // The report's own text says only the line: the file goes before the
    // message, as compilers write it.
    XPString text(message);
    // File "a.js" with message "x is not defined" becomes "a.js: x is not defined".
    if (file && *file)
        text = XPString(file) + XPString(": ") + text;
    self->m_view->onInternalScriptError(line, text);
    return 1;
}
