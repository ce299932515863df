/*
 * Keeps document time as an offset from the system clock and drives the animator chain with it. A
 * running clock works out its time on each read, so a seek, a resume or a finished smooth
 * correction only rewrites the offset through rebase; a paused clock holds a stored time instead.
 * Each animate pass hands the chain the span from the last time shown to now, reports a changed
 * duration to the host and works out the wait for the next change. Without a chain, queries answer
 * false, 0 or no next change.
 */
#include "CDocumentAnimatorList.h"

#include <sys/times.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>

#include "CAnimationCallback.h"
#include "CAnimatorChain.h"
#include "CFrameRateMeter.h"
#include "SVGAudioEngine.h"
#include "SVGContext.h"
#include "SVGDocument.h"
#include "SVGSpriteRuns.h"

namespace {

int64_t timesMilliseconds()
{
    struct tms ignored;
    const clock_t ticks = times(&ignored);
    const long perSecond = sysconf(_SC_CLK_TCK);
    if (perSecond <= 0)
        return 0;
    // Widening before the multiplication keeps the product in 64 bits: 12345 ticks at 100 per
    // second give 123450 ms.
    return int64_t(ticks) * 1000 / perSecond;
}

CDocumentAnimatorList::SystemClock s_systemClock = nullptr;

// The section's guard: the engine runs on one thread, so it only marks
// where the animators are walked.
struct AnimationSection {
};

} // namespace

int64_t CDocumentAnimatorList::systemMilliseconds()
{
    return s_systemClock ? s_systemClock() : timesMilliseconds();
}

void CDocumentAnimatorList::setSystemClockForTesting(SystemClock clock)
{
    // Offsets already taken are not converted, so a running document's time jumps by the
    // difference between the two clocks.
    s_systemClock = clock;
}

CDocumentAnimatorList::CDocumentAnimatorList(SVGDocument* document)
    : m_document(document)
{
    SVGContext* context = document ? document->getSVGContext() : nullptr;
    if (context
        && context->getPreferenceString(XPString("DebugPreferences"),
                                        XPString("ShowAnimationFrameRate"))
               == "yes")
        m_frameRateMeter = new CFrameRateMeter(*context);
}

CDocumentAnimatorList::~CDocumentAnimatorList()
{
    delete m_chain;
    delete m_frameRateMeter;
}

void CDocumentAnimatorList::setChain(CAnimatorChain* chain)
{
    if (chain == m_chain)
        return;
    // The old chain is owned and dies here; the test above keeps a repeated call from deleting the
    // chain it is about to store.
    delete m_chain;
    m_chain = chain;
}

CAnimatorChain* CDocumentAnimatorList::takeChain()
{
    CAnimatorChain* chain = m_chain;
    m_chain = nullptr;
    return chain;
}

// --- The clock -------------------------------------------------------------------

long CDocumentAnimatorList::unadjustedTime() const
{
    return SVGTimeClamp(systemMilliseconds() - m_clockOffset);
}

void CDocumentAnimatorList::rebase(long time) const
{
    if (m_paused)
        m_pausedTime = time;
    else
        m_clockOffset = systemMilliseconds() - time;
    // The chain processes instants after the last time and up to now. With a last time of 5000 and
    // a seek to 2000 it becomes 1999, so that the instant 2000 itself is processed.
    if (m_lastTime >= time)
        m_lastTime = SVGTimeDifference(time, 1);
}

long CDocumentAnimatorList::getMainTimelineTime() const
{
    if (!m_started)
        return 0;
    if (m_paused)
        return m_pausedTime;
    long now = unadjustedTime();
    if (!m_adjusting)
        return now;
    // Once the correction's length has passed, the whole delta goes into the offset and the clock
    // runs plainly again. A length of 0 ends here at the first later millisecond, and the next
    // test returns for times up to the start, so the division below never sees 0.
    if (int64_t(now) > int64_t(m_adjustStart) + m_adjustLength) {
        now = SVGTimeClamp(int64_t(now) + m_adjustDelta);
        m_adjusting = false;
        rebase(now);
        return now;
    }
    if (now <= m_adjustStart)
        return now;
    // The correction grows linearly over the adjustment's length.
    const double share = double(int64_t(now) - m_adjustStart) * double(m_adjustDelta)
                         / double(m_adjustLength);
    return SVGTimeClamp(int64_t(now) + int64_t(std::trunc(share)));
}

