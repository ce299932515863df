// The span walks that follow layout: element records re-indexed from span
// ordinals to runs, and every glyph moved across the line onto the
// baseline its element aligns it on. Both stop at the span nesting limit.
#include <algorithm>
#include <cmath>

#include "SVGAbstractFont.h"
#include "SVGElementImpl.h"
#include "SVGGenericTextSpan.h"
#include "SVGLength.h"
#include "SVGPort.h"
#include "SVGTextDrawRecord.h"
#include "SVGTextParentBaselineInfo.h"

namespace {

// dominant-baseline and alignment-baseline as stored, and baseline-shift's
// keywords.
enum : int32_t {
    kDominantAuto = 0,
    kDominantUseScript = 1,
    // Has no case of its own in align and takes the default branch there, as auto does.
    kDominantNoChange = 2,
    kDominantResetSize = 3,
    kDominantIdeographic = 4,
    kDominantLower = 5,
    kDominantHanging = 6,
    kDominantMathematical = 7
};
// Values below these two are used directly as baseline identifiers by alignRun.
enum : int32_t { kAlignmentAuto = 14, kAlignmentBaseline = 15 };
enum : int32_t { kShiftBaseline = 0, kShiftSub = 1, kShiftSuper = 2 };

bool turnedAQuarter(SVGGlyphOrientation orientation)
{
    return orientation == kSVGGlyphOrientation90 || orientation == kSVGGlyphOrientation270;
}

// The baseline a character's script is set on.
SVGBaselineIdentifier scriptBaseline(unsigned int c, bool seenVertically)
{
    // Tested first, so glyphs seen vertically are centred whatever their script.
    if (seenVertically)
        return kSVGBaselineCentral;
    // 0x0915 hangs, 0x4E00 is ideographic and 0x0041 alphabetic. Input is one UTF-16 unit, so half
    // of a surrogate pair matches no range and counts as alphabetic, as does the 0 passed when
    // there is no character.
    if (c >= 0x0900 && c <= 0x097F)
        return kSVGBaselineHanging;
    if ((c >= 0x3000 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
        (c >= 0xFF00 && c <= 0xFFEF))
        return kSVGBaselineIdeographic;
    return kSVGBaselineAlphabetic;
}

// A span element and its element record, when it has one in the record.
SVGTextElementRecord* elementRecordOf(SVGGenericTextSpan* span, SVGTextDrawRecord* record)
{
    const int32_t index = span->getElementIndex();
    // The index alone is not proof: it may date from another layout, so the record must also name
    // this very span.
    if (index < 0 || index >= record->elementRecords.count() || record->elementRecords[index].span != span)
        return nullptr;
    return &record->elementRecords[index];
}

void reindex(SVGGenericTextSpan* span, SVGTextDrawRecord* record, const int* ordinalToRun, int depth)
{
    const int32_t runCount = record->spanRecords.count();
    if (SVGTextElementRecord* element = elementRecordOf(span, record)) {
        // Both fields hold ordinals on entry and run indices afterwards, so this may happen once
        // per layout. With ordinalToRun {0, 2, 3} an element from 1 to 2 becomes 2 to 3; the array
        // therefore needs an entry for the stop ordinal too.
        element->firstSpan = std::max(ordinalToRun[element->firstSpan], 0);
        // Bounded below by the firstSpan just written, which is why that one is converted first.
        element->stopSpan = std::min(std::max(ordinalToRun[element->stopSpan], element->firstSpan), runCount);
    }
    // The element at the limit is still converted; only its children are left out.
    if (depth >= SVGGenericTextSpan::kMaxSpanDepth)
        return;
    for (SVGGenericTextSpan* child = span->getFirstTextSpanChild(); child; child = child->getNextTextSpanSibling())
        reindex(child, record, ordinalToRun, depth + 1);
}

// Aligns one element's glyphs and those of its span descendants.
class BaselineAligner {
public:
    BaselineAligner(SVGPort* port, SVGTextDrawRecord* record, const unsigned short* characters)
        : m_port(port), m_record(record), m_characters(characters)
    {
    }

    void align(SVGGenericTextSpan* span, const SVGTextParentBaselineInfo* parent, int depth);

private:
    // A baseline's offset across the line in user units, for glyphs of the
    // orientation set in the font record's font.
    float offsetOf(int32_t fontRecord, SVGGlyphOrientation orientation, SVGBaselineIdentifier id) const
    {
        if (fontRecord < 0 || fontRecord >= m_record->fontRecords.count())
            return 0;
        const SVGTextFontRecord& font = m_record->fontRecords[fontRecord];
        if (!font.font)
            return 0;
        // The em is the one measured across the line: the height for upright glyphs in horizontal
        // text and for turned ones in vertical text, the width in the other two cases.
        const float em = m_record->vertical == turnedAQuarter(orientation) ? font.emHeight : font.emWidth;
        return font.font->getBaselineOffset(m_record->vertical, orientation, id) * em;
    }
    SVGBaselineIdentifier firstCharacterBaseline() const
    {
        return scriptBaseline(m_characters ? m_characters[0] : 0, m_record->vertical);
    }
    float baselineShift(SVGElementImpl* element, const CParentLink* link,
                        const SVGTextParentBaselineInfo& info) const;
    void alignRun(int32_t run, SVGElementImpl* element, const CParentLink* link, SVGTextParentBaselineInfo& info);

    SVGPort* m_port;
    SVGTextDrawRecord* m_record;
    const unsigned short* m_characters;
};

float BaselineAligner::baselineShift(SVGElementImpl* element, const CParentLink* link,
                                     const SVGTextParentBaselineInfo& info) const
{
    const SVGLength* shift = element->getBaselineShift(link);
    if (!shift)
        return 0;
    float amount = 0;
    // Without a usable dominant font the sub and super keywords shift by nothing.
    const SVGTextFontRecord* dominant = info.dominantFontRecord >= 0 && info.dominantFontRecord < m_record->fontRecords.count()
                                            ? &m_record->fontRecords[info.dominantFontRecord]
                                            : nullptr;
    switch (shift->unit) {
    case kSVGLengthKeyword:
        // With an em height of 20, sub gives -4, and align's subtraction turns that into 4 units
        // down the page. Super with an ascent of 0.8 gives (0.8 - 0.2) * 20 = 12 units up.
        if (shift->keyword() == kShiftSub && dominant)
            amount = -0.2f * dominant->emHeight;
        else if (shift->keyword() == kShiftSuper && dominant && dominant->font)
            amount = (dominant->font->getAscent() - 0.2f) * dominant->emHeight;
        break;
    case kSVGLengthUnknown:
    case kSVGLengthUserUnits:
        amount = shift->value;
        break;
    case kSVGLengthPercentage:
        // Percentages refer to the text's first font record, not to the element's own font: 50
        // with an em height of 20 is 10.
        amount = m_record->fontRecords.count() ? shift->value / 100 * m_record->fontRecords[0].emHeight : 0;
        break;
    default: {
        // A length with a unit is a distance down the page in both modes.
        const float down = element->convertSVGLength(m_port, link, *shift, SVGPort::kLengthVertical);
        return std::isfinite(down) ? down : 0;
    }
    }
    // One infinite or NaN shift would otherwise spread through the running offset to the glyphs
    // that follow.
    if (!std::isfinite(amount))
        return 0;
    // A positive shift raises horizontal text and moves vertical text right.
    return m_record->vertical ? -amount : amount;
}

// Carries one running offset through the element's runs and children in line order. A child copies
// the state it is given, so it starts from what the preceding runs left, but its own changes do
// not come back. A span without an element record is skipped with its whole subtree.
void BaselineAligner::align(SVGGenericTextSpan* span, const SVGTextParentBaselineInfo* parent, int depth)
{
    SVGTextElementRecord* elementRecord = elementRecordOf(span, m_record);
    SVGElementImpl* element = span->getSVGElementImpl();
    if (!elementRecord || !element)
        return;
    const int32_t fontRecord = elementRecord->fontRecordIndex;
    const CParentLink* link = m_port ? m_port->getCSSPropertyInheritParentLink() : nullptr;
    const void* dominantValue = element->getDominantBaseline(link);
    const int32_t dominant = dominantValue ? *static_cast<const int32_t*>(dominantValue) : kDominantAuto;

    SVGTextParentBaselineInfo info;
    SVGBaselineIdentifier chosen = kSVGBaselineAlphabetic;
    bool chosenHere = true;
    switch (dominant) {
    case kDominantUseScript:
        chosen = firstCharacterBaseline();
        break;
    case kDominantIdeographic:
        chosen = kSVGBaselineIdeographic;
        break;
    case kDominantLower:
        chosen = kSVGBaselineAlphabetic;
        break;
    case kDominantHanging:
        chosen = kSVGBaselineHanging;
        break;
    case kDominantMathematical:
        chosen = kSVGBaselineMathematical;
        break;
    case kDominantResetSize:
        // Keeps the parent's baseline, but chosenHere stays true, so the dominant font becomes
        // this element's own.
        chosen = parent ? parent->dominantBaseline : (m_record->vertical ? kSVGBaselineCentral : kSVGBaselineAlphabetic);
        break;
    default:
        chosen = m_record->vertical ? kSVGBaselineCentral : kSVGBaselineAlphabetic;
        // Inside a parent, both its dominant baseline and its dominant font stay in force; the
        // default chosen above serves only the outermost span.
        chosenHere = !parent;
        break;
    }
    if (!parent) {
        info.dominantBaseline = info.currentBaseline = chosen;
        info.dominantFontRecord = info.currentFontRecord = fontRecord;
        info.orientation = kSVGGlyphOrientation0;
        // Starts with the chosen baseline's height in the font, which moves the glyphs so that
        // this baseline lies on the line.
        info.offset = offsetOf(fontRecord, kSVGGlyphOrientation0, chosen);
    } else {
        info = *parent;
        if (chosenHere) {
            info.dominantBaseline = chosen;
            info.dominantFontRecord = fontRecord;
        }
    }

    // Has to follow the choice of the dominant font, since sub and super are measured by it.
    info.offset -= baselineShift(element, link, info);
    // Keeps the current baseline in place across a change of font: if it lies at 12 in the
    // parent's font and at 6 in this one, an offset of 12 becomes 6.
    if (fontRecord != info.currentFontRecord) {
        info.offset -= offsetOf(info.currentFontRecord, info.orientation, info.currentBaseline);
        info.currentFontRecord = fontRecord;
        info.offset += offsetOf(fontRecord, info.orientation, info.currentBaseline);
    }
    // Stored before the runs are aligned, so moves made for single glyphs below are not part of
    // it.
    elementRecord->baselineOffset = info.offset;

    // The children's properties inherit through this element.
    const CParentLink own{element, m_port, link};
    // Kept apart from `link` because the port's two parent links may differ, and both must be put
    // back.
    const CParentLink* drawTree = m_port ? m_port->getDrawTreeParentLink() : nullptr;
    if (m_port)
        m_port->setParentLinks(&own, &own);

    const int32_t stop = std::min(elementRecord->stopSpan, m_record->spanRecords.count());
    int32_t run = std::max(elementRecord->firstSpan, 0);
    SVGGenericTextSpan* child = depth < SVGGenericTextSpan::kMaxSpanDepth ? span->getFirstTextSpanChild() : nullptr;
    // Merges runs and children: with runs 0 to 5 and a child from 2 to 4, the element aligns 0 and
    // 1, the child 2 and 3, and the element 4. Children left when the runs end are still visited,
    // so their records get a baseline offset.
    while (run < stop || child) {
        const SVGTextElementRecord* childRecord = child ? elementRecordOf(child, m_record) : nullptr;
        if (child && !childRecord) {
            child = child->getNextTextSpanSibling();
            continue;
        }
        if (child && (childRecord->firstSpan <= run || run >= stop)) {
            const int32_t childStop = childRecord->stopSpan;
            align(child, &info, depth + 1);
            // Never steps back, so an empty child does not cause a run to be moved twice.
            run = std::max(run, childStop);
            child = child->getNextTextSpanSibling();
            continue;
        }
        alignRun(run++, element, link, info);
    }
    // `own` lives on this stack frame, so the port must let go of it before the return.
    if (m_port)
        m_port->setParentLinks(drawTree, link);
}

void BaselineAligner::alignRun(int32_t run, SVGElementImpl* element, const CParentLink* link,
                               SVGTextParentBaselineInfo& info)
{
    SVGTextSpanRecord& spanRecord = m_record->spanRecords[run];
    const void* alignmentValue = element->getAlignmentBaseline(link);
    const int32_t alignment = alignmentValue ? *static_cast<const int32_t*>(alignmentValue) : kAlignmentAuto;
    const SVGGlyphOrientation orientation = spanRecord.glyphOrientation;
    // True for upright glyphs in vertical text and for turned glyphs in horizontal text.
    const bool seenVertically = m_record->vertical != turnedAQuarter(orientation);
    const int32_t lastGlyph = std::min(spanRecord.endGlyph, m_record->glyphCount);
    for (int32_t glyph = std::max(spanRecord.firstGlyph, 0); glyph < lastGlyph; ++glyph) {
        SVGBaselineIdentifier id;
        if (alignment == kAlignmentAuto) {
            // Pairs glyphs with characters one to one: with firstChar 10 and firstGlyph 4, glyph 6
            // reads character 12. Glyphs beyond the run's characters read 0.
            const int32_t character = spanRecord.firstChar + (glyph - spanRecord.firstGlyph);
            id = scriptBaseline(m_characters && character < spanRecord.endChar ? m_characters[character] : 0,
                                seenVertically);
        } else if (alignment == kAlignmentBaseline) {
            id = info.dominantBaseline;
        } else {
            // 14 and 15 are handled above; anything else out of range is pulled to the nearest
            // identifier before the cast.
            id = static_cast<SVGBaselineIdentifier>(std::min(std::max(alignment, 0), 13));
        }
        if (id != info.currentBaseline) {
            // Within the dominant font and upright, every baseline of the
            // table aligns with itself; otherwise the glyphs' own table is
            // moved onto the dominant one.
            const bool foreign = info.currentFontRecord != info.dominantFontRecord ||
                                 info.orientation != kSVGGlyphOrientation0;
            // Goes over to the dominant font's table at the old baseline, changes baseline there
            // and comes back. If both old offsets are 0 and the new baseline lies at 12 in the
            // dominant font and 6 in this one, the offset changes by -12 + 6 = -6, raising the
            // smaller glyphs to meet it.
            if (foreign) {
                info.offset -= offsetOf(info.currentFontRecord, info.orientation, info.currentBaseline);
                info.offset += offsetOf(info.dominantFontRecord, kSVGGlyphOrientation0, info.currentBaseline);
            }
            info.currentBaseline = id;
            if (foreign) {
                info.offset -= offsetOf(info.dominantFontRecord, kSVGGlyphOrientation0, id);
                info.offset += offsetOf(info.currentFontRecord, info.orientation, id);
            }
        }
        // A run has a single orientation, so the switch is needed only at its first glyph.
        if (glyph == spanRecord.firstGlyph && orientation != info.orientation) {
            info.offset -= offsetOf(info.currentFontRecord, info.orientation, info.currentBaseline);
            info.orientation = orientation;
            info.offset += offsetOf(info.currentFontRecord, orientation, info.currentBaseline);
        }
        if (m_record->vertical)
            m_record->strikes[glyph].x += info.offset;
        else
            m_record->strikes[glyph].y += info.offset;
    }
    // Takes the offset in force after the last glyph; a run without glyphs still gets the one it
    // inherited.
    if (m_record->vertical)
        spanRecord.penEndX += info.offset;
    else
        spanRecord.penEndY += info.offset;
}

} // namespace

void SVGGenericTextSpan::reindexSpans(SVGTextDrawRecord* record, int* ordinalToRun)
{
    if (record && ordinalToRun)
        reindex(this, record, ordinalToRun, 0);
}

// Offsets are added to the glyph positions in place, so a second call on the same layout would
// move the glyphs again.
void SVGGenericTextSpan::doBaselineAlignment(SVGPort* port, const SVGTextParentBaselineInfo* parent,
                                             SVGTextDrawRecord* record, const unsigned short* characters)
{
    if (record)
        BaselineAligner(port, record, characters).align(this, parent, 0);
}
