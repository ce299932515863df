// The trait containers of geometric values: the clip rectangle of four
// lengths, the viewBox rectangle, transform lists, angles that may be
// "auto" (orient, the rotate of animateMotion) and enable-background.
#ifndef C_GEOMETRY_TRAIT_CONTAINERS_H
#define C_GEOMETRY_TRAIT_CONTAINERS_H

#include <cstdint>

#include "CTraitContainer.h"
#include "SVGMatrix.h"
#include "SVGRectType.h"
#include "SVGRectangle.h"

// An angle in degrees, or "auto" / "auto-reverse".
struct CRotateAngle {
    enum Kind : int32_t { kAngle = 0, kAuto = 1, kAutoReverse = 2 };

    int32_t kind = kAngle;
    float angle = 0;

    bool operator==(const CRotateAngle& other) const
    {
        return kind == other.kind && (kind != kAngle || angle == other.angle);
    }
    bool operator!=(const CRotateAngle& other) const { return !(*this == other); }
};

// "accumulate", or "new" with the rectangle of the background to keep.
struct CEnableBackground {
    uint8_t isNew = 0;
    SVGRectangle rect = {0, 0, 0, 0};

    bool operator==(const CEnableBackground& other) const
    {
        return isNew == other.isNew && (!isNew || rect == other.rect);
    }
    bool operator!=(const CEnableBackground& other) const { return !(*this == other); }
};

// clip: its text form is handled by the cascade; auto is the unset value.
class CSVGRectTraitContainer : public CTraitContainer {
public:
    CSVGRectTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                           unsigned int flags, long namespaceType, PAFlag mask,
                           const SVGRectType& defaultValue);
    using CTraitContainer::setValueOpaque;

    // A rect(...) value's four edges (top, right, bottom, left).
    bool parseValue(const XPString& text, SVGRectType& out) const;

    // inherit sets the inherit bit, a rect(...) stores its edges, anything
    // else resets to auto.
    bool setTraitValueCSS(SVGTraitElement* element, ValuesBlockSelector block,
                          const CSSValue* value) const override;
    bool setValueOpaque(SVGTraitElement* element, void* destination,
                        const void* source) const override;
    void initialize(void* value) const override;
    void destroyTraitValue(void* value) const override;
    CTraitAnimator* getTraitAnimator(SVGTraitElement* element,
                                     unsigned int valueOffset) const override;

private:
    static bool rectFromCSSValue(const CSSValue* value, SVGRectType& out);

    SVGRectType m_rectDefault;
};

// viewBox: up to four numbers separated by blanks or commas.
class CSVGRectangleTraitContainer : public CTraitContainer {
public:
    CSVGRectangleTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                                unsigned int flags, long namespaceType, PAFlag mask,
                                const SVGRectangle& defaultValue);
    using CTraitContainer::setValueOpaque;

    // Missing numbers are 0; never fails.
    static SVGRectangle parseValue(const XPString& text);

    bool setTraitValueString(SVGTraitElement* element, void* value,
                             const XPString& text) const override;
    bool setValueOpaque(SVGTraitElement* element, void* destination,
                        const void* source) const override;
    void getValueOpaque(void* out, const void* value) const override;
    float getDistance(const SVGTraitElement* element, const CParentLink* link, const XPString& a,
                      const XPString& b) const override;
    CTraitAnimator* getTraitAnimator(SVGTraitElement* element,
                                     unsigned int valueOffset) const override;

private:
    SVGRectangle m_rectangleDefault;
};

// A transform list; text that does not parse gives the default.
class CTransformTraitContainer : public CTraitContainer {
public:
    CTransformTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                             unsigned int flags, long namespaceType, PAFlag mask,
                             const SVGMatrix& defaultValue);
    using CTraitContainer::setValueOpaque;

    bool setTraitValueString(SVGTraitElement* element, void* value,
                             const XPString& text) const override;
    bool setValueOpaque(SVGTraitElement* element, void* destination,
                        const void* source) const override;
    void getValueOpaque(void* out, const void* value) const override;
    CTraitAnimator* getTraitAnimator(SVGTraitElement* element,
                                     unsigned int valueOffset) const override;

private:
    SVGMatrix m_matrixDefault;
};

class CRotateAngleContainer : public CTraitContainer {
public:
    CRotateAngleContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                          unsigned int flags, long namespaceType, PAFlag mask,
                          const CRotateAngle& defaultValue, bool autoReverseAllowed);
    using CTraitContainer::setValueOpaque;

    // "auto", "auto-reverse" where allowed, else an angle; never fails.
    CRotateAngle parseValue(const XPString& text) const;

    bool setTraitValueString(SVGTraitElement* element, void* value,
                             const XPString& text) const override;
    bool setValueOpaque(SVGTraitElement* element, void* destination,
                        const void* source) const override;
    void getValueOpaque(void* out, const void* value) const override;
    float getDistance(const SVGTraitElement* element, const CParentLink* link, const XPString& a,
                      const XPString& b) const override;

private:
    CRotateAngle m_angleDefault;
    bool m_autoReverseAllowed;
};

class CEnableBackgroundContainer : public CTraitContainer {
public:
    CEnableBackgroundContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                               unsigned int flags, long namespaceType, PAFlag mask,
                               const CEnableBackground& defaultValue);
    using CTraitContainer::setValueOpaque;

    // "new" with an optional rectangle (all four numbers, or none), or
    // "accumulate"; false for anything else, which leaves out accumulate.
    static bool parseValue(const XPString& text, CEnableBackground& out);

    // Stores what parseValue gave, accumulate for an unknown text.
    bool setTraitValueString(SVGTraitElement* element, void* value,
                             const XPString& text) const override;
    bool setValueOpaque(SVGTraitElement* element, void* destination,
                        const void* source) const override;
    void getValueOpaque(void* out, const void* value) const override;

private:
    CEnableBackground m_backgroundDefault;
};

#endif // C_GEOMETRY_TRAIT_CONTAINERS_H
