// The drawing document's animation clock and the entry point of its
// declarative animation. The view object's update calls animate, which
// processes every instant since the last call, applies the animated values
// and answers the delay to the next change; the document's forwarders
// pause, seek, resynchronise and query the clock. Document time is 0 until
// the document is loaded and then follows the system clock minus an
// offset, held while paused. Times are 32-bit milliseconds, INT_MAX for
// none.
//
// The animator lists belong to the animation layer: they reach the clock
// as a chain (CAnimatorChain.h) that the first animation element installs.
#ifndef C_DOCUMENT_ANIMATOR_LIST_H
#define C_DOCUMENT_ANIMATOR_LIST_H

#include <cstdint>

#include "SVGAnimationTime.h"
#include "SVGAnimationTimes.h"
#include "XPMemory.h"

class CAnimationCallback;
class CAnimatorChain;
class CFrameRateMeter;
class SVGDocument;
class SVGElementImpl;

class CDocumentAnimatorList : public XPAllocated {
public:
    // The duration of a timeline whose animations never end.
    static const long kIndefinite = kSVGTimeIndefinite;
    // Milliseconds of a clock that never goes backwards.
    typedef int64_t (*SystemClock)();

    // Shows the frame rate when the host's preference
    // DebugPreferences/ShowAnimationFrameRate is "yes".
    explicit CDocumentAnimatorList(SVGDocument* document);
    CDocumentAnimatorList(const CDocumentAnimatorList&) = delete;
    CDocumentAnimatorList& operator=(const CDocumentAnimatorList&) = delete;
    // A test puts a list of its own in a document's place.
    virtual ~CDocumentAnimatorList();

    // The system milliseconds: the elapsed ticks of times() scaled to
    // milliseconds, or the test's clock.
    static int64_t systemMilliseconds();
    // Null goes back to the system clock.
    static void setSystemClockForTesting(SystemClock clock);

    // The chain of animator lists (owned); null until an animation joins.
    CAnimatorChain* getChain() const { return m_chain; }
    void setChain(CAnimatorChain* chain);
    // Hands the chain over to the caller.
    CAnimatorChain* takeChain();

    // Applies everything up to the current document time. `delay` is the
    // time to the next change (1 while anything is active), INT_MAX for
    // none. True when time advanced and a list with a target was applied.
    bool animate(long& delay);
    // The view object's form: the delay alone.
    virtual long animate();
    // Applies everything from the last time to `time`, which becomes the
    // last time (pausing shows the pause instant).
    bool animateThrough(long time);
    // Animators exist and the clock was started.
    virtual bool hasAnimators() const;
    // After parsing: marks the animation targets and what holds them
    // afresh, then the runs of still siblings drawn as sprites (unless the
    // host's preference DebugPreferences/EnableSprites is "no").
    void markAnimationTargets();
    bool traitIsAnimated(SVGElementImpl* element, int atom, bool isCSS) const;
    // An element's traits are released: the lists animating it park their
    // entries.
    virtual void targetRemoved(SVGElementImpl* element);
    void updateAnimatorSettings();
    // Every animator recomputes its settings (after a colour profile
    // arrived).
    virtual void markAllAnimatorsForUpdate();
    // A key was typed: animations waiting for it as an access key begin or
    // end, and an update is asked for.
    virtual void keyPressed(char key, const SVGAnimationTime& time);

    // The clock.
    void setMainTimelineTime(long time);
    // The document is loaded: its timeline begins at the time last sought
    // before (0 when none), unless it was already set.
    void beginTimeline();
    long getMainTimelineTime() const;
    void setAnimationClockSlaveMode(bool slave) { m_slaveMode = slave; }
    bool isSlaveMode() const { return m_slaveMode; }
    // The total duration (INT_MAX when indefinite), remembered as the last
    // duration reported.
    long getAnimationDuration();
    long getAnimationClockTime() const;
    // Pausing holds the document time at `time`; resuming goes on from the
    // held time. A request for the current state does nothing.
    void pauseAnimationClock(bool pause, long time);
    // Follows the host's clock: a difference beyond `tolerance` jumps; a
    // smaller one is corrected smoothly at `rate` ms per second (never
    // backwards faster than the clock runs unless allowed); rate 0 ignores
    // it. Before the timeline begins it only says where it will begin.
    void setAnimationClockTime(long time, long tolerance, long rate, bool allowBackwards);
    long getLastTimeDisplayed() const { return m_lastTime; }
    bool mainTimelinePaused() const { return m_paused; }
    // The duration is reported to the host at the next animate.
    void setHost(CAnimationCallback* host);
    CAnimationCallback* getHost() const { return m_host; }
    long getAnimationFrameRenderTime() const { return m_frameTime; }
    // An active end or a timeline changed: the duration is recomputed and
    // reported at the next animate.
    void setRecalculateDurationFlag() { m_durationChanged = true; }
    bool getRecalculateDurationFlag() const { return m_durationChanged; }

private:
    // Document time from the system clock and the offset, before any
    // smooth adjustment.
    long unadjustedTime() const;
    // Makes `time` the document time now (held while paused); a last time
    // at or after it is moved before it so that the next animate processes
    // it. Reading the clock may end an adjustment, hence const.
    void rebase(long time) const;
    void reportDuration(bool settingsChanged);

    CAnimatorChain* m_chain = nullptr;
    CFrameRateMeter* m_frameRateMeter = nullptr;
    SVGDocument* m_document;
    mutable long m_lastTime = -1;
    long m_frameTime = 0;
    mutable long m_pausedTime = 0;
    bool m_started = false;
    // Where the timeline begins: the last time sought before it began.
    long m_beginTime = 0;
    bool m_paused = false;
    CAnimationCallback* m_host = nullptr;
    long m_lastDuration = 0;
    bool m_durationChanged = false;
    // A smooth adjustment in progress.
    mutable bool m_adjusting = false;
    long m_adjustStart = 0;
    long m_adjustLength = 0;
    long m_adjustDelta = 0;
    // System milliseconds minus document time.
    mutable int64_t m_clockOffset = 0;
    bool m_slaveMode = false;
    // Whether a marking pass has marked animation targets: until one has,
    // no element carries a mark to clear (copies never take them over).
    bool m_targetsMarked = false;
};

#endif // C_DOCUMENT_ANIMATOR_LIST_H
