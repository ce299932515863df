// The layout span of a text element: a run of the characters of one span
// element in one font record of the text's draw record, or a direction
// marker that element's unicode-bidi opens or closes. It takes its glyphs
// from the record's font and kerns with spans of the same font record.
#ifndef SVG_TL_SPAN_H
#define SVG_TL_SPAN_H

#include "TLSpan.h"

class CTextParentTree;
class SVGGenericTextSpan;
class SVGTextDrawRecord;
struct SVGTextFontRecord;

class SVGTLSpan : public TLSpan {
public:
    // The slant a synthetic oblique gives: the tangent of 11.7 degrees.
    static constexpr float kObliqueSlant = 0.2078f;

    // A text span (kTextSpan) or a marker (kRightToLeftEmbedding to
    // kPopDirection) of the span element.
    SVGTLSpan(int spanType, SVGTextDrawRecord* record, SVGGenericTextSpan* textSpan);
    // Copies every setting, not the characters, the glyphs or the links.
    SVGTLSpan(const SVGTLSpan& other);
    ~SVGTLSpan() override;

    // A copy, or null when memory runs out.
    TLSpan* newTLSpan() const override;
    // The glyphs of the span's characters in its font record's font, with
    // mirrored characters at a right-to-left level; an atomic span (an
    // altGlyph) tries its alternate glyph first.
    void translateToGlyphs(SVGPort* port, TLSpanList* list, unsigned short* characters,
                           int characterCount, bool verticalMetrics, bool verticalIds,
                           SVGContext* context) override;
    // Between two spans of the same font record that both kern
    // automatically: the font's pair kerning, hinted at the device scale
    // when legibility is asked for.
    float kern(int glyphIndex, TLSpan* other, int otherGlyphIndex, bool vertical) override;

    // The span's font record, or null when the index names none.
    SVGTextFontRecord* getFontRecord() const;

    // First, beside the base's flag.
    bool m_automaticKerning = true;
    bool m_onTextPath = false;
    bool m_optimizeLegibility = false;
    SVGTextDrawRecord* m_record;
    int m_fontRecordIndex = 0;
    // The accumulator's span counter when the span was made.
    int m_ordinal = -1;
    SVGGenericTextSpan* m_textSpan;
    // The rotate value of the first character (0 without one).
    float m_rotate = 0;
    // The walk's character offset minus the buffer index.
    int m_appendOffset = 0;
    // The text's parent tree of this layout: the span element's node gives
    // computed values their use-instance context while glyphs are found.
    const CTextParentTree* m_parentTree = nullptr;

private:
    // The alternate glyph of an atomic span; false when there is none.
    bool translateAlternateGlyph(SVGTextFontRecord& fontRecord, bool verticalMetrics);
};

#endif // SVG_TL_SPAN_H
