// Stand-in for an svg element's own animation timeline until animation
// exists. It keeps the timeline's reference count, its owning element and
// its pause state with the document time it was paused or resumed at;
// there are no animations on it, so pausing changes nothing else.
#ifndef C_TIMELINE_H
#define C_TIMELINE_H

#include "XPMemory.h"

class SVGElementImpl;

class CTimeline : public XPAllocated {
public:
    // Starts with one reference, held by its owner.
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

    // Pauses or resumes the timeline at a document time in milliseconds;
    // a request for the state it is in changes nothing.
    void setPause(bool paused, long time)
    {
        if (paused == m_paused)
            return;
        m_paused = paused;
        m_changeTime = time;
    }
    bool isPaused() const { return m_paused; }
    // The document time of the last pause or resume.
    long getPauseChangeTime() const { return m_changeTime; }

private:
    ~CTimeline() = default;

    const SVGElementImpl* m_owner;
    long m_changeTime = 0;
    int m_references = 1;
    bool m_paused = false;
};

#endif // C_TIMELINE_H
