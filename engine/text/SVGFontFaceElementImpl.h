// font-face inside a font element: the font's family and style, and its
// metrics in font units, with the defaults the font's glyphs are laid out
// by when an attribute is not given.
#ifndef SVG_FONT_FACE_ELEMENT_IMPL_H
#define SVG_FONT_FACE_ELEMENT_IMPL_H

#include "SVGFontElementBase.h"

struct SVGFontFaceValues {
    float unitsPerEm = 1000;
    float ascent = 1000;
    // Negated: positive below the baseline.
    float descent = 0;
    float ideographic = 0;
    float alphabetic = 0;
    float mathematical = 500;
    float hanging = 1000;
    float vIdeographic = -500;
    float vAlphabetic = -500;
    float vMathematical = 0;
    float vHanging = 500;
    float underlinePosition = -100;
    float underlineThickness = 50;
    float strikethroughPosition = 500;
    float strikethroughThickness = 50;
    float overlinePosition = 1100;
    float overlineThickness = 50;
    float xHeight = 500;
};

class SVGFontFaceElementImpl : public SVGFontElementBase {
public:
    // Units per em when none is given, or a given one is not a positive
    // finite number: no metric divided by it can become infinite.
    static constexpr float kDefaultUnitsPerEm = 1000;

    explicit SVGFontFaceElementImpl(const SVGElementArguments& arguments)
        : SVGFontElementBase(arguments, 108)
    {
    }
    SVGFontFaceElementImpl(const SVGFontFaceElementImpl& other) = default;
    XPNode* cloneNodeShallow() const override { return new SVGFontFaceElementImpl(*this); }

    void OnInsertionInDocument() override;
    void OnRemovalFromDocument() override;
    void setElementChanged(bool changed, bool notifyParent) override;
    void childElementChanged(const SVGInt16Rect& area) override;

    // The values, recomputed when the element changed since.
    const SVGFontFaceValues& updateValueTable() const;
    // Resets the parent font's glyphs, recomputes the values on next use,
    // and has the document lay its text out with fonts looked up afresh.
    void invalidateAll();

    // The given number, when it is finite.
    static bool givenNumber(const SVGElementImpl& element, int atom, float* value);

private:
    mutable SVGFontFaceValues m_values;
    mutable bool m_valuesStale = true;
};

#endif // SVG_FONT_FACE_ELEMENT_IMPL_H
