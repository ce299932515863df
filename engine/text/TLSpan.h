// A run of characters of the layout engine: a range of the character
// buffer, or a direction marker with an empty range, with the glyphs a
// font gave it and where the pen ended after them. Spans form a list
// (TLSpanList); the kinds of span say how they are copied, translated to
// glyphs and kerned.
#ifndef TL_SPAN_H
#define TL_SPAN_H

#include "TLGlyph.h"
#include "XPMemory.h"

class SVGContext;
class SVGPort;
class TLSpanList;

class TLSpan : public XPAllocated {
public:
    enum SpanType : int {
        kPlain = 0,
        kRightToLeftEmbedding = 1,
        kLeftToRightEmbedding = 2,
        kRightToLeftOverride = 3,
        kLeftToRightOverride = 4,
        kPopDirection = 5,
        kTextSpan = 100
    };
    // The glyphs' rotation by quarter turns; auto until the layout decides.
    static constexpr int kRotationAuto = 4;

    explicit TLSpan(int spanType);
    // Copies the kind and the settings, not the characters, the glyphs or
    // the links: the copy is the piece a split cuts off.
    TLSpan(const TLSpan& other);
    TLSpan& operator=(const TLSpan&) = delete;
    virtual ~TLSpan();

    // A copy made by the copy constructor of the span's own kind.
    virtual TLSpan* newTLSpan() const = 0;
    virtual void translateToGlyphs(SVGPort* port, TLSpanList* list, unsigned short* characters,
                                   int characterCount, bool verticalMetrics, bool verticalIds,
                                   SVGContext* context) = 0;
    // The kerning in user units between this span's glyph and the other
    // span's glyph; positive brings them closer.
    virtual float kern(int glyphIndex, TLSpan* other, int otherGlyphIndex, bool vertical) = 0;

    TLSpan* getNext() const { return m_next; }
    TLSpan* getPrevious() const { return m_previous; }
    int getSpanType() const { return m_spanType; }
    int getCharacterCount() const { return m_end > m_start ? m_end - m_start : 0; }

    TLGlyph* getGlyphs() const { return m_glyphs; }
    int getGlyphCount() const { return m_glyphCount; }
    bool hasGlyphs() const { return m_glyphs != nullptr; }
    // Replaces the glyphs with count zeroed ones; false, leaving none, when
    // the count is not positive or memory runs out.
    bool allocateGlyphs(int count);
    void releaseGlyphs();
    // Hands the glyph array (from svg_calloc, or null) to the caller, who
    // frees it; the span keeps no glyphs.
    TLGlyph* takeGlyphs();

    int m_start = -1;
    int m_end = -1;
    float m_wordSpacing = 0;
    float m_letterSpacing = 0;
    int m_rotationCode = kRotationAuto;
    int m_bidiLevel = -1;
    float m_advance = 0;
    float m_endX = 0;
    float m_endY = 0;

private:
    friend class TLSpanList;

    int m_spanType;
    TLSpan* m_next = nullptr;
    TLSpan* m_previous = nullptr;
    TLGlyph* m_glyphs = nullptr;
    int m_glyphCount = 0;

public:
    // Last, so that the flags of a derived span can share its word: a long
    // text has a span for every change of direction or position.
    bool m_atomic = false;
};

#endif // TL_SPAN_H
