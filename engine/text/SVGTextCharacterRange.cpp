/*
 * Finds the runs of a laid-out text that belong to one span and maps characters to runs and glyphs
 * within them. Both constructors end in locate, which sets the bounds the lookups work from; when
 * it fails, the range of runs is empty.
 */
#include "SVGTextCharacterRange.h"

#include <algorithm>

#include "SVGDrawTextContainerElement.h"
#include "SVGGenericTextSpan.h"

int32_t SVGTextSaturatedSum(int64_t a, int64_t b)
{
    // Added in 64 bits and then clamped, so INT32_MAX plus 1 stays INT32_MAX instead of wrapping.
    return int32_t(std::clamp<int64_t>(a + b, INT32_MIN, INT32_MAX));
}

SVGTextCharacterRange::SVGTextCharacterRange(const SVGGenericTextSpan* span)
{
    m_text = span ? span->getTextElement() : nullptr;
    if (!m_text)
        return;
    bool made = false;
    SVGTextDrawRecord* record = m_text->createTemporaryDrawRecord(made);
    // Remembered separately because the destructor may delete only a record made for this object.
    if (made)
        m_temporary = record;
    m_record = record;
    locate(span);
}

SVGTextCharacterRange::SVGTextCharacterRange(const SVGGenericTextSpan* span,
                                             const SVGTextDrawRecord* record)
{
    m_text = span ? span->getTextElement() : nullptr;
    // Borrowed from the caller, who must keep it alive as long as the range. It stays null without
    // a text element, which keeps locate from touching a null span.
    m_record = m_text ? record : nullptr;
    locate(span);
}

SVGTextCharacterRange::~SVGTextCharacterRange()
{
    delete m_temporary;
}

void SVGTextCharacterRange::locate(const SVGGenericTextSpan* span)
{
    int32_t first = 0;
    int32_t stop = 0;
    // A span moved since the layout has an index into the record no more.
    if (!m_record || !span->initStartAndStopSpan(m_record, first, stop)
        || m_record->elementRecords[span->getElementIndex()].span != span) {
        m_firstSpan = m_stopSpan = 0;
        return;
    }
    m_firstSpan = std::max(first, 0);
    m_stopSpan = std::min(stop, m_record->spanRecords.count());
    if (m_firstSpan >= m_stopSpan) {
        m_firstSpan = m_stopSpan = 0;
        return;
    }
    m_firstChar = m_record->spanRecords[m_firstSpan].firstChar;
    // The max keeps the character range from running backwards when the last run ends before the
    // first begins.
    m_endChar = std::max(m_firstChar, m_record->spanRecords[m_stopSpan - 1].endChar);
}

int32_t SVGTextCharacterRange::spanRecordOf(int64_t character) const
{
    if (!valid())
        return -1;
    for (int32_t index = m_firstSpan; index < m_stopSpan; ++index) {
        const SVGTextSpanRecord& span = m_record->spanRecords[index];
        if (character >= span.firstChar && character < span.endChar)
            return index;
    }
    return -1;
}

int32_t SVGTextCharacterRange::glyphOf(int32_t spanRecord, int64_t character) const
{
    if (!valid() || spanRecord < 0 || spanRecord >= m_record->spanRecords.count())
        return -1;
    const SVGTextSpanRecord& span = m_record->spanRecords[spanRecord];
    const int64_t glyphs = int64_t(span.endGlyph) - span.firstGlyph;
    const int64_t characters = int64_t(span.endChar) - span.firstChar;
    int64_t glyph = span.firstGlyph;
    // With equal counts the glyph follows the character's position. Otherwise the run's first
    // glyph answers for each character, as when three characters share one ligature.
    if (glyphs == characters && character >= span.firstChar)
        glyph += character - span.firstChar;
    if (glyphs <= 0 || glyph < span.firstGlyph || glyph >= span.endGlyph || glyph < 0
        || glyph >= m_record->glyphCount || !m_record->glyphAdvances)
        return -1;
    return int32_t(glyph);
}
