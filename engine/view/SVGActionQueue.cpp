/*
 * Keeps actions in a singly linked list threaded through the items themselves, sorted by due time,
 * with a tail pointer for quick appends. Head and tail are both null when the queue is empty, and
 * each unlinking method keeps that true. Nothing here deletes an action.
 */
#include "SVGActionQueue.h"

bool SVGActionQueue::insert(SVGActionItem* action)
{
    if (!action || action->m_scheduled)
        return false;
    action->m_scheduled = true;
    // Most actions are due after everything queued: append without a walk.
    if (!m_head || m_tail->m_due <= action->m_due) {
        action->m_next = nullptr;
        if (m_tail)
            m_tail->m_next = action;
        else
            m_head = action;
        m_tail = action;
        return m_head == action;
    }
    SVGActionItem* previous = nullptr;
    SVGActionItem* at = m_head;
    // Stepping past equal due times keeps insertion order: with 3 and 9 queued, another 3 lands
    // between them.
    while (at && at->m_due <= action->m_due) {
        previous = at;
        at = at->m_next;
    }
    action->m_next = at;
    if (previous)
        previous->m_next = action;
    else
        m_head = action;
    return m_head == action;
}

SVGActionItem* SVGActionQueue::remove(uint64_t token, bool* wasHead)
{
    SVGActionItem* previous = nullptr;
    for (SVGActionItem* at = m_head; at; previous = at, at = at->m_next) {
        if (at->m_token != token)
            continue;
        // Written only on a match; for an unknown token the caller's value stays as it was.
        if (wasHead)
            *wasHead = !previous;
        if (previous)
            previous->m_next = at->m_next;
        else
            m_head = at->m_next;
        if (m_tail == at)
            m_tail = previous;
        at->m_next = nullptr;
        at->m_scheduled = false;
        return at;
    }
    return nullptr;
}

SVGActionItem* SVGActionQueue::find(uint64_t token) const
{
    for (SVGActionItem* at = m_head; at; at = at->m_next) {
        if (at->m_token == token)
            return at;
    }
    return nullptr;
}

SVGActionItem* SVGActionQueue::takeDue(uint64_t now)
{
    if (!m_head || m_head->m_due > now)
        return nullptr;
    SVGActionItem* action = m_head;
    m_head = action->m_next;
    if (!m_head)
        m_tail = nullptr;
    // With the scheduled flag still set, insert refuses the action while it is out of the list.
    action->m_next = nullptr;
    return action;
}

SVGActionItem* SVGActionQueue::takeFirst()
{
    SVGActionItem* action = m_head;
    if (!action)
        return nullptr;
    m_head = action->m_next;
    if (!m_head)
        m_tail = nullptr;
    action->m_next = nullptr;
    action->m_scheduled = false;
    return action;
}

void SVGActionQueue::putBack(SVGActionItem* action)
{
    // Cleared first because insert would otherwise ignore the action and leave it unqueued. It
    // goes behind others with the same due time.
    action->m_scheduled = false;
    insert(action);
}
