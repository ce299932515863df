/*
 * Converts between document time and local time with two values: an offset used while running and
 * a held local time used while paused. Pausing and resuming derive one from the other, and a
 * change of either tells the audio engine, if there is one, to follow.
 */
#include "CTimeline.h"

#include "SVGAnimationTimes.h"
#include "SVGAudioEngine.h"
#include "SVGElementImpl.h"

long CTimeline::convertMainToLocal(long time) const
{
    if (time == kSVGTimeIndefinite)
        return kSVGTimeIndefinite;
    if (m_paused)
        return m_pausedLocalTime;
    return SVGTimeDifference(time, m_offset);
}

SVGAnimationTime CTimeline::convertMainToLocal(const SVGAnimationTime& time) const
{
    if (m_paused)
        return SVGAnimationTime{static_cast<int32_t>(m_pausedLocalTime), 0};
    return SVGAnimationTime{static_cast<int32_t>(convertMainToLocal(long(time.time))), time.second};
}

long CTimeline::convertLocalToMain(long local, long now) const
{
    if (local == kSVGTimeIndefinite)
        return kSVGTimeIndefinite;
    if (!m_paused)
        return SVGTimeSum(local, m_offset);
    if (local > m_pausedLocalTime)
        return kSVGTimeIndefinite;
    // Paused at local 3000, with now at 10000, local 2000 lies 1000 ms back, at 9000.
    return SVGTimeDifference(now, SVGTimeDifference(m_pausedLocalTime, local));
}

void CTimeline::setPause(bool paused, long now)
{
    if (paused == m_paused)
        return;
    // Pausing at 5000 with offset 1000 holds local 4000; resuming at 9000 makes the offset 5000,
    // so local time is 4000 again.
    if (paused)
        m_pausedLocalTime = SVGTimeDifference(now, m_offset);
    else
        m_offset = SVGTimeDifference(now, m_pausedLocalTime);
    m_paused = paused;
    resyncAudio();
}

void CTimeline::adjustLocalTime(bool absolute, long value, long now)
{
    // The sums are held in range: INT_MAX here is a far time, not an
    // unresolved one.
    const int64_t wide = value;
    // A smaller offset means a later local time, hence the subtraction while running.
    if (m_paused)
        m_pausedLocalTime = absolute ? SVGTimeClamp(wide) : SVGTimeClamp(m_pausedLocalTime + wide);
    else
        m_offset = absolute ? SVGTimeClamp(int64_t(now) - wide) : SVGTimeClamp(m_offset - wide);
    resyncAudio();
}

void CTimeline::resyncAudio()
{
    // Asked without making an engine: none exists unless a host made one.
    SVGContext* context = m_owner ? m_owner->getSVGContext() : nullptr;
    if (SVGAudioEngine* engine = SVGAudioEngine::of(context, false))
        engine->resync(this);
}