void CDocumentAnimatorList::setMainTimelineTime(long time)
{
    m_started = true;
    rebase(SVGTimeClamp(time));
    SVGContext* context = m_document ? m_document->getSVGContext() : nullptr;
    if (!context)
        return;
    context->signalAnimationUpdate();
    // Every track follows the new time (no engine is made for it).
    if (SVGAudioEngine* engine = SVGAudioEngine::of(context, false))
        engine->resync(nullptr);
}

void CDocumentAnimatorList::beginTimeline()
{
    // A test or a followed link may have set the time already.
    if (!m_started)
        setMainTimelineTime(m_beginTime);
}

long CDocumentAnimatorList::getAnimationClockTime() const
{
    if (!m_started)
        return 0;
    return m_paused ? m_pausedTime : getMainTimelineTime();
}

void CDocumentAnimatorList::pauseAnimationClock(bool pause, long time)
{
    if (pause == m_paused)
        return;
    if (pause) {
        m_pausedTime = SVGTimeClamp(time);
        m_paused = true;
        return;
    }
    // Cleared before the time is set, since rebase writes the held time while paused and the
    // offset only while running.
    m_paused = false;
    // Before the timeline begins there is no time to go on from.
    if (m_started)
        setMainTimelineTime(m_pausedTime);
}

void CDocumentAnimatorList::setAnimationClockTime(long time, long tolerance, long rate,
                                                  bool allowBackwards)
{
    // A seek before the timeline begins waits for it: the last one asked
    // for is where it begins.
    if (!m_started) {
        m_beginTime = SVGTimeClamp(time);
        return;
    }
    const long now = getMainTimelineTime();
    // A correction under way is folded in first, so the new one starts from the time shown now,
    // with an offset that already contains the part done.
    if (m_adjusting) {
        m_adjusting = false;
        setMainTimelineTime(now);
    }
    const int64_t error = int64_t(time) - now;
    if (error > tolerance || -error > tolerance) {
        setMainTimelineTime(time);
        return;
    }
    if (rate <= 0)
        return;
    // A slowed clock never runs backwards.
    if (error < 0 && !allowBackwards && rate > 1000)
        rate = 1000;
    m_adjusting = true;
    m_adjustDelta = SVGTimeClamp(error);
    m_adjustStart = now;
    // With an error of 100 and a rate of 500 the length is 200 ms, and halfway through 50 ms have
    // been added. With an error of -100 and the rate capped at 1000 it is 100 ms, over which
    // document time stands still.
    m_adjustLength = SVGTimeClamp(int64_t(std::fabs(std::trunc(double(error) * 1000.0 / rate))));
}

void CDocumentAnimatorList::setHost(CAnimationCallback* host)
{
    m_host = host;
    m_durationChanged = true;
}

long CDocumentAnimatorList::getAnimationDuration()
{
    if (!m_chain) {
        m_lastDuration = 0;
        m_durationChanged = false;
        return 0;
    }
    m_chain->updateAnimatorSettings();
    // Remembering the answer keeps animate from reporting to the host a duration that was just
    // asked for here and has not changed since.
    m_lastDuration = m_chain->getAnimationDuration(getMainTimelineTime());
    m_durationChanged = false;
    return m_lastDuration;
}

// --- Advancing -------------------------------------------------------------------

void CDocumentAnimatorList::reportDuration(bool settingsChanged)
{
    if (!m_host || !(settingsChanged || m_durationChanged))
        return;
    m_durationChanged = false;
    const long duration = m_chain ? m_chain->getAnimationDuration(getMainTimelineTime()) : 0;
    if (duration == m_lastDuration)
        return;
    m_lastDuration = duration;
    m_host->animationDurationChanged(duration == kIndefinite, duration);
}

