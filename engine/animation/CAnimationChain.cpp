/*
 * Keeps a document's animator lists in two chains linked through m_next, live and retired, and
 * moves their entries through the time between two samples. applyAllAnimators refreshes stale
 * settings, then repeatedly asks the resolved entries for their next key time, processes the
 * earliest instant, and finally applies the lists that have a target. Handlers and updates may
 * change the lists on the way, so such steps work on entries or lists gathered beforehand.
 * freeRetiredLists may run only when no caller still holds a list.
 */
#include "CAnimationChain.h"

#include <algorithm>

#include "CAnimationElement.h"
#include "CAnimatorEntry.h"
#include "CAnimatorList.h"
#include "CDocumentAnimatorList.h"
#include "CTimeline.h"
#include "SVGAnimationTimes.h"
#include "SVGDrawDocument.h"
#include "SVGElementImpl.h"
#include "XPNodeHold.h"

CAnimationChain::~CAnimationChain()
{
    freeRetiredLists();
    while (CAnimatorList* list = m_live) {
        m_live = list->m_next;
        delete list;
    }
}

CAnimationChain* CAnimationChain::of(SVGDocument* document)
{
    // A null document fails the cast as well and ends in the null answer below.
    auto* drawing = dynamic_cast<SVGDrawDocument*>(document);
    CDocumentAnimatorList* clock = drawing ? drawing->getDocumentAnimatorList() : nullptr;
    if (!clock)
        return nullptr;
    if (auto* chain = dynamic_cast<CAnimationChain*>(clock->getChain()))
        return chain;
    // A test's clock may hold a chain of its own kind; it keeps it.
    if (clock->getChain())
        return nullptr;
    auto* chain = new CAnimationChain();
    clock->setChain(chain);
    return chain;
}

// The type matters only when a list is made; the search goes by target and attribute. A null
// target is a key like any other, so entries that animate nothing can share a list.
CAnimatorList* CAnimationChain::addAnimatorToList(SVGElementImpl* target, int attribute,
                                                  SVGAttributeType type, CAnimatorEntry* entry)
{
    CAnimatorList* last = nullptr;
    for (CAnimatorList* list = m_live; list; list = list->m_next) {
        if (list->getTarget() == target && list->getAttribute() == attribute) {
            list->addAnimator(entry);
            return list;
        }
        last = list;
    }
    auto* list = new CAnimatorList(target, attribute, type, this);
    list->addAnimator(entry);
    // Key-point lists go first, so that their changes are applied before
    // the others' at every instant.
    if (entry->hasFlag(CAnimatorEntry::kKeyPoint) || !last) {
        // With live lists A, B, a key-point list K gives K, A, B, and a second one goes before K.
        // The very first list also takes this branch, as there is no last one to append to.
        list->m_next = m_live;
        m_live = list;
    } else {
        last->m_next = list;
    }
    return list;
}

void CAnimationChain::removeEmptyAnimatorList(CAnimatorList* list)
{
    // Walking the links rather than the lists needs no special case for the head. A list that is
    // not live is left alone, so retiring one twice cannot link it into the retired chain again.
    CAnimatorList** link = &m_live;
    while (*link && *link != list)
        link = &(*link)->m_next;
    if (!*link)
        return;
    *link = list->m_next;
    // From here on m_next leads into the retired lists, which is why a loop whose body may empty a
    // list must gather its work first.
    list->m_next = m_retired;
    m_retired = list;
}

void CAnimationChain::freeRetiredLists()
{
    while (CAnimatorList* list = m_retired) {
        m_retired = list->m_next;
        delete list;
    }
}

// Lists count even when none of their entries is resolved.
bool CAnimationChain::hasOtherLiveList(const CAnimatorList* other,
                                       const SVGElementImpl* target) const
{
    for (CAnimatorList* list = m_live; list; list = list->m_next) {
        if (list != other && list->getTarget() == target)
            return true;
    }
    return false;
}

std::vector<CAnimatorEntry*> CAnimationChain::resolvedEntries() const
{
    std::vector<CAnimatorEntry*> entries;
    for (CAnimatorList* list = m_live; list; list = list->m_next) {
        for (CAnimatorEntry* e = list->getResolvedHead(); e; e = CAnimatorList::nextEntry(e))
            entries.push_back(e);
    }
    return entries;
}

