/*
 * Times a sound like an animation and hands its schedule to an audio track. Insertion or a changed
 * href leads to updateAudioTrack, which attaches the element to its buffer and asks the context
 * for the file. audioTransferComplete then obtains the track and reads the settings again, and
 * calculateTimes passes start and lengths on through reprogram. m_inserted and m_currentURL decide
 * whether a fetch is due, and a wait given up here ends with a detach followed by Update.
 */
#include "SVGDrawAudioElement.h"

#include <algorithm>

#include "CDocumentAnimatorList.h"
#include "CTimeline.h"
#include "List.h"
#include "SVGAnimationAtoms.h"
#include "SVGAnimationTimes.h"
#include "SVGAudioBuffer.h"
#include "SVGDocument.h"
#include "SVGMediaAtoms.h"
#include "URLConnection.h"

namespace {

// Every trait was parsed anew.
const int kAllTraits = -2;

bool isAudio3DName(const XPString& localName)
{
    return localName == XPString("audio3d");
}

} // namespace

SVGDrawAudioElement::SVGDrawAudioElement(const SVGElementArguments& arguments)
    : CAnimationElement(arguments, kAnimatorKindAnimate)
    , m_buffer(new SVGAudioBuffer(this))
    , m_is3D(isAudio3DName(arguments.name))
{
}

// The URL, the connection, m_inserted and the sent times keep their initial values instead of
// being copied, so inserting the copy finds its href changed and fetches into its own buffer.
SVGDrawAudioElement::SVGDrawAudioElement(const SVGDrawAudioElement& other)
    : CAnimationElement(other)
    , SVGAudioTrackOwner()
    , CDrawThreadChecker()
    , m_buffer(new SVGAudioBuffer(this))
    , m_is3D(other.m_is3D)
{
}

SVGDrawAudioElement::~SVGDrawAudioElement()
{
    // The connection was given m_buffer as its receiver, so it has to end before the buffer is
    // deleted.
    URLConnection::endAndForget(m_connection);
    // The buffer must not call a deleted element back.
    m_buffer->Detach(this);
    delete m_buffer;
}

// --- Traits ------------------------------------------------------------------------

float SVGDrawAudioElement::floatTrait(int atom, float fallback) const
{
    // A null value means the trait list has nothing to offer, and the fallback applies. The cast
    // requires that the atom names a trait stored as a float.
    const void* value = getTraitList().getTraitValueOrDefault(kAnimatedValues, atom, false);
    return value ? *static_cast<const float*>(value) : fallback;
}

XPString SVGDrawAudioElement::getType() const { return textTrait(kMediaAtomType); }
float SVGDrawAudioElement::getVolume() const { return floatTrait(kMediaAtomVolume, 1); }
float SVGDrawAudioElement::getPan() const { return floatTrait(kMediaAtomPan, 0); }
float SVGDrawAudioElement::getX() const { return floatTrait(kMediaAtomX, 0); }
float SVGDrawAudioElement::getY() const { return floatTrait(kMediaAtomY, 0); }
float SVGDrawAudioElement::getZ() const { return floatTrait(kMediaAtomZ, 0); }
float SVGDrawAudioElement::getVX() const { return floatTrait(kMediaAtomVX, 0); }
float SVGDrawAudioElement::getVY() const { return floatTrait(kMediaAtomVY, 0); }
float SVGDrawAudioElement::getVZ() const { return floatTrait(kMediaAtomVZ, 0); }
float SVGDrawAudioElement::getRolloffFactor() const
{
    return floatTrait(kMediaAtomRolloffFactor, 1);
}
float SVGDrawAudioElement::getDopplerFactor() const
{
    return floatTrait(kMediaAtomDopplerFactor, 1);
}

// --- Document membership and the file ----------------------------------------------

void SVGDrawAudioElement::OnInsertionInDocument()
{
    CAnimationElement::OnInsertionInDocument();
    setTimingParameters();
    // The entry animates nothing: it is timed in the list without target
    // or attribute.
    m_target = nullptr;
    setAnonymousTrait();
    // Must be set before updateAudioTrack, which takes the URL as empty while it is clear.
    m_inserted = true;
    updateAudioTrack();
}

void SVGDrawAudioElement::OnRemovalFromDocument()
{
    // No longer inserted first: a transfer that ends inside the abort
    // reads no settings of an element on its way out.
    m_inserted = false;
    cancelFetch();
    CAnimationElement::OnRemovalFromDocument();
    // With m_inserted clear the URL reads as empty: the track is released and m_currentURL
    // emptied, so a later insertion fetches the same href again.
    updateAudioTrack();
}

bool SVGDrawAudioElement::isWaitingForFile() const
{
    List<Observer*>* attached = m_buffer->GetObservers();
    return attached && attached->Includes(const_cast<SVGDrawAudioElement*>(this));
}

void SVGDrawAudioElement::cancelFetch()
{
    // Ending the connection may already end the wait, so the observer list is consulted only
    // afterwards; otherwise Update could run twice for one wait.
    URLConnection::endAndForget(m_connection);
    if (!isWaitingForFile())
        return;
    m_buffer->Detach(this);
    // The document stops waiting for a file the element no longer waits
    // for.
    const SVGDocument* document = getSVGOwnerDocument();
    if (document && !document->isBeingDestructed())
        Update(nullptr, true);
}

