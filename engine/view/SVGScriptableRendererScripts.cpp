// Script evaluation: the view's script engines by type, the engine's own
// JavaScript engine behind the types the host switches on, the event an
// event script handles, the window object that is every script's scope,
// and the report of script errors.
#include "SVGScriptableRenderer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "InternalJavaScriptEngine.h"
#include "JSRuntime.h"
#include "SVGDrawDocument.h"
#include "SVGElementTexts.h"
#include "SVGFileNameFromURL.h"
#include "SVGScriptXML.h"
#include "SVGWindowObject.h"
#include "SimpleEventListener.h"
#include "XPElement.h"
#include "XPEventListener.h"
#include "XPUString.h"
#include "XPZString.h"
#include "ZString.h"

namespace {

const char kDefaultScriptType[] = "text/ecmascript";
const unsigned long kInvalidScriptTypePriority = 10;

bool contains(const XPString& text, const char* part)
{
    return !text.isNull() && std::strstr(text.c_str(), part) != nullptr;
}

// Holds an object across a call that may let go of its last reference.
class Hold {
public:
    explicit Hold(SOMObject* object) : m_object(object) { SOMAddRef(m_object); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    ~Hold() { SOMRelease(m_object); }

private:
    SOMObject* m_object;
};

} // namespace

XPString SVGScriptableRenderer::getDefaultScriptType() const
{
    XPString type(kDefaultScriptType);
    const XPElement* root = m_document ? m_document->getXPDocumentElement() : nullptr;
    if (!root)
        return type;
    const XPString contentType = root->getAttribute(XPString("contentScriptType"));
    if (!contentType.empty())
        type = contentType;
    const XPString implementation = SVGExtensionAttribute(*root, "scriptImplementation");
    if (!implementation.empty()) {
        type.append("; ");
        type.append(implementation);
    }
    return type;
}

ScriptEngine* SVGScriptableRenderer::getScriptEngine(const XPString& type)
{
    ScriptEngine* engine = m_scriptEngines.find(type);
    if (!engine && m_scriptEngineLoader) {
        // The loader switches engines on through this view while it runs
        // and may give up its place as the view's loader.
        ScriptEngineLoader* loader = m_scriptEngineLoader;
        Hold hold(loader);
        try {
            loader->loadScriptEngine(type);
        } catch (const SOMErrorInfo_s&) {
            // A loader that failed serves no engine.
        }
        engine = m_scriptEngines.find(type);
    }
    if (!engine && !contains(type, "/")) {
        XPZString message("$$$/String/Shared/INVALID_SCRIPT_TYPE=Invalid script type: '^1', try 'text/javascript'",
                          sizeof "$$$/String/Shared/INVALID_SCRIPT_TYPE=Invalid script type: '^1', try "
                                 "'text/javascript'" - 1);
        XPString keyed("$$$/ScriptType=");
        keyed += type;
        message.zstring().Replace(1, ZString(keyed.c_str(), keyed.length()));
        setDefaultStatus(message.unicode_str(), kInvalidScriptTypePriority);
    }
    return engine;
}

void SVGScriptableRenderer::setScriptEngine(const XPString& type, ScriptEngine* engine)
{
    if (!engine && m_scriptEngines.empty())
        return;
    m_scriptEngines.set(type, engine);
    if (engine)
        engine->setWindowObject(getWindow());
}

ScriptEngine* SVGScriptableRenderer::enableInternalECMAScriptEngine(const XPString& type)
{
    if (m_scriptEngines.find(type))
        return m_internalEngine;
    if (!m_internalEngine) {
        m_internalEngine = new InternalJavaScriptEngine();
        SOMAddRef(m_internalEngine);
        // Every document's script errors reach the host's report, whatever
        // type first switched the engine on: a silent failure leaves the
        // user with a document that just does nothing.
        m_internalEngine->setContext(this);
    }
    setScriptEngine(type, m_internalEngine);
    return m_internalEngine;
}

SVGScriptableRenderer::ScriptOutcome SVGScriptableRenderer::runScript(int line, bool flag, const XPString& type,
                                                                      const XPString& code, const XPString& source)
{
    ScriptEngine* engine = getScriptEngine(type.empty() ? getDefaultScriptType() : type);
    if (!engine)
        return kNoEngine;
    // The script may release the view and, through it, the engine.
    Hold holdView(this);
    Hold holdEngine(engine);
    auto* internal = dynamic_cast<InternalJavaScriptEngine*>(engine);
    try {
        if (internal && !source.empty())
            internal->evalScriptFrom(fileNameFromURL(source), line, flag, code);
        else
            engine->evalScript(line, flag, code);
    } catch (const SOMErrorInfo_s&) {
        // The engine reported the error itself; a failed script must not
        // stop what runs it (the document's start, the other listeners).
        return internal && internal->wasStoppedByTimeLimit() ? kStoppedByTimeLimit : kFailed;
    }
    return kRan;
}

SVGScriptableRenderer::ScriptOutcome SVGScriptableRenderer::runScriptFunction(XPEventListener* function)
{
    // The function may release the view, and clear its own timer.
    Hold holdView(this);
    Hold holdFunction(function);
    try {
        function->handleEvent(nullptr);
    } catch (const SOMErrorInfo_s&) {
        return JSRuntimeTimedOut() ? kStoppedByTimeLimit : kFailed;
    }
    return kRan;
}

bool SVGScriptableRenderer::evalScript(int line, bool flag, const XPString& type, const XPString& code)
{
    return runScript(line, flag, type, code) != kNoEngine;
}

bool SVGScriptableRenderer::evalScriptFrom(const XPString& source, int line, const XPString& type,
                                           const XPString& code)
{
    return runScript(line, false, type, code, source) != kNoEngine;
}

bool SVGScriptableRenderer::evaluateScript(const XPString& code)
{
    return evalScript(0, false, XPString(), code);
}

void SVGScriptableRenderer::setEvtObject(const XPString& type, XPEvent* event)
{
    const XPString engineType = type.empty() ? getDefaultScriptType() : type;
    if (ScriptEngine* engine = m_scriptEngines.find(engineType))
        engine->setEvtObject(event);
    m_currentEvent = event;
}

XPEventListener* SVGScriptableRenderer::createEventListener(XPNode*, const XPString&, const XPString& code)
{
    return new SimpleEventListener(code, this);
}

void SVGScriptableRenderer::onInternalScriptError(long line, const XPString& message)
{
    // The message is the script's text: an argument, never a format.
    if (m_messageBoxSupport) {
        XPString text("");
        if (line > 0) {
            char prefix[32];
            std::snprintf(prefix, sizeof prefix, "Line %ld\n", line);
            text += XPString(prefix);
        }
        text += message;
        MessageBoxSupport* messages = m_messageBoxSupport;
        Hold hold(messages);
        try {
            messages->messageBox(MESSAGE_BOX_MODAL | MESSAGE_BOX_ERROR, XPString(), XPString("Script Error"), text);
        } catch (const SOMErrorInfo_s&) {
            // Reports come from inside the script engine's evaluation: a
            // box the host failed to show must not unwind through it.
        }
        return;
    }
    std::fprintf(stderr, "Vistane: JavaScript Error: line=%d %s\n", static_cast<int>(line), message.c_str());
}

void SVGScriptableRenderer::unloadScriptEngines()
{
    if (InternalJavaScriptEngine* internal = m_internalEngine) {
        m_internalEngine = nullptr;
        // A host may keep the engine: it reports to this view no more.
        internal->setContext(nullptr);
        SOMRelease(internal);
    }
    m_scriptEngines.clear();
}

SVGWindowObject* SVGScriptableRenderer::getWindow()
{
    if (!m_window)
        m_window = new SVGWindowObject(this);
    return m_window;
}

bool SVGScriptableRenderer::cancelScriptTimer(uint64_t token)
{
    // Only the script timers: the view's own actions are not the scripts'
    // to cancel.
    if (m_runningTimer && m_runningTimer->getToken() == token) {
        m_runningTimer->stop();
        return true;
    }
    if (!dynamic_cast<SVGEvalAction*>(m_queue.find(token)))
        return false;
    return cancel(token);
}

SVGEvalAction* SVGScriptableRenderer::setRunningTimer(SVGEvalAction* timer)
{
    SVGEvalAction* previous = m_runningTimer;
    m_runningTimer = timer;
    return previous;
}

void SVGScriptableRenderer::addScriptDocument(SVGScriptXMLDocument* document)
{
    m_scriptDocuments.push_back(document);
}

void SVGScriptableRenderer::removeScriptDocument(SVGScriptXMLDocument* document)
{
    const auto found = std::find(m_scriptDocuments.begin(), m_scriptDocuments.end(), document);
    if (found != m_scriptDocuments.end())
        m_scriptDocuments.erase(found);
}

void SVGScriptableRenderer::endScriptObjects()
{
    unloadScriptEngines();
    // Documents scripts still hold outlive the view without it.
    while (!m_scriptDocuments.empty()) {
        SVGScriptXMLDocument* document = m_scriptDocuments.back();
        m_scriptDocuments.pop_back();
        document->detachFromView();
    }
    delete m_window;
    m_window = nullptr;
}
