// The laid-out form of one text element: its glyphs with their final
// origins, placements and ink boxes; the fonts they are set in; one span
// record per run of characters of one element in one font and one
// position chunk; one element record per span element, in document order
// with the text element first. The layout engine fills it; it lives until
// its owner (the text element, or the element's entry of a use instance)
// changes or goes.
#ifndef SVG_TEXT_DRAW_RECORD_H
#define SVG_TEXT_DRAW_RECORD_H

#include <cstdint>

#include "RecordVector.h"
#include "SVGFontProperties.h"
#include "SVGPropertyKeywords.h"
#include "SVGTextRecord.h"
#include "XPMemory.h"
#include "XPString.h"

class SVGAbstractFont;
class SVGDrawTextContainerElement;
class SVGGenericTextSpan;

// How a glyph moved the pen along and across the line.
struct SVGGlyphAdvance {
    float advanceX = 0;
    float advanceY = 0;
};

// The relative shifts of a glyph's character, applied to the pen just
// before the glyph.
struct SVGGlyphOffset {
    float dx = 0;
    float dy = 0;
};

// Where a glyph sits and how it moved the pen: the pen before the glyph
// was at (x - dx, y - dy). Put together from the record's arrays on
// request, so that a glyph keeps its position once (in its strike) and
// text without dx or dy keeps no shifts at all.
struct SVGExtraGlyphInfo {
    float x = 0;
    float y = 0;
    float advanceX = 0;
    float advanceY = 0;
    float dx = 0;
    float dy = 0;
};

// A glyph's ink, relative to its position.
struct SVGGlyphInkBox {
    float minX = 0;
    float minY = 0;
    float maxX = 0;
    float maxY = 0;
};

// One font request of the text and the font that answers it. The record
// holds one reference on the font.
struct SVGTextFontRecord : XPAllocated {
    SVGTextFontRecord() = default;
    SVGTextFontRecord(const SVGTextFontRecord&) = delete;
    SVGTextFontRecord& operator=(const SVGTextFontRecord&) = delete;
    ~SVGTextFontRecord();

    // Takes over one reference of `newFont` (may be null) and releases the
    // one held before.
    void setFont(SVGAbstractFont* newFont);

    XPString family;
    // font-size in user units.
    float size = 0;
    // font-size-adjust; 0 or less for none.
    float sizeAdjust = 0;
    // The sizes horizontal and vertical measures are taken at.
    float emWidth = 0;
    float emHeight = 0;
    // Slanted by the layout because the font found is upright.
    bool syntheticOblique = false;
    SVGAbstractFont* font = nullptr;
    SVGFontProperties properties = kSVGDefaultFontProperties;
    // Made for an altGlyph, in the font its glyph comes from: never the
    // answer to another element's request, which its family, size and
    // properties may match.
    bool alternate = false;
};

// The text's font records; each is made and destroyed by the table.
class SVGTextFontRecordTable {
public:
    SVGTextFontRecordTable() = default;
    SVGTextFontRecordTable(const SVGTextFontRecordTable&) = delete;
    SVGTextFontRecordTable& operator=(const SVGTextFontRecordTable&) = delete;
    ~SVGTextFontRecordTable() { clear(); }

    int32_t count() const { return m_records.count(); }
    SVGTextFontRecord& operator[](int32_t index) { return *m_records[index]; }
    const SVGTextFontRecord& operator[](int32_t index) const { return *m_records[index]; }
    // A new default record (empty family, zero sizes, no font, normal
    // properties) at the end; its index, or -1 when memory runs out.
    int32_t append();
    // Destroys every record, releasing its font.
    void clear();

private:
    RecordVector<SVGTextFontRecord*> m_records;
};

