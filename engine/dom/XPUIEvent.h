// A user-interface event: pointer position, modifier keys, key codes,
// button and the animation clock's time stamp. Which model class it
// reports (UIEvent, MouseEvent or KeyEvent) is decided once, when it is
// made.
#ifndef XP_UI_EVENT_H
#define XP_UI_EVENT_H

#include "SVGAnimationTime.h"
#include "XPEvent.h"

class XPEventTarget;

enum {
    kUIEventClass = 22,
    kMouseEventClass = 23,
    kKeyEventClass = 24
};

class XPUIEvent : public XPEvent {
public:
    // Everything but the event part is zero or false; reports UIEvent.
    XPUIEvent(const XPString& type, XPNode* target, bool bubbles, bool cancelable, long time,
              unsigned int timeSecond);
    // Pointer and key events: reports KeyEvent when the type starts with
    // "key", MouseEvent otherwise. metaKey is always false.
    XPUIEvent(const XPString& type, XPNode* target, long screenX, long screenY, long clientX,
              long clientY, bool altKey, bool ctrlKey, bool shiftKey, unsigned long keyCode,
              unsigned long charCode, short button, long detail, bool bubbles, bool cancelable,
              XPEventTarget* relatedTarget, long time, unsigned int timeSecond);
    ~XPUIEvent() override;

    int getClass() const override { return m_classId; }

    virtual int32_t getDetail() const { return m_detail; }
    virtual int32_t getScreenX() const { return m_screenX; }
    virtual int32_t getScreenY() const { return m_screenY; }
    virtual int32_t getClientX() const { return m_clientX; }
    virtual int32_t getClientY() const { return m_clientY; }
    virtual bool getCtrlKey() const { return m_ctrlKey; }
    virtual bool getShiftKey() const { return m_shiftKey; }
    virtual bool getAltKey() const { return m_altKey; }
    virtual bool getMetaKey() const { return m_metaKey; }
    virtual uint32_t getKeyCode() const { return m_keyCode; }
    virtual uint32_t getCharCode() const { return m_charCode; }
    virtual uint16_t getButton() const { return static_cast<uint16_t>(m_button); }
    virtual XPEventTarget* getRelatedTarget() const { return m_relatedTarget; }

    // What the engine's own events carry as detail (-1 for the load and
    // document events); scripts cannot change it.
    void setDetail(int32_t detail) { m_detail = detail; }

    // The time's first word; the second word goes to `second`.
    long getEventTime(unsigned int& second) const;

protected:
    void forgetNode(XPNode* node) override;

private:
    int32_t m_detail;
    int32_t m_screenX;
    int32_t m_screenY;
    int32_t m_clientX;
    int32_t m_clientY;
    bool m_ctrlKey;
    bool m_shiftKey;
    bool m_altKey;
    bool m_metaKey;
    uint32_t m_keyCode;
    uint32_t m_charCode;
    int16_t m_button;
    int32_t m_classId;
    XPEventTarget* m_relatedTarget;
    SVGAnimationTime m_time;
};

#endif // XP_UI_EVENT_H
