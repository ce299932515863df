/*
 * Keeps live events on one static doubly linked chain: the constructor puts an event at the head,
 * the destructor unlinks it, and node deletion walks the chain so that forgetNode can null
 * pointers to the dying node.
 */
#include "XPEvent.h"

XPEvent::XPEvent(const XPString& type, XPNode* target, bool bubbles, bool cancelable)
    : m_type(type)
    , m_target(target)
    , m_currentNode(nullptr)
    , m_phase(CAPTURING_PHASE)
    , m_stopped(false)
    , m_prevented(false)
    , m_bubbles(bubbles)
    , m_cancelable(cancelable)
    , m_previousLive(nullptr)
    , m_nextLive(s_firstLive)
{
    if (s_firstLive)
        s_firstLive->m_previousLive = this;
    s_firstLive = this;
}

XPEvent::~XPEvent()
{
    // With no previous event this one is the head, so the head moves on.
    if (m_previousLive)
        m_previousLive->m_nextLive = m_nextLive;
    else
        s_firstLive = m_nextLive;
    if (m_nextLive)
        m_nextLive->m_previousLive = m_previousLive;
}

XPEvent* XPEvent::s_firstLive = nullptr;

void XPEvent::forgetNode(XPNode* node)
{
    if (m_target == node)
        m_target = nullptr;
    if (m_currentNode == node)
        m_currentNode = nullptr;
}

void XPEvent::preventDefault()
{
    if (m_cancelable)
        m_prevented = true;
}

void XPEvent::initEvent(const XPString&, bool, bool) {}