void SVGDrawAudioElement::updateAudioTrack()
{
    const XPString url = m_inserted ? getHRef() : XPString();
    if (url == m_currentURL)
        return;
    // A transfer of the old file would hand its entry to the new one.
    cancelFetch();
    // Stored even when the tests below prevent a fetch, so the same href is not tried again until
    // it changes or the element is inserted anew.
    m_currentURL = url;
    m_buffer->releaseAudioTrack();
    const SVGDocument* document = getSVGOwnerDocument();
    SVGContext* context = getSVGContext();
    if (url.empty() || !document || !document->isInteractive() || !context)
        return;
    // The wait is registered before the request because a cached file may arrive inside
    // getCacheData, and its report must find the element attached.
    m_buffer->Attach(this);
    IncrementAncestors();
    URLConnection* connection =
        context->getCacheData(context->getAbsoluteURL(url), m_buffer, nullptr);
    const int status = connection ? connection->getStatus() : URLConnection::kFailedToOpen;
    if (connection && status != URLConnection::kFailedToOpen && status != URLConnection::kAborted
        && status != URLConnection::kComplete) {
        // Still under way: the reference is kept until audioTransferComplete releases it or
        // cancelFetch ends it.
        m_connection = connection;
        return;
    }
    if (connection)
        connection->release();
    // A fetch that ended without handing over its entry (or never started)
    // will not report: the wait ends now, or the document's load would wait
    // for good.
    if (isWaitingForFile()) {
        m_buffer->Detach(this);
        Update(nullptr, true);
    }
}

void SVGDrawAudioElement::audioTransferComplete()
{
    // The track has to exist before updateSettings, since getInherentDuration reads its length.
    getAudioTrack();
    // The simple duration may now come from the track.
    if (m_inserted)
        updateSettings(nullptr);
    URLConnection* connection = m_connection;
    // Cleared before the release, so that code run by the release no longer sees a fetch in
    // flight.
    m_connection = nullptr;
    if (connection)
        connection->release();
}

SVGAudioTrack* SVGDrawAudioElement::getAudioTrack()
{
    return m_buffer->getAudioTrack();
}

void SVGDrawAudioElement::traitValueChanged(ValuesBlockSelector block, int atom)
{
    CAnimationElement::traitValueChanged(block, atom);
    if (atom == kAnimationAtomHref || atom == kAllTraits)
        updateAudioTrack();
}

void SVGDrawAudioElement::setElementChanged(bool changed, bool notifyParent)
{
    if (changed)
        updateAudioTrackValues();
    CAnimationElement::setElementChanged(changed, notifyParent);
}

void SVGDrawAudioElement::updateAudioTrackValues()
{
    if (SVGAudioTrack* track = m_buffer->getTrack())
        track->updateValues(this);
}

// --- Timing ------------------------------------------------------------------------

long SVGDrawAudioElement::getInherentDuration() const
{
    SVGAudioTrack* track = m_buffer->getTrack();
    return track ? track->getLength() : kSVGTimeIndefinite;
}

void SVGDrawAudioElement::calculateTimes()
{
    CAnimationElement::calculateTimes();
    reprogram(false);
}

void SVGDrawAudioElement::reprogram()
{
    // Calls the base version, not the override above, which would send the times once unforced
    // before the forced call sends them again.
    CAnimationElement::calculateTimes();
    reprogram(true);
}

SVGAbstractTimeline* SVGDrawAudioElement::getTimeline()
{
    return m_timeline;
}

void SVGDrawAudioElement::updateAnimatorInterval(long time, bool)
{
    // Finds the repetition that contains time. With begin 1000, duration 400 and time 1900, 900 /
    // 400 gives 2 whole repetitions, so the interval runs from 1800 to 2200. A time less than one
    // duration before the begin divides to 0 and yields the begin itself. Durations below 1 are
    // kept out of the division, and the 64-bit product is clamped to the time range.
    const long d = m_simpleDuration;
    const long b = m_begin;
    if (d < 1 || d == kSVGTimeIndefinite)
        m_keyBegin = time;
    else
        m_keyBegin = SVGTimeClamp(int64_t(b) + int64_t(d) * ((int64_t(time) - b) / d));
    m_keyEnd = d == kSVGTimeIndefinite ? kSVGTimeIndefinite : SVGTimeSum(m_keyBegin, d);
    setInterval(XPString(), XPString(), kAnimationFromTo, false, 0, nullptr, false);
}

void SVGDrawAudioElement::reprogram(bool force)
{
    const SVGDocument* document = getSVGOwnerDocument();
    SVGAudioTrack* track = m_buffer->getTrack();
    if (!document || !document->isDocumentLoaded() || !track)
        return;
    long length = track->getLength();
    if (length <= 0 || m_begin == kSVGTimeIndefinite) {
        track->stop(0);
        return;
    }
    const long d = m_simpleDuration;
    // The sound is cut at the simple duration: a track of 3000 with a duration of 2000 plays 2000
    // per repetition, while an indefinite duration leaves the track its own length.
    length = std::min(length, d);
    const long activeLength = m_activeEnd == kSVGTimeIndefinite
                                  ? kSVGTimeIndefinite
                                  : SVGTimeDifference(m_activeEnd, m_begin);
    // A paused element sends an indefinite start. Resuming yields a definite one, which differs
    // from the last sent and so gets through the comparison below.
    long start = kSVGTimeIndefinite;
    if (!isPaused()) {
        CDocumentAnimatorList* clock = getDocumentClock();
        start = documentTime(m_begin, clock ? clock->getMainTimelineTime() : 0);
    }
    if (!force && start == m_sentStart && length == m_sentLength && d == m_sentSimpleDuration
        && activeLength == m_sentActiveLength)
        return;
    m_sentStart = start;
    m_sentLength = length;
    m_sentSimpleDuration = d;
    m_sentZero = 0;
    m_sentActiveLength = activeLength;
    track->schedule(start, length, d, m_sentZero, activeLength);
}
