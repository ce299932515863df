/*
 * Combines the animations of one target attribute into a single result per sample. Resolved
 * entries form a sorted, doubly linked list; the others wait in an unordered one until their times
 * change. applyAnimators first walks down from the highest priority to find where the result must
 * start, refreshing key intervals on the way, and then applies upwards from there. That order
 * matters, because the refresh also sets the replace flags that end the walk. When the last entry
 * leaves, the list hands itself back to its chain.
 */
#include "CAnimatorList.h"

#include "CAnimationChain.h"
#include "CAnimationElement.h"
#include "CAnimatorEntry.h"
#include "CTransformTraitAnimators.h"
#include "SVGAnimationTimes.h"
#include "SVGElementImpl.h"

namespace {

// Every trait of the target changed (its base values were copied).
const int kAllTraits = -2;

} // namespace

CAnimatorList::CAnimatorList(SVGElementImpl* target, int attribute, SVGAttributeType type,
                             CAnimationChain* chain)
    : m_target(target)
    , m_attribute(attribute)
    , m_type(type)
    , m_chain(chain)
{
}

// Entries are detached, not deleted. Clearing m_list keeps their destructors from calling back
// into a list that is gone.
CAnimatorList::~CAnimatorList()
{
    for (CAnimatorEntry* list : {m_resolvedHead, m_unresolvedHead}) {
        for (CAnimatorEntry* e = list; e;) {
            CAnimatorEntry* next = e->m_next;
            e->m_list = nullptr;
            e->m_next = e->m_previous = nullptr;
            e = next;
        }
    }
}

CAnimatorEntry* CAnimatorList::nextEntry(const CAnimatorEntry* entry)
{
    return entry->m_next;
}

// Searches from the tail and stops at the first entry that is not greater. Among begins 0, 1000
// and 3000, a new entry at 2000 passes only the last.
void CAnimatorList::insertSorted(CAnimatorEntry* entry)
{
    CAnimatorEntry* after = m_resolvedTail;
    while (after && *entry < *after)
        after = after->m_previous;
    entry->m_previous = after;
    entry->m_next = after ? after->m_next : m_resolvedHead;
    if (entry->m_next)
        entry->m_next->m_previous = entry;
    else
        m_resolvedTail = entry;
    if (after)
        after->m_next = entry;
    else
        m_resolvedHead = entry;
}

// The entry must not be linked anywhere, since its links are overwritten. The unresolved list
// relies on m_next alone: the old head's m_previous is not set, so it must not be followed there.
void CAnimatorList::addAnimator(CAnimatorEntry* entry)
{
    entry->m_list = this;
    if (entry->isResolved()) {
        insertSorted(entry);
        entry->resetInterval();
    } else {
        entry->m_previous = nullptr;
        entry->m_next = m_unresolvedHead;
        m_unresolvedHead = entry;
    }
    m_needsUpdate = true;
}

void CAnimatorList::unlink(CAnimatorEntry* entry)
{
    // The entry is in the sorted list exactly when it is reachable there;
    // its resolved state may have changed since it was linked.
    bool inResolved = false;
    for (CAnimatorEntry* e = m_resolvedHead; e; e = e->m_next) {
        if (e == entry) {
            inResolved = true;
            break;
        }
    }
    if (inResolved) {
        if (entry->m_previous)
            entry->m_previous->m_next = entry->m_next;
        else
            m_resolvedHead = entry->m_next;
        if (entry->m_next)
            entry->m_next->m_previous = entry->m_previous;
        else
            m_resolvedTail = entry->m_previous;
    } else {
        CAnimatorEntry** link = &m_unresolvedHead;
        while (*link && *link != entry)
            link = &(*link)->m_next;
        if (*link)
            *link = entry->m_next;
    }
    entry->m_next = entry->m_previous = nullptr;
}