void CAnimationChain::processInstant(const std::vector<CAnimatorEntry*>& entries, long time)
{
    // Begin, end and repeat events run handlers that may remove animation
    // elements or their targets: each element is held while the instant
    // is processed, and one that left its list since is passed over.
    std::vector<XPNodeHold> holds;
    holds.reserve(entries.size());
    for (CAnimatorEntry* e : entries)
        holds.emplace_back(e->getOwner());
    for (CAnimatorEntry* e : entries) {
        // Asked right before each entry's turn, since the handlers of an earlier one may have
        // detached it or taken its times away.
        if (e->getList() && e->isResolved())
            e->getOwner()->processKeyTimes(time);
    }
    // Released only after the whole round, because the loop above still reads entries whose
    // elements may have been removed meanwhile.
    for (XPNodeHold& hold : holds)
        hold.release();
}

void CAnimationChain::applyKeyPointLists(long time)
{
    for (CAnimatorList* list = m_live; list; list = list->m_next) {
        CAnimatorEntry* head = list->getResolvedHead();
        if (head && head->hasFlag(CAnimatorEntry::kKeyPoint))
            list->applyAnimators(time);
    }
}

bool CAnimationChain::applyAllAnimators(long from, long to, bool& settingsChanged)
{
    settingsChanged = updateAnimatorSettings();
    m_instantsProcessed = 0;
    // An empty or backward span processes nothing, though the settings were refreshed. An
    // indefinite `from` passes, as it stands for no earlier sample.
    if (from >= to && from != kSVGTimeIndefinite)
        return false;
    // The instant `from` itself was handled last time: from 1000 to 2000 the walk starts at 1001.
    // Without an earlier sample it starts at 0, included.
    long t = from == kSVGTimeIndefinite ? 0 : SVGTimeSum(from, 1);
    // Set when an instant handled at t wants the key-point lists applied before time moves on.
    bool pendingApply = false;
    // Entries answer instants at or before t until they have handled
    // them; should one never stop, the walk moves on rather than hang.
    unsigned roundsAtInstant = 0;
    for (;;) {
        // Gathered anew each round, as the events of the last instant may have added, removed or
        // resolved entries.
        const std::vector<CAnimatorEntry*> entries = resolvedEntries();
        long next = kSVGTimeIndefinite;
        bool stepApply = false;
        for (CAnimatorEntry* e : entries) {
            bool needsApply = false;
            const long key = e->getOwner()->getNextKeyTime(t, needsApply);
            // An earlier key discards the need noted for a later one; entries that tie on the
            // earliest key combine theirs.
            if (key < next) {
                next = key;
                stepApply = needsApply;
            } else if (key == next) {
                stepApply = stepApply || needsApply;
            }
        }
        // With 3 entries the limit is 14 rounds; the 15th that still answers t or earlier is
        // pushed on to t + 1.
        if (next <= t && ++roundsAtInstant > 2 * entries.size() + 8)
            next = SVGTimeSum(t, 1);
        if (next > t) {
            roundsAtInstant = 0;
            for (CAnimatorEntry* e : entries) {
                // Time moves on, so the marks for the instant just handled are dropped. Entries on
                // a paused timeline keep theirs, since their own time stands still.
                if (e->getTimeline() && !e->getTimeline()->isPaused())
                    e->setFlag(CAnimatorEntry::kInstantFlags, false);
            }
            // Say t is 500 and the next key 2000: the key-point lists are applied at 500 and the
            // walk stops at 501 first, where the entries are asked again with those changes in
            // place. This comes before the test against `to`, so an instant at `to` itself gets
            // its changes too.
            if (pendingApply) {
                applyKeyPointLists(t);
                if (SVGTimeSum(t, 1) < next) {
                    next = SVGTimeSum(t, 1);
                    stepApply = false;
                }
            }
            pendingApply = stepApply;
            t = next;
        } else {
            pendingApply = pendingApply || stepApply;
        }
        // The second test matters when `to` is indefinite itself, as `next` could then never
        // exceed it.
        if (next > to || next == kSVGTimeIndefinite)
            break;
        ++m_instantsProcessed;
        processInstant(entries, next);
    }
    bool applied = false;
    for (CAnimatorList* list = m_live; list; list = list->m_next) {
        // Lists without a target are timed above but have nothing to apply. The others are all
        // applied; one success does not end the loop.
        if (list->getTarget() && list->applyAnimators(to))
            applied = true;
    }
    return applied;
}

long CAnimationChain::nextAnimationChange(long time)
{
    long next = kSVGTimeIndefinite;
    for (CAnimatorList* list = m_live; list; list = list->m_next) {
        for (CAnimatorEntry* e = list->getResolvedHead(); e; e = CAnimatorList::nextEntry(e)) {
            next = std::min(next, e->nextChangeTime(time));
            // A change already due cannot be beaten by a later entry, so the search ends.
            if (next <= time)
                return next;
        }
    }
    return next;
}

