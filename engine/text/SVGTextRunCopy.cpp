// The laid-out spans of a text, copied into its draw record in an order
// that keeps the text from being held in two large forms at once: the runs
// read what they want of the position adjustments, which then go; the
// spans hand their glyphs over and go; only then are the record's glyph
// arrays made, each span's glyphs freed once copied.
#include "SVGTextRunCopy.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "SVGTLAccumulator.h"
#include "SVGTLSpan.h"
#include "SVGTextDrawRecord.h"
#include "TLPositionAdjustment.h"
#include "TLSpanList.h"
#include "XPMemory.h"

namespace {

// Every span the accumulator makes is one of the text's.
SVGTLSpan* textSpanOf(TLSpan* span)
{
    return static_cast<SVGTLSpan*>(span);
}

// The characters of the span that its glyphs stand for one to one, as
// the shifts of the glyphs are taken from them.
int ownCharacterEnd(const TLSpan* span, int characterCount)
{
    return int(std::min<int64_t>({int64_t(span->m_end), int64_t(characterCount),
                                  int64_t(span->m_start) + span->getGlyphCount()}));
}

// Whether any glyph is shifted by its character's dx or dy.
bool anyGlyphShifted(const TLSpanList& spans, const TLPositionAdjustment* adjustments,
                     int characterCount)
{
    for (TLSpan* span = spans.getHead(); span; span = span->getNext()) {
        if (!span->hasGlyphs())
            continue;
        const int end = ownCharacterEnd(span, characterCount);
        for (int character = std::max(span->m_start, 0); character < end; ++character) {
            if (adjustments[character].dx != 0 || adjustments[character].dy != 0)
                return true;
        }
    }
    return false;
}

// What a run keeps on its way into the record: where its chunk and line
// start, read from the adjustments before they go, and its glyphs, taken
// from its span so that the span can go before the record's glyph arrays
// are made.
struct RunInTransit {
    TLGlyph* glyphs;
    int count;
    float lineY;
    bool chunkStart;
};

// Frees the glyph arrays still held by the runs, and the runs.
void freeRunsInTransit(RunInTransit* runs, int32_t count)
{
    for (int32_t i = 0; runs && i < count; ++i)
        svg_free(runs[i].glyphs);
    svg_free(runs);
}

// Reads what the runs of the laid-out spans want of the position
// adjustments: where each run's chunk and line start (into `runs`, one
// entry per run) and the shifts of the glyphs when any glyph has one
// (`offsets`, else null). False when memory runs out.
bool readAdjustments(const TLSpanList& spans, const TLPositionAdjustment* adjustments,
                     int characterCount, int32_t glyphTotal, int32_t runTotal,
                     RunInTransit*& runs, SVGGlyphOffset*& offsets)
{
    runs = nullptr;
    offsets = nullptr;
    if (runTotal > 0) {
        runs = static_cast<RunInTransit*>(svg_calloc(size_t(runTotal), sizeof(RunInTransit)));
        if (!runs)
            return false;
    }
    if (glyphTotal > 0 && anyGlyphShifted(spans, adjustments, characterCount)) {
        offsets = static_cast<SVGGlyphOffset*>(svg_calloc(size_t(glyphTotal), sizeof(SVGGlyphOffset)));
        if (!offsets) {
            svg_free(runs);
            runs = nullptr;
            return false;
        }
    }
    int32_t glyphIndex = 0;
    int32_t runIndex = 0;
    float lineY = 0;
    for (TLSpan* span = spans.getHead(); span && runIndex < runTotal; span = span->getNext()) {
        if (!span->hasGlyphs())
            continue;
        const bool inside = span->m_start >= 0 && span->m_start < characterCount;
        const uint32_t flags = inside ? adjustments[span->m_start].flags : 0;
        if (flags & TLPositionAdjustment::kYGiven)
            lineY = adjustments[span->m_start].y;
        runs[runIndex].lineY = lineY;
        runs[runIndex].chunkStart = (flags & TLPositionAdjustment::kPositionGiven) != 0;
        if (offsets) {
            const int end = ownCharacterEnd(span, characterCount);
            for (int character = std::max(span->m_start, 0); character < end; ++character) {
                SVGGlyphOffset& offset = offsets[glyphIndex + (character - span->m_start)];
                offset.dx = adjustments[character].dx;
                offset.dy = adjustments[character].dy;
            }
        }
        glyphIndex += span->getGlyphCount();
        ++runIndex;
    }
    return true;
}

// Moves the runs of the laid-out spans into the record's span records. The
// spans are deleted on the way, their glyphs kept in `runs`. False when
// the record cannot hold them; the spans are then left as they were.
bool moveRunsIntoRecord(TLSpanList& spans, SVGTextDrawRecord& record, RunInTransit* runs,
                        int32_t runTotal)
{
    if (!record.spanRecords.reserve(runTotal))
        return false;
    int32_t glyphIndex = 0;
    int32_t runIndex = 0;
    while (TLSpan* head = spans.getHead()) {
        spans.remove(head);
        SVGTLSpan* span = textSpanOf(head);
        if (span->hasGlyphs() && runIndex < runTotal) {
            SVGTextSpanRecord run;
            run.firstChar = span->m_start;
            run.endChar = span->m_end;
            run.walkFirstChar = span->m_start + span->m_appendOffset;
            run.firstGlyph = glyphIndex;
            run.endGlyph = glyphIndex + span->getGlyphCount();
            run.letterSpacing = span->m_letterSpacing;
            run.wordSpacing = span->m_wordSpacing;
            run.rotation = span->m_rotate;
            run.fontRecordIndex = span->m_fontRecordIndex;
            run.span = span->m_textSpan;
            run.chunkStart = runs[runIndex].chunkStart ? 1 : 0;
            run.lineY = runs[runIndex].lineY;
            run.glyphOrientation = static_cast<SVGGlyphOrientation>(span->m_rotationCode + kSVGGlyphOrientation0);
            run.bidiLevel = span->m_bidiLevel;
            run.penEndX = span->m_endX;
            run.penEndY = span->m_endY;
            record.spanRecords.append(run);
            glyphIndex += span->getGlyphCount();
            runs[runIndex].count = span->getGlyphCount();
            runs[runIndex].glyphs = span->takeGlyphs();
            ++runIndex;
        }
        delete span;
    }
    return true;
}

// The glyphs the runs took from their spans, copied into the record's arrays (made
// for `glyphTotal` glyphs) and freed on the way. False when the arrays
// cannot be had.
bool copyGlyphsIntoRecord(RunInTransit* runs, int32_t runTotal, SVGTextDrawRecord& record,
                          int32_t glyphTotal)
{
    if (!record.allocateGlyphs(glyphTotal))
        return false;
    int32_t glyphIndex = 0;
    for (int32_t run = 0; run < runTotal; ++run) {
        for (int i = 0; i < runs[run].count; ++i, ++glyphIndex) {
            const TLGlyph& glyph = runs[run].glyphs[i];
            _SVGStrike& strike = record.strikes[glyphIndex];
            strike.x = glyph.x;
            strike.y = glyph.y;
            strike.glyphID = glyph.glyphID;
            SVGGlyphAdvance& advance = record.glyphAdvances[glyphIndex];
            advance.advanceX = glyph.advanceX;
            advance.advanceY = glyph.advanceY;
            SVGGlyphInkBox& ink = record.glyphInkBoxes[glyphIndex];
            ink.minX = glyph.xMin;
            ink.minY = glyph.yMin;
            ink.maxX = glyph.xMax;
            ink.maxY = glyph.yMax;
        }
        svg_free(runs[run].glyphs);
        runs[run].glyphs = nullptr;
    }
    return true;
}

} // namespace