// An entry that belongs to another list, or was already removed, is left alone.
void CAnimatorList::removeAnimator(CAnimatorEntry* entry, bool parking)
{
    if (entry->m_list != this)
        return;
    unlink(entry);
    entry->m_list = nullptr;
    if (!isEmpty())
        return;
    if (m_target && !parking) {
        // Another live list on this target will copy the base values again at its next
        // applyAnimators, so a flag is enough. Otherwise the animation as a whole ends here.
        if (m_chain->hasOtherLiveList(this, m_target)) {
            m_target->setFlagBaseValueChanged();
        } else {
            m_target->getTraitList().endAnimation(m_target);
            m_target->setElementChanged(true, true);
        }
    }
    m_chain->removeEmptyAnimatorList(this);
}

// Comparing with the two neighbours is enough, as the rest of the list is already in order. Unlike
// theTimesTheyAreAChangin, this keeps the entry's key interval.
void CAnimatorList::adjustAnimatorPosition(CAnimatorEntry* entry)
{
    if (entry->m_list != this || !entry->isResolved())
        return;
    const bool afterPrevious = !entry->m_previous || !(*entry < *entry->m_previous);
    const bool beforeNext = !entry->m_next || !(*entry->m_next < *entry);
    if (afterPrevious && beforeNext)
        return;
    unlink(entry);
    insertSorted(entry);
}

// Relinks through unlink and addAnimator, not removeAnimator, which would end the animation on the
// target if this were the only entry.
void CAnimatorList::theTimesTheyAreAChangin(CAnimatorEntry* entry, bool wasResolved)
{
    if (!wasResolved && !entry->isResolved())
        return;
    unlink(entry);
    addAnimator(entry);
}

bool CAnimatorList::replacesBelow(const CAnimatorEntry* entry, long local)
{
    if (entry->m_entryFlags & CAnimatorEntry::kReplace)
        return true;
    // A to-only transform has no value of its own before the middle of its
    // interval.
    return (entry->m_entryFlags & CAnimatorEntry::kToOnlyTransform)
           && CTransformTraitAnimator::replacesValue(entry->getIntervalFraction(local));
}

// The span is half-open: with begin 1000 and fill end 3000 the entry applies at 1000 but not at
// 3000. The key interval must already have been refreshed by findFirstEffectiveAnimator.
bool CAnimatorList::applyEntry(CAnimatorEntry* entry, long time)
{
    if (!entry->m_animator || (entry->m_entryFlags & CAnimatorEntry::kNothingToAnimate))
        return false;
    const long b = entry->localTime(time);
    if (b < entry->m_begin || b >= entry->m_fillEnd)
        return false;
    return entry->m_animator->applyAnimationDispatcher(nullptr, entry->getIntervalFraction(b));
}

// Returns the lowest entry that still matters, or null if none is active. Take A, B and C in
// ascending priority, all active, where only B replaces: the walk visits C and B and stops, so B
// is returned and A is neither refreshed nor applied.
CAnimatorEntry* CAnimatorList::findFirstEffectiveAnimator(CAnimatorEntry* from, long time)
{
    CAnimatorEntry* result = nullptr;
    for (CAnimatorEntry* e = from; e; e = e->m_previous) {
        if (!e->m_animator)
            continue;
        const long b = e->localTime(time);
        if (b < e->m_begin || b >= e->m_fillEnd)
            continue;
        result = e;
        if (b < e->m_keyBegin || b >= e->m_keyEnd) {
            // A frozen entry whose key interval reaches the active end can keep its values. If the
            // last key time falls at the end of the duration, that holds only once the interval
            // has collapsed to a point, which is how updateAnimatorInterval marks the held last
            // value.
            const bool frozenAtEnd =
                (e->m_entryFlags & CAnimatorEntry::kFrozen) && e->m_activeEnd <= e->m_keyEnd
                && (!(e->m_entryFlags & CAnimatorEntry::kLastKeyTimeAtEnd) || e->m_keyBegin == e->m_keyEnd);
            if (!frozenAtEnd)
                e->m_owner->updateAnimatorInterval(b, (e->m_entryFlags & CAnimatorEntry::kDiscrete) != 0);
        }
        if (e->m_entryFlags & CAnimatorEntry::kNothingToAnimate)
            continue;
        // Tested after the update above, which may have changed kReplace for this instant.
        if (replacesBelow(e, b))
            break;
    }
    return result;
}

