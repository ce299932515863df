/*
 * Manages the memory behind a laid-out text: references on fonts, parallel glyph arrays and the
 * graphics records that hang off span records. allocateGlyphs drops the previous arrays, shifts
 * included, so adoptGlyphOffsets has to come after it. The destructor frees graphics records and
 * glyph arrays itself, while the fonts go with the font table's own destructor.
 */
#include "SVGTextDrawRecord.h"

#include "SVGAbstractFont.h"

SVGTextFontRecord::~SVGTextFontRecord()
{
    setFont(nullptr);
}

void SVGTextFontRecord::setFont(SVGAbstractFont* newFont)
{
    if (font)
        font->release();
    font = newFont;
}

int32_t SVGTextFontRecordTable::append()
{
    auto* record = new (std::nothrow) SVGTextFontRecord;
    if (!record)
        return -1;
    // The table deletes only what it stored, so a record it could not take is deleted here.
    if (!m_records.append(record)) {
        delete record;
        return -1;
    }
    return m_records.count() - 1;
}

void SVGTextFontRecordTable::clear()
{
    for (int32_t i = 0; i < m_records.count(); ++i)
        delete m_records[i];
    m_records.clear();
}

SVGTextDrawRecord::~SVGTextDrawRecord()
{
    deleteGraphicsRecords();
    freeGlyphs();
    owner = nullptr;
}

bool SVGTextDrawRecord::allocateGlyphs(int32_t count)
{
    freeGlyphs();
    // Zero glyphs succeed with null arrays and glyphCount 0; a negative count fails.
    if (count <= 0)
        return count == 0;
    strikes = static_cast<_SVGStrike*>(svg_calloc(size_t(count), sizeof(_SVGStrike)));
    glyphAdvances =
        static_cast<SVGGlyphAdvance*>(svg_calloc(size_t(count), sizeof(SVGGlyphAdvance)));
    glyphInkBoxes = static_cast<SVGGlyphInkBox*>(svg_calloc(size_t(count), sizeof(SVGGlyphInkBox)));
    if (!strikes || !glyphAdvances || !glyphInkBoxes) {
        freeGlyphs();
        return false;
    }
    glyphCount = count;
    return true;
}

void SVGTextDrawRecord::adoptGlyphOffsets(SVGGlyphOffset* offsets)
{
    svg_free(glyphOffsets);
    glyphOffsets = offsets;
}

void SVGTextDrawRecord::freeGlyphs()
{
    svg_free(strikes);
    svg_free(glyphAdvances);
    svg_free(glyphOffsets);
    svg_free(glyphInkBoxes);
    strikes = nullptr;
    glyphAdvances = nullptr;
    glyphOffsets = nullptr;
    glyphInkBoxes = nullptr;
    glyphCount = 0;
}

void SVGTextDrawRecord::deleteGraphicsRecords()
{
    for (int32_t i = 0; i < spanRecords.count(); ++i) {
        SVGDeleteFloatTextRecord(spanRecords[i].graphicsRecord);
        // Nulled so that a second call, such as the destructor's, does not delete it again.
        spanRecords[i].graphicsRecord = nullptr;
    }
}

_SVGFloatTextRecord* SVGNewFloatTextRecord()
{
    void* block = svg_malloc(sizeof(_SVGFloatTextRecord));
    return block ? new (block) _SVGFloatTextRecord() : nullptr;
}

void SVGDeleteFloatTextRecord(_SVGFloatTextRecord* record)
{
    if (!record)
        return;
    svg_free(record->characters);
    // The block came from svg_malloc with placement new, so the destructor is called by hand and
    // svg_free replaces delete.
    record->~_SVGFloatTextRecord();
    svg_free(record);
}
