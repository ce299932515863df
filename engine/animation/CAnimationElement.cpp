/*
 * Turns an animation element's timing attributes into one current interval and moves that interval
 * along as the document clock advances. Changes to attributes, siblings or the target mark the
 * settings stale; updateSettings then rebuilds the durations, the begin and end offsets, the
 * synchronisers and the target binding. getNextKeyTime reports the next instant worth visiting,
 * and processKeyTimes handles that instant, raising end, begin or repeat and recording it in
 * m_entryFlags so that it is not raised twice. Intervals and offsets are kept in local timeline
 * time, while callers, dependents and the clock use document time, so values are converted at the
 * entry points.
 */
#include "CAnimationElement.h"

#include <algorithm>
#include <cmath>

#include "CAnimationChain.h"
#include "CBeginEndSynchronizer.h"
#include "CSynchronizerEventListener.h"
#include "CAnimatorList.h"
#include "CDocumentAnimatorList.h"
#include "CScalarTraitContainers.h"
#include "CStringTraitContainers.h"
#include "CTimeline.h"
#include "SVGAnimationAtoms.h"
#include "SVGAnimationTimes.h"
#include "SVGContext.h"
#include "SVGDocument.h"
#include "SVGDrawDocument.h"
#include "SVGDrawSVGElement.h"
#include "SVGObjectArray.h"
#include "XPAtom.h"
#include "XPContainerNode.h"
#include "XPListenerItem.h"
#include "XPNamespace.h"
#include "XPUIEvent.h"

namespace {

// The indefinite time compares later than any finite one, so the "is it earlier" tests in
// calculateTimes accept the first real end without a special case.
const SVGAnimationTime kUnresolved = {int32_t(kSVGTimeIndefinite), 0};

// The keyword of a repeat syncbase ("a.repeat(2)"); begin and end share
// their atoms with the attributes of those names.
const int32_t kAtomRepeat = 500;

// The instants of its syncbase a syncbase item waits for.
unsigned syncbaseInstant(int32_t keyword)
{
    // A result of 0 marks an unknown keyword; readTimeList then makes no synchroniser for the
    // item.
    switch (keyword) {
    case kAnimationAtomBegin:
        return CSynchronizer::kWantsBegin;
    case kAnimationAtomEnd:
        return CSynchronizer::kWantsEnd;
    case kAtomRepeat:
        return CSynchronizer::kWantsRepeat;
    default:
        return 0;
    }
}

bool sameInstant(const SVGAnimationTime& a, const SVGAnimationTime& b)
{
    return a.time == b.time && a.second == b.second;
}

SVGAnimationTime instant(long time)
{
    // The clamp comes before the cast because long can be wider than the 32-bit field.
    return SVGAnimationTime{int32_t(SVGTimeClamp(time)), 0};
}

// Document time + seconds, or false when that leaves the 32-bit range.
bool offsetTime(long now, float seconds, long& result)
{
    // The sum is formed and tested in double, before any conversion to long could overflow. For
    // example, now 5000 and -1.5 seconds give 3500. The test is negated so that NaN is refused
    // too, and the upper bound is exclusive because kSVGTimeIndefinite itself means "no time".
    const double milliseconds = std::trunc(double(seconds) * 1000.0);
    const double sum = double(now) + milliseconds;
    if (!(sum >= double(kSVGTimeMinimum) && sum < double(kSVGTimeIndefinite)))
        return false;
    result = long(sum);
    return true;
}

} // namespace

// Both durations stay indefinite until the first updateSettings; the begin of 0 and the unresolved
// end are the same values an element without begin and end lists gets from readTimeList.
CAnimationElement::CAnimationElement(const SVGElementArguments& arguments, unsigned animatorKind)
    : SVGElementImpl(arguments.name, arguments.prefix, arguments.ns, arguments.attributes,
                     arguments.document, arguments.traitList)
    , CAnimatorEntry(this)
    , m_animatorKind(animatorKind)
    , m_currentBegin{0, 0}
    , m_currentEnd(kUnresolved)
    , m_simpleDuration(kSVGTimeIndefinite)
    , m_activeDuration(kSVGTimeIndefinite)
{
    setFlags(SVGElementImpl::kNonRendering);
    setAndParseAllowedPresentationAttributes(0);
}

// A copy takes over the element part and the animator kind but starts with fresh timing: no
// offsets, synchronisers, dependents or timeline reference.
CAnimationElement::CAnimationElement(const CAnimationElement& other)
    : SVGElementImpl(other)
    , CAnimatorEntry(this)
    , SVGAnimationLinkTarget()
    , m_animatorKind(other.m_animatorKind)
    , m_currentBegin{0, 0}
    , m_currentEnd(kUnresolved)
    , m_simpleDuration(kSVGTimeIndefinite)
    , m_activeDuration(kSVGTimeIndefinite)
{
    // kListsRead is left out on purpose of the mask, so the copy's first setTimingParameters takes
    // its begin and end from its own lists.
    m_entryFlags = other.m_entryFlags & (kTransformValued | kMotion);
}

