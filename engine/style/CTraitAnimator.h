// An animator interpolates one animated attribute or property of one
// element between two textual values and writes the result into the
// element's animated value block. Each container family makes its own
// kind; traits that cannot be animated make the dummy, which changes
// nothing.
#ifndef C_TRAIT_ANIMATOR_H
#define C_TRAIT_ANIMATOR_H

#include <cstdint>

#include "XPMemory.h"
#include "XPString.h"

struct CParentLink;
class CTraitContainer;
class SVGTraitElement;

enum AnimationType : int32_t {
    kAnimationFromTo = 0,
    kAnimationFromBy = 1,
    kAnimationFromToAdditive = 2,
    kAnimationFromByAdditive = 3,
    kAnimationBy = 4,
    kAnimationTo = 5
};

class CTraitAnimator : public XPAllocated {
public:
    // What setInterval learned about its two values.
    enum Info : uint32_t {
        kInfoDiscrete = 0x01,     // switch at fraction 0.5 instead of interpolating
        kInfoFromInherit = 0x02,
        kInfoToInherit = 0x04,
        kInfoFromInvalid = 0x08,
        kInfoToInvalid = 0x10,
        kInfoFromNone = 0x20,     // "none" or a paint server: nothing to interpolate
        kInfoToNone = 0x40
    };

    CTraitAnimator();
    // The value lies at valueOffset in the element's animated block.
    CTraitAnimator(SVGTraitElement* element, const CTraitContainer* container,
                   unsigned int valueOffset);
    CTraitAnimator(const CTraitAnimator&) = delete;
    CTraitAnimator& operator=(const CTraitAnimator&) = delete;
    virtual ~CTraitAnimator();

    // The container's distance between the two texts.
    virtual float getDistance(const SVGTraitElement* element, const CParentLink* link,
                              const XPString& from, const XPString& to) const;
    virtual void setRepeatDistance(const CParentLink* link, const XPString& text);
    virtual bool setInterval(const CParentLink* link, const XPString& from, const XPString& to,
                             unsigned int iteration, AnimationType type) = 0;
    // Copies the base value into the animated block and the running
    // result; the copy's result.
    virtual bool getBaseValue(const CParentLink* link) = 0;
    // Writes the value at this fraction of the interval; true when the
    // animated value changed.
    virtual bool applyAnimation(const CParentLink* link, float fraction) = 0;
    virtual void setInfo(unsigned int info);

    // What the animation engine calls each frame: discrete values switch
    // at 0.5, and an "inherit" or invalid end writes an empty value.
    bool applyAnimationDispatcher(const CParentLink* link, float fraction);
    void setChangedTime(long time) const;
    bool traitWantsChangedTime() const;
    bool traitIsDiscrete() const;

    unsigned int getInfo() const { return m_info; }
    AnimationType getAnimationType() const { return m_animationType; }
    unsigned int getValueOffset() const { return m_valueOffset; }

    // The value the animation type gives at the fraction, from the running
    // result R: from + accumulated + f(to - from) for the replacing types,
    // R plus that for the additive ones and by, R + f(to - R) for to; R
    // itself for any other type.
    static float interpolate(AnimationType type, float running, float from, float to,
                             float accumulated, float fraction);
    static bool isFromBy(AnimationType type)
    {
        return type == kAnimationFromBy || type == kAnimationFromByAdditive;
    }
    static bool replacesRunningResult(AnimationType type)
    {
        return type == kAnimationFromTo || type == kAnimationFromBy;
    }
    static bool isKnownType(AnimationType type)
    {
        return type >= kAnimationFromTo && type <= kAnimationTo;
    }

protected:
    // The trait's value in the element's animated block; null when there is
    // none at the offset.
    const void* animatedValue() const;
    // Copies the base value into the animated block (true when that changed
    // it) and hands back the animated value, or null.
    bool copyBaseValue(const void*& animated) const;
    // The same, loading the value into a running result of its type.
    template <class T>
    bool loadBaseValue(T& running) const
    {
        const void* animated = nullptr;
        const bool changed = copyBaseValue(animated);
        if (animated)
            running = *static_cast<const T*>(animated);
        return changed;
    }
    // Writes the value into the animated block through the container; true
    // when it changed.
    bool writeAnimatedValue(const void* value) const;
    // Writes the "inherit" (or, without an inheritable trait, the default)
    // or the default value an end that is inherit or invalid stands for.
    bool writeEmptyValue(bool inherit) const;

    SVGTraitElement* m_element;
    const CTraitContainer* m_container;
    unsigned int m_valueOffset;
    AnimationType m_animationType;
    unsigned int m_info;
};

// The animator of traits that cannot be animated.
class CDummyTraitAnimator : public CTraitAnimator {
public:
    CDummyTraitAnimator() = default;

    float getDistance(const SVGTraitElement* element, const CParentLink* link,
                      const XPString& from, const XPString& to) const override;
    bool setInterval(const CParentLink* link, const XPString& from, const XPString& to,
                     unsigned int iteration, AnimationType type) override;
    bool getBaseValue(const CParentLink* link) override;
    bool applyAnimation(const CParentLink* link, float fraction) override;
};

#endif // C_TRAIT_ANIMATOR_H
