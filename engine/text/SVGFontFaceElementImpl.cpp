/*
 * Turns the attributes of a font-face into a table of font metrics, with a default for each metric
 * not given. The table is cached and refilled on the first read after a change. Insertion, removal
 * and changes to the element or its children meet in invalidateAll, which resets the glyph table
 * of the enclosing font, marks the values stale and has the document look its fonts up again.
 */
#include "SVGFontFaceElementImpl.h"

#include <cmath>

#include "CTraitList.h"
#include "SVGFontAtoms.h"
#include "SVGFontElementImpl.h"

bool SVGFontFaceElementImpl::givenNumber(const SVGElementImpl& element, int atom, float* value)
{
    const auto* given =
        static_cast<const float*>(element.getTraitList().getTraitValuePtr(kAnimatedValues, atom, false));
    // NaN and infinity count as not given; on false the caller's variable keeps its value.
    if (!given || !std::isfinite(*given))
        return false;
    *value = *given;
    return true;
}

const SVGFontFaceValues& SVGFontFaceElementImpl::updateValueTable() const
{
    if (!m_valuesStale)
        return m_values;
    m_valuesStale = false;
    // Units per em and ascent are settled first because later defaults are fractions of them: with
    // an ascent of 800 the underline lies at -80 and is 40 thick.
    SVGFontFaceValues v;
    float number = 0;
    v.unitsPerEm = givenNumber(*this, kFontAtomUnitsPerEm, &number) && number > 0
        ? number
        : kDefaultUnitsPerEm;
    v.ascent = givenNumber(*this, kFontAtomAscent, &number) ? number : v.unitsPerEm;
    v.descent = givenNumber(*this, kFontAtomDescent, &number) ? -number : 0;
    const auto value = [this](int atom, float fallback) {
        float given = 0;
        return givenNumber(*this, atom, &given) ? given : fallback;
    };
    v.ideographic = value(kFontAtomIdeographic, 0);
    v.alphabetic = value(kFontAtomAlphabetic, 0);
    v.mathematical = value(kFontAtomMathematical, v.ascent * 0.5f);
    v.hanging = value(kFontAtomHanging, v.ascent);
    v.vIdeographic = value(kFontAtomVIdeographic, -v.ascent * 0.5f);
    v.vAlphabetic = value(kFontAtomVAlphabetic, -v.ascent * 0.5f);
    v.vMathematical = value(kFontAtomVMathematical, 0);
    v.vHanging = value(kFontAtomVHanging, v.ascent * 0.5f);
    v.underlinePosition = value(kFontAtomUnderlinePosition, v.ascent * -0.1f);
    v.underlineThickness = value(kFontAtomUnderlineThickness, v.ascent * 0.05f);
    v.strikethroughPosition = value(kFontAtomStrikethroughPosition, v.ascent * 0.5f);
    v.strikethroughThickness = value(kFontAtomStrikethroughThickness, v.underlineThickness);
    v.overlinePosition = value(kFontAtomOverlinePosition, v.ascent * 1.1f);
    v.overlineThickness = value(kFontAtomOverlineThickness, v.underlineThickness);
    v.xHeight = value(kFontAtomXHeight, v.unitsPerEm * 0.5f);
    m_values = v;
    return m_values;
}

void SVGFontFaceElementImpl::invalidateAll()
{
    if (SVGFontElementImpl* font = parentFont())
        font->resetGlyphTable();
    m_valuesStale = true;
    resetDocumentDevInfo();
    updateDocumentFonts();
}

void SVGFontFaceElementImpl::OnInsertionInDocument()
{
    SVGFontElementBase::OnInsertionInDocument();
    invalidateAll();
}

void SVGFontFaceElementImpl::OnRemovalFromDocument()
{
    invalidateAll();
    SVGFontElementBase::OnRemovalFromDocument();
}

void SVGFontFaceElementImpl::setElementChanged(bool changed, bool notifyParent)
{
    SVGFontElementBase::setElementChanged(changed, notifyParent);
    // This comes before the isOwnChange test so that the values are recomputed even when that test
    // fails and the document is not reset in return.
    if (changed)
        m_valuesStale = true;
    // The glyphs' advances and origins default to the face's values, and
    // its family and style name the font: both are taken afresh.
    if (isOwnChange(changed, notifyParent))
        invalidateAll();
}

void SVGFontFaceElementImpl::childElementChanged(const SVGInt16Rect&)
{
    invalidateAll();
}