CAnimationElement::~CAnimationElement()
{
    if (m_list)
        m_list->removeAnimator(this);
    delete m_animator;
    m_animator = nullptr;
    // Calling this and leaveTimeline after an earlier removal from the document does nothing,
    // since both clear what they release.
    stopSynchronizing();
    leaveTimeline();
}

// --- Traits ------------------------------------------------------------------------

XPString CAnimationElement::getHRef() const
{
    const void* value =
        getTraitList().getTraitValueOrDefault(kAnimatedValues, kAnimationAtomHref, false);
    return value ? static_cast<const CObjectReference*>(value)->text : XPString();
}

const SVGObjectArray<SVGSpecifiedTime>* CAnimationElement::getBegin() const
{
    return static_cast<const SVGObjectArray<SVGSpecifiedTime>*>(
        getTraitList().getTraitValueOrDefault(kAnimatedValues, kAnimationAtomBegin, false));
}

const SVGObjectArray<SVGSpecifiedTime>* CAnimationElement::getEnd() const
{
    return static_cast<const SVGObjectArray<SVGSpecifiedTime>*>(
        getTraitList().getTraitValueOrDefault(kAnimatedValues, kAnimationAtomEnd, false));
}

SVGSpecifiedTime CAnimationElement::getDur() const
{
    const void* value =
        getTraitList().getTraitValueOrDefault(kAnimatedValues, kAnimationAtomDur, false);
    return value ? *static_cast<const SVGSpecifiedTime*>(value) : SVGSpecifiedTime();
}

SVGSpecifiedTime CAnimationElement::getRepeatDur() const
{
    const void* value =
        getTraitList().getTraitValueOrDefault(kAnimatedValues, kAnimationAtomRepeatDur, false);
    // Type 0 is set explicitly because updateSettings takes it to mean that no repeatDur was
    // given.
    SVGSpecifiedTime absent;
    absent.type = 0;
    return value ? *static_cast<const SVGSpecifiedTime*>(value) : absent;
}

float CAnimationElement::getRepeatCount() const
{
    const void* value =
        getTraitList().getTraitValueOrDefault(kAnimatedValues, kAnimationAtomRepeatCount, false);
    // updateSettings compares with this same constant to tell a missing repeatCount from a given
    // one.
    return value ? *static_cast<const float*>(value) : CRepeatCountTraitContainer::kNoCount;
}

int32_t CAnimationElement::enumTrait(int atom, int32_t fallback) const
{
    const void* value = getTraitList().getTraitValueOrDefault(kAnimatedValues, atom, false);
    return value ? *static_cast<const int32_t*>(value) : fallback;
}

XPString CAnimationElement::textTrait(int atom) const
{
    const void* value = getTraitList().getTraitValueOrDefault(kAnimatedValues, atom, false);
    return value ? *static_cast<const XPString*>(value) : XPString();
}

int32_t CAnimationElement::getAnimateFill() const
{
    return enumTrait(kAnimationAtomFill, kFillRemove);
}

int32_t CAnimationElement::getRestart() const
{
    return enumTrait(kAnimationAtomRestart, kRestartAlways);
}

// --- Document membership -----------------------------------------------------------------

CDocumentAnimatorList* CAnimationElement::getDocumentClock() const
{
    // Null when the owner document is not an SVGDrawDocument; the callers here test for it before
    // using the clock.
    auto* document = dynamic_cast<SVGDrawDocument*>(getSVGOwnerDocument());
    return document ? document->getDocumentAnimatorList() : nullptr;
}

void CAnimationElement::joinTimeline()
{
    // The old reference is dropped first, so joining twice in a row does not leak a timeline
    // reference.
    leaveTimeline();
    const SVGElementImpl* parent = getParentSVGElementImpl();
    auto* svg = dynamic_cast<SVGDrawSVGElement*>(parent ? parent->getAncestorSVG() : nullptr);
    m_timeline = svg ? svg->getTimeline() : nullptr;
    if (m_timeline)
        m_timeline->incReference();
}

void CAnimationElement::leaveTimeline()
{
    if (m_timeline)
        m_timeline->decReference();
    m_timeline = nullptr;
}

void CAnimationElement::OnInsertionInDocument()
{
    SVGElementImpl::OnInsertionInDocument();
    joinTimeline();
    // Without an enclosing svg element there is no timeline to run on, so the entry is disabled
    // until a later insertion finds one.
    setFlag(kDisabled, !m_timeline);
    CAnimationChain* chain = CAnimationChain::of(getSVGOwnerDocument());
    // The entry first waits in the list of the null target; the stale settings marked below make
    // updateSettings look up the real target.
    if (chain && !m_list) {
        m_target = nullptr;
        chain->addAnimatorToList(nullptr, 0, kSVGAttributeTypeXML, this);
    }
    // The next animation sibling may name this one as "prev".
    if (CAnimationElement* next = getNextAnimationSibling())
        next->markSettingsNeedUpdate();
    if (SVGContext* context = getSVGContext())
        context->signalAnimationUpdate();
    markSettingsNeedUpdate();
}

