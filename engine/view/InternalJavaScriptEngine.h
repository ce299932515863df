// The engine's own script engine (class "ECMAScriptEngine"), which the view
// object uses for the script types it evaluates in place of a host's. It
// runs scripts through the "core.scriptEngine" interface, in a script
// context made on its first operation: when that is setWindowObject, the
// window becomes the global of every script of this engine.
#ifndef INTERNAL_JAVA_SCRIPT_ENGINE_H
#define INTERNAL_JAVA_SCRIPT_ENGINE_H

#include "HostInterfaces.h"
#include "XPMemory.h"
#include "XPString.h"

struct JSScriptContext_s;

// Where the script errors of an engine are reported (the view object).
class ScriptErrorTarget {
public:
    virtual void reportScriptError(long line, const XPString& message) = 0;

protected:
    ~ScriptErrorTarget() = default;
};

class InternalJavaScriptEngine : public ScriptEngine, public XPAllocated {
public:
    enum { kClassId = 135 };

    InternalJavaScriptEngine() = default;
    InternalJavaScriptEngine(const InternalJavaScriptEngine&) = delete;
    InternalJavaScriptEngine& operator=(const InternalJavaScriptEngine&) = delete;

    void setPeer(int framework, void* value, SOMPeerType type) override
    {
        m_peers.setPeer(framework, value, type);
    }
    void* getPeer(int framework) const override { return m_peers.getPeer(framework); }
    int getClass() const override { return kClassId; }
    void* getThis() override { return this; }
    // Deletes the engine once no framework and no reference holds it.
    void cleanup() override;

    // Without a context yet: the window becomes the global. Afterwards it
    // is only the global name "window".
    void setWindowObject(SOMObject* window) override;
    // The global name "evt".
    void setEvtObject(XPEvent* event) override;
    // Evaluates the text from line `line` on; a failure, already reported
    // to the error target, is thrown as the SOMErrorInfo_s the context
    // answered ({1, 0, "SOMEvalScript"}, or 15 without a context).
    void evalScript(long line, bool flag, const XPString& script) override;

    // Script errors go to the target from now on; without one they are
    // dropped. Not owned; the target unbinds itself before it goes.
    void setContext(ScriptErrorTarget* target) { m_errorTarget = target; }

private:
    ~InternalJavaScriptEngine() override;

    // Makes the context on first use.
    void init();
    static int onError(void* engine, const char* file, long line, const char* message);

    SOMPeerHolder m_peers;
    JSScriptContext_s* m_context = nullptr;
    bool m_initialised = false;
    ScriptErrorTarget* m_errorTarget = nullptr;
};

#endif // INTERNAL_JAVA_SCRIPT_ENGINE_H
