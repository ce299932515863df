/*
 * Builds the record that draws one run of glyphs. makeZygTextRecord checks its input, allocates
 * the record, copies the characters into it, points it at the caller's strikes, and last sets the
 * glyph matrix from the font record's em size and the sum of both angles. A failed check or
 * allocation gives null, so callers must test the result.
 */
#include "SVGTextZygRecord.h"

#include <cmath>
#include <cstring>

#include "SVGGenericTextSpan.h"
#include "SVGTextDrawRecord.h"
#include "XPMemory.h"

namespace {

// How far a synthetic oblique leans: the horizontal shift per unit of
// height.
constexpr double kObliqueSlant = 0.2078;
constexpr double kRadiansPerDegree = 6.283185307179586 / 360;

double orientationAngle(SVGGlyphOrientation orientation)
{
    switch (orientation) {
    case kSVGGlyphOrientation90:
        return 90;
    case kSVGGlyphOrientation180:
        return 180;
    case kSVGGlyphOrientation270:
        return 270;
    default:
        return 0;
    }
}

// The matrix applies the turn after scale and slant: (a, b) is where the em's x axis lands and (c,
// d) where its y axis does. An upright font of em size 10 at 90 degrees gives a = 0, b = 10, c =
// -10, d = 0.
void setGlyphMatrix(_SVGFloatTextRecord& record, const SVGTextFontRecord& fontRecord,
                    double angle)
{
    const double sx = fontRecord.emWidth;
    const double sy = fontRecord.emHeight;
    // Negative because y points down, so that glyph tops lean right: an em width of 10 gives
    // -2.078.
    const double k = fontRecord.syntheticOblique ? -kObliqueSlant * sx : 0;
    double cosine = 1;
    double sine = 0;
    if (angle != 0) {
        cosine = std::cos(angle * kRadiansPerDegree);
        sine = std::sin(angle * kRadiansPerDegree);
    }
    record.a = float(cosine * sx);
    record.b = float(sine * sx);
    record.c = float(cosine * k - sine * sy);
    record.d = float(sine * k + cosine * sy);
    record.e = 0;
    record.f = 0;
}

} // namespace

_SVGFloatTextRecord* makeZygTextRecord(const SVGTextFontRecord& fontRecord,
                                       const _SVGStrike* strikes, int32_t glyphCount,
                                       const unsigned short* characters, int32_t characterCount,
                                       SVGGenericTextSpan* span, SVGGlyphOrientation orientation,
                                       float rotation, bool rotated, bool singleOffset)
{
    // Empty runs are allowed; a negative count, or a positive one without its array, is refused.
    if (glyphCount < 0 || (glyphCount > 0 && !strikes) || characterCount < 0 ||
        (characterCount > 0 && !characters))
        return nullptr;
    _SVGFloatTextRecord* record = SVGNewFloatTextRecord();
    if (!record)
        return nullptr;
    if (characterCount > 0) {
        const size_t bytes = size_t(characterCount) * sizeof(unsigned short);
        record->characters = static_cast<unsigned short*>(svg_malloc(bytes));
        if (!record->characters) {
            // The half-made record must be freed here, since the caller gets only null.
            SVGDeleteFloatTextRecord(record);
            return nullptr;
        }
        std::memcpy(record->characters, characters, bytes);
    }
    record->characterCount = characterCount;
    record->font = fontRecord.font;
    record->strikes = strikes;
    record->glyphCount = glyphCount;
    record->span = span;
    record->treeIndex = span ? span->getElementIndex() : -1;
    record->size = fontRecord.size;
    record->sizeAdjust = fontRecord.sizeAdjust;
    record->rotated = rotated ? 1 : 0;
    record->singleOffset = singleOffset ? 1 : 0;
    setGlyphMatrix(*record, fontRecord, double(rotation) + orientationAngle(orientation));
    return record;
}