void CAnimationElement::OnRemovalFromDocument()
{
    if (m_list)
        m_list->removeAnimator(this);
    delete m_animator;
    m_animator = nullptr;
    m_target = nullptr;
    leaveTimeline();
    stopSynchronizing();
    // The next animation sibling may have named this one as "prev": it
    // looks for its previous sibling again.
    const SVGDocument* document = getSVGOwnerDocument();
    // While the whole document is being destroyed the siblings are left alone, as there will be no
    // further update for them.
    if (document && !document->isBeingDestructed()) {
        if (CAnimationElement* next = getNextAnimationSibling())
            next->markSettingsNeedUpdate();
    }
    SVGElementImpl::OnRemovalFromDocument();
}

// --- Synchronisation ---------------------------------------------------------------

CAnimationElement* CAnimationElement::getPrevAnimationSibling() const
{
    for (XPNode* node = getXPPreviousSibling(); node; node = node->getXPPreviousSibling()) {
        if (auto* animation = dynamic_cast<CAnimationElement*>(node))
            return animation;
    }
    return nullptr;
}

CAnimationElement* CAnimationElement::getNextAnimationSibling() const
{
    for (XPNode* node = getXPNextSibling(); node; node = node->getXPNextSibling()) {
        if (auto* animation = dynamic_cast<CAnimationElement*>(node))
            return animation;
    }
    return nullptr;
}

void CAnimationElement::addSynchronizer(CBeginEndSynchronizer* synchronizer)
{
    // The ring head is a synchroniser without element id or offset that only anchors the list;
    // stopSynchronizing removes it.
    if (!m_dependents)
        m_dependents =
            new CBeginEndSynchronizer(this, XPString(), CSynchronizer::kRingHead, 0, 0);
    synchronizer->addToList(m_dependents);
}

void CAnimationElement::synchronizerDeleted(CSynchronizer* synchronizer)
{
    for (std::vector<CSynchronizer*>* list : {&m_beginSynchronizers, &m_endSynchronizers}) {
        for (CSynchronizer*& slot : *list) {
            if (slot == synchronizer) {
                // The slot is cleared, not erased, so the other positions in the vector stay
                // valid; removeSynchronizers skips null slots. During removeSynchronizers itself
                // the vectors are already swapped empty, so the search finds nothing.
                slot = nullptr;
                return;
            }
        }
    }
}

void CAnimationElement::removeSynchronizers(std::vector<CSynchronizer*>& synchronizers)
{
    // Taken out of the array first: nothing reaches them through it while
    // they go.
    std::vector<CSynchronizer*> going;
    going.swap(synchronizers);
    for (CSynchronizer* synchronizer : going) {
        if (synchronizer)
            synchronizer->remove();
    }
}

void CAnimationElement::stopSynchronizing()
{
    removeSynchronizers(m_beginSynchronizers);
    removeSynchronizers(m_endSynchronizers);
    if (CBeginEndSynchronizer* head = m_dependents) {
        // Cleared before the removal, so code reached from remove() finds no ring that is being
        // taken apart.
        m_dependents = nullptr;
        head->remove();
    }
}

void CAnimationElement::traitValueChanged(ValuesBlockSelector block, int atom)
{
    SVGElementImpl::traitValueChanged(block, atom);
    // Every attribute counts, not just the timing ones, because the target binding is rebuilt by
    // the same update.
    markSettingsNeedUpdate();
}

void CAnimationElement::setElementChanged(bool changed, bool notifyParent)
{
    setSimpleElementChanged(changed, notifyParent);
    // Only setting the changed mark makes the settings stale; clearing it leaves them as they are.
    if (changed)
        markSettingsNeedUpdate();
}

void CAnimationElement::parkEntry()
{
    delete m_animator;
    m_animator = nullptr;
    // The pointer must go together with the animator, since both refer to the target whose traits
    // were released.
    m_target = nullptr;
    if (CAnimationChain* chain = CAnimationChain::of(getSVGOwnerDocument()))
        chain->addAnimatorToList(nullptr, 0, kSVGAttributeTypeXML, this);
    // A new element may take the old one's id: the reference is looked up
    // again at the next update.
    markSettingsNeedUpdate();
}

void CAnimationElement::setAnonymousTrait()
{
    delete m_animator;
    m_animator = nullptr;
    if (m_list)
        m_list->removeAnimator(this);
    // m_target is kept: the entry still joins that target's list, only with attribute 0 and no
    // animator.
    setFlag(kReplace, true);
    setFlag(kDiscrete, true);
    if (CAnimationChain* chain = CAnimationChain::of(getSVGOwnerDocument()))
        chain->addAnimatorToList(m_target, 0, kSVGAttributeTypeXML, this);
}

// --- Settings --------------------------------------------------------------------------

long CAnimationElement::getInherentDuration() const
{
    return kSVGTimeIndefinite;
}