bool CDocumentAnimatorList::animate(long& delay)
{
    AnimationSection section;
    (void)section;
    const long now = getMainTimelineTime();
    // A clock that has gone back leaves an interval with now as its only instant, instead of one
    // that runs backwards.
    if (now < m_lastTime)
        m_lastTime = SVGTimeDifference(now, 1);
    bool settingsChanged = false;
    const bool changed = m_chain && m_chain->applyAllAnimators(m_lastTime, now, settingsChanged);
    reportDuration(settingsChanged);
    m_frameTime = SVGTimeDifference(now, m_lastTime);
    m_lastTime = now;
    // The question starts 1 ms after now, as now has just been processed, while the delay counts
    // from now: at 1000, with the next change at 1500, it is 500.
    const long next = m_chain ? m_chain->nextAnimationChange(SVGTimeSum(now, 1)) : kIndefinite;
    delay = next == kIndefinite ? kIndefinite : SVGTimeDifference(next, now);
    if (m_frameRateMeter)
        m_frameRateMeter->addFrameTime(now);
    // Lists emptied while the instants were processed could still be in
    // the walk's hands until here.
    if (m_chain)
        m_chain->freeRetiredLists();
    return changed;
}

long CDocumentAnimatorList::animate()
{
    long delay = kIndefinite;
    animate(delay);
    return delay;
}

bool CDocumentAnimatorList::animateThrough(long time)
{
    AnimationSection section;
    (void)section;
    bool settingsChanged = false;
    const bool changed = m_chain && m_chain->applyAllAnimators(m_lastTime, time, settingsChanged);
    m_lastTime = time;
    if (m_chain)
        m_chain->freeRetiredLists();
    return changed;
}

bool CDocumentAnimatorList::hasAnimators() const
{
    return m_started && m_chain && m_chain->hasLiveLists();
}

void CDocumentAnimatorList::markAnimationTargets()
{
    SVGElementImpl* root = m_document ? m_document->getSVGDocumentElement() : nullptr;
    // Until a pass has marked targets there is nothing to clear, and a walk
    // of a large document for nothing costs a cache miss per element.
    if (m_targetsMarked)
        SVGSpriteRuns::clearAnimationMarks(root);
    if (m_chain && m_chain->hasLiveLists()) {
        m_chain->markAnimationTargets();
        // Set once and not cleared again: each later pass wipes the old marks before marking
        // afresh, even when the lists have emptied since.
        m_targetsMarked = true;
    }
    if (!root)
        return;
    // Sprites are on unless the host turns them off (for debugging).
    SVGContext* context = m_document->getSVGContext();
    if (context
        && context->getPreferenceString(XPString("DebugPreferences"), XPString("EnableSprites"))
               == "no")
        return;
    SVGSpriteRuns::markRuns(root);
}

bool CDocumentAnimatorList::traitIsAnimated(SVGElementImpl* element, int atom, bool isCSS) const
{
    return m_chain && m_chain->traitIsAnimated(element, atom, isCSS);
}

void CDocumentAnimatorList::targetRemoved(SVGElementImpl* element)
{
    if (m_chain)
        m_chain->animationTargetRemoved(element);
}

void CDocumentAnimatorList::updateAnimatorSettings()
{
    if (m_chain)
        m_chain->updateAnimatorSettings();
}

void CDocumentAnimatorList::markAllAnimatorsForUpdate()
{
    if (m_chain)
        m_chain->markAllAnimatorsForUpdate();
}

void CDocumentAnimatorList::keyPressed(char key, const SVGAnimationTime& time)
{
    if (m_chain)
        m_chain->keyPressed(key, time);
    // An update is requested even when there is no chain to take the key.
    if (SVGContext* context = m_document ? m_document->getSVGContext() : nullptr)
        context->signalAnimationUpdate();
}
