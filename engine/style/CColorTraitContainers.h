// The trait containers of colours: plain four-byte colours (color,
// flood-color, lighting-color), typed colours (stop-color, which may be
// none, currentColor or an ICC colour) and paints (fill and stroke, which
// may name a paint server). Their texts are read with the CSS syntax of the
// property.
#ifndef C_COLOR_TRAIT_CONTAINERS_H
#define C_COLOR_TRAIT_CONTAINERS_H

#include "CTraitContainer.h"
#include "SVGColor.h"
#include "SVGIdType.h"
#include "SVGObjectArray.h"
#include "SVGPaint.h"
#include "SVGRGBAQuad.h"

class CColorTraitContainer : public CTraitContainer {
public:
    CColorTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                         unsigned int flags, long namespaceType, PAFlag mask,
                         const SVGRGBAQuad& defaultValue);
    using CTraitContainer::setValueOpaque;

    // A colour keyword or an RGB colour; otherwise false and opaque black.
    bool parseValue(const XPString& text, SVGRGBAQuad& out) const;
    // The Euclidean distance of two four-component colours.
    static float fourDimensionalDistance(const float a[4], const float b[4]);

    // Stores what parseValue gave, opaque black for a text that is no
    // colour.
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
    SVGRGBAQuad m_colorDefault;
};

class CSVGColorTraitContainer : public CTraitContainer {
public:
    CSVGColorTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                            unsigned int flags, long namespaceType, PAFlag mask,
                            const SVGColor& defaultValue);
    using CTraitContainer::getDistance;
    using CTraitContainer::setValueOpaque;

    // The colour of the text; the default (and false) when it is none.
    bool parseValue(const SVGTraitElement* element, const XPString& text, SVGColor& out) const;
    // Between two colours: of their ICC components when both have
    // congruent ones, else of alpha, red, green and blue; 1 when neither
    // can be measured.
    float getDistance(const SVGTraitElement* element, const CParentLink* link, const SVGColor& a,
                      const SVGColor& b) const;
    // The components the colour animators interpolate: alpha, red, green,
    // blue (0 to 255) for currentColor, else the colour's own components.
    // False for none, or when memory runs out.
    bool processColor(const SVGTraitElement* element, const CParentLink* link,
                      const SVGColor& color, SVGObjectArray<float>& out) const;

    // Stores the parsed colour, or the default.
    bool setTraitValueString(SVGTraitElement* element, void* value,
                             const XPString& text) const override;
    bool setValueOpaque(SVGTraitElement* element, void* destination,
                        const void* source) const override;
    void getValueOpaque(void* out, const void* value) const override;
    void initialize(void* value) const override;
    void destroyTraitValue(void* value) const override;
    float getDistance(const SVGTraitElement* element, const CParentLink* link, const XPString& a,
                      const XPString& b) const override;
    CTraitAnimator* getTraitAnimator(SVGTraitElement* element,
                                     unsigned int valueOffset) const override;

protected:
    // For paints: the value type derives from SVGColor.
    CSVGColorTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                            unsigned int flags, long namespaceType, PAFlag mask,
                            unsigned int valueByteSize);

private:
    SVGColor m_svgColorDefault;
};

class CSVGPaintTraitContainer : public CSVGColorTraitContainer {
public:
    CSVGPaintTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                            unsigned int flags, long namespaceType, PAFlag mask,
                            const SVGPaint& defaultValue, SVGIdType idType);
    using CSVGColorTraitContainer::getDistance;
    using CTraitContainer::setValueOpaque;

    // The paint of the text (the property's syntax, fill's for both); on
    // failure the default, and false. Complaints go to the host.
    bool parseValue(SVGTraitElement* element, SVGPaint* out, const XPString& text) const;
    // A paint-server URI that names a gradient or pattern.
    bool hasValidPaintServer(const SVGTraitElement* element, const SVGPaint& paint) const;
    // The colour components of a paint that is drawn as a colour; false
    // for a valid paint server or none.
    bool processPaint(const SVGTraitElement* element, const CParentLink* link,
                      const SVGPaint& paint, SVGObjectArray<float>& out) const;

    // Stores only a paint that parsed.
    bool setTraitValueString(SVGTraitElement* element, void* value,
                             const XPString& text) const override;
    // False, storing nothing, for an equal paint or an element outside any
    // document; a local paint-server reference registers the element.
    bool setValueOpaque(SVGTraitElement* element, void* destination,
                        const void* source) const override;
    void getValueOpaque(void* out, const void* value) const override;
    void initialize(void* value) const override;
    void destroyTraitValue(void* value) const override;
    float getDistance(const SVGTraitElement* element, const CParentLink* link, const XPString& a,
                      const XPString& b) const override;
    const XPString& getReferencedElementId(const void* value) const override;

    SVGIdType getIdType() const { return m_idType; }
    CTraitAnimator* getTraitAnimator(SVGTraitElement* element,
                                     unsigned int valueOffset) const override;

private:
    SVGIdType m_idType;
    SVGPaint m_paintDefault;
};

#endif // C_COLOR_TRAIT_CONTAINERS_H