void CAnimationElement::updateSettings(const CParentLink*)
{
    const SVGSpecifiedTime dur = getDur();
    // A negative duration is no clock value and leaves dur indefinite.
    m_simpleDuration = dur.type == SVGSpecifiedTime::kOffset && dur.offset >= 0
                           ? long(dur.offset)
                           : getInherentDuration();
    // This stands when neither repeatCount nor repeatDur is given, and also for a simple duration
    // of 0, which no repeat can lengthen.
    m_activeDuration = m_simpleDuration;
    const float repeatCount = getRepeatCount();
    const SVGSpecifiedTime repeatDur = getRepeatDur();
    const bool countGiven = repeatCount != CRepeatCountTraitContainer::kNoCount;
    if ((countGiven || repeatDur.type != 0) && m_simpleDuration > 0) {
        // Worked in double so a large count cannot overflow; a product at or beyond the indefinite
        // time, or NaN, becomes indefinite. With dur 2000 and repeatCount 2.5 the active duration
        // is 5000. With repeatDur alone it starts out indefinite and is cut below.
        const double product = double(repeatCount) * double(m_simpleDuration);
        if (m_simpleDuration == kSVGTimeIndefinite || !countGiven
            || repeatCount == CRepeatCountTraitContainer::kIndefinite
            || !(product < double(kSVGTimeIndefinite)))
            m_activeDuration = kSVGTimeIndefinite;
        else
            m_activeDuration = product > 0 ? long(std::trunc(product)) : 0;
        // repeatDur can only shorten: 3000 cuts the 5000 above to 3000, while 9000 leaves it. An
        // indefinite repeatDur changes nothing here.
        if (repeatDur.type == SVGSpecifiedTime::kOffset && repeatDur.offset >= 0
            && repeatDur.offset < m_activeDuration)
            m_activeDuration = repeatDur.offset;
    }
    // The durations must be final by now, because calculateTimes, reached from here, adds
    // m_activeDuration to the begin.
    setTimingParameters();
    setTarget();
    setFlag(kSettingsStale | kLastKeyTimeAtEnd, false);
}

void CAnimationElement::readTimeList(int atom, unsigned kind, std::vector<long>& offsets,
                                     std::vector<CSynchronizer*>& synchronizers,
                                     SVGAnimationTime& current, long defaultTime, bool keepCurrent)
{
    // The previous synchronisers go first; otherwise each new reading would leave the element
    // listening twice for the same instants.
    removeSynchronizers(synchronizers);
    offsets.clear();
    const auto* items = static_cast<const SVGObjectArray<SVGSpecifiedTime>*>(
        getTraitList().getTraitValueOrDefault(kAnimatedValues, atom, false));
    const uint32_t count = items ? items->getCount() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        const SVGSpecifiedTime& item = (*items)[i];
        if (item.type == SVGSpecifiedTime::kAccessKey) {
            m_entryFlags |= kAccessKey;
        } else if (item.type == SVGSpecifiedTime::kOffset) {
            const long offset = item.offset;
            // Keeps the offsets sorted and free of duplicates: 3000, 1000, 3000 is stored as 1000,
            // 3000. The binary searches in calculateTimes, firstBeginOffsetFrom and
            // processKeyTimes depend on this order.
            const auto at = std::lower_bound(offsets.begin(), offsets.end(), offset);
            if (at == offsets.end() || *at != offset)
                offsets.insert(at, offset);
        } else if (item.type == SVGSpecifiedTime::kSyncbase) {
            // This local hides the helper function instant() within the branch; the calls after
            // the loop mean the function again.
            const unsigned instant = syncbaseInstant(item.keyword);
            if (instant)
                synchronizers.push_back(new CBeginEndSynchronizer(
                    this, item.elementId, kind | instant, item.offset,
                    instant == CSynchronizer::kWantsRepeat ? unsigned(item.repeatIteration) : 0));
        } else if (item.type == SVGSpecifiedTime::kEvent) {
            synchronizers.push_back(new CSynchronizerEventListener(
                this, item.elementId, item.keyword, kind, item.offset));
        }
    }
    // On a later reading the interval in progress keeps its begin and end; only offsets and
    // synchronisers are renewed.
    if (keepCurrent)
        return;
    // An empty or absent list gives the default, 0 for begin and indefinite for end. A list with
    // items but no plain offset is unresolved until an event, syncbase, key or script supplies an
    // instant.
    if (count == 0)
        current = instant(defaultTime);
    else
        current = offsets.empty() ? kUnresolved : instant(offsets.front());
}

void CAnimationElement::setTimingParameters()
{
    // Noted before the flag is set, so just the first reading takes the current instants from the
    // lists.
    const bool keep = hasFlag(kListsRead);
    m_entryFlags |= kListsRead;
    readTimeList(kAnimationAtomBegin, CSynchronizer::kBeginList, m_beginOffsets,
                 m_beginSynchronizers, m_currentBegin, 0, keep);
    readTimeList(kAnimationAtomEnd, CSynchronizer::kEndList, m_endOffsets, m_endSynchronizers,
                 m_currentEnd, kSVGTimeIndefinite, keep);
    calculateTimes();
}

