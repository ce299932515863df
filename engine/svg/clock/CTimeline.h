// The local clock of an svg element and of the animations below it: local
// time is document time minus an offset while it runs, and stands still at
// the paused local time while it is paused. The outermost svg element and
// every svg element with a timeline of its own make one; nested ones share
// their parent's, each holder keeping a reference.
#ifndef C_TIMELINE_H
#define C_TIMELINE_H

#include "SVGAnimationTime.h"
#include "XPMemory.h"

class SVGElementImpl;

class SVGAbstractTimeline : public XPAllocated {
public:
    virtual ~SVGAbstractTimeline() = default;
};

class CTimeline : public SVGAbstractTimeline {
public:
    // Starts with one reference, held by its owner, running with local
    // time equal to document time.
    explicit CTimeline(const SVGElementImpl* owner) : m_owner(owner) {}
    CTimeline(const CTimeline&) = delete;
    CTimeline& operator=(const CTimeline&) = delete;

    void incReference() { ++m_references; }
    // Deletes the timeline when the last reference goes.
    void decReference()
    {
        if (--m_references == 0)
            delete this;
    }

    // The svg element the timeline belongs to; null once it left the
    // document while others still share the timeline.
    const SVGElementImpl* getOwner() const { return m_owner; }
    void forgetOwner() { m_owner = nullptr; }
    void releaseOwnership(const SVGElementImpl* owner)
    {
        if (m_owner == owner)
            m_owner = nullptr;
    }

    // Document time to local time: the paused local time while paused.
    // INT_MAX (unresolved) stays INT_MAX.
    long convertMainToLocal(long time) const;
    // The same for an instant; a paused timeline gives its paused local
    // time with order 0, a running one keeps the order.
    SVGAnimationTime convertMainToLocal(const SVGAnimationTime& time) const;
    // Local time to document time at document time `now`. While paused, a
    // local time after the paused one is never reached (INT_MAX); an
    // earlier one lies as far before now.
    long convertLocalToMain(long local, long now) const;

    // Pauses or resumes at document time `now`; resuming continues the
    // local clock where it stopped. A request for the current state does
    // nothing.
    void setPause(bool paused, long now);
    bool isPaused() const { return m_paused; }
    // Sets the local time to `value` at `now` (absolute) or advances it by
    // `value`; acts on the paused local time while paused.
    void adjustLocalTime(bool absolute, long value, long now);

private:
    ~CTimeline() = default;
    // The audio tracks of the timeline follow a change of its time.
    void resyncAudio();

    long m_references = 1;
    bool m_paused = false;
    long m_offset = 0;
    long m_pausedLocalTime = 0;
    const SVGElementImpl* m_owner;
};

#endif // C_TIMELINE_H