bool CAnimatorList::applyAnimators(long time)
{
    if (!m_target)
        return false;
    bool changed = false;
    int reported = m_attribute;
    // Base values are refreshed before any animator composes on them, and the change is then
    // reported for all traits, not just this attribute.
    if (m_target->getFlagBaseValueChanged()) {
        m_target->getTraitList().copyAllBaseValues(m_target);
        m_target->clearFlagBaseValueChanged();
        changed = true;
        reported = kAllTraits;
    }
    if (m_resolvedHead) {
        CAnimatorEntry* first = findFirstEffectiveAnimator(m_resolvedTail, time);
        // Motion sits in a layer of its own below the transform
        // animations: a transform that replaces the value does not end it.
        CAnimatorEntry* motionFirst = nullptr;
        // Motion entries sort first, so checking the head shows whether there are any. If the
        // first search already ended on a motion entry, no second one is needed.
        if ((m_resolvedHead->m_entryFlags & CAnimatorEntry::kMotion) && first
            && !(first->m_entryFlags & CAnimatorEntry::kMotion)) {
            CAnimatorEntry* lastMotion = m_resolvedHead;
            while (lastMotion->m_next
                   && (lastMotion->m_next->m_entryFlags & CAnimatorEntry::kMotion))
                lastMotion = lastMotion->m_next;
            motionFirst = findFirstEffectiveAnimator(lastMotion, time);
        }
        if (CTraitAnimator* base = m_resolvedHead->m_animator) {
            // The base value is loaded unless a non-motion entry replaces it. A replacing motion
            // entry does not count here.
            const bool replaced = first && !(first->m_entryFlags & CAnimatorEntry::kMotion)
                                  && replacesBelow(first, first->localTime(time));
            if (!replaced && base->getBaseValue(nullptr))
                changed = true;
            // A replacing transform composes from the identity, not from
            // whatever the last transform list left in the running result.
            if (replaced && (first->m_entryFlags & CAnimatorEntry::kTransformValued))
                CTransformTraitAnimator::setIdentity();
        }
        // Stops at the first entry that is not motion; those from first onwards are applied by the
        // next loop and must not be applied twice.
        for (CAnimatorEntry* e = motionFirst; e && (e->m_entryFlags & CAnimatorEntry::kMotion);
             e = e->m_next) {
            if (applyEntry(e, time))
                changed = true;
        }
        for (CAnimatorEntry* e = first; e; e = e->m_next) {
            // Activity is tested again for each entry, since the search may have passed over
            // inactive ones lying above first.
            if (applyEntry(e, time))
                changed = true;
        }
        if ((m_resolvedTail->m_entryFlags & CAnimatorEntry::kKeyPoint) && m_resolvedTail->m_animator)
            m_resolvedTail->m_animator->setChangedTime(time);
    }
    // Notifies once, after all entries are composed, so intermediate results are not reported.
    if (changed)
        m_target->traitValueChanged(kAnimatedValues, reported);
    return true;
}

// Parking skips the restoring of base values on the target. Each entry is unlinked before
// parkEntry, so its m_list is already null when its owner takes over, and the shrinking lists end
// the loop.
void CAnimatorList::animationTargetRemoved()
{
    while (!isEmpty()) {
        CAnimatorEntry* entry = m_resolvedHead ? m_resolvedHead : m_unresolvedHead;
        // The removal may retire this list; it stays allocated until the
        // chain frees its retired lists.
        removeAnimator(entry, true);
        entry->m_owner->parkEntry();
    }
}