void CAnimationElement::calculateTimes()
{
    // Starts from the previous active end, which is kept when the begin is still unresolved.
    long activeEnd = m_activeEnd;
    const long b = m_currentBegin.time;
    if (b != kSVGTimeIndefinite) {
        // An end at or before the begin belongs to an earlier interval and is dropped. For
        // example, begin 2000, end offsets 1000 and 5000 and an active duration of 4000: the end
        // 1000 is discarded, 5000 is chosen, the duration would reach 6000, so the active end is
        // 5000.
        if (m_currentEnd.time <= b)
            m_currentEnd = kUnresolved;
        // upper_bound looks strictly after the begin, so an end offset equal to the begin does not
        // produce an empty interval.
        const auto later = std::upper_bound(m_endOffsets.begin(), m_endOffsets.end(), b);
        if (later != m_endOffsets.end() && *later < m_currentEnd.time)
            m_currentEnd = instant(*later);
        const long end = m_currentEnd.time;
        const long byDuration = SVGTimeSum(b, m_activeDuration);
        activeEnd = m_activeDuration == kSVGTimeIndefinite || end < byDuration ? end : byDuration;
        // The clock is asked to work out its duration again only when the active end really moved.
        if (activeEnd != m_activeEnd) {
            if (CDocumentAnimatorList* clock = getDocumentClock())
                clock->setRecalculateDurationFlag();
        }
    }
    // A frozen animation keeps its effect with no end; otherwise the effect stops together with
    // the active interval.
    const long fillEnd = getAnimateFill() == kFillFreeze ? kSVGTimeIndefinite : activeEnd;
    setEffectiveTimes(m_currentBegin, instant(activeEnd), fillEnd);
}

// --- New instants ----------------------------------------------------------------------

bool CAnimationElement::setBeginTime(const SVGAnimationTime& time)
{
    const SVGAnimationTime local = m_timeline ? m_timeline->convertMainToLocal(time) : time;
    // The same instant again counts as accepted but recomputes nothing, so the running interval is
    // left undisturbed.
    if (sameInstant(local, m_currentBegin))
        return true;
    // The restart rule applies only once a begin is resolved. With begin 1000 and active end 3000,
    // whenNotActive refuses 2999 but accepts 3000, because the interval excludes its end; "never"
    // refuses every different instant.
    if (m_currentBegin.time != kSVGTimeIndefinite) {
        const int32_t restart = getRestart();
        if (restart == kRestartNever)
            return false;
        if (restart == kRestartWhenNotActive && local.time >= m_currentBegin.time
            && local.time < m_activeEnd)
            return false;
    }
    m_currentBegin = local;
    calculateTimes();
    return true;
}

bool CAnimationElement::setEndTime(long documentTime)
{
    const long b = localTime(documentTime);
    // The end must lie strictly after the begin. An unresolved begin is the largest time, so it
    // refuses ends as well.
    if (b <= m_currentBegin.time)
        return false;
    // A resolved end can only be brought forward: with an end of 5000, 4000 is taken and 6000
    // refused.
    if (m_currentEnd.time != kSVGTimeIndefinite && b >= m_currentEnd.time)
        return false;
    m_currentEnd = instant(b);
    calculateTimes();
    return true;
}

bool CAnimationElement::listHoldsIndefinite(int atom) const
{
    const auto* items = static_cast<const SVGObjectArray<SVGSpecifiedTime>*>(
        getTraitList().getTraitValueOrDefault(kAnimatedValues, atom, false));
    // A missing attribute does not count as "indefinite", so script control is refused for it even
    // though an absent end defaults to an indefinite time.
    if (!items)
        return false;
    for (const SVGSpecifiedTime& item : *items) {
        if (item.type == SVGSpecifiedTime::kIndefinite)
            return true;
    }
    return false;
}

bool CAnimationElement::beginElementAt(float seconds)
{
    CDocumentAnimatorList* clock = getDocumentClock();
    if (!clock || !listHoldsIndefinite(kAnimationAtomBegin))
        return false;
    long time = 0;
    if (!offsetTime(clock->getMainTimelineTime(), seconds, time))
        return false;
    const bool accepted = setBeginTime(instant(time));
    // The update is signalled whether or not the begin was accepted; the return value alone tells
    // the caller the outcome.
    if (SVGContext* context = getSVGContext())
        context->signalAnimationUpdate();
    return accepted;
}

bool CAnimationElement::endElementAt(float seconds)
{
    CDocumentAnimatorList* clock = getDocumentClock();
    // Written as a negated comparison so that NaN is refused along with negative offsets;
    // beginElementAt, in contrast, does allow a begin in the past.
    if (!(seconds >= 0) || !clock || !listHoldsIndefinite(kAnimationAtomEnd))
        return false;
    long time = 0;
    if (!offsetTime(clock->getMainTimelineTime(), seconds, time))
        return false;
    const bool accepted = setEndTime(time);
    if (SVGContext* context = getSVGContext())
        context->signalAnimationUpdate();
    return accepted;
}

