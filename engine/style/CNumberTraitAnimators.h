// The animators of numbers: floating-point numbers, integers (interpolated
// as floats, written rounded) and viewBox rectangles (four numbers). Each
// family keeps one running result that the animations of one attribute,
// applied in priority order, build up.
#ifndef C_NUMBER_TRAIT_ANIMATORS_H
#define C_NUMBER_TRAIT_ANIMATORS_H

#include <cstdint>

#include "CTraitAnimator.h"
#include "SVGRectangle.h"

class CFloatTraitAnimator : public CTraitAnimator {
public:
    CFloatTraitAnimator(SVGTraitElement* element, const CTraitContainer* container,
                        unsigned int valueOffset);

    // An empty text is 0.
    void setRepeatDistance(const CParentLink* link, const XPString& text) override;
    bool setInterval(const CParentLink* link, const XPString& from, const XPString& to,
                     unsigned int iteration, AnimationType type) override;
    bool getBaseValue(const CParentLink* link) override;
    bool applyAnimation(const CParentLink* link, float fraction) override;

    static float m_fAnimatedResult;

protected:
    virtual float parseNumber(const XPString& text) const;
    virtual float readNumber(const void* value) const;
    virtual bool writeNumber(float number) const;
    virtual float& runningResult() const;

private:
    float m_from;
    float m_to;
    float m_repeatDistance;
    float m_accumulated;
};

// Read as the C library reads integers; the value written is the running
// result rounded half up, saturated to the integer range (NaN as 0).
class CIntTraitAnimator : public CFloatTraitAnimator {
public:
    using CFloatTraitAnimator::CFloatTraitAnimator;

    static float m_fAnimatedResult;
    static int32_t roundedInteger(float value);

protected:
    float parseNumber(const XPString& text) const override;
    float readNumber(const void* value) const override;
    bool writeNumber(float number) const override;
    float& runningResult() const override;
};

// x, y, width and height each interpolated; no accumulation.
class CSVGRectangleTraitAnimator : public CTraitAnimator {
public:
    using CTraitAnimator::CTraitAnimator;

    bool setInterval(const CParentLink* link, const XPString& from, const XPString& to,
                     unsigned int iteration, AnimationType type) override;
    bool getBaseValue(const CParentLink* link) override;
    bool applyAnimation(const CParentLink* link, float fraction) override;

    static SVGRectangle m_animatedResult;

private:
    SVGRectangle m_from = {0, 0, 0, 0};
    SVGRectangle m_to = {0, 0, 0, 0};
};

#endif // C_NUMBER_TRAIT_ANIMATORS_H
