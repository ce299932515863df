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
{
}

XPEvent::~XPEvent() = default;

void XPEvent::preventDefault()
{
    if (m_cancelable)
        m_prevented = true;
}

void XPEvent::initEvent(const XPString&, bool, bool) {}