void CAnimationElement::doLink()
{
    CDocumentAnimatorList* clock = getDocumentClock();
    if (!clock)
        return;
    const long now = clock->getMainTimelineTime();
    // An animation still waiting for a begin is started now. One whose begin is known stays as it
    // is, and the document clock is moved to that begin instead.
    if (m_currentBegin.time == kSVGTimeIndefinite)
        setBeginTime(instant(now));
    else
        clock->setMainTimelineTime(documentTime(m_currentBegin.time, now));
    if (SVGContext* context = getSVGContext())
        context->signalAnimationUpdate();
}

void CAnimationElement::keyPressed(char key, const SVGAnimationTime& time)
{
    // Begin is handled before end. If one key is in both lists, a begin just accepted makes
    // setEndTime refuse the same instant; if the restart rule refuses the begin, the key can end
    // the running interval instead.
    for (int atom : {int(kAnimationAtomBegin), int(kAnimationAtomEnd)}) {
        const auto* items = static_cast<const SVGObjectArray<SVGSpecifiedTime>*>(
            getTraitList().getTraitValueOrDefault(kAnimatedValues, atom, false));
        if (!items)
            continue;
        for (const SVGSpecifiedTime& item : *items) {
            if (item.type != SVGSpecifiedTime::kAccessKey || item.keyword != key)
                continue;
            if (atom == kAnimationAtomBegin)
                setBeginTime(time);
            else
                setEndTime(time.time);
            // One matching item per list is enough; further items with the same key would only
            // repeat the same instant.
            break;
        }
    }
}

// --- Key instants -------------------------------------------------------------------

long CAnimationElement::firstBeginOffsetFrom(long local, long except) const
{
    // Callers that want no offset skipped pass the indefinite time as `except`.
    for (auto at = std::lower_bound(m_beginOffsets.begin(), m_beginOffsets.end(), local);
         at != m_beginOffsets.end(); ++at) {
        if (*at != except)
            return *at;
    }
    return kSVGTimeIndefinite;
}

bool CAnimationElement::repeatsAreObserved() const
{
    if (m_entryFlags & kKeyPoint)
        return true;
    if (m_dependents && m_dependents->ringWants(CSynchronizer::kWantsRepeat))
        return true;
    // dispatchTimeEvent sends nothing before the load event, so until then listeners give no
    // reason to stop at repeats.
    const SVGDocument* document = getSVGOwnerDocument();
    if (!document || !document->hasLoadEventFired())
        return false;
    // The repeat event bubbles: a listener anywhere up the tree hears it.
    for (const XPNode* node = this; node; node = node->getXPParentNode()) {
        const auto* container = dynamic_cast<const XPContainerNode*>(node);
        for (const XPListenerItem* item = container ? container->getListeners() : nullptr; item;
             item = item->getNext()) {
            if (!item->isToBeDeleted() && item->getType() == "repeat")
                return true;
        }
    }
    return false;
}

long CAnimationElement::getNextKeyTime(long time, bool& needsApply)
{
    const long b = localTime(time);
    const long begin = m_begin;
    long c = kSVGTimeIndefinite;
    // At the begin itself the begin stays the next key instant until it has been signalled;
    // afterwards the search goes on to the end and the repeats.
    if (begin > b || (begin == b && !(m_entryFlags & kBeginSignalled))) {
        c = begin;
    } else if (m_activeEnd >= b) {
        // An end already signalled at this very instant is not offered again, or the clock would
        // not get past it.
        if (!(m_activeEnd == b && (m_entryFlags & kEndSignalled)))
            c = m_activeEnd;
        const long d = m_simpleDuration;
        const bool repeats = d > 0 && d != kSVGTimeIndefinite
                             && int64_t(m_activeEnd) - begin > int64_t(d);
        if (repeats && repeatsAreObserved()) {
            // Finds the first repeat boundary at or after x. With begin 1000 and simple duration
            // 500, x 1500 gives 1500; once that repeat is signalled, x is 1501 and the result
            // 2000. At x 1000 the division truncates to 0 and gives 1500, so the begin is not
            // taken for a repeat.
            const int64_t x = (m_entryFlags & kRepeatSignalled) ? int64_t(b) + 1 : int64_t(b);
            const int64_t r = begin + int64_t(d) * ((x - begin - 1) / d + 1);
            // A boundary that falls on the active end is left to the end instant.
            if (r < c && r < m_activeEnd)
                c = long(r);
        }
    }
    // Later begin offsets matter unless restart is "never" and a begin is known. An offset refused
    // by whenNotActive may still be visited; processKeyTimes then passes over it.
    if (getRestart() != kRestartNever || m_begin == kSVGTimeIndefinite) {
        const long offset = firstBeginOffsetFrom(b, m_currentBegin.time);
        if (offset < c)
            c = offset;
    }
    needsApply = (m_entryFlags & kKeyPoint) != 0;
    if (needsApply) {
        // Once this instant has been processed the search starts one millisecond later, so the
        // clock moves forward.
        const long x = (m_entryFlags & kKeyPointDone) ? SVGTimeSum(b, 1) : b;
        if (begin <= x && x < m_activeEnd) {
            // The stored key interval includes its begin and excludes its end; outside it, the
            // interval holding x is chosen anew.
            if (x < m_keyBegin || x >= m_keyEnd)
                updateAnimatorInterval(x, (m_entryFlags & kDiscrete) != 0);
            // The stops of a key interval are its begin, its middle and its end. For 1000 to 2000,
            // x 1001 gives 1500 and x 1501 gives 2000. The sum is 64-bit because two 32-bit times
            // could overflow it.
            long m = m_keyEnd;
            if (m_keyBegin >= x)
                m = m_keyBegin;
            else if ((int64_t(m_keyBegin) + m_keyEnd) / 2 >= x)
                m = long((int64_t(m_keyBegin) + m_keyEnd) / 2);
            c = std::min(c, m);
        }
    }
    return documentTime(c, time);
}

