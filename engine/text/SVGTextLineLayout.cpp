// The line layout of a text element: its characters collected into layout
// spans, laid out by the layout engine, each chunk moved to its absolute
// position and anchored, and the glyphs and runs copied into the draw
// record, whose element records then name runs and get their baselines.
#include <algorithm>
#include <new>

#include "ParentLinksScope.h"
#include "SVGDrawPathElement.h"
#include "SVGDrawTextContainerElement.h"
#include "SVGGenericTextSpan.h"
#include "SVGLength.h"
#include "SVGMeasuredPath.h"
#include "SVGPort.h"
#include "SVGTLAccumulator.h"
#include "SVGTLSpan.h"
#include "SVGTextAtoms.h"
#include "SVGTextDrawRecord.h"
#include "SVGTextParentBaselineInfo.h"
#include "SVGTextPathLookup.h"
#include "SVGTextRecord.h"
#include "SVGTextRunCopy.h"
#include "TLEngine.h"
#include "TLPositionAdjustment.h"
#include "TLSpanList.h"
#include "XPMemory.h"

namespace {

bool isVerticalWritingMode(SVGWritingMode mode)
{
    return mode == kSVGWritingModeTbRl || mode == kSVGWritingModeTb;
}

// Each head leaves the list before it is deleted, so the list never links to a freed span.
void deleteSpans(TLSpanList& spans)
{
    while (TLSpan* span = spans.getHead()) {
        spans.remove(span);
        delete span;
    }
}

// Every span the accumulator makes is one of the text's.
SVGTLSpan* textSpanOf(TLSpan* span)
{
    return static_cast<SVGTLSpan*>(span);
}

// Carries one running origin through the spans in list order. The origin changes where a chunk
// starts and is added to all glyphs and ends up to the next such start, so the spans must be in
// order and an object serves a single call of place.
class ChunkPlacement {
public:
    ChunkPlacement(SVGPort* port, const CTextParentTree& tree,
                   const TLPositionAdjustment* adjustments, int characterCount, bool vertical,
                   bool rightToLeftMode)
        : m_port(port),
          m_tree(tree),
          m_adjustments(adjustments),
          m_characterCount(characterCount),
          m_vertical(vertical),
          m_rightToLeftMode(rightToLeftMode)
    {
    }

    // Moves every span's glyphs and end by the origin of its chunk.
    void place(TLSpanList& spans)
    {
        for (TLSpan* span = spans.getHead(); span; span = span->getNext()) {
            // A span without glyphs never moves the origin, but its end is still shifted below by
            // the one in force.
            if (span->hasGlyphs() && startsChunk(span))
                moveOrigin(textSpanOf(span));
            for (int i = 0; i < span->getGlyphCount(); ++i) {
                span->getGlyphs()[i].x += m_originX;
                span->getGlyphs()[i].y += m_originY;
            }
            span->m_endX += m_originX;
            span->m_endY += m_originY;
        }
    }

private:
    // Guards the adjustments, which are indexed by m_start: an empty span or one reaching outside
    // the text is never looked up.
    bool hasCharacters(const TLSpan* span) const
    {
        return span->m_start >= 0 && span->m_end > span->m_start && span->m_end <= m_characterCount;
    }
    uint32_t flagsOf(const TLSpan* span) const { return m_adjustments[span->m_start].flags; }
    bool startsChunk(const TLSpan* span) const
    {
        return hasCharacters(span) && (flagsOf(span) & TLPositionAdjustment::kPositionGiven);
    }
    // Only a position on this axis ends the advance sum of a chunk. In horizontal text a y alone
    // moves the origin across the line, while the text still counts towards the anchored advance
    // before it.
    uint32_t lineAxisFlag() const
    {
        return m_vertical ? TLPositionAdjustment::kYGiven : TLPositionAdjustment::kXGiven;
    }

    // The advance of the chunk the span starts: its own and that of the
    // spans up to the next one positioned along the line.
    float chunkAdvance(const TLSpan* first) const
    {
        float advance = first->m_advance;
        for (const TLSpan* span = first->getNext(); span; span = span->getNext()) {
            // Spans without characters have no adjustment to look at, and their advance is left
            // out of the sum.
            if (!hasCharacters(span))
                continue;
            if (flagsOf(span) & lineAxisFlag())
                break;
            advance += span->m_advance;
        }
        return advance;
    }

