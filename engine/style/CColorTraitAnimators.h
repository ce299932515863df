// The animators of colours: four-byte colours (color, flood-color,
// lighting-color) interpolate per channel; typed colours (stop-color) and
// paints (fill, stroke) interpolate the components of their colour space,
// alpha first, and switch whole at fraction 0.5 when the two ends cannot
// be interpolated (inherit, none, a paint server, a value that does not
// parse, colours of different kinds).
#ifndef C_COLOR_TRAIT_ANIMATORS_H
#define C_COLOR_TRAIT_ANIMATORS_H

#include <cstdint>

#include "CTraitAnimator.h"
#include "SVGObjectArray.h"
#include "SVGPaint.h"

class CSVGColorTraitContainer;
class CSVGPaintTraitContainer;

class CColorTraitAnimator : public CTraitAnimator {
public:
    using CTraitAnimator::CTraitAnimator;

    void setRepeatDistance(const CParentLink* link, const XPString& text) override;
    bool setInterval(const CParentLink* link, const XPString& from, const XPString& to,
                     unsigned int iteration, AnimationType type) override;
    bool getBaseValue(const CParentLink* link) override;
    bool applyAnimation(const CParentLink* link, float fraction) override;

    // A channel as a byte: truncated, below 0 (and NaN) 0, from 255 on 255.
    static uint8_t channelByte(float value);

    // Red, green, blue, alpha.
    static float m_animatedResult[4];

private:
    void parseChannels(const XPString& text, float channels[4]) const;

    float m_from[4] = {0, 0, 0, 0};
    float m_to[4] = {0, 0, 0, 0};
    float m_repeatDistance[4] = {0, 0, 0, 0};
    float m_accumulated[4] = {0, 0, 0, 0};
};

// The part the typed-colour and paint animators share. The ends are kept
// as paints (a typed colour is a paint without a server).
class CColorBaseTraitAnimator : public CTraitAnimator {
public:
    using CTraitAnimator::CTraitAnimator;

    void setRepeatDistance(const CParentLink* link, const XPString& text) override;
    bool setInterval(const CParentLink* link, const XPString& from, const XPString& to,
                     unsigned int iteration, AnimationType type) override;
    bool getBaseValue(const CParentLink* link) override;
    bool applyAnimation(const CParentLink* link, float fraction) override;

    // The running components (alpha first), shared by both kinds.
    static SVGObjectArray<float> m_animatedResult;

protected:
    // Interpolates the components into the running result and gives the
    // value (a copy of the to end) the result's colour components; alpha
    // is not stored.
    bool applyAnimationInternal(float fraction, SVGPaint& value, const SVGObjectArray<float>& from,
                                const SVGObjectArray<float>& to);

    // What the two kinds differ in.
    virtual bool parseEnd(const XPString& text, SVGPaint& out) const = 0;
    // False when the value has no components to interpolate.
    virtual bool components(const CParentLink* link, const SVGColor& value,
                            SVGObjectArray<float>& out) const = 0;
    // none, or (for paints) a paint server: nothing to interpolate.
    virtual bool isNothingToInterpolate(const SVGPaint& value) const = 0;
    virtual bool writeValue(const SVGPaint& value) const = 0;
    // The trait's value in the animated block as a colour.
    virtual const SVGColor* animatedColor() const = 0;

private:
    // Parses one end into the value and its components; the info bits of
    // the end (inherit, invalid, none) when it cannot be interpolated.
    unsigned int prepareEnd(const CParentLink* link, const XPString& text, SVGPaint& value,
                            SVGObjectArray<float>& components) const;

    SVGPaint m_fromValue;
    SVGPaint m_toValue;
    SVGPaint m_repeatValue;
    SVGObjectArray<float> m_fromComponents;
    SVGObjectArray<float> m_toComponents;
    SVGObjectArray<float> m_repeatComponents;
    SVGObjectArray<float> m_accumulated;
};

class CSVGColorTraitAnimator : public CColorBaseTraitAnimator {
public:
    using CColorBaseTraitAnimator::CColorBaseTraitAnimator;

protected:
    bool parseEnd(const XPString& text, SVGPaint& out) const override;
    bool components(const CParentLink* link, const SVGColor& value,
                    SVGObjectArray<float>& out) const override;
    bool isNothingToInterpolate(const SVGPaint& value) const override;
    bool writeValue(const SVGPaint& value) const override;
    const SVGColor* animatedColor() const override;

private:
    const CSVGColorTraitContainer* colors() const;
};

class CSVGPaintTraitAnimator : public CColorBaseTraitAnimator {
public:
    using CColorBaseTraitAnimator::CColorBaseTraitAnimator;

protected:
    bool parseEnd(const XPString& text, SVGPaint& out) const override;
    bool components(const CParentLink* link, const SVGColor& value,
                    SVGObjectArray<float>& out) const override;
    bool isNothingToInterpolate(const SVGPaint& value) const override;
    bool writeValue(const SVGPaint& value) const override;
    const SVGColor* animatedColor() const override;

private:
    const CSVGPaintTraitContainer* paints() const;
};

#endif // C_COLOR_TRAIT_ANIMATORS_H
