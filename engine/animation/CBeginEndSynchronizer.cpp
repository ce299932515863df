/*
 * Passes the begins, ends and repeats of one animation on to the begin and end lists of the
 * animations that depend on it. Members link themselves in through their base, and the walk from
 * the ring head reaches synchronizeOwner for those whose flags want the instant. Links are never
 * null, so joining and leaving need no end cases.
 */
#include "CBeginEndSynchronizer.h"

#include "CAnimationElement.h"

CBeginEndSynchronizer::CBeginEndSynchronizer(CAnimationElement* owner, const XPString& id,
                                             unsigned flags, long offset, unsigned iteration)
    : CSynchronizer(owner, id, flags, offset)
    , m_next(this)
    , m_previous(this)
    , m_iteration(iteration)
{
    if (!(m_flags & kRingHead))
        joinBase(m_base);
}

CBeginEndSynchronizer::~CBeginEndSynchronizer()
{
    // Neighbours must not keep pointers to a deleted item; a lone member is merely relinked to
    // itself.
    leaveRing();
}

void CBeginEndSynchronizer::joinBase(SVGElementImpl* base)
{
    auto* animation = dynamic_cast<CAnimationElement*>(base);
    m_base = animation;
    if (animation)
        animation->addSynchronizer(this);
}

void CBeginEndSynchronizer::leaveRing()
{
    m_previous->m_next = m_next;
    m_next->m_previous = m_previous;
    m_next = m_previous = this;
}

void CBeginEndSynchronizer::addToList(CBeginEndSynchronizer* head)
{
    // Leaving first keeps the old ring whole. The new member lands just before the head, so a walk
    // meets members in joining order.
    leaveRing();
    m_next = head;
    m_previous = head->m_previous;
    head->m_previous->m_next = this;
    head->m_previous = this;
}

void CBeginEndSynchronizer::setElementChanged(bool, bool)
{
    if (!followsId() || (m_flags & kRingHead))
        return;
    SVGElementImpl* found = lookUpBase();
    if (!dynamic_cast<CAnimationElement*>(found))
        found = nullptr;
    // Returning here keeps an unchanged member at its place in the ring.
    if (found == m_base)
        return;
    leaveRing();
    joinBase(found);
}

void CBeginEndSynchronizer::remove()
{
    if (m_flags & kRingHead) {
        // The members outlive the head, so their base is cleared first; a later id change then
        // compares against null and can rejoin.
        for (CBeginEndSynchronizer* member = m_next; member != this; member = member->m_next)
            member->synchronizingSourceRemoved();
    }
    delete this;
}

bool CBeginEndSynchronizer::ringWants(unsigned which) const
{
    for (const CBeginEndSynchronizer* member = m_next; member != this; member = member->m_next) {
        if (member->m_flags & which)
            return true;
    }
    return false;
}

void CBeginEndSynchronizer::synchronizeListeners(unsigned which, const SVGAnimationTime& time,
                                                 unsigned iteration)
{
    // A new begin or end moves the owner's entry in its animator list and
    // touches no ring: the walk may go on from member to member.
    for (CBeginEndSynchronizer* member = m_next; member != this; member = member->m_next) {
        if (!(member->m_flags & which))
            continue;
        // Iteration 0 hears each repeat; a member with 2 skips repeats 1 and 3.
        if (which == kWantsRepeat && member->m_iteration != 0 && member->m_iteration != iteration)
            continue;
        member->synchronizeOwner(time);
    }
}
