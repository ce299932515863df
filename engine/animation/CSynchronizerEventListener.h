// An event item of an animation's begin or end list ("click",
// "r.mouseover+1s"): a DOM listener on its event base that turns the time
// the event carries into a new begin or end of its owner. While it is
// registered on a base, that base's listener list owns it; without a base
// its owner does.
#ifndef C_SYNCHRONIZER_EVENT_LISTENER_H
#define C_SYNCHRONIZER_EVENT_LISTENER_H

#include "CSynchronizer.h"
#include "XPEventListener.h"

class CSynchronizerEventListener : public MatchableEventListener, public CSynchronizer {
public:
    // Registers on the base for the event (no capture).
    CSynchronizerEventListener(CAnimationElement* owner, const XPString& id, int eventAtom,
                               unsigned flags, long offset);
    // Tells a remaining owner that its item is gone.
    ~CSynchronizerEventListener() override;

    void handleEvent(XPEvent* event) override;
    // Only this very listener is equal to it; it cannot be copied.
    bool equals(XPEventListener* other) override { return other == this; }
    MatchableEventListener* cloneListener() override { return nullptr; }

    // The element with the id came, went or changed: the listener moves
    // to the element the id names now.
    void setElementChanged(bool changed, bool notifyParent) override;
    // Forgets the owner, then leaves the base (whose list deletes it once
    // no event in progress uses it) or, without one, deletes itself.
    void remove() override;

    int getEventAtom() const { return m_eventAtom; }

private:
    // Whether the base's list holds this listener.
    bool isRegisteredOnBase() const;

    int m_eventAtom;
};

#endif // C_SYNCHRONIZER_EVENT_LISTENER_H
