// The graphics records of a laid-out text: the span records of one element
// that follow each other with the same rotation, orientation and font are
// shown as one run, whose record the run's first span record keeps.
// Hidden span records (off their text path) get none and are never shown.
#include "SVGDrawTextContainerElement.h"
#include "SVGLength.h"
#include "SVGObjectArray.h"
#include "SVGPort.h"
#include "SVGTextAtoms.h"
#include "SVGTextDrawRecord.h"
#include "SVGTextZygRecord.h"

namespace {

// The element's own dx and dy lists (not inherited) each hold at most one
// value: the run's glyphs then move by a single offset, which export
// writers can keep as one attribute.
bool hasSingleValueOffsets(const SVGGenericTextSpan* span)
{
    const SVGElementImpl* element = span ? span->getSVGElementImpl() : nullptr;
    if (!element)
        return false;
    for (int atom : {kTextAtomDx, kTextAtomDy}) {
        const auto* list = static_cast<const SVGObjectArray<SVGLength>*>(
            element->getTraitList().getTraitValuePtr(kAnimatedValues, atom, false));
        if (list && list->getCount() > 1)
            return false;
    }
    return true;
}

bool turnsGlyphs(SVGGlyphOrientation orientation)
{
    return orientation == kSVGGlyphOrientation90 || orientation == kSVGGlyphOrientation270;
}

class RunMaker {
public:
    RunMaker(SVGTextDrawRecord& record, const XPUString& text)
        : m_record(record),
          m_characters(text.unicode_str()),
          m_characterCount(int32_t(text.unicodeLength()))
    {
    }

    // A span record that can be shown: its glyphs, characters and font
    // record lie within the record.
    bool showable(const SVGTextSpanRecord& span) const
    {
        return !span.hidden && span.span && span.firstGlyph >= 0 &&
               span.firstGlyph <= span.endGlyph && span.endGlyph <= m_record.glyphCount &&
               span.firstChar >= 0 && span.firstChar <= span.endChar &&
               span.endChar <= m_characterCount && span.fontRecordIndex >= 0 &&
               span.fontRecordIndex < m_record.fontRecords.count() && m_characters;
    }

    // Whether `next` continues the run of `first` that so far ends at the
    // glyph and character given: same element, rotation, orientation and
    // font, and its glyphs and characters right after the run's.
    bool joins(const SVGTextSpanRecord& first, const SVGTextSpanRecord& next, int32_t glyphEnd,
               int32_t characterEnd) const
    {
        return showable(next) && next.span == first.span && next.rotation == first.rotation &&
               next.glyphOrientation == first.glyphOrientation &&
               next.fontRecordIndex == first.fontRecordIndex && next.firstGlyph == glyphEnd &&
               next.firstChar == characterEnd;
    }

    // The graphics record of the run that starts at span record `index`;
    // answers the index after the run.
    int32_t makeRun(int32_t index, bool singleValueOffsets, SVGPort* port)
    {
        SVGTextSpanRecord& first = m_record.spanRecords[index];
        int32_t glyphEnd = first.endGlyph;
        int32_t characterEnd = first.endChar;
        bool singleOffset = singleValueOffsets;
        int32_t next = index + 1;
        for (; next < m_record.spanRecords.count(); ++next) {
            const SVGTextSpanRecord& span = m_record.spanRecords[next];
            if (!joins(first, span, glyphEnd, characterEnd))
                break;
            glyphEnd = span.endGlyph;
            characterEnd = span.endChar;
            // A merged run's glyphs no longer follow one offset.
            singleOffset = false;
        }
        const bool rotated = m_record.vertical != turnsGlyphs(first.glyphOrientation);
        first.graphicsRecord = makeZygTextRecord(
            m_record.fontRecords[first.fontRecordIndex], m_record.strikes + first.firstGlyph,
            glyphEnd - first.firstGlyph, m_characters + first.firstChar,
            characterEnd - first.firstChar, first.span, first.glyphOrientation, first.rotation,
            rotated, singleOffset);
        // Text that is left out must not pass for drawn.
        if (!first.graphicsRecord && port)
            port->noteDrawingFailure();
        return next;
    }

private:
    SVGTextDrawRecord& m_record;
    const unsigned short* m_characters;
    int32_t m_characterCount;
};

} // namespace

void SVGDrawTextContainerElement::makeZygTextRecords(SVGPort* port, SVGTextDrawRecord* record,
                                                     CTextParentTree&)
{
    if (!record || record->spanRecords.count() == 0 || m_text.unicodeLength() == 0)
        return;
    record->deleteGraphicsRecords();
    RunMaker runs(*record, m_text);
    const SVGGenericTextSpan* listsOf = nullptr;
    bool singleValueOffsets = false;
    for (int32_t i = 0; i < record->spanRecords.count();) {
        const SVGTextSpanRecord& span = record->spanRecords[i];
        if (!runs.showable(span)) {
            ++i;
            continue;
        }
        if (span.span != listsOf) {
            listsOf = span.span;
            singleValueOffsets = hasSingleValueOffsets(span.span);
        }
        i = runs.makeRun(i, singleValueOffsets, port);
    }
}
