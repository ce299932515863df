// Stand-in for the document's animation timeline until animation exists:
// it keeps no animators, only remembers which elements it was told to
// forget and how often its animators were to be brought up to date, so
// that the callers' side of the contract can be checked, and its clock
// stands still at the time it was last set (0 at first). Without
// animators its duration is 0, and animating changes nothing but the
// clock; it remembers its host, its slave mode, its pause state and
// whether its cached duration was marked stale.
#ifndef C_DOCUMENT_ANIMATOR_LIST_H
#define C_DOCUMENT_ANIMATOR_LIST_H

#include <cstdint>
#include <vector>

#include "SVGAnimationTime.h"
#include "XPMemory.h"

class CAnimationCallback;
class SVGElementImpl;

class CDocumentAnimatorList : public XPAllocated {
public:
    CDocumentAnimatorList() = default;
    CDocumentAnimatorList(const CDocumentAnimatorList&) = delete;
    CDocumentAnimatorList& operator=(const CDocumentAnimatorList&) = delete;
    // A test puts a list of its own in a document's place.
    virtual ~CDocumentAnimatorList() = default;

    // An animated element left the document: its animators go.
    void targetRemoved(SVGElementImpl* element);

    const std::vector<SVGElementImpl*>& getRemovedTargets() const { return m_removedTargets; }

    // Every animator recomputes its settings (after a colour profile
    // arrived); there are none here, so only the request is counted.
    void markAllAnimatorsForUpdate() { ++m_updateRequests; }
    int updateRequestCount() const { return m_updateRequests; }

    // The document time in milliseconds.
    int32_t getMainTimelineTime() const { return m_time; }
    void setMainTimelineTime(int32_t time) { m_time = time; }

    // The duration of a timeline whose animations never end.
    static const long kIndefinite = 2147483647;

    virtual bool hasAnimators() const { return false; }
    void setAnimationClockSlaveMode(bool slave) { m_slaveMode = slave; }
    bool isSlaveMode() const { return m_slaveMode; }
    void setHost(CAnimationCallback* host) { m_host = host; }
    CAnimationCallback* getHost() const { return m_host; }
    // The total duration, recomputed when stale (always 0 here).
    long getDuration()
    {
        m_durationStale = false;
        return 0;
    }
    // A timeline joined or its pause changed: the cached duration no longer
    // holds.
    void markDurationStale() { m_durationStale = true; }
    bool isDurationStale() const { return m_durationStale; }
    long getAnimationClockTime() const { return m_time; }
    long getFrameRenderTime() const { return 0; }
    long getLastDisplayedTime() const { return m_time; }
    void setAnimationClockTime(long time, long, long, bool) { m_time = static_cast<int32_t>(time); }
    void pauseAnimationClock(bool paused, long time)
    {
        m_paused = paused;
        m_time = static_cast<int32_t>(time);
    }
    bool isPaused() const { return m_paused; }
    // Animates the document through the time; there is nothing to animate.
    void animateThrough(long time) { m_time = static_cast<int32_t>(time); }
    // Applies every animator at the current time and answers the delay in
    // milliseconds to the next change, kIndefinite for none.
    virtual long animate() { return kIndefinite; }
    void updateAnimatorSettings() {}
    void markAnimationTargets() {}
    // A key was typed: animations waiting for it as an access key begin or
    // end. There are none; the characters are kept.
    void keyPressed(char character, const SVGAnimationTime&) { m_keys.push_back(character); }
    const std::vector<char>& getKeysPressed() const { return m_keys; }

private:
    std::vector<SVGElementImpl*> m_removedTargets;
    std::vector<char> m_keys;
    int32_t m_time = 0;
    int m_updateRequests = 0;
    bool m_slaveMode = false;
    bool m_paused = false;
    bool m_durationStale = false;
    CAnimationCallback* m_host = nullptr;
};

#endif // C_DOCUMENT_ANIMATOR_LIST_H