// The latest active end in document time: ends at 2000 and 5000 give 5000, a single indefinite end
// makes the whole indefinite, and no running entry gives 0.
long CAnimationChain::getAnimationDuration(long now)
{
    long duration = 0;
    for (CAnimatorList* list = m_live; list; list = list->m_next) {
        for (CAnimatorEntry* e = list->getResolvedHead(); e; e = CAnimatorList::nextEntry(e)) {
            if (!e->getTimeline() || e->getTimeline()->isPaused())
                continue;
            const long end = e->documentTime(e->getActiveEnd(), now);
            if (end == kSVGTimeIndefinite)
                return kSVGTimeIndefinite;
            duration = std::max(duration, end);
        }
    }
    return duration;
}

bool CAnimationChain::updateAnimatorSettings()
{
    // Updating moves entries between lists and makes new lists: the stale
    // entries are gathered first.
    std::vector<CAnimatorEntry*> stale;
    for (CAnimatorList* list = m_live; list; list = list->m_next) {
        if (!list->needsUpdate())
            continue;
        // Cleared before the updates run, so that a mark made by one of them survives for the next
        // call.
        list->clearNeedsUpdate();
        list->forEachEntry([&](CAnimatorEntry* e) {
            if (e->hasFlag(CAnimatorEntry::kSettingsStale))
                stale.push_back(e);
        });
    }
    for (CAnimatorEntry* e : stale) {
        // Updating an earlier entry may already have brought this one up to date.
        if (!e->hasFlag(CAnimatorEntry::kSettingsStale))
            continue;
        // Enabled again and stripped of the old findings first, so that the new settings are
        // judged afresh; the repeat parameters follow once these are read.
        if (e->hasFlag(CAnimatorEntry::kDisabled))
            e->enableAnimation(true);
        e->setFlag(CAnimatorEntry::kNothingToAnimate | CAnimatorEntry::kAccessKey, false);
        e->updateSettings(nullptr);
        e->setRepeatParameters(nullptr);
    }
    return !stale.empty();
}

void CAnimationChain::markAllAnimatorsForUpdate()
{
    for (CAnimatorList* list = m_live; list; list = list->m_next)
        list->forEachEntry([](CAnimatorEntry* e) { e->markSettingsNeedUpdate(); });
}

void CAnimationChain::markAnimationTargets()
{
    for (CAnimatorList* list = m_live; list; list = list->m_next) {
        if (SVGElementImpl* target = list->getTarget()) {
            target->setFlags(SVGElementImpl::kAnimationTarget);
            target->markAncestorsAnimatedContents(nullptr);
        }
    }
}

void CAnimationChain::animationTargetRemoved(SVGElementImpl* element)
{
    // Parking joins the parking list, which may be made at the end of the
    // chain: the lists of the element are gathered first.
    std::vector<CAnimatorList*> lists;
    for (CAnimatorList* list = m_live; list; list = list->m_next) {
        if (list->getTarget() == element)
            lists.push_back(list);
    }
    // A list emptied here is retired and not freed, so the gathered pointers stay valid to the end
    // of the loop.
    for (CAnimatorList* list : lists)
        list->animationTargetRemoved();
}

bool CAnimationChain::traitIsAnimated(SVGElementImpl* element, int atom, bool isCSS) const
{
    for (CAnimatorList* list = m_live; list; list = list->m_next) {
        // Types are compared only as CSS or not CSS. A matching list without a resolved entry
        // means the trait is not animated now.
        if (list->getTarget() == element && list->getAttribute() == atom
            && (list->getAttributeType() == kSVGAttributeTypeCSS) == isCSS)
            return list->getResolvedHead() != nullptr;
    }
    return false;
}

void CAnimationChain::keyPressed(char key, const SVGAnimationTime& time)
{
    std::vector<CAnimatorEntry*> entries;
    for (CAnimatorList* list = m_live; list; list = list->m_next) {
        // Visits unresolved entries too, since one that waits for a key to begin may have no begin
        // time yet.
        list->forEachEntry([&](CAnimatorEntry* e) {
            if (e->hasFlag(CAnimatorEntry::kAccessKey) && !e->isPaused())
                entries.push_back(e);
        });
    }
    for (CAnimatorEntry* e : entries) {
        if (e->getList())
            e->getOwner()->keyPressed(key, time);
    }
}