bool SVGTextRunCopy::copyIntoRecord(TLSpanList& spans, SVGTextDrawRecord& record,
                                    SVGTLAccumulator& accumulator, int characterCount)
{
    int64_t glyphTotal = 0;
    int32_t runTotal = 0;
    // Spans without glyphs (markers, the empty spans before positioned
    // chunks) have done their part and go first.
    for (TLSpan* span = spans.getHead(); span;) {
        TLSpan* next = span->getNext();
        if (span->hasGlyphs()) {
            glyphTotal += span->getGlyphCount();
            ++runTotal;
        } else {
            spans.remove(span);
            delete span;
        }
        span = next;
    }
    record.deleteGraphicsRecords();
    record.spanRecords.clear();
    record.freeGlyphs();
    RunInTransit* runs = nullptr;
    SVGGlyphOffset* offsets = nullptr;
    if (glyphTotal > INT_MAX / 2
        || !readAdjustments(spans, accumulator.getAdjustments(), characterCount,
                            int32_t(glyphTotal), runTotal, runs, offsets))
        return false;
    accumulator.releaseAdjustments();
    const bool copied = moveRunsIntoRecord(spans, record, runs, runTotal)
        && copyGlyphsIntoRecord(runs, runTotal, record, int32_t(glyphTotal));
    freeRunsInTransit(runs, runTotal);
    if (!copied) {
        svg_free(offsets);
        return false;
    }
    record.adoptGlyphOffsets(offsets);
    return true;
}

