/*
 * Links spans through pointers kept in the spans themselves, so inserting and removing need
 * neither allocation nor search. Every change keeps both ends right: the head has no previous span
 * and the tail no next. A span can therefore be in one list at a time.
 */
#include "TLSpanList.h"

#include "TLSpan.h"

void TLSpanList::insertBefore(TLSpan* position, TLSpan* span)
{
    if (!span)
        return;
    if (!position) {
        span->m_previous = m_tail;
        span->m_next = nullptr;
        if (m_tail)
            m_tail->m_next = span;
        else
            m_head = span;
        m_tail = span;
        return;
    }
    span->m_next = position;
    span->m_previous = position->m_previous;
    if (position->m_previous)
        position->m_previous->m_next = span;
    else
        m_head = span;
    position->m_previous = span;
}

void TLSpanList::insertAfter(TLSpan* position, TLSpan* span)
{
    if (!span)
        return;
    if (!position) {
        span->m_previous = nullptr;
        span->m_next = m_head;
        if (m_head)
            m_head->m_previous = span;
        else
            m_tail = span;
        m_head = span;
        return;
    }
    span->m_previous = position;
    span->m_next = position->m_next;
    if (position->m_next)
        position->m_next->m_previous = span;
    else
        m_tail = span;
    position->m_next = span;
}

void TLSpanList::remove(TLSpan* span)
{
    if (!span)
        return;
    // An end moves only when it is this span, so removing a span that is in no list changes
    // nothing.
    if (span->m_previous)
        span->m_previous->m_next = span->m_next;
    else if (m_head == span)
        m_head = span->m_next;
    if (span->m_next)
        span->m_next->m_previous = span->m_previous;
    else if (m_tail == span)
        m_tail = span->m_previous;
    span->m_next = nullptr;
    span->m_previous = nullptr;
}

void TLSpanList::transferListFrom(TLSpanList& other)
{
    // This list must be empty beforehand, since its own head and tail are overwritten.
    m_head = other.m_head;
    m_tail = other.m_tail;
    other.m_head = nullptr;
    other.m_tail = nullptr;
}
