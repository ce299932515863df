// Stand-in for the SVG element base until the element layer is built: an
// element with its values (the trait part it derives), its parent SVG
// element and its document's context, that takes its attributes up when
// it enters a document, resets them when it leaves, and records the change
// notices it receives. Layout, drawing, styling and the rest of the
// element base are not here yet.
//
// What is here for real: the converters from cascaded CSS values into
// trait values and the storing of one property value (SVGElementCSS*.cpp,
// SVGElementProperties.cpp), and the transform-list, unit and angle
// parsers with length conversion (SVGElementTransforms.cpp,
// SVGElementGeometry.cpp).
#ifndef SVG_ELEMENT_IMPL_H
#define SVG_ELEMENT_IMPL_H

#include <utility>
#include <vector>

#include "SVGPort.h"
#include "SVGPropertyKeywords.h"
#include "SVGTraitElement.h"

struct CEnableBackground;
struct CParentLink;
class CSSRGBColor;
class CSSValue;
class SVGDashArray;
class SVGDocument;
class SVGRectangle;
class SVGScriptableMatrix;
class SVGStringList;
class XPZString;
struct SVGLength;
struct SVGRGBAQuad;

class SVGElementImpl : public SVGTraitElement {
public:
    enum Flag : unsigned int { kBaseValueChanged = 0x0001 };

    SVGElementImpl(const XPString& localName, const XPString& prefix, const XPNamespace* ns,
                   XPNamedNodeMap* attributes, SVGDocument* document,
                   CTraitContainer* traitList);
    SVGElementImpl(const SVGElementImpl& other);
    ~SVGElementImpl() override;

    int getClass() const override { return 46; }
    XPNode* cloneNodeShallow() const override;
    void OnInsertionInDocument() override;
    void OnRemovalFromDocument() override;

    // Null when the owner is not an SVG document.
    SVGDocument* getSVGOwnerDocument() const;
    SVGElementImpl* getParentSVGElementImpl() const
    {
        return static_cast<SVGElementImpl*>(getParentTraitElement());
    }

    SVGContext* getSVGContext() const override;
    unsigned long getPresentationAttributeFlags() const override
    {
        return m_presentationAttributeFlags;
    }
    // Calls valuesChanged and marks the element changed.
    void traitValueChanged(ValuesBlockSelector block, int atom) override;
    void valuesChanged(ValuesBlockSelector block) override;
    // Marks the element and its document.
    void setFlagBaseValueChanged() override;
    void removeDocumentAnimators() override;
    SVGTraitDocument* getTraitDocument() const override;

    bool getFlagBaseValueChanged() const { return (m_flags & kBaseValueChanged) != 0; }
    void clearFlagBaseValueChanged() { m_flags &= ~kBaseValueChanged; }

    void childElementChanged(const SVGInt16Rect& area) override;
    void setElementChanged(bool changed, bool notifyParent) override;
    bool elementChanged() const override { return m_changed; }

    // Whether the element is a gradient or pattern that can paint.
    virtual bool isPaintServer() const { return false; }
    // The owner document's answer; false without a document.
    bool urlIsValidPaintServer(const XPString& uri) const override;

    // Stores one cascaded property value (the atom names the property)
    // into the base block through the property's converter, or its
    // default when the converter rejects the value; inherit marks the
    // property inherited. False for an atom that is no property.
    bool setInternalProperty(long id, const CSSValue& value);
    // Resets the property and marks it inherited; false when it already
    // was, or is no property.
    bool setPropertyToBeInherited(long id);

