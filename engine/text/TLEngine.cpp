/*
 * Lays out a list of text spans: settles automatic rotations, splits spans where the bidirectional
 * level changes, turns characters into glyphs and moves a pen over them to position each one. The
 * spans move from the caller's list into the engine's own and go back at the end, with split
 * pieces and chunk starts added. The order of the steps matters: bidi reads the settled rotations,
 * splitting divides only character ranges and so comes before glyphs are made, and positions need
 * the glyph metrics. The pen and the previous glyph live across spans, so kerning can reach over a
 * span border.
 */
#include "TLEngine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "FontaneInterfaces.h"
#include "SVGBidi.h"
#include "TLPositionAdjustment.h"
#include "TLSpan.h"
#include "XPMemory.h"

namespace {

constexpr int kUpright = 0;
constexpr int kQuarterTurn = 1;
constexpr int kHalfTurn = 2;
constexpr int kThreeQuarterTurn = 3;
// No embedding goes deeper than the bidirectional levels do; the walk
// never recurses further whatever levels a span claims.
constexpr int kDeepestWalk = bidi_max_level + 1;

// A range test, so the marker types must stay contiguous in TLSpan's numbering.
bool isMarker(const TLSpan* span)
{
    return span->getSpanType() >= TLSpan::kRightToLeftEmbedding &&
           span->getSpanType() <= TLSpan::kPopDirection;
}

// Expects a marker type; the default branch serves kPopDirection, the one marker not listed.
int bidiCodeOfMarker(int spanType)
{
    switch (spanType) {
    case TLSpan::kRightToLeftEmbedding:
        return bidi_code_RLE;
    case TLSpan::kLeftToRightEmbedding:
        return bidi_code_LRE;
    case TLSpan::kRightToLeftOverride:
        return bidi_code_RLO;
    case TLSpan::kLeftToRightOverride:
        return bidi_code_LRO;
    default:
        return bidi_code_PDF;
    }
}

bool isWordSeparator(unsigned short c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

bool turnedAQuarter(int rotationCode)
{
    return rotationCode == kQuarterTurn || rotationCode == kThreeQuarterTurn;
}

} // namespace

void TLEngine::layout(SVGPort* port, bool vertical, TLSpanList* spans, unsigned short* characters,
                      TLPositionAdjustment* adjustments, TLLineFlow* lineFlow, SVGContext* context)
{
    if (!spans)
        return;
    TLEngine engine(vertical, spans, characters, adjustments, lineFlow);
    engine.resolveOrientation();
    engine.applyBidi();
    engine.translateToGlyphs(port, context);
    engine.assignPositions();
    // Must come before the engine goes out of scope, since its destructor deletes the spans it
    // still holds.
    engine.giveSpansTo(spans);
}

TLEngine::TLEngine(bool vertical, TLSpanList* spans, unsigned short* characters,
                   TLPositionAdjustment* adjustments, TLLineFlow* lineFlow)
    : m_vertical(vertical), m_lineFlow(lineFlow), m_characters(characters), m_adjustments(adjustments)
{
    if (spans)
        m_spans.transferListFrom(*spans);
    // Without characters or adjustments no span has characters to lay out.
    if (m_characters && m_adjustments) {
        // The arrays come without a length, so the largest span end stands in for it. Ends of 5, 9
        // and 7 give 9, and the caller's characters and adjustments must both have 9 entries.
        for (TLSpan* span = m_spans.getHead(); span; span = span->getNext())
            m_characterCount = std::max(m_characterCount, span->m_end);
    }
}

TLEngine::~TLEngine()
{
    while (TLSpan* span = m_spans.getHead()) {
        m_spans.remove(span);
        delete span;
    }
}

void TLEngine::giveSpansTo(TLSpanList* spans)
{
    if (spans)
        spans->transferListFrom(m_spans);
}

// The condition for indexing m_characters and m_adjustments with a span's range. A chunk start,
// whose two ends are equal, fails it.
bool TLEngine::isCharacterSpan(const TLSpan* span) const
{
    return span->m_start >= 0 && span->m_end > span->m_start && span->m_end <= m_characterCount;
}

// Only the first character is asked: a position given further inside a span starts no chunk.
bool TLEngine::startsChunk(const TLSpan* span) const
{
    return isCharacterSpan(span) &&
           (m_adjustments[span->m_start].flags & TLPositionAdjustment::kPositionGiven) != 0;
}

TLSpan* TLEngine::splitBefore(TLSpan* span, int at)
{
    TLSpan* piece = span->newTLSpan();
    if (!piece)
        return nullptr;
    piece->m_start = span->m_start;
    piece->m_end = at;
    span->m_start = at;
    m_spans.insertBefore(span, piece);
    return piece;
}

void TLEngine::resolveOrientation()
{
    for (TLSpan* span = m_spans.getHead(); span; span = span->getNext()) {
        if (span->m_rotationCode != TLSpan::kRotationAuto)
            continue;
        if (!m_vertical || !isCharacterSpan(span)) {
            span->m_rotationCode = kUpright;
            continue;
        }
        bool upright = TLEngine::isUprightInVerticalText(m_characters[span->m_start]);
        // An atomic span is never split; all of it follows its first character.
        if (!span->m_atomic) {
            const int end = span->m_end;
            for (int i = span->m_start + 1; i < end; ++i) {
                const bool next = TLEngine::isUprightInVerticalText(m_characters[i]);
                if (next == upright)
                    continue;
                // The piece in front takes the orientation that just ended. In vertical text, two
                // Latin letters and an ideograph at 0..3 become 0..2 on its side and 2..3 upright.
                if (TLSpan* piece = splitBefore(span, i))
                    piece->m_rotationCode = upright ? kUpright : kQuarterTurn;
                upright = next;
            }
        }
        span->m_rotationCode = upright ? kUpright : kQuarterTurn;
    }
}

void TLEngine::applyBidi()
{
    // One entry per marker and per character, in logical order.
    size_t entryCount = 0;
    for (TLSpan* span = m_spans.getHead(); span; span = span->getNext()) {
        if (isMarker(span))
            ++entryCount;
        else if (isCharacterSpan(span))
            entryCount += static_cast<size_t>(span->getCharacterCount());
    }
    // Without room for the arrays every entry stays at the base level: the
    // text then reads left to right rather than not at all.
    int* classes = entryCount ? static_cast<int*>(svg_calloc(entryCount, 2 * sizeof(int))) : nullptr;
    // Both arrays share one allocation, classes first, so freeing classes frees the levels too.
    int* levels = classes ? classes + entryCount : nullptr;
    if (classes) {
        size_t entry = 0;
        for (TLSpan* span = m_spans.getHead(); span; span = span->getNext()) {
            if (isMarker(span)) {
                classes[entry++] = bidiCodeOfMarker(span->getSpanType());
            } else if (isCharacterSpan(span)) {
                for (int i = span->m_start; i < span->m_end; ++i)
                    classes[entry++] = bidiTranslateUnicodeToBidiType(m_characters[i]);
            }
        }
        bidiApply(classes, levels, static_cast<int>(entryCount));
    }
    auto levelAt = [&](size_t entry) { return levels ? levels[entry] : m_baseLevel; };

    size_t entry = 0;
    // Spans without entries take the level of what precedes them, so that they do not cut a run in
    // two.
    int lastLevel = m_baseLevel;
    TLSpan* next = nullptr;
    for (TLSpan* span = m_spans.getHead(); span; span = next) {
        // Pieces and chunk starts are inserted before the current span, so this walk does not meet
        // them and they use up no entries.
        next = span->getNext();
        if (isMarker(span)) {
            span->m_bidiLevel = levelAt(entry++);
            lastLevel = span->m_bidiLevel;
            continue;
        }
        if (!isCharacterSpan(span)) {
            span->m_bidiLevel = lastLevel;
            continue;
        }
        const size_t first = entry;
        // Kept because splitBefore moves m_start while the loop below still counts from the
        // original start.
        const int start = span->m_start;
        const int count = span->getCharacterCount();
        // Advanced by the whole span even if its levels go unused below; otherwise later spans
        // would read the wrong entries.
        entry += static_cast<size_t>(count);
        if (startsChunk(span)) {
            // The reordering never moves a span at the base level, so a
            // chunk's glyphs stay after the pen was reset for it.
            if (TLSpan* chunkStart = span->newTLSpan()) {
                // The equal ends are how placeSpan recognises a chunk start, and the index tells
                // it whose position flags to read.
                chunkStart->m_start = chunkStart->m_end = start;
                chunkStart->m_bidiLevel = m_baseLevel;
                m_spans.insertBefore(span, chunkStart);
            }
            lastLevel = m_baseLevel;
        }
        const bool acrossTheLine = m_vertical ? !turnedAQuarter(span->m_rotationCode)
                                              : turnedAQuarter(span->m_rotationCode);
        // Characters standing upright in vertical text, or lying on their side in horizontal text,
        // are set at the base level and so follow the line in logical order.
        if (acrossTheLine) {
            span->m_bidiLevel = m_baseLevel;
            lastLevel = m_baseLevel;
            continue;
        }
        int level = levelAt(first);
        // Levels 0 0 1 1 0 over characters 0..5 give pieces 0..2 at level 0 and 2..4 at level 1,
        // and leave 4..5 at level 0 in the original span. An atomic span takes its first
        // character's level whole.
        if (!span->m_atomic) {
            for (int i = 1; i < count; ++i) {
                const int pieceLevel = levelAt(first + static_cast<size_t>(i));
                if (pieceLevel == level)
                    continue;
                if (TLSpan* piece = splitBefore(span, start + i))
                    piece->m_bidiLevel = level;
                level = pieceLevel;
            }
        }
        span->m_bidiLevel = level;
        lastLevel = level;
    }
    svg_free(classes);
}

void TLEngine::translateToGlyphs(SVGPort* port, SVGContext* context)
{
    for (TLSpan* span = m_spans.getHead(); span; span = span->getNext()) {
        // Markers and spans outside the characters have nothing to show.
        if (span->hasGlyphs() || !isCharacterSpan(span))
            continue;
        // True when the glyph's own vertical axis runs along the line: unturned or half-turned
        // glyphs in vertical text, quarter-turned ones in horizontal text.
        const bool verticalMetrics = m_vertical != turnedAQuarter(span->m_rotationCode);
        span->translateToGlyphs(port, &m_spans, m_characters, m_characterCount, verticalMetrics,
                                verticalMetrics, context);
    }
}

void TLEngine::assignPositions()
{
    m_previousSpan = nullptr;
    m_previousGlyph = -1;
    m_penX = 0;
    m_penY = 0;
    if (m_spans.getHead())
        walkRun(m_spans.getHead(), m_spans.getTail(), 0);
}

// Visits the spans from first to last in visual order, going forward at even depths and backward
// at odd ones. With A, B, C, D at levels 0, 1, 1, 0, it places A, finds the deeper run B to C,
// walks that from C back to B, then resumes at D. A span two levels deeper passes through two
// nested calls, which turn its direction twice.
void TLEngine::walkRun(TLSpan* first, TLSpan* last, int depth)
{
    const bool forward = depth % 2 == 0;
    auto step = [forward](TLSpan* span) { return forward ? span->getNext() : span->getPrevious(); };
    for (TLSpan* span = first; span;) {
        if (span->m_bidiLevel > depth && depth < kDeepestWalk) {
            // A deeper run reads the other way: walk it from its far end.
            TLSpan* end = span;
            while (end != last) {
                TLSpan* after = step(end);
                if (!after || after->m_bidiLevel <= depth)
                    break;
                end = after;
            }
            walkRun(end, span, depth + 1);
            // The deeper run reached the end of this one; stepping on would leave the caller's
            // range.
            if (end == last)
                return;
            span = step(end);
            continue;
        }
        placeSpan(span, !forward);
        if (span == last)
            return;
        span = step(span);
    }
}

void TLEngine::placeSpan(TLSpan* span, bool reversed)
{
    if (span->m_bidiLevel == m_baseLevel && span->m_end == span->m_start && span->m_start >= 0 &&
        span->m_start < m_characterCount) {
        // The start of a chunk: the caller moves the chunk to its position.
        const uint32_t flags = m_adjustments[span->m_start].flags;
        // Each axis is reset on its own, so a chunk given only x keeps the y the pen had reached.
        if (flags & TLPositionAdjustment::kXGiven)
            m_penX = 0;
        if (flags & TLPositionAdjustment::kYGiven)
            m_penY = 0;
    }
    // Taken after the reset, so m_advance does not count the jump to a new chunk.
    const float before = m_vertical ? m_penY : m_penX;
    const int glyphCount = span->getGlyphCount();
    for (int i = 0; i < glyphCount; ++i)
        placeGlyph(span, reversed ? glyphCount - 1 - i : i, m_penX, m_penY);
    // placeGlyph has already applied the first character's shift. For one glyph over characters
    // 3..6, the shifts of 4 and 5 are added here.
    if (glyphCount == 1 && isCharacterSpan(span)) {
        // The characters the one glyph stands for still move the pen.
        for (int c = span->m_start + 1; c < span->m_end; ++c) {
            m_penX += m_adjustments[c].dx;
            m_penY += m_adjustments[c].dy;
        }
    }
    span->m_endX = m_penX;
    span->m_endY = m_penY;
    span->m_advance = (m_vertical ? m_penY : m_penX) - before;
}

void TLEngine::placeGlyph(TLSpan* span, int index, float& penX, float& penY)
{
    TLGlyph& glyph = span->getGlyphs()[index];
    const int character = span->m_start + index;
    // A span may have more glyphs than characters; the surplus ones get no shift and no word
    // spacing.
    const bool ownCharacter = character >= 0 && character < span->m_end && character < m_characterCount;
    if (ownCharacter) {
        penX += m_adjustments[character].dx;
        penY += m_adjustments[character].dy;
    }
    glyph.x = penX;
    glyph.y = penY;

    const int code = span->m_rotationCode;
    // The advances and the box are rewritten in place, so a glyph must be placed once per
    // translation; a second pass would turn it again.
    if (turnedAQuarter(code))
        std::swap(glyph.advanceX, glyph.advanceY);
    const float a = glyph.xMin, b = glyph.xMax, c = glyph.yMin, d = glyph.yMax;
    bool reversedPair = false;
    bool kernVertical = m_vertical;
    switch (code) {
    // Maps (x, y) to (-y, x): a box of x 1..5 and y -7..0 becomes x 0..7 and y 1..5. In horizontal
    // text the glyph's downward axis now points against the line, so its origin moves to the far
    // end and the pair is kerned in reverse order.
    case kQuarterTurn:
        glyph.xMin = -d;
        glyph.xMax = -c;
        glyph.yMin = a;
        glyph.yMax = b;
        if (!m_vertical) {
            glyph.x += glyph.advanceX;
            reversedPair = true;
        }
        kernVertical = !m_vertical;
        break;
    // The glyph runs against the line in both directions, so its origin always goes to the far end
    // of the advance.
    case kHalfTurn:
        glyph.xMin = -b;
        glyph.xMax = -a;
        glyph.yMin = -d;
        glyph.yMax = -c;
        if (m_vertical)
            glyph.y += glyph.advanceY;
        else
            glyph.x += glyph.advanceX;
        reversedPair = true;
        break;
    // Maps (x, y) to (y, -x). The glyph's x axis points up, so only vertical text needs the origin
    // at the far end.
    case kThreeQuarterTurn:
        glyph.xMin = c;
        glyph.xMax = d;
        glyph.yMin = -b;
        glyph.yMax = -a;
        kernVertical = !m_vertical;
        if (m_vertical) {
            glyph.y += glyph.advanceY;
            reversedPair = true;
        }
        break;
    default:
        break;
    }

    // The second unit of a character beyond the basic plane has no glyph of
    // its own: the pair is one character, spaced and kerned once.
    if (glyph.glyphID == kWynNoGlyph && glyph.advanceX == 0 && glyph.advanceY == 0)
        return;

    // Must be asked before the two lines below make this glyph the previous one.
    const float kerning = kerningBefore(span, index, reversedPair, kernVertical);
    m_previousSpan = span;
    m_previousGlyph = index;
    float spacing = span->m_letterSpacing;
    // A character is matched to a glyph by index, which holds only when the counts agree;
    // otherwise no word spacing is added.
    if (ownCharacter && span->getGlyphCount() == span->getCharacterCount() &&
        isWordSeparator(m_characters[character]))
        spacing += span->m_wordSpacing;
    // Positive kerning closes the gap. The glyph was placed before the kerning was known, so it
    // moves back as well as the pen: from pen 100, advance 10, kerning 2 and spacing 1 put the
    // glyph at 98 and the pen at 109.
    if (m_vertical) {
        penY += glyph.advanceY - kerning + spacing;
        glyph.y -= kerning;
    } else {
        penX += glyph.advanceX - kerning + spacing;
        glyph.x -= kerning;
    }
}

float TLEngine::kerningBefore(TLSpan* span, int index, bool reversedPair, bool vertical) const
{
    if (!m_previousSpan)
        return 0;
    // Glyphs turned differently do not share an axis, so no pair value applies between them.
    if (m_previousSpan != span && m_previousSpan->m_rotationCode != span->m_rotationCode)
        return 0;
    // A glyph running against the line comes first in its font's pair order, so the two change
    // places.
    const float kerning = reversedPair ? span->kern(index, m_previousSpan, m_previousGlyph, vertical)
                                       : m_previousSpan->kern(m_previousGlyph, span, index, vertical);
    // An infinity or NaN would enter the pen and spoil the position of the glyphs after it.
    return std::isfinite(kerning) ? kerning : 0;
}

// Hangul jamo, the CJK blocks through Yi, Hangul syllables, compatibility
// ideographs, the vertical and small forms, and the half- and full-width
// forms.
bool TLEngine::isUprightInVerticalText(unsigned int c)
{
    // In vertical text 0x4E00 falls in the third range and stands upright, while 'A', 0x41, is in
    // none and is turned a quarter.
    return (c >= 0x1100 && c <= 0x1159) || c == 0x115F || (c >= 0x2E80 && c <= 0xA4C6) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE6B) || (c >= 0xFF00 && c <= 0xFFEF);
}