// A run of characters of one element in one font, one direction and one
// position chunk, with its glyphs.
struct SVGTextSpanRecord {
    // Half-open range of indices into the text element's UTF-16 text.
    int32_t firstChar = 0;
    int32_t endChar = 0;
    // The first character as the character walk counted it.
    int32_t walkFirstChar = 0;
    // Half-open range of glyph indices.
    int32_t firstGlyph = 0;
    int32_t endGlyph = 0;
    // Relative to the origin; a stroked element's box includes half the
    // stroke width.
    float inkMinX = 0;
    float inkMaxX = 0;
    float inkMinY = 0;
    float inkMaxY = 0;
    // The final position of the first glyph.
    float originX = 0;
    float originY = 0;
    float letterSpacing = 0;
    float wordSpacing = 0;
    // Degrees; on a text path the path's angle adds to it.
    float rotation = 0;
    int32_t fontRecordIndex = 0;
    // Owned by the record (SVGNewFloatTextRecord); set on the first span
    // record of a run of records drawn together, null on the others and
    // on hidden ones.
    _SVGFloatTextRecord* graphicsRecord = nullptr;
    // The element that owns the characters.
    SVGGenericTextSpan* span = nullptr;
    // The glyph lies off its text path.
    uint8_t hidden = 0;
    // The span begins a new positioned chunk.
    uint8_t chunkStart = 0;
    // The layout engine's own.
    uint8_t layoutFlags[2] = {0, 0};
    // The last explicit y at or before the span in logical order (0 for
    // none); decorations are drawn from it.
    float lineY = 0;
    // 4 to 7 (0, 90, 180, 270 degrees).
    SVGGlyphOrientation glyphOrientation = kSVGGlyphOrientationMinus360;
    // Odd: right to left.
    int32_t bidiLevel = 0;
    // The pen after the last glyph, relative to the origin once located.
    float penEndX = 0;
    float penEndY = 0;
};

// One span element of the text, selected by its element index.
struct SVGTextElementRecord {
    // Half-open range of its span records (span ordinals while the layout
    // engine accumulates).
    int32_t firstSpan = 0;
    int32_t stopSpan = 0;
    int32_t fontRecordIndex = 0;
    SVGGenericTextSpan* span = nullptr;
    // The element's position across the line, relative to the span line
    // positions; decorations use it.
    float baselineOffset = 0;
};

class SVGTextDrawRecord : public XPAllocated {
public:
    // Throws std::bad_alloc when not even the tables' first slots can be
    // had.
    SVGTextDrawRecord() = default;
    SVGTextDrawRecord(const SVGTextDrawRecord&) = delete;
    SVGTextDrawRecord& operator=(const SVGTextDrawRecord&) = delete;
    // Releases the fonts, deletes the graphics records and frees the glyph
    // arrays.
    ~SVGTextDrawRecord();

    // Replaces the glyph arrays by zero-filled strikes, advances and ink
    // boxes for `count` glyphs, without shifts; false, with no glyphs at
    // all, when they cannot be had.
    bool allocateGlyphs(int32_t count);
    // Takes over the shifts of every glyph (glyphCount entries from
    // svg_malloc), or none.
    void adoptGlyphOffsets(SVGGlyphOffset* offsets);
    void freeGlyphs();
    // Deletes the graphics record of every span record.
    void deleteGraphicsRecords();

    // The glyph's position (its strike), advances and shifts; the glyph
    // lies below glyphCount.
    SVGExtraGlyphInfo extraGlyphInfo(int32_t glyph) const
    {
        SVGExtraGlyphInfo info;
        info.x = strikes[glyph].x;
        info.y = strikes[glyph].y;
        info.advanceX = glyphAdvances[glyph].advanceX;
        info.advanceY = glyphAdvances[glyph].advanceY;
        if (glyphOffsets) {
            info.dx = glyphOffsets[glyph].dx;
            info.dy = glyphOffsets[glyph].dy;
        }
        return info;
    }

    // One per glyph each. A strike holds the glyph's placement from the
    // layout engine until the locations are calculated, its final origin
    // afterwards. glyphOffsets is null when no glyph was shifted;
    // glyphInkBoxes may be null.
    _SVGStrike* strikes = nullptr;
    SVGGlyphAdvance* glyphAdvances = nullptr;
    SVGGlyphOffset* glyphOffsets = nullptr;
    SVGGlyphInkBox* glyphInkBoxes = nullptr;
    int32_t glyphCount = 0;

    SVGTextFontRecordTable fontRecords;
    RecordVector<SVGTextSpanRecord> spanRecords;
    RecordVector<SVGTextElementRecord> elementRecords;

    // The text element, once its layout succeeded.
    SVGDrawTextContainerElement* owner = nullptr;
    // The port's x and y scale at layout time; 0 when its matrix rotated
    // or skewed.
    float deviceScaleX = 0;
    float deviceScaleY = 0;
    bool vertical = false;
    // Laid out with hinted, device-dependent kerning: a transform cannot
    // simply be applied to it.
    bool hinted = false;
};

// A new graphics record with no glyphs and no characters, or null when
// memory runs out; SVGDeleteFloatTextRecord deletes it with its
// characters (which come from svg_malloc).
_SVGFloatTextRecord* SVGNewFloatTextRecord();
void SVGDeleteFloatTextRecord(_SVGFloatTextRecord* record);

#endif // SVG_TEXT_DRAW_RECORD_H