    // Converters from cascaded CSS values; each answers false when the
    // value does not fit.
    static bool getSVGLengthFromCSSValue(const CSSValue& value, SVGLength* out);
    static bool getFontSizeFromKeyword(const XPString& keyword, SVGLength* out);
    static bool getFontSizeFromCSSValue(const CSSValue& value, SVGLength* out);
    static bool getBaselineShiftFromCSSValue(const CSSValue& value, SVGLength* out);
    static bool getKerningFromCSSValue(const CSSValue& value, SVGLength* out);
    static bool getSpacingFromCSSValue(const CSSValue& value, SVGLength* out);
    static bool getOpacityFromCSSValue(const CSSValue& value, float* out);
    static bool getStrokeMiterLimitFromCSSValue(const CSSValue& value, float* out);
    static bool getFontSizeAdjustFromCSSValue(const CSSValue& value, float* out);
    static bool getSVGRGBAQuadFromCSSValue(const CSSValue& value, SVGRGBAQuad* out);
    // Components from 0 to 255 (a percentage of 255); a missing or other
    // component gives 0.
    static void getRGBFloatsFromCSSRGBColor(const CSSRGBColor* color, float* r, float* g,
                                            float* b);
    bool getSVGColorFromCSSValue(const CSSValue& value, SVGColor* out) const override;
    bool getSVGPaintFromCSSValue(const CSSValue& value, SVGPaint* out) const override;
    static bool getXPStringFromCSSValue(const CSSValue& value, XPString* out);
    static bool getSVGStringListFromCSSValue(const CSSValue& value, SVGStringList* out);
    static bool getNoneOrURIFromCSSValue(const CSSValue& value, XPString* out);
    static bool getStrokeDashArrayFromCSSValue(const CSSValue& value, SVGDashArray* out);
    static bool getTextDecorationFromCSSValue(const CSSValue& value, unsigned char* out);
    static bool getEnableBackgroundFromCSSValue(const CSSValue& value, CEnableBackground* out);
    static bool getSVGFillRuleFromCSSValue(const CSSValue& value, SVGFillRule* out);
    static bool getShapeRenderingFromCSSValue(const CSSValue& value, SVGShapeRendering* out);
    static bool getColorInterpolationFromCSSValue(const CSSValue& value,
                                                  SVGColorInterpolation* out);
    static bool getColorRenderingFromCSSValue(const CSSValue& value, SVGColorRendering* out);
    static bool getTextRenderingFromCSSValue(const CSSValue& value, SVGTextRendering* out);
    static bool getImageRenderingFromCSSValue(const CSSValue& value, SVGImageRendering* out);
    static bool getStrokeLineCapFromCSSValue(const CSSValue& value, SVGLineCap* out);
    static bool getStrokeLineJoinFromCSSValue(const CSSValue& value, SVGLineJoin* out);
    static bool getVisibilityFromCSSValue(const CSSValue& value, SVGCSSVisibility* out);
    static bool getOverflowFromCSSValue(const CSSValue& value, SVGOverflow* out);
    static bool getDisplayFromCSSValue(const CSSValue& value, SVGCSSDisplay* out);
    static bool getSVGPointerEventsFromCSSValue(const CSSValue& value, SVGPointerEvents* out);
    static bool getWritingModeFromCSSValue(const CSSValue& value, SVGWritingMode* out);
    static bool getGlyphOrientationHorizontalFromCSSValue(const CSSValue& value,
                                                          SVGGlyphOrientation* out);
    static bool getGlyphOrientationVerticalFromCSSValue(const CSSValue& value,
                                                        SVGGlyphOrientation* out);
    static bool getDirectionFromCSSValue(const CSSValue& value, SVGDirection* out);
    static bool getUnicodeBidiFromCSSValue(const CSSValue& value, SVGUnicodeBidi* out);
    static bool getTextAnchorFromCSSValue(const CSSValue& value, SVGTextAnchor* out);
    static bool getFontStyleFromCSSValue(const CSSValue& value, SVGFontStyle* out);
    static bool getFontVariantFromCSSValue(const CSSValue& value, SVGFontVariant* out);
    static bool getFontWeightFromCSSValue(const CSSValue& value, SVGFontWeight* out);
    static bool getFontStretchFromCSSValue(const CSSValue& value, SVGFontStretch* out);

    // Transform lists, units and angles of attribute texts. A transform
    // error is shown on the host's status line.
    bool getMatrixFromTransformString(const XPString& text, SVGMatrix& result) const override;
    // The same, handing back the error message (empty for a skew whose
    // tangent is infinite) instead of showing it.
    static bool parseTransformList(const XPString& text, SVGMatrix& result, XPZString* error);
    // The unit code of a number's suffix: 1 none, 2 "%", 3 "em", 4 "ex",
    // 5 "px", 6 "cm", 7 "mm", 8 "in", 9 "pt", 10 "pc", 11 "deg", 12 "rad",
    // 13 "grad", 14 "ms", 15 "s", 16 "hz", 17 "khz", 0 anything else.
    static unsigned short getUnitsFromString(XPString text);
    // Degrees; the default for an empty text or an unknown unit.
    static float getAngleFromString(const XPString& text, float defaultValue);

    // A length in user units: absolute units at the host's resolution
    // (90 pixels per inch without a host), percentages of the port's
    // viewport (0 without a port), em and ex of the font size.
    float convertSVGLengthUnits(SVGPort* port, const CParentLink* link, const SVGLength& length,
                                SVGPort::LengthType type) const;
    // The computed font size in user units; 12 when nothing sets one.
    float getFontSizeInUserUnits(SVGPort* port, const CParentLink* link) const;

    // The element's transform in the block (its default when not given),
    // or null when the element type has none.
    virtual const SVGMatrix* getTransform(ValuesBlockSelector block) const;
    virtual const SVGMatrix* getTransform() const;
    virtual void setTransform(const SVGMatrix* matrix, ValuesBlockSelector block);
    // Stores the value through the trait's container; a change marks the
    // element changed. Answers false.
    bool setTraitValueOpaque(ValuesBlockSelector block, int atom, bool isCSS, const void* value);
    // The smallest rectangle holding the rectangle's corners mapped by the
    // matrix.
    static void transformBBox(const SVGMatrix& matrix, float x0, float y0, float x1, float y1,
                              SVGRectangle& out);
    // A new script matrix of the element's own base transform (identity
    // without one).
    SVGScriptableMatrix* getCTM() const;

    // What the element was told, in order.
    const std::vector<std::pair<ValuesBlockSelector, int>>& getTraitChanges() const
    {
        return m_traitChanges;
    }
    const std::vector<ValuesBlockSelector>& getValuesChanges() const { return m_valuesChanges; }
    const std::vector<std::pair<bool, bool>>& getElementChanges() const { return m_elementChanges; }

private:
    // Converts the value for the property and stores it (its default when
    // the converter rejects it); false when the id is no property the
    // element base stores.
    bool convertAndStoreProperty(long id, const CSSValue& value, bool* changed);

    unsigned int m_flags = 0;
    bool m_changed = true;
    unsigned long m_presentationAttributeFlags = ~0ul;
    std::vector<std::pair<ValuesBlockSelector, int>> m_traitChanges;
    std::vector<ValuesBlockSelector> m_valuesChanges;
    std::vector<std::pair<bool, bool>> m_elementChanges;
};

#endif // SVG_ELEMENT_IMPL_H
