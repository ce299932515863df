// The trait containers of stroke-dasharray and text-decoration, whose
// texts are read with the property's CSS syntax (complaints go to the
// host's status line).
#ifndef C_STROKE_AND_TEXT_TRAIT_CONTAINERS_H
#define C_STROKE_AND_TEXT_TRAIT_CONTAINERS_H

#include <cstdint>

#include "CTraitContainer.h"
#include "SVGDashArray.h"

// A bit set: 1 none, 2 underline, 4 overline, 8 line-through, 16 blink.
class CTextDecorationTraitContainer : public CTraitContainer {
public:
    enum : uint8_t {
        kNone = 0x01,
        kUnderline = 0x02,
        kOverline = 0x04,
        kLineThrough = 0x08,
        kBlink = 0x10
    };

    CTextDecorationTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                                  unsigned int flags, long namespaceType, PAFlag mask,
                                  unsigned char defaultValue);
    using CTraitContainer::setValueOpaque;

    // None for an empty text or one that does not parse.
    unsigned char parseValue(SVGTraitElement* element, const XPString& text) const;

    bool setTraitValueString(SVGTraitElement* element, void* value,
                             const XPString& text) const override;
    bool setValueOpaque(SVGTraitElement* element, void* destination,
                        const void* source) const override;
    CTraitAnimator* getTraitAnimator(SVGTraitElement* element,
                                     unsigned int valueOffset) const override;

private:
    unsigned char m_decorationDefault;
};

// An empty text, or one that does not parse, stores nothing.
class CDashArrayTraitContainer : public CTraitContainer {
public:
    CDashArrayTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                             unsigned int flags, long namespaceType, PAFlag mask,
                             const SVGDashArray& defaultValue);
    using CTraitContainer::setValueOpaque;

    bool parseAndCreateValue(SVGTraitElement* element, const XPString& text,
                             SVGDashArray& out) const;

    bool setTraitValueString(SVGTraitElement* element, void* value,
                             const XPString& text) const override;
    // False when memory runs out.
    bool setValueOpaque(SVGTraitElement* element, void* destination,
                        const void* source) const override;
    void initialize(void* value) const override;
    void destroyTraitValue(void* value) const override;
    float getDistance(const SVGTraitElement* element, const CParentLink* link, const XPString& a,
                      const XPString& b) const override;

private:
    SVGDashArray m_dashDefault;
};

#endif // C_STROKE_AND_TEXT_TRAIT_CONTAINERS_H