    SVGTextAnchor anchorOf(SVGElementImpl* element, int32_t elementIndex) const
    {
        SVGTextAnchor anchor = element->getTextAnchor(m_tree.elementLink(elementIndex));
        // Right-to-left lines start at their right end.
        if (m_rightToLeftMode && anchor != kSVGTextAnchorMiddle)
            anchor = anchor == kSVGTextAnchorStart ? kSVGTextAnchorEnd : kSVGTextAnchorStart;
        // Middle is the same from both ends and stays. In a right-to-left line a start anchor at x
        // 100 has become end, so a chunk 40 long begins at 60.
        return anchor;
    }

    void anchorBy(SVGTextAnchor anchor, float advance)
    {
        // The origin moves back along the line: for an advance of 40 at 100, end gives 60 and
        // middle gives 80. Start leaves it alone.
        float& along = m_vertical ? m_originY : m_originX;
        if (anchor == kSVGTextAnchorEnd)
            along -= advance;
        else if (anchor == kSVGTextAnchorMiddle)
            along -= advance / 2;
    }

    // An axis without a given position keeps the origin it had, so a y alone does not disturb the
    // place along the line.
    void takeAbsolutePosition(const TLPositionAdjustment& adjustment)
    {
        if (adjustment.flags & TLPositionAdjustment::kXGiven)
            m_originX = adjustment.x;
        if (adjustment.flags & TLPositionAdjustment::kYGiven)
            m_originY = adjustment.y;
    }

    // Sets the origin for the chunk that this span starts. A span without an element, or one on a
    // path with no enclosing textPath, leaves the previous origin in force.
    void moveOrigin(SVGTLSpan* span)
    {
        SVGElementImpl* element = span->m_textSpan ? span->m_textSpan->getSVGElementImpl() : nullptr;
        if (!element)
            return;
        // The caller has checked through startsChunk that m_start lies inside the text.
        const TLPositionAdjustment& adjustment = m_adjustments[span->m_start];
        const SVGTextAnchor anchor = anchorOf(element, span->m_textSpan->getElementIndex());
        if (!span->m_onTextPath) {
            takeAbsolutePosition(adjustment);
            // Anchoring needs a position along the line. A chunk placed only across it goes on
            // from the text before, whose advance sum has already counted it.
            if (anchor != kSVGTextAnchorStart && (adjustment.flags & lineAxisFlag()))
                anchorBy(anchor, chunkAdvance(span));
            return;
        }
        SVGGenericTextSpan* textPath = SVGTextPathLookup::enclosingTextPath(span->m_textSpan);
        if (!textPath)
            return;
        // The given position is taken even if the path is not found. Otherwise the start offset is
        // added to it and the anchor then draws the sum back: offset 100 with an advance of 20,
        // anchored middle, gives 90.
        takeAbsolutePosition(adjustment);
        SVGElementImpl* pathElement = textPath->getSVGElementImpl();
        SVGDrawPathElement* path = SVGTextPathLookup::pathOf(pathElement);
        if (!path)
            return;
        const float advance = chunkAdvance(span);
        float& along = m_vertical ? m_originY : m_originX;
        along += startOffsetOf(pathElement, path, m_tree.elementLink(textPath->getElementIndex()));
        anchorBy(anchor, advance);
    }

    float startOffsetOf(SVGElementImpl* textPath, SVGDrawPathElement* path, const CParentLink* link) const
    {
        // A missing or keyword offset counts as 0. A percentage is taken of the measured length,
        // so 50% of a path 300 long is 150, and it is 0 if the path cannot be measured.
        const auto* offset = static_cast<const SVGLength*>(
            textPath->getTraitList().getTraitValueOrDefault(kAnimatedValues, kTextAtomStartOffset, false));
        if (!offset || offset->unit == kSVGLengthKeyword)
            return 0;
        if (offset->unit == kSVGLengthUserUnits)
            return offset->value;
        if (offset->unit == kSVGLengthPercentage) {
            const SVGMeasuredPath* measured = path->getMeasuredPath();
            return measured ? offset->value / 100 * measured->getLength() : 0;
        }
        return textPath->convertSVGLength(m_port, link, *offset, SVGPort::kLengthDiagonal);
    }