bool CAnimationElement::restartAllowsBegin(long local) const
{
    const int32_t restart = getRestart();
    return restart == kRestartAlways || m_begin == kSVGTimeIndefinite
           || (restart == kRestartWhenNotActive && (local < m_begin || local >= m_activeEnd));
}

void CAnimationElement::processKeyTimes(long time)
{
    const long b = localTime(time);
    // The end comes before any begin at the same instant, so dependents and listeners see the old
    // interval close first.
    if (b == m_activeEnd && !(m_entryFlags & kEndSignalled)) {
        signalEnd(time);
        // A handler took the element out of the document: its timing is
        // over.
        if (!m_list)
            return;
    }
    // An instant signalled as a begin skips the branch below, so it cannot also start another
    // offset or count as a repeat.
    if (b == m_begin && !(m_entryFlags & kBeginSignalled)) {
        signalBegin(time);
    } else {
        if (restartAllowsBegin(b)) {
            const auto at = std::lower_bound(m_beginOffsets.begin(), m_beginOffsets.end(), b);
            if (at != m_beginOffsets.end() && *at == b) {
                // A restart in the middle of an active interval ends that interval first; the
                // handler may again remove the element.
                if (m_begin < b && b < m_activeEnd && !(m_entryFlags & kEndSignalled)) {
                    signalEnd(time);
                    if (!m_list)
                        return;
                }
                // setBeginTime converts to local time itself, so it is given the document time and
                // not b.
                setBeginTime(instant(time));
                if (!(m_entryFlags & kBeginSignalled))
                    signalBegin(time);
            }
        }
        // A repeat falls on a whole number of simple durations strictly inside the interval. With
        // begin 1000 and duration 500, time 2000 signals iteration 2.
        const long d = m_simpleDuration;
        if (m_begin < b && b < m_activeEnd && d > 0 && d != kSVGTimeIndefinite
            && int64_t(m_activeEnd) - m_begin > d && (int64_t(b) - m_begin) % d == 0
            && !(m_entryFlags & kRepeatSignalled))
            signalRepeat(time, unsigned((int64_t(b) - m_begin) / d));
    }
    // Tells getNextKeyTime to look past this instant.
    if (m_entryFlags & kKeyPoint)
        m_entryFlags |= kKeyPointDone;
}

void CAnimationElement::dispatchTimeEvent(const char* type, int32_t detail)
{
    const SVGDocument* document = getSVGOwnerDocument();
    if (!document || !document->hasLoadEventFired())
        return;
    XPUIEvent* event = createUIEvent(XPString(type), true, true, -1, 0);
    if (!event)
        return;
    event->setDetail(detail);
    dispatchEvent(event);
    deleteEvent(event);
}

void CAnimationElement::tellDependents(unsigned which, long time, unsigned iteration)
{
    if (m_dependents)
        m_dependents->synchronizeListeners(which, instant(time), iteration);
}

void CAnimationElement::signalBegin(long time)
{
    tellDependents(CSynchronizer::kWantsBegin, time, 0);
    // Set before the event goes out, so a handler that leads back into the timing does not raise
    // the begin a second time.
    m_entryFlags |= kBeginSignalled;
    dispatchTimeEvent("begin");
}

void CAnimationElement::signalEnd(long time)
{
    tellDependents(CSynchronizer::kWantsEnd, time, 0);
    m_entryFlags |= kEndSignalled;
    dispatchTimeEvent("end");
}

void CAnimationElement::signalRepeat(long time, unsigned iteration)
{
    tellDependents(CSynchronizer::kWantsRepeat, time, iteration);
    m_entryFlags |= kRepeatSignalled;
    // The event tells which repeat began.
    dispatchTimeEvent("repeat", int32_t(std::min<unsigned>(iteration, INT32_MAX)));
}

