#include "SVGTLSpan.h"

#include <cmath>
#include <new>

#include "ParentLinksScope.h"
#include "SVGAbstractFont.h"
#include "SVGAlternateGlyph.h"
#include "SVGBidi.h"
#include "SVGElementImpl.h"
#include "SVGGenericTextSpan.h"
#include "SVGPort.h"
#include "SVGTextAtoms.h"
#include "SVGTextDrawRecord.h"
#include "SVGTextRecord.h"
#include "ValuesBlockSelector.h"

namespace {

// Replaces each character of the range that has a mirror by it. Every
// mirror pair maps both ways, so a second pass restores the characters.
void mirrorBidiCharacters(unsigned short* characters, int start, int end)
{
    for (int i = start; i < end; ++i) {
        if (const unsigned int mirror = bidiGetMirroredChar(characters[i]))
            characters[i] = static_cast<unsigned short>(mirror);
    }
}


} // namespace

SVGTLSpan::SVGTLSpan(int spanType, SVGTextDrawRecord* record, SVGGenericTextSpan* textSpan)
    : TLSpan(spanType), m_record(record), m_textSpan(textSpan)
{
}

SVGTLSpan::SVGTLSpan(const SVGTLSpan& other)
    : TLSpan(other),
      m_automaticKerning(other.m_automaticKerning),
      m_onTextPath(other.m_onTextPath),
      m_optimizeLegibility(other.m_optimizeLegibility),
      m_record(other.m_record),
      m_fontRecordIndex(other.m_fontRecordIndex),
      m_ordinal(other.m_ordinal),
      m_textSpan(other.m_textSpan),
      m_rotate(other.m_rotate),
      m_appendOffset(other.m_appendOffset),
      m_parentTree(other.m_parentTree)
{
}

SVGTLSpan::~SVGTLSpan() = default;

TLSpan* SVGTLSpan::newTLSpan() const
{
    return new (std::nothrow) SVGTLSpan(*this);
}

SVGTextFontRecord* SVGTLSpan::getFontRecord() const
{
    if (!m_record || m_fontRecordIndex < 0 || m_fontRecordIndex >= m_record->fontRecords.count())
        return nullptr;
    return &m_record->fontRecords[m_fontRecordIndex];
}

void SVGTLSpan::translateToGlyphs(SVGPort* port, TLSpanList* list, unsigned short* characters,
                                  int characterCount, bool verticalMetrics, bool verticalIds,
                                  SVGContext* context)
{
    if (getCharacterCount() <= 0 || !characters || m_start < 0 || m_end > characterCount)
        return;
    SVGTextFontRecord* fontRecord = getFontRecord();
    if (!fontRecord || !fontRecord->font)
        return;
    const CParentLink* node =
        m_parentTree && m_textSpan ? m_parentTree->node(m_textSpan->getElementIndex()) : nullptr;
    // While glyphs are found, the port's parent links name the span
    // element's node of the text's parent tree, so that what the font
    // computes from properties sees them in their use-instance context.
    const ParentLinksScope links(node ? port : nullptr, node, node);

    if (m_atomic && translateAlternateGlyph(*fontRecord, verticalMetrics))
        return;
    // At a right-to-left level brackets and the like show their mirror.
    const bool mirrored = m_bidiLevel > 0 && (m_bidiLevel & 1);
    if (mirrored)
        mirrorBidiCharacters(characters, m_start, m_end);
    fontRecord->font->translateToGlyphs(port, list, this, characters, characterCount, verticalMetrics,
                                        verticalIds, fontRecord->emWidth, fontRecord->emHeight,
                                        context);
    if (mirrored)
        mirrorBidiCharacters(characters, m_start, m_end);

    if (!fontRecord->syntheticOblique || !(fontRecord->emHeight > 0))
        return;
    // The slant the drawing gives the glyphs widens their ink: the part
    // above the baseline (y below 0) leans forward, the part below back.
    const float slant = fontRecord->emWidth * kObliqueSlant / fontRecord->emHeight;
    for (int i = 0; i < getGlyphCount(); ++i) {
        TLGlyph& glyph = getGlyphs()[i];
        if (!(glyph.xMax > glyph.xMin))
            continue;
        const float top = glyph.yMin;
        const float bottom = glyph.yMax;
        if (top < 0)
            glyph.xMax += slant * -top;
        if (bottom > 0)
            glyph.xMin -= slant * bottom;
    }
}

bool SVGTLSpan::translateAlternateGlyph(SVGTextFontRecord& fontRecord, bool verticalMetrics)
{
    SVGElementImpl* element = m_textSpan ? m_textSpan->getSVGElementImpl() : nullptr;
    TLGlyph glyph;
    if (!SVGAlternateGlyph::glyphFor(element, fontRecord.font, verticalMetrics, fontRecord.emWidth,
                                     fontRecord.emHeight, &glyph))
        return false;
    if (!allocateGlyphs(1))
        return false;
    getGlyphs()[0] = glyph;
    return true;
}

float SVGTLSpan::kern(int glyphIndex, TLSpan* other, int otherGlyphIndex, bool vertical)
{
    auto* span = dynamic_cast<SVGTLSpan*>(other);
    if (!span || glyphIndex < 0 || glyphIndex >= getGlyphCount() || otherGlyphIndex < 0 ||
        otherGlyphIndex >= span->getGlyphCount())
        return 0;
    if (span->m_record != m_record || span->m_fontRecordIndex != m_fontRecordIndex ||
        !m_automaticKerning || !span->m_automaticKerning)
        return 0;
    SVGTextFontRecord* fontRecord = getFontRecord();
    if (!fontRecord || !fontRecord->font)
        return 0;
    const TLGlyph& first = getGlyphs()[glyphIndex];
    const TLGlyph& second = span->getGlyphs()[otherGlyphIndex];
    const float em = vertical ? fontRecord->emHeight : fontRecord->emWidth;
    // A port that rotates or skews has no device scale; its kerning cannot
    // be hinted to the pixel grid and stays as designed.
    const float scale = std::fabs(vertical ? m_record->deviceScaleY : m_record->deviceScaleX);
    if (!m_optimizeLegibility || !(scale > 0) || !std::isfinite(scale)) {
        const float kerning = fontRecord->font->kern(first, second, vertical);
        return kerning == 0 ? 0 : kerning * em;
    }
    m_record->hinted = true;
    return fontRecord->font->hintedKern(first, second, vertical, scale * em) / scale;
}