    SVGPort* m_port;
    const CTextParentTree& m_tree;
    const TLPositionAdjustment* m_adjustments;
    int m_characterCount;
    bool m_vertical;
    bool m_rightToLeftMode;
    float m_originX = 0;
    float m_originY = 0;
};

// The run each span ordinal starts at: a span with glyphs takes the next
// run, and every ordinal up to its own that has none yet maps to it; the
// ordinals after the last run map to the run count.
int* ordinalToRunMap(const TLSpanList& spans, int ordinalCount)
{
    // The caller frees the map with svg_free; null means the allocation failed. With glyph spans
    // at ordinals 0 and 2 and a count of 4 the map is 0, 1, 1, 2.
    auto* map = static_cast<int*>(svg_calloc(static_cast<size_t>(ordinalCount), sizeof(int)));
    if (!map)
        return nullptr;
    int filled = 0;
    int run = 0;
    for (TLSpan* span = spans.getHead(); span; span = span->getNext()) {
        if (!span->hasGlyphs())
            continue;
        // The clamp keeps the writes inside the map should an ordinal reach past its end.
        const int ordinal = std::min(textSpanOf(span)->m_ordinal, ordinalCount - 1);
        for (; filled <= ordinal; ++filled)
            map[filled] = run;
        ++run;
    }
    for (; filled < ordinalCount; ++filled)
        map[filled] = run;
    return map;
}


} // namespace

// Each stage needs the one before: spans are collected, the parent tree is built, the engine lays
// out, chunks are placed, glyphs are copied, and last come run indexes and baselines. When it
// returns false for a non-null record, the layout text has been emptied.
bool SVGDrawTextContainerElement::doTextLineLayout(SVGPort* port, SVGTextDrawRecord* record,
                                                   const CParentLink* link, CTextParentTree& tree)
{
    if (!record)
        return false;
    const SVGWritingMode mode = getWritingMode(link);
    const bool vertical = isVerticalWritingMode(mode);
    record->vertical = vertical;
    // The element records are this layout's; font records stay for reuse.
    record->elementRecords.clear();

    TLSpanList spans;
    SVGTLAccumulator accumulator(port, this, record, &spans);
    const bool complete = accumulator.process(port, this, link);
    setLayoutText(complete ? accumulator.getXPUString() : XPUString());
    const int characterCount = accumulator.getCharacterCount();
    // The tests run in this order so that failed collection or a text without characters never
    // reaches buildTree.
    if (!complete || characterCount == 0 || !tree.buildTree(record->elementRecords, link)) {
        deleteSpans(spans);
        setLayoutText(XPUString());
        return false;
    }
    int ordinalCount = 1;
    for (TLSpan* span = spans.getHead(); span; span = span->getNext()) {
        // The spans point at the caller's tree, which has to outlive them.
        textSpanOf(span)->m_parentTree = &tree;
        // One slot more than the spans need leaves room for the ordinal after the last: a highest
        // ordinal of 3 gives 5 slots, 0 to 4.
        ordinalCount = std::max(ordinalCount, textSpanOf(span)->m_ordinal + 2);
    }
    // Element records may name ordinals past those of the spans, and both of their ends have to
    // fit the map.
    for (int32_t i = 0; i < record->elementRecords.count(); ++i)
        ordinalCount = std::max({ordinalCount, record->elementRecords[i].firstSpan + 1,
                                 record->elementRecords[i].stopSpan + 1});

    unsigned short* characters = accumulator.getCharacters();
    TLPositionAdjustment* adjustments = accumulator.getAdjustments();
    TLEngine::layout(port, vertical, &spans, characters, adjustments, nullptr, getSVGContext());

    const bool rightToLeftMode = mode == kSVGWritingModeRlTb || mode == kSVGWritingModeRl;
    // Placement comes before the copy into the record, so that the copied glyphs carry their final
    // chunk origin.
    ChunkPlacement(port, tree, adjustments, characterCount, vertical, rightToLeftMode).place(spans);

    int* ordinalToRun = ordinalToRunMap(spans, ordinalCount);
    if (!ordinalToRun || !SVGTextRunCopy::copyIntoRecord(spans, *record, accumulator, characterCount)) {
        svg_free(ordinalToRun);
        deleteSpans(spans);
        // Glyphs and runs are dropped together, so that no run is left naming glyphs that are
        // gone.
        record->freeGlyphs();
        record->spanRecords.clear();
        setLayoutText(XPUString());
        return false;
    }
    // The element records name span ordinals up to here and runs afterwards; the map has no use
    // after this call.
    reindexSpans(record, ordinalToRun);
    svg_free(ordinalToRun);
    // For the baseline pass the text element's properties inherit
    // through its parent's link.
    const ParentLinksScope links(port, link, link);
    doBaselineAlignment(port, nullptr, record, characters);
    return true;
}