void CAnimationElement::setIntervalBeginTime(long& time, unsigned& iteration)
{
    iteration = 0;
    // Past the active end the last state is wanted, so the caller's time is changed as well.
    if (time > m_activeEnd)
        time = m_activeEnd;
    const long b = m_begin;
    const long d = m_simpleDuration;
    // Covers the first simple duration, times before the begin and an indefinite duration:
    // iteration 0, counted from the begin.
    if (d == kSVGTimeIndefinite || int64_t(time) < int64_t(b) + d) {
        m_keyBegin = b;
        return;
    }
    // A duration of 0 has no iterations to divide by, so the key interval begins at the time
    // itself.
    if (d <= 0) {
        m_keyBegin = time;
    } else {
        // With begin 1000, duration 500 and time 2200 the count is 2 and the key begin 2000.
        const int64_t count = (int64_t(time) - b) / d;
        iteration = unsigned(std::min<int64_t>(count, UINT32_MAX));
        m_keyBegin = SVGTimeClamp(b + d * count);
    }
    // Frozen at the end of a whole number of repeats: the value is the end
    // of the last simple duration, of the last repeat, so an accumulating
    // animation counts that repeat's value once.
    if (time == m_activeEnd && time == m_keyBegin && getAnimateFill() == kFillFreeze) {
        // With begin 1000, duration 500 and active end 2000, time 2000 first gives iteration 2
        // beginning at 2000; this step turns it into iteration 1 beginning at 1500.
        m_keyBegin = SVGTimeDifference(time, d);
        if (iteration > 0 && d > 0)
            --iteration;
    }
}

long CAnimationElement::nextChangeTime(long time)
{
    // The active end is included, so the end instant still counts as a change now.
    const long b = localTime(time);
    if (m_begin <= b && b <= m_activeEnd)
        return time;
    // Outside the interval the next change is its begin if that lies ahead, or an earlier begin
    // offset; with neither, the result is based on the indefinite time.
    long candidate = m_begin >= b ? m_begin : kSVGTimeIndefinite;
    const long offset = firstBeginOffsetFrom(b, kSVGTimeIndefinite);
    if (offset < candidate)
        candidate = offset;
    return documentTime(candidate, time);
}

// --- Target -------------------------------------------------------------------------

int CAnimationElement::getNamespaceAtomID(const XPString& name, long namespaceType)
{
    switch (namespaceType) {
    case 1:
    case 3:
    case 4:
    case 5:
    case 6:
    case 64: {
        const int atom = XPAtom::stringID(name);
        return atom == kAnimationAtomXLinkHref ? int(kAnimationAtomHref) : atom;
    }
    case 65:
        return XPAtom::kelvoNSStringID(name);
    default:
        return -1;
    }
}

SVGElementImpl* CAnimationElement::findTarget() const
{
    const XPString href = getHRef();
    if (href.empty())
        return getParentSVGElementImpl();
    SVGElementImpl* target = toSVGElementImpl(getElementByURL(href));
    // A reference that finds nothing in the document gives null; it does not fall back to the
    // parent.
    return target && target->isInDocument() ? target : nullptr;
}

void CAnimationElement::setTarget()
{
    m_target = findTarget();
    // This base version joins the target's list without an attribute, so no animator is made.
    setTrait(kNoAttribute, kSVGAttributeTypeXML, false);
}

bool CAnimationElement::setTrait(int atom, SVGAttributeType type, bool discrete)
{
    SVGElementImpl* target = m_target;
    // With an unchanged binding the animator is kept and only the entry's place within the list is
    // brought up to date.
    if (m_list && m_list->getTarget() == target && m_list->getAttribute() == atom) {
        m_list->adjustAnimatorPosition(this);
        return m_animator != nullptr;
    }
    // The old animator was made for the previous target and attribute, so it goes before the entry
    // is bound anew.
    delete m_animator;
    m_animator = nullptr;
    if (m_list)
        m_list->removeAnimator(this);
    CAnimationChain* chain = CAnimationChain::of(getSVGOwnerDocument());
    if (!chain)
        return false;
    if (target) {
        CTraitList& traits = target->getTraitList();
        // The values returned here are handed to the animator, so the preparation has to come
        // before getTraitAnimator.
        SVGElementValues* values = traits.prepareForAnimation(target);
        if (!traits.isAnimated())
            return false;
        if (atom != kNoAttribute) {
            m_animator = traits.getTraitAnimator(atom, type, m_animatorKind, target, values);
            if (m_animator)
                configureAnimator();
        }
    }
    // The entry joins the list even without a target or animator, so its timing still has a list
    // to run in.
    chain->addAnimatorToList(target, atom, type, this);
    // kKeyPoint makes getNextKeyTime stop at key interval boundaries and ask for the value to be
    // applied there.
    setFlag(kKeyPoint, m_animator && m_animator->traitWantsChangedTime());
    setFlag(kDiscrete, discrete || (m_animator && m_animator->traitIsDiscrete()));
    return m_animator != nullptr;
}
