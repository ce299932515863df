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

class SVGScriptableRenderer;
struct JSScriptContext_s;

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
    // to the bound view, is thrown as the SOMErrorInfo_s the context
    // answered ({1, 0, "SOMEvalScript"}, or 15 without a context).
    void evalScript(long line, bool flag, const XPString& script) override;
    // The same for code written in the file `name`: its errors, and those
    // of the functions it defines wherever they are called, name the file.
    void evalScriptFrom(const XPString& name, long line, bool flag, const XPString& script);
    // Whether the last evaluation was ended by the script time limit.
    bool wasStoppedByTimeLimit() const { return m_stoppedByTimeLimit; }

    // Script errors go to the view from now on; without one they are
    // dropped. Not owned: the view unbinds itself before it goes.
    void setContext(SVGScriptableRenderer* view) { m_view = view; }

private:
    ~InternalJavaScriptEngine() override;

    // Makes the context on first use.
    void init();
    static int onError(void* engine, const char* file, long line, const char* message);

    SOMPeerHolder m_peers;
    JSScriptContext_s* m_context = nullptr;
    bool m_initialised = false;
    SVGScriptableRenderer* m_view = nullptr;
    bool m_stoppedByTimeLimit = false;
};

#endif // INTERNAL_JAVA_SCRIPT_ENGINE_H
