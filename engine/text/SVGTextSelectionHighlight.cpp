// The highlight of a text selection: the selected part of every span boxed
// in the selection background (filled while the view has the focus,
// outlined without it) and the selected glyphs drawn again in the
// foreground over it; or the device bounds of those boxes with the caret
// point at the selection's moving end, for the view to scroll to.
#include "SVGDrawTextContainerElement.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "CParentLinkPath.h"
#include "DrawUtils.h"
#include "SVGAbstractFont.h"
#include "SVGContext.h"
#include "SVGInt16Rect.h"
#include "SVGMatrix.h"
#include "SVGPaint.h"
#include "SVGSelectedTextFillAndStrokeImpl.h"
#include "SVGTextCharacterRange.h"
#include "SVGTextDrawRecord.h"
#include "SVGTextSelectedText.h"
#include "SVGTextSelectionData.h"
#include "SVGTextUDirectoryEntry.h"

namespace {

// Port option that keeps the highlight box out of anti-aliasing seams.
const unsigned long kHighlightPortOptions = 512;

// The built-in highlight colours, made once: white on navy, and the pair
// used when text would not read on those, black on light cyan.
const SVGPaint& defaultBackground()
{
    // A function-local static has one address for the whole run. drawOrGetBoundsSelected compares
    // these addresses to tell the built-in pair from colours the context supplies, so these
    // functions must go on returning references to the same objects.
    static const SVGPaint paint(0, 0, 128);
    return paint;
}
const SVGPaint& defaultForeground()
{
    static const SVGPaint paint(255, 255, 255);
    return paint;
}
const SVGPaint& alternativeBackground()
{
    static const SVGPaint paint(112, 255, 255);
    return paint;
}
const SVGPaint& alternativeForeground()
{
    static const SVGPaint paint(0, 0, 0);
    return paint;
}

// True for a paint that can be compared and painted as one colour. A paint server is ruled out
// first, whatever other type bits are set, and an ICC paint without sRGB counts only when its ICC
// colour is there.
bool isColor(const SVGPaint* paint)
{
    if (!paint)
        return false;
    const long type = paint->getType();
    if (type & SVGColor::kPaintServer)
        return false;
    return (type & SVGColor::kSRGB) || ((type & SVGColor::kICC) && paint->getICCColor());
}

// A missing paint counts as none, so this may be asked before anything reads the pointer.
bool isNone(const SVGPaint* paint)
{
    return !paint || (paint->getType() & SVGColor::kNone);
}

// The box of a span record's selected part, in the span's frame.
struct Box {
    // Doubles, so that cutting and scaling the edges loses little before they become floats for
    // the port. Y grows downward here: what lies above the baseline is negative.
    double minX, minY, maxX, maxY;
};

// An element on the path to the text that is not displayed hides it.
bool displayedAlong(const CParentLink* link)
{
    // Each element is asked for its display with the link after its own, which holds its
    // ancestors. An empty path counts as displayed.
    for (const CParentLink* node = link; node; node = node->next) {
        const auto* element = static_cast<const SVGElementImpl*>(node->parent);
        if (element && element->getDisplay(node->next) == kSVGDisplayNone)
            return false;
    }
    return true;
}

// The glyph of a character of a span record with several glyphs, kept
// inside the span's glyphs.
int32_t cutGlyph(const SVGTextSpanRecord& span, int64_t character)
{
    // With firstGlyph 10, endGlyph 14 and firstChar 20, character 22 gives glyph 12, while
    // character 27 would give 17 and is held at 13. The clamp needs at least one glyph in the
    // span; the caller asks only for spans with more than one.
    const int64_t glyph = int64_t(span.firstGlyph) + (character - span.firstChar);
    return int32_t(std::clamp<int64_t>(glyph, span.firstGlyph, int64_t(span.endGlyph) - 1));
}

} // namespace

void SVGDrawTextContainerElement::drawSelected(SVGPort* port, SVGSelectionData* selection,
                                               bool plain)
{
    // Null bounds choose drawing; the same walk over the spans measures when bounds are given.
    drawOrGetBoundsSelected(port, selection, plain, nullptr, nullptr);
}

