// The text-content methods scripts call on text, tspan, tref, textPath and
// altGlyph: counts, lengths, positions, extents and rotations of the laid
// out characters, the character at a point, and selecting a range.
// Character numbers count from the element's own first character. None
// of them fails: whatever a script passes, an index outside the element
// answers 0, -1 or a zero point or rectangle.
#include "SVGDrawTextContainerElement.h"

#include <algorithm>
#include <cmath>

#include "SVGDrawDocument.h"
#include "SVGScriptablePoint.h"
#include "SVGScriptableRect.h"
#include "SVGTextCharacterRange.h"
#include "SVGTextSelectionData.h"

namespace {

const double kRadiansPerDegree = 3.141592653589793 / 180.0;

bool isSpacing(unsigned short unit)
{
    return unit == ' ' || unit == '\t' || unit == '\n' || unit == '\r';
}

// The text element's character of an index of this element, or -1 when
// the index lies outside it.
int64_t characterOf(const SVGTextCharacterRange& range, int32_t charnum)
{
    if (!range.valid() || charnum < 0)
        return -1;
    // The sum is made in 64 bits, so an index near INT32_MAX cannot wrap round into the element.
    // With characters 3 up to 5, index 1 gives 4 and index 2 gives 5, which is outside.
    const int64_t character = int64_t(range.firstChar()) + charnum;
    return character < range.endChar() ? character : -1;
}

// The glyph of an index of this element with its span record, or -1.
int32_t glyphOfChar(const SVGTextCharacterRange& range, int32_t charnum, int32_t& spanRecord)
{
    const int64_t character = characterOf(range, charnum);
    // spanRecord may be valid while the glyph is -1, so callers test the returned glyph.
    spanRecord = character < 0 ? -1 : range.spanRecordOf(character);
    return spanRecord < 0 ? -1 : range.glyphOf(spanRecord, character);
}

} // namespace

int32_t SVGDrawTextContainerElement::getGlyphIndex(const SVGTextDrawRecord* record, int32_t index,
                                                   int32_t& spanRecord) const
{
    spanRecord = -1;
    // The record stays the caller's and nothing is laid out here; with a null one the answer is
    // -1.
    const SVGTextCharacterRange range(this, record);
    return glyphOfChar(range, index, spanRecord);
}

int32_t SVGDrawTextContainerElement::getNumberOfChars()
{
    const SVGTextCharacterRange range(this);
    return range.valid() ? range.endChar() - range.firstChar() : 0;
}

float SVGDrawTextContainerElement::getComputedTextLength()
{
    return getSubStringLength(0, INT32_MAX);
}

