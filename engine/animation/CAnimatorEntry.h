// An animation's place in the animator list of its target attribute: its
// current interval in local time (begin, active end, and until when it
// contributes), the key interval whose two values it interpolates, its
// typed value animator and its flags. Entries are ordered by priority:
// the motion layer first, then the earlier begin, the earlier begin
// instant, the element created first.
#ifndef C_ANIMATOR_ENTRY_H
#define C_ANIMATOR_ENTRY_H

#include "CTraitAnimator.h"
#include "SVGAnimationTime.h"
#include "XPString.h"

class CAnimationElement;
class CAnimatorList;
class CTimeline;
class SVGElementImpl;
struct CParentLink;

class CAnimatorEntry {
public:
    enum Flag : unsigned {
        // The current interval replaces the underlying value.
        kReplace = 0x1,
        // A to-only transform: replaces only from fraction 0.5 on.
        kToOnlyTransform = 0x2,
        // The key interval reaches the active end and fill is freeze.
        kFrozen = 0x4,
        kDiscrete = 0x8,
        // Begin, end, repeat, key point already handled at this instant.
        kBeginSignalled = 0x10,
        kEndSignalled = 0x20,
        kRepeatSignalled = 0x40,
        kKeyPointDone = 0x80,
        kInstantFlags = 0xf0,
        // The target trait records the time of each change, so the
        // animation is also applied at its intermediate key points.
        kKeyPoint = 0x100,
        kDisabled = 0x200,
        kTransformValued = 0x400,
        kMotion = 0x800,
        kSettingsStale = 0x1000,
        kListsRead = 0x2000,
        kNothingToAnimate = 0x4000,
        kAccessKey = 0x8000,
        kLastKeyTimeAtEnd = 0x10000
    };

    explicit CAnimatorEntry(CAnimationElement* owner);
    CAnimatorEntry(const CAnimatorEntry&) = delete;
    CAnimatorEntry& operator=(const CAnimatorEntry&) = delete;
    // Leaves its list and deletes its animator.
    virtual ~CAnimatorEntry();

    virtual void setRepeatParameters(const CParentLink*) {}
    virtual void updateSettings(const CParentLink* link) = 0;
    // `time` or the next document time at which the entry starts changing;
    // INT_MAX for never.
    virtual long nextChangeTime(long time) = 0;
    virtual void configureAnimator() {}

    // A new current interval (local times); the list re-sorts the entry.
    void setEffectiveTimes(const SVGAnimationTime& begin, const SVGAnimationTime& end, long fillEnd);
    // The values of the current key interval for the animator; the key
    // spline's four numbers are copied (null for none).
    void setInterval(const XPString& from, const XPString& to, AnimationType type, bool additive,
                     unsigned iteration, const float* keySpline, bool frozen);
    // An entry without timeline can only be disabled.
    void enableAnimation(bool enable);
    void markSettingsNeedUpdate();
    // The fraction of the key interval at a local time, eased and snapped
    // as the entry's settings ask.
    float getIntervalFraction(long localTime) const;
    void resetInterval() { m_keyBegin = m_keyEnd = 0; }
    bool isResolved() const;
    // Without timeline, on a paused timeline or a paused document clock.
    bool isPaused() const;
    // The local time of a document time (the document time without
    // timeline), and back.
    long localTime(long documentTime) const;
    long documentTime(long local, long now) const;

    bool operator<(const CAnimatorEntry& other) const;

    CAnimationElement* getOwner() const { return m_owner; }
    SVGElementImpl* getTarget() const { return m_target; }
    CTraitAnimator* getAnimator() const { return m_animator; }
    CAnimatorList* getList() const { return m_list; }
    CTimeline* getTimeline() const { return m_timeline; }
    unsigned getFlags() const { return m_entryFlags; }
    bool hasFlag(unsigned flag) const { return (m_entryFlags & flag) != 0; }
    void setFlag(unsigned flag, bool on) { m_entryFlags = on ? (m_entryFlags | flag) : (m_entryFlags & ~flag); }
    long getIntervalBegin() const { return m_begin; }
    long getActiveEnd() const { return m_activeEnd; }
    long getFillEnd() const { return m_fillEnd; }
    long getKeyBegin() const { return m_keyBegin; }
    long getKeyEnd() const { return m_keyEnd; }

    // Creation numbers of entries, in document order.
    static unsigned m_uElementOrder;

protected:
    friend class CAnimatorList;

    CAnimationElement* m_owner;
    SVGElementImpl* m_target = nullptr;
    unsigned m_elementOrder;
    unsigned m_entryFlags = 0;
    CAnimatorList* m_list = nullptr;
    CTraitAnimator* m_animator = nullptr;
    CAnimatorEntry* m_next = nullptr;
    CAnimatorEntry* m_previous = nullptr;
    long m_begin;
    unsigned m_beginOrder = 0;
    long m_activeEnd;
    unsigned m_endOrder = 0;
    long m_fillEnd;
    long m_keyBegin;
    long m_keyEnd;
    // The current key spline (x1, y1, x2, y2) when m_hasKeySpline; a copy,
    // so that a changed keySplines attribute cannot leave it dangling.
    float m_keySpline[4] = {0, 0, 1, 1};
    bool m_hasKeySpline = false;
    CTimeline* m_timeline = nullptr;
};

#endif // C_ANIMATOR_ENTRY_H