SVGInt16Rect SVGDrawTextContainerElement::getSelectionBoundsDev(SVGPort* port,
                                                                SVGSelectionData* selection,
                                                                SVGInt16Point* caret)
{
    SVGInt16Rect bounds;
    // Emptied first, as the walk only unions boxes into it and may return before reaching any
    // span.
    bounds.makeEmpty();
    SVGInt16Point point;
    // Passing true for plain skips the check of the text's own paints against the highlight, so
    // the background is not exchanged while measuring.
    drawOrGetBoundsSelected(port, selection, true, &bounds, &point);
    if (caret)
        *caret = point;
    return bounds;
}

// Does both jobs in one walk, so that the measured boxes are those that would be drawn. For each
// visible span touched by the selection it chooses colours, builds the box in the span's frame,
// cuts it to the selected characters, then either paints it and shows the glyphs again or adds it
// to the bounds and notes the caret.
void SVGDrawTextContainerElement::drawOrGetBoundsSelected(SVGPort* port,
                                                          SVGSelectionData* selection,
                                                          bool plain, SVGInt16Rect* bounds,
                                                          SVGInt16Point* caret)
{
    const int32_t textLength = int32_t(m_text.unicodeLength());
    SVGTextSelectedRange selected;
    // All the early returns come before GSave, so they leave no port state to restore. Once past
    // this test the selection is known not to be null, which the getUDirectoryEntry call below
    // relies on.
    if (!port || textLength == 0 || !SVGTextSelectedRangeOf(selection, textLength, selected)
        || selected.first == selected.end)
        return;
    SVGContext* context = getSVGContext();
    const SVGPaint* background = context ? context->getSystemSelectionBackground() : nullptr;
    const SVGPaint* foreground = context ? context->getSystemSelectionForeground() : nullptr;
    // Each colour falls back by itself, so a context that supplies only one of them gets a mixed
    // pair.
    if (!background)
        background = &defaultBackground();
    if (!foreground)
        foreground = &defaultForeground();
    // Without a context the text is treated as focused, and the box is filled.
    const bool focus = context ? context->hasFocus() : true;
    const bool measuring = bounds != nullptr;

    auto* entry = dynamic_cast<SVGTextUDirectoryEntry*>(selection->getUDirectoryEntry());
    port->GSave();
    {
        // The inner block ends the path, the tree and any temporary record before the GRestore
        // that closes this function. The path is given the port, so it must not outlive the saved
        // state.
        const CParentLinkPath path(port, this, entry ? entry->getParent() : nullptr);
        // The tree and the record are built from the link one step past the path's first, while
        // displayedAlong below gets the whole path, first node included.
        const CParentLink* link = path.getLink() ? path.getLink()->next : nullptr;
        // A directory entry brings its own draw record; the element's m_drawRecord is used only
        // without one.
        SVGTextDrawRecord* record = entry ? entry->getDrawRecord() : m_drawRecord;
        CTextParentTree tree;
        std::unique_ptr<SVGTextDrawRecord> temporary;
        // A record made here belongs to `temporary` and goes with the block. An existing record
        // keeps its owner, and only its tree is built anew from its element records; if that fails
        // the record is dropped.
        if (!record) {
            temporary.reset(createDrawRecord(port, tree, link));
            record = temporary.get();
        } else if (!tree.buildTree(record->elementRecords, link)) {
            record = nullptr;
        }
        const SVGTextCharacterRange range(this, record);
        if (displayedAlong(path.getLink()) && range.valid()) {
            // The record is taken from the range, and only once valid() has answered, since
            // `record` itself may be null by now.
            const SVGTextDrawRecord& laidOut = *range.record();
            const _SVGFloatTextRecord* graphics = nullptr;
            int32_t graphicsFirstGlyph = 0;
            int32_t graphicsFirstChar = 0;
            // The moving end: the start edge of the first span for a
            // backward selection, else the end edge of the last.
            bool caretSet = false;
            for (int32_t index = range.firstSpan(); index < range.stopSpan(); ++index) {
                const SVGTextSpanRecord& span = laidOut.spanRecords[index];
                // A graphics record can serve several spans, so it is remembered until another
                // span brings its own. If it starts at glyph 0 and holds 8 glyphs, a later span
                // starting at glyph 5 is drawn by it, and one starting at glyph 8 is skipped by
                // the test below.
                if (span.graphicsRecord) {
                    graphics = span.graphicsRecord;
                    graphicsFirstGlyph = span.firstGlyph;
                    graphicsFirstChar = span.firstChar;
                }
                // Spans merged into an earlier graphics record are drawn by it.
                if (!graphics || span.hidden || !span.span
                    || int64_t(span.firstGlyph) >= int64_t(graphicsFirstGlyph) + graphics->glyphCount
                    || span.endChar <= selected.first || span.firstChar >= selected.end
                    || span.endChar <= span.firstChar)
                    continue;
                SVGElementImpl* element = span.span->getSVGElementImpl();
                const CParentLink* elementLink = tree.elementLink(span.span->getElementIndex());
                // Asked for each span, as spans of one text can belong to different elements with
                // their own visibility.
                if (!span.span->isEnabled(elementLink)
                    || element->getVisibility(elementLink) != kSVGVisibilityVisible)
                    continue;

                const SVGPaint* back = background;
                const SVGPaint* front = foreground;
                const SVGPaint* fill = element->getFill(elementLink);
                const SVGPaint* stroke = element->getStroke(elementLink);
                if (!plain) {
                    const bool hasFill = element->isFill(elementLink);
                    // With no foreground paint the glyphs keep their own paints, which counts as
                    // unreadable when they have no fill. With a foreground colour, the text's fill
                    // is compared with it, or its stroke when there is no fill; a paint that is no
                    // plain colour is never found too close.
                    const bool unreadable = isNone(front) ? !hasFill
                        : isColor(front)
                            && ((hasFill && isColor(fill) && fill->isCloseColor(*front))
                                || (!hasFill && element->isStroke(elementLink) && isColor(stroke)
                                    && stroke->isCloseColor(*front)));
                    if (unreadable) {
                        // White text is close to the white default foreground, so it gets the
                        // built-in black on light cyan. A pair with a colour from the context has
                        // its two paints exchanged instead.
                        if (back == &defaultBackground() && front == &defaultForeground()) {
                            back = &alternativeBackground();
                            front = &alternativeForeground();
                        } else {
                            std::swap(back, front);
                        }
                    }
                }

                // Odd bidi levels run right to left.
                const bool rtl = (span.bidiLevel & 1) != 0;
                const bool vertical = laidOut.vertical;
                Box box{span.inkMinX, span.inkMinY, span.inkMaxX, span.inkMaxY};
                if (span.rotation == 0) {
                    if (!vertical) {
                        // The box reaches to where the pen ends if that lies past the ink; max
                        // keeps ink that overhangs the pen. Rotated spans keep their bare ink box.
                        box.maxX = std::max(box.maxX, double(span.penEndX));
                        const int32_t fontIndex = span.fontRecordIndex;
                        if (span.glyphOrientation == kSVGGlyphOrientation0 && fontIndex >= 0
                            && fontIndex < laidOut.fontRecords.count()) {
                            // A full line height, whatever the glyphs' ink.
                            const SVGTextFontRecord& font = laidOut.fontRecords[fontIndex];
                            // With an em height of 10 and a descent of -0.2, s is 10 and d is -2,
                            // so the box covers at least -8 to 2 around the baseline. Without a
                            // font d is 0 and it covers at least -10 to 0. Taller ink still widens
                            // it.
                            const double s = font.emHeight;
                            const double d = font.font ? double(font.font->getDescent()) * s : 0;
                            // The font's descent is negative: below the
                            // baseline, upward y.
                            box.minY = std::min(box.minY, -(s + d));
                            box.maxY = std::max(box.maxY, -d);
                        }
                    } else {
                        box.maxY = std::max(box.maxY, double(span.penEndY));
                    }
                }
                const int64_t glyphs = int64_t(span.endGlyph) - span.firstGlyph;
                const int64_t characters = int64_t(span.endChar) - span.firstChar;
                const bool cutAtStart = selected.first > span.firstChar;
                const bool cutAtEnd = selected.end < span.endChar;
                // References into the box along the line of text, so that cutting an edge below
                // changes the box itself for both directions of writing.
                double& lowEdge = vertical ? box.minY : box.minX;
                double& highEdge = vertical ? box.maxY : box.maxX;
                // With several glyphs the cut falls on a glyph's position, taking characters and
                // glyphs to match one to one from the start of the span. The range check keeps
                // extraGlyphInfo within the record's glyphs.
                if (glyphs > 1 && span.firstGlyph >= 0 && span.endGlyph <= laidOut.glyphCount) {
                    const auto edgeAt = [&](int64_t character) {
                        // Glyph positions are in the text's frame; taking off the span's origin
                        // brings them into the frame of the box.
                        const SVGExtraGlyphInfo info =
                            laidOut.extraGlyphInfo(cutGlyph(span, character));
                        return vertical ? double(info.y) - span.originY
                                        : double(info.x) - span.originX;
                    };
                    // In right-to-left text the earlier character lies to the right, so the right
                    // edge is the position of the glyph before the selection. For characters 2 to
                    // 4 of a five-glyph span starting at 0, left to right cuts at glyphs 2 and 4,
                    // right to left at glyph 3 for the low edge and glyph 1 for the high.
                    if (cutAtStart) {
                        if (rtl)
                            highEdge = edgeAt(int64_t(selected.first) - 1);
                        else
                            lowEdge = edgeAt(selected.first);
                    }
                    if (cutAtEnd) {
                        if (rtl)
                            lowEdge = edgeAt(int64_t(selected.end) - 1);
                        else
                            highEdge = edgeAt(selected.end);
                    }
                } else if (glyphs == 1 && characters > 0) {
                    // One glyph standing for several characters, such as a ligature, is shared out
                    // evenly. For three characters over a width of 30 with only the first
                    // selected, `before` is 0 and `after` is 2/3: the box covers 0 to 10 left to
                    // right, and 20 to 30 right to left.
                    const double extent = highEdge - lowEdge;
                    const double before =
                        cutAtStart ? double(selected.first - span.firstChar) / characters : 0;
                    const double after =
                        cutAtEnd ? double(span.endChar - selected.end) / characters : 0;
                    const double low = lowEdge + extent * (rtl ? after : before);
                    const double high = highEdge - extent * (rtl ? before : after);
                    lowEdge = low;
                    highEdge = high;
                }

                // A background that is not a plain colour gives no box, and when measuring adds
                // neither bounds nor caret for the span.
                if (isColor(back)) {
                    // Saves the state so that the span's frame and the box's paint are gone before
                    // the glyphs are shown, whose strikes are placed in the text's frame.
                    port->GSave();
                    port->Translate(span.originX, span.originY);
                    port->Rotate(span.rotation);
                    if (DrawUtils::setFillStrokePaint(*this, *back, port, focus)) {
                        // The former options are kept and put back once the box is done.
                        const unsigned long options = port->SetPortOptions(kHighlightPortOptions);
                        port->NewPath();
                        port->MoveTo(float(box.minX), float(box.minY));
                        port->LineTo(float(box.maxX), float(box.minY));
                        port->LineTo(float(box.maxX), float(box.maxY));
                        port->LineTo(float(box.minX), float(box.maxY));
                        port->ClosePath();
                        if (measuring) {
                            SVGInt16Rect device;
                            // !focus follows the choice made below when drawing, where the box is
                            // filled with the focus and stroked without it.
                            DrawUtils::getPathBoundsDev(port, !focus, kSVGFillRuleNonZero, &device);
                            bounds->unionWith(device);
                        } else if (focus) {
                            port->Fill();
                        } else {
                            port->Stroke();
                        }
                        port->SetPortOptions(options);
                    }
                    // A backward selection keeps the caret of the first span reached; a forward
                    // one overwrites it at each span, so the last one stands.
                    if (measuring && (!caretSet || !selected.backwards)) {
                        // The start edge reads first: left, or right in
                        // right-to-left text.
                        const bool atStart = selected.backwards;
                        // Backward picks the low edge left to right and the high edge right to
                        // left; forward picks the high edge left to right and the low edge right
                        // to left. Across the line the caret sits in the middle of the box.
                        const double along = atStart != rtl ? lowEdge : highEdge;
                        const double across = vertical ? (box.minX + box.maxX) / 2
                                                       : (box.minY + box.maxY) / 2;
                        _SVGFloatPoint point{float(vertical ? across : along),
                                             float(vertical ? along : across)};
                        SVGMatrix matrix;
                        // The matrix must be read before GRestore, while it still holds the span's
                        // translation and rotation, as the point is in the span's frame.
                        port->GetMatrix(&matrix);
                        matrix.applyToPoint(point);
                        if (caret)
                            *caret = SVGInt16Point{saturateToInt16(point.x), saturateToInt16(point.y)};
                        caretSet = true;
                    }
                    port->GRestore();
                }

                // Without the focus the outline leaves the text readable as it is, and a plain
                // highlight draws the box alone.
                if (!measuring && !plain && focus) {
                    // The selected glyphs again, over the box.
                    const int64_t firstSelected = std::max<int64_t>(selected.first, span.firstChar);
                    const int64_t endSelected = std::min<int64_t>(selected.end, span.endChar);
                    int64_t glyphFirst = span.firstGlyph;
                    int64_t glyphEnd = span.endGlyph;
                    // Equal counts are taken as one glyph per character: with firstGlyph 10 and
                    // firstChar 20, characters 22 to 24 give glyphs 12 to 14. Otherwise a
                    // character cannot be matched to a glyph, and all the span's glyphs are shown
                    // again.
                    if (glyphs == characters) {
                        glyphFirst = span.firstGlyph + (firstSelected - span.firstChar);
                        glyphEnd = span.firstGlyph + (endSelected - span.firstChar);
                    }
                    const int64_t graphicsGlyphEnd = int64_t(graphicsFirstGlyph) + graphics->glyphCount;
                    const int64_t charOffset = firstSelected - graphicsFirstChar;
                    // Both the glyphs and the characters must lie inside the graphics record, as
                    // the part below points into its arrays. If not, the box stays and no glyphs
                    // are shown over it.
                    if (glyphFirst >= graphicsFirstGlyph && glyphEnd <= graphicsGlyphEnd
                        && glyphFirst < glyphEnd && charOffset >= 0
                        && endSelected - graphicsFirstChar <= graphics->characterCount) {
                        // A copy on the stack that keeps the record's font and other settings but
                        // borrows its arrays: strikes and characters are moved on to the selected
                        // part, and next is cleared so that the part stands alone.
                        _SVGFloatTextRecord part = *graphics;
                        part.next = nullptr;
                        part.strikes = graphics->strikes + (glyphFirst - graphicsFirstGlyph);
                        part.glyphCount = int32_t(glyphEnd - glyphFirst);
                        part.characters =
                            graphics->characters ? graphics->characters + charOffset : nullptr;
                        part.characterCount = int32_t(endSelected - firstSelected);
                        // A foreground colour fills the glyphs and drops their stroke; any other
                        // foreground leaves the element's own fill and stroke.
                        const bool colorFront = isColor(front);
                        const SVGPaint* partFill =
                            colorFront ? front : (element->isFill(elementLink) ? fill : nullptr);
                        const SVGPaint* partStroke = colorFront
                            ? nullptr
                            : (element->isStroke(elementLink) ? stroke : nullptr);
                        const SVGSelectedTextFillAndStrokeImpl policy(this, partFill, partStroke);
                        DrawUtils::setRenderingPolicy(*element, elementLink, port);
                        port->Show(&part, tree, &policy);
                    }
                }
            }
        }
    }
    // Matches the GSave taken before the block, and is reached even when no span was drawn.
    port->GRestore();
}