float SVGDrawTextContainerElement::getSubStringLength(int32_t charnum, int32_t nchars)
{
    // A negative count reaches the end of the text, as an unsigned count
    // that large would.
    const int64_t end = int64_t(charnum) + (nchars < 0 ? int64_t(INT32_MAX) : int64_t(nchars));
    // A count of zero ends here too, before the range is made, which may have to lay the text out.
    if (charnum < 0 || charnum >= end)
        return 0;
    const SVGTextCharacterRange range(this);
    if (!range.valid())
        return 0;
    const int64_t from = int64_t(range.firstChar()) + charnum;
    // This end may lie past the element; the walk over the element's own span records and the cut
    // to span.endChar bound it. The sum is saturated because end can reach twice INT32_MAX.
    const int64_t to = SVGTextSaturatedSum(range.firstChar(), end);
    const SVGTextDrawRecord& record = *range.record();
    const XPUString& text = range.textElement()->getLayoutText();
    const int64_t textLength = text.unicodeLength();
    const bool vertical = record.vertical;
    double length = 0;
    for (int32_t index = range.firstSpan(); index < range.stopSpan(); ++index) {
        const SVGTextSpanRecord& span = record.spanRecords[index];
        if (span.endChar <= from || span.firstChar >= to || span.endChar <= span.firstChar)
            continue;
        const int64_t first = std::max<int64_t>(from, span.firstChar);
        const int64_t last = std::min<int64_t>(to, span.endChar) - 1;
        // An odd bidi level runs right to left, so the last character of the part stands leftmost
        // and its glyph marks the start.
        const bool rtl = (span.bidiLevel & 1) != 0;
        // When the counts differ, as with a ligature, the characters cannot be told apart: any
        // part of such a span measures from its first glyph to the pen's end, the span's whole
        // length.
        const bool oneToOne =
            int64_t(span.endGlyph) - span.firstGlyph == int64_t(span.endChar) - span.firstChar;
        const int32_t startGlyph = range.glyphOf(index, rtl ? last : first);
        if (startGlyph < 0)
            continue;
        const SVGExtraGlyphInfo startInfo = record.extraGlyphInfo(startGlyph);
        // Taking off dx (dy when vertical) puts the start before the glyph's own shift, so a
        // positive shift adds to the length.
        const double start =
            vertical ? double(startInfo.y) - startInfo.dy : double(startInfo.x) - startInfo.dx;
        const bool toSpanEnd = rtl ? first <= span.firstChar : last + 1 >= span.endChar;
        double stop = 0;
        if (toSpanEnd || !oneToOne) {
            stop = vertical ? double(span.originY) + span.penEndY
                            : double(span.originX) + span.penEndX;
        } else {
            // Inside the span the stop is the far edge of the part's visually last glyph plus the
            // spacing that follows. With 10 wide glyphs and letter spacing 1, character 1 starts
            // at 11 and stops at 21 + 1, a length of 11.
            const int64_t character = rtl ? first : last;
            const int32_t glyph = range.glyphOf(index, character);
            if (glyph < 0)
                continue;
            const SVGExtraGlyphInfo info = record.extraGlyphInfo(glyph);
            stop = vertical ? double(info.y) + info.advanceY : double(info.x) + info.advanceX;
            stop += span.letterSpacing;
            if (character < textLength && isSpacing(text.at(int(character))))
                stop += span.wordSpacing;
        }
        // Summing per span record leaves out any gap between the end of one record and the start
        // of the next.
        length += stop - start;
    }
    return std::isfinite(length) ? float(length) : 0.0f;
}

SVGScriptablePoint* SVGDrawTextContainerElement::getStartPositionOfChar(int32_t charnum)
{
    const SVGTextCharacterRange range(this);
    int32_t spanRecord = -1;
    const int32_t glyph = glyphOfChar(range, charnum, spanRecord);
    if (glyph < 0)
        return new SVGScriptablePoint();
    const SVGExtraGlyphInfo info = range.record()->extraGlyphInfo(glyph);
    return new SVGScriptablePoint(info.x, info.y);
}

SVGScriptablePoint* SVGDrawTextContainerElement::getEndPositionOfChar(int32_t charnum)
{
    const SVGTextCharacterRange range(this);
    int32_t spanRecord = -1;
    const int32_t glyph = glyphOfChar(range, charnum, spanRecord);
    if (glyph < 0)
        return new SVGScriptablePoint();
    // Letter and word spacing are left out, unlike in getSubStringLength: the end is the glyph's
    // position plus its own advance.
    const SVGTextDrawRecord& record = *range.record();
    const SVGExtraGlyphInfo info = record.extraGlyphInfo(glyph);
    const SVGTextSpanRecord& span = record.spanRecords[spanRecord];
    const SVGGlyphOrientation orientation = span.glyphOrientation;
    // The advance along the line, in the span's unrotated frame.
    double ax = 0;
    double ay = 0;
    if (record.vertical) {
        // For the other orientations the advance is negated. The pairs differ by direction: 0 and
        // 90 keep the sign in vertical text, 0 and 270 in horizontal.
        const bool forward =
            orientation == kSVGGlyphOrientation0 || orientation == kSVGGlyphOrientation90;
        ay = forward ? info.advanceY : -info.advanceY;
    } else {
        const bool forward =
            orientation == kSVGGlyphOrientation0 || orientation == kSVGGlyphOrientation270;
        ax = forward ? info.advanceX : -info.advanceX;
    }
    // Turns the advance by the span's rotation: at 90 degrees an advance of 10 from (10, 20) ends
    // at (10, 30).
    const double angle = double(span.rotation) * kRadiansPerDegree;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return new SVGScriptablePoint(float(info.x + ax * c - ay * s), float(info.y + ax * s + ay * c));
}

