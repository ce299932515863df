// The animation elements that interpolate between values of an attribute:
// the target attribute (attributeName, attributeNS, attributeType), the
// value sources (values, from, to, by), the pacing (calcMode, keyTimes,
// keySplines) and the composition (additive, accumulate). For every
// sampled instant it picks the key interval holding it, its two values,
// the animation type and the key spline, and hands them to the target
// trait's animator.
#ifndef C_ANIMATION_PLUS_ELEMENT_H
#define C_ANIMATION_PLUS_ELEMENT_H

#include <vector>

#include "CAnimationElement.h"

class CAnimationPlusElement : public CAnimationElement {
public:
    enum CalcMode : int32_t {
        kCalcModeLinear = 0,
        kCalcModeDiscrete = 1,
        kCalcModePaced = 2,
        kCalcModeSpline = 3
    };

    using CAnimationElement::CAnimationElement;
    CAnimationPlusElement(const CAnimationPlusElement& other) = default;

    void updateSettings(const CParentLink* link) override;
    void updateAnimatorInterval(long time, bool discrete) override;
    void setRepeatParameters(const CParentLink* link) override;
    void setTarget() override;
    // Validates keyTimes against the number of values and tables them in
    // milliseconds from the start of the simple duration; a wrong count
    // (or of keySplines with calcMode spline) disables the animation.
    void updateKeyTimes(const SVGObjectArray<float>* keyTimes, unsigned valueCount,
                        int32_t calcMode);

    // The number of values: an empty list reads as one empty value, and a
    // list written with a closing ";" as one more, neither of which is a
    // value.
    static unsigned countValues(const SVGObjectArray<XPString>* values);

    const SVGObjectArray<XPString>* getValues() const;
    const SVGObjectArray<float>* getKeyTimes() const;
    const SVGObjectArray<float>* getKeySplines() const;
    int32_t getCalcMode() const;
    bool isAdditive() const;
    bool accumulates() const;
    const std::vector<long>& getKeyTimeTable() const { return m_keyTimes; }

protected:
    // With a key-time table (two entries or more): the key interval holding
    // the local time in the simple duration beginning at kb becomes the
    // entry's key interval; answers its index.
    unsigned keyIntervalAt(long time, long kb);
    // trunc(value) held in the 32-bit range.
    static long truncatedTime(double value);

    std::vector<long> m_keyTimes;
};

#endif // C_ANIMATION_PLUS_ELEMENT_H
