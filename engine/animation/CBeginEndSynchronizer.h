// A syncbase item ("a.begin", "prev.end+1s", "a.repeat(2)"): it joins the
// ring of dependents its syncbase animation keeps, and is told there when
// that animation begins, ends or repeats. The ring is circular and doubly
// linked; its head belongs to the syncbase, a lone member points to
// itself. When the syncbase leaves, its members lose their base but stay
// linked to one another until the id registry reports a new element.
#ifndef C_BEGIN_END_SYNCHRONIZER_H
#define C_BEGIN_END_SYNCHRONIZER_H

#include "CSynchronizer.h"

class CBeginEndSynchronizer : public CSynchronizer {
public:
    // A member joins the ring of its base when that is an animation;
    // another kind of base is dropped. A ring head (kRingHead) stays alone.
    CBeginEndSynchronizer(CAnimationElement* owner, const XPString& id, unsigned flags,
                          long offset, unsigned iteration);
    ~CBeginEndSynchronizer() override;

    // The element with the id came, went or changed: the member moves to
    // the ring of the animation the id names now.
    void setElementChanged(bool changed, bool notifyParent) override;
    // A member leaves its ring; a head first takes the base from every
    // remaining member. Deletes the item.
    void remove() override;

    // Called on a ring head by its animation: every member wanting the
    // instant (kWantsBegin, kWantsEnd, kWantsRepeat) is synchronised; a
    // member waiting for one repeat only hears that iteration.
    void synchronizeListeners(unsigned which, const SVGAnimationTime& time, unsigned iteration);
    // Inserts this member before the head.
    void addToList(CBeginEndSynchronizer* head);
    void synchronizingSourceRemoved() { m_base = nullptr; }
    // Whether a member of this ring wants the kind of instant.
    bool ringWants(unsigned which) const;

    unsigned getIteration() const { return m_iteration; }
    CBeginEndSynchronizer* getNext() const { return m_next; }

private:
    void leaveRing();
    // Joins the ring of the base when it is an animation, else drops it.
    void joinBase(SVGElementImpl* base);

    CBeginEndSynchronizer* m_next;
    CBeginEndSynchronizer* m_previous;
    unsigned m_iteration;
};

#endif // C_BEGIN_END_SYNCHRONIZER_H
