/*
 * Fills in user-interface events and settles their class on construction. The short constructor
 * reports a plain UI event, while the full one picks key or mouse from the type text. The related
 * target is a bare pointer, which forgetNode clears when its node goes away.
 */
#include "XPUIEvent.h"

#include <cstring>

#include "XPEventTarget.h"
#include "XPNode.h"

namespace {

// Keyboard events are told apart by their type text alone ("keydown",
// "keypress", "keyup"); the comparison is byte for byte, so "Keydown" is
// a mouse event.
int32_t classForFullForm(const XPString& type)
{
    // The length is tested first so that memcmp never reads past a shorter type. Only the prefix
    // matters: any type beginning with "key" gets the key class.
    if (type.length() >= 3 && std::memcmp(type.data(), "key", 3) == 0)
        return kKeyEventClass;
    return kMouseEventClass;
}

} // namespace

XPUIEvent::XPUIEvent(const XPString& type, XPNode* target, bool bubbles, bool cancelable,
                     long time, unsigned int timeSecond)
    : XPEvent(type, target, bubbles, cancelable)
    , m_detail(0)
    , m_screenX(0)
    , m_screenY(0)
    , m_clientX(0)
    , m_clientY(0)
    , m_ctrlKey(false)
    , m_shiftKey(false)
    , m_altKey(false)
    , m_metaKey(false)
    , m_keyCode(0)
    , m_charCode(0)
    , m_button(0)
    , m_classId(kUIEventClass)
    , m_relatedTarget(nullptr)
    , m_time{static_cast<int32_t>(time), timeSecond}
{
}

// Coordinates, detail, codes and time arrive as long but are kept in 32 bits, so on platforms with
// a 64-bit long larger values lose their upper half.
XPUIEvent::XPUIEvent(const XPString& type, XPNode* target, long screenX, long screenY,
                     long clientX, long clientY, bool altKey, bool ctrlKey, bool shiftKey,
                     unsigned long keyCode, unsigned long charCode, short button, long detail,
                     bool bubbles, bool cancelable, XPEventTarget* relatedTarget, long time,
                     unsigned int timeSecond)
    : XPEvent(type, target, bubbles, cancelable)
    , m_detail(static_cast<int32_t>(detail))
    , m_screenX(static_cast<int32_t>(screenX))
    , m_screenY(static_cast<int32_t>(screenY))
    , m_clientX(static_cast<int32_t>(clientX))
    , m_clientY(static_cast<int32_t>(clientY))
    , m_ctrlKey(ctrlKey)
    , m_shiftKey(shiftKey)
    , m_altKey(altKey)
    , m_metaKey(false)
    , m_keyCode(static_cast<uint32_t>(keyCode))
    , m_charCode(static_cast<uint32_t>(charCode))
    , m_button(button)
    , m_classId(classForFullForm(type))
    , m_relatedTarget(relatedTarget)
    , m_time{static_cast<int32_t>(time), timeSecond}
{
}

XPUIEvent::~XPUIEvent() = default;

long XPUIEvent::getEventTime(unsigned int& second) const
{
    second = m_time.second;
    return m_time.time;
}

void XPUIEvent::forgetNode(XPNode* node)
{
    XPEvent::forgetNode(node);
    // The cast makes this a comparison of event-target addresses, which can differ from the node's
    // own address.
    if (m_relatedTarget && m_relatedTarget == static_cast<XPEventTarget*>(node))
        m_relatedTarget = nullptr;
}
