// The base of every object of the CSS object model. A CSS object always has
// exactly one owner that deletes it; scripts hold handles that never keep it
// alive, so the last released handle does not delete it. Deleting the object
// invalidates the handles frameworks still hold.
#ifndef CSS_OBJECT_H
#define CSS_OBJECT_H

#include "SOMObject.h"
#include "XPMemory.h"

class CSSObject : public SOMObject, public XPAllocated {
public:
    CSSObject() = default;
    // A copy is a new object that no framework has seen: its peers start empty.
    CSSObject(const CSSObject&) : SOMObject(), XPAllocated() {}
    CSSObject& operator=(const CSSObject&) { return *this; }
    ~CSSObject() override = default;

    void setPeer(int framework, void* value, SOMPeerType type) override
    {
        m_peers.setPeer(framework, value, type);
    }
    void* getPeer(int framework) const override { return m_peers.getPeer(framework); }
    // The package's root class "Object"; reachable classes answer their own.
    int getClass() const override { return 1; }
    void* getThis() override { return this; }
    // The owner deletes CSS objects, never the last script reference.
    void cleanup() override {}

protected:
    // The first statement of a destructor that deletes other reachable
    // objects (see SOMPeerHolder::retire).
    void retirePeers() { m_peers.retire(); }

private:
    SOMPeerHolder m_peers;
};

#endif // CSS_OBJECT_H
