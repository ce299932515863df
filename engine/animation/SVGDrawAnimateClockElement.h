// The extension element animateClock: animates no attribute, but when it
// begins it sets or advances the clock of another animation or of an svg
// element's timeline. With `to` the target's clock reads that value at
// the begin instant (an animation target behaves as though begun that
// long before); with `by` it moves by that much (a negative value holds
// the target back).
#ifndef SVG_DRAW_ANIMATE_CLOCK_ELEMENT_H
#define SVG_DRAW_ANIMATE_CLOCK_ELEMENT_H

#include "CAnimationElement.h"

class SVGDrawAnimateClockElement : public CAnimationElement {
public:
    explicit SVGDrawAnimateClockElement(const SVGElementArguments& arguments)
        : CAnimationElement(arguments, kAnimatorKindAnimate)
    {
    }
    SVGDrawAnimateClockElement(const SVGDrawAnimateClockElement& other) = default;

    int getClass() const override { return 97; }
    XPNode* cloneNodeShallow() const override { return new SVGDrawAnimateClockElement(*this); }

    void updateSettings(const CParentLink* link) override;
    void updateAnimatorInterval(long time, bool discrete) override;
    void signalBegin(long time) override;

    XPString getTo() const;
    XPString getBy() const;
    bool isAbsolute() const { return m_absolute; }
    long getClockOffset() const { return m_clockOffset; }

    // The offset a to or by value gives, in ms: 0 for a value of white
    // space only or one that is no clock value; a leading "-" negates.
    static long parseClockOffset(const XPString& value);

private:
    bool m_absolute = false;
    long m_clockOffset = 0;
};

#endif // SVG_DRAW_ANIMATE_CLOCK_ELEMENT_H
