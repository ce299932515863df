// The layout of one line of text: the spans of a text element, in logical
// order, get their glyph orientation, their bidirectional levels, their
// glyphs and their positions in visual order. Each chunk (a span that
// starts at an absolute position) is laid out from the origin; the caller
// moves it to its place.
#ifndef TL_ENGINE_H
#define TL_ENGINE_H

#include "TLSpanList.h"

class SVGContext;
class SVGPort;
class TLLineFlow;
class TLSpan;
struct TLPositionAdjustment;

class TLEngine {
public:
    // Lays the spans out over the characters and their adjustments (one per
    // character, as far as the spans reach). The spans are split and
    // added to where layout needs it and come back in the caller's list.
    // The line flow is accepted for lines that wrap; there are none.
    static void layout(SVGPort* port, bool vertical, TLSpanList* spans, unsigned short* characters,
                       TLPositionAdjustment* adjustments, TLLineFlow* lineFlow, SVGContext* context);

    // Takes the spans of the list, leaving it empty.
    TLEngine(bool vertical, TLSpanList* spans, unsigned short* characters,
             TLPositionAdjustment* adjustments, TLLineFlow* lineFlow);
    TLEngine(const TLEngine&) = delete;
    TLEngine& operator=(const TLEngine&) = delete;
    // Deletes the spans still held.
    ~TLEngine();

    // Characters that stand upright in vertical text (the others turn a
    // quarter).
    static bool isUprightInVerticalText(unsigned int c);

    // Settles auto orientation: upright for horizontal text; in vertical
    // text upright for ideographic characters and turned a quarter for the
    // others, splitting the spans where that changes.
    void resolveOrientation();
    // Gives every span its embedding level, splitting spans where the level
    // changes and starting every chunk with an empty span at the base
    // level, which the reordering cannot move.
    void applyBidi();
    // Asks every span without glyphs for them; a span a font splits puts
    // the rest after itself, which is then asked in turn.
    void translateToGlyphs(SVGPort* port, SVGContext* context);
    // Places the glyphs along the line in visual order, with kerning,
    // letter and word spacing, and dx and dy.
    void assignPositions();

    // Gives the spans back.
    void giveSpansTo(TLSpanList* spans);

private:
    bool isCharacterSpan(const TLSpan* span) const;
    bool startsChunk(const TLSpan* span) const;
    // Cuts [span start, at) off the span as a new span before it; null when
    // no span could be made (the span then stays whole).
    TLSpan* splitBefore(TLSpan* span, int at);

    // The visual walk: the spans from first to last (in the direction of
    // the depth: forward when even) at a depth of embedding.
    void walkRun(TLSpan* first, TLSpan* last, int depth);
    void placeSpan(TLSpan* span, bool reversed);
    void placeGlyph(TLSpan* span, int index, float& penX, float& penY);
    float kerningBefore(TLSpan* span, int index, bool reversedPair, bool vertical) const;

    bool m_vertical;
    TLLineFlow* m_lineFlow;
    TLSpanList m_spans;
    unsigned short* m_characters;
    TLPositionAdjustment* m_adjustments;
    int m_characterCount = 0;
    TLSpan* m_previousSpan = nullptr;
    int m_previousGlyph = -1;
    int m_baseLevel = 0;
    float m_penX = 0;
    float m_penY = 0;
};

#endif // TL_ENGINE_H