SVGScriptableRect* SVGDrawTextContainerElement::getExtentOfChar(int32_t charnum)
{
    const SVGTextCharacterRange range(this);
    int32_t spanRecord = -1;
    const int32_t glyph = glyphOfChar(range, charnum, spanRecord);
    if (glyph < 0 || !range.record()->glyphInkBoxes)
        return new SVGScriptableRect();
    const SVGTextDrawRecord& record = *range.record();
    // The test is negated so that a NaN bound, for which comparisons are false, also gives the
    // zero rectangle.
    const SVGGlyphInkBox& ink = record.glyphInkBoxes[glyph];
    // A glyph without ink (a space) has no extent.
    if (!(ink.maxX > ink.minX && ink.maxY > ink.minY))
        return new SVGScriptableRect();
    const SVGExtraGlyphInfo info = record.extraGlyphInfo(glyph);
    const double angle = double(record.spanRecords[spanRecord].rotation) * kRadiansPerDegree;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // All four corners are turned, since the upright box round a rotated one may take its sides
    // from any of them. Ink from (0, -8) to (8, 2) at 90 degrees spans x -2 to 8 and y 0 to 8: 10
    // wide, 8 high.
    const double corners[4][2] = {
        {ink.minX, ink.minY}, {ink.maxX, ink.minY}, {ink.maxX, ink.maxY}, {ink.minX, ink.maxY}};
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    for (const auto& corner : corners) {
        const double x = corner[0] * c - corner[1] * s;
        const double y = corner[0] * s + corner[1] * c;
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    SVGRectangle box;
    box.x = float(info.x + minX);
    box.y = float(info.y + minY);
    box.width = float(maxX - minX);
    box.height = float(maxY - minY);
    return new SVGScriptableRect(box);
}

float SVGDrawTextContainerElement::getRotationOfChar(int32_t charnum)
{
    const SVGTextCharacterRange range(this);
    const int64_t character = characterOf(range, charnum);
    // The rotation is the span record's, so a character without a glyph still has one.
    const int32_t spanRecord = character < 0 ? -1 : range.spanRecordOf(character);
    return spanRecord < 0 ? 0.0f : range.record()->spanRecords[spanRecord].rotation;
}

int32_t SVGDrawTextContainerElement::getCharNumAtPosition(SVGScriptablePoint* point)
{
    if (!point)
        return -1;
    const SVGTextCharacterRange range(this);
    SVGDrawTextContainerElement* text = range.textElement();
    if (!range.valid() || !text)
        return -1;
    // The hit is looked for over the whole text: a point over another
    // element's character is no character of this one.
    const int32_t hit = text->getCharIndexAt(range.record(), false, point->getX(), point->getY());
    // A miss of -1 falls below firstChar. For an element with characters 2 up to 4, hit 3 answers
    // 1 and hit 1 answers -1.
    if (hit < range.firstChar() || hit >= range.endChar())
        return -1;
    return hit - range.firstChar();
}

void SVGDrawTextContainerElement::selectSubString(int32_t charnum, int32_t nchars)
{
    auto* document = dynamic_cast<SVGDrawDocument*>(getXPOwnerDocument());
    SVGDrawTextContainerElement* text = getTextElement();
    if (!document || !text)
        return;
    int32_t start = charnum;
    // A negative count selects to the end, as an unsigned count that large
    // would.
    int32_t end = SVGTextSaturatedSum(charnum, nchars < 0 ? int64_t(INT32_MAX) : int64_t(nchars));
    // On the text element itself the indices are already the text's and go in as given, not cut to
    // its length.
    if (text != this) {
        const SVGTextCharacterRange range(this);
        if (!range.valid()) {
            // An element without characters selects an empty range at 0 instead of leaving the
            // former selection.
            start = end = 0;
        } else {
            // Both sums saturate before the cut. With characters 5 up to 8 and the arguments (1,
            // -1), start is 6 and end stays at INT32_MAX until it is cut to 8.
            start = SVGTextSaturatedSum(range.firstChar(), start);
            end = std::min(SVGTextSaturatedSum(range.firstChar(), end), range.endChar());
        }
    }
    // The selection is set on the text element even when a child was asked, so its indices count
    // from the text's first character.
    document->setSelection(text, new SVGTextSelectionData(nullptr, nullptr, start, end));
}
