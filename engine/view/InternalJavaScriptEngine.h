// The engine's own script engine (class "ECMAScriptEngine"), which the view
// object may use in place of a host's. So far only the object the package's
// factory makes: running scripts comes with the script binding, and until
// then its operations fail as methods that are not found.
#ifndef INTERNAL_JAVA_SCRIPT_ENGINE_H
#define INTERNAL_JAVA_SCRIPT_ENGINE_H

#include "HostInterfaces.h"
#include "XPMemory.h"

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

    // Each throws SOMErrorInfo_s "Method not found" until scripts run.
    void setWindowObject(SOMObject* window) override;
    void setEvtObject(XPEvent* event) override;
    void evalScript(long kind, bool synchronous, const XPString& script) override;

private:
    ~InternalJavaScriptEngine() override = default;

    SOMPeerHolder m_peers;
};

#endif // INTERNAL_JAVA_SCRIPT_ENGINE_H
