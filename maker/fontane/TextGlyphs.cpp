/*
 * Maps UTF-16 text to glyph strikes in one pass, reading a surrogate pair as one character yet
 * filling a strike for both of its units.
 */
#include "TextGlyphs.h"

namespace fontane {

namespace {

_t_WynStrike strikeOf(int32_t glyph)
{
    return _t_WynStrike{0, 0, glyph, 0};
}

} // namespace

void textGlyphs(FontFace& face, const Utf16Units& units, bool vertical, _t_WynStrike* strikes)
{
    for (int32_t i = 0; i < units.count(); ++i) {
        const uint16_t unit = units[i];
        const bool pair = isHighSurrogate(unit) && i + 1 < units.count() && isLowSurrogate(units[i + 1]);
        const uint32_t character = pair ? pairCharacter(unit, units[i + 1]) : unit;
        FT_UInt glyph = pair || !isSurrogate(unit) ? face.glyphOf(character) : 0;
        if (vertical && glyph != 0)
            glyph = face.verticalForm(glyph);
        strikes[i] = strikeOf(static_cast<int32_t>(glyph));
        // The extra increment steps past the low surrogate: a pair at units 0 and 1 fills both
        // strikes and the loop resumes at 2.
        if (pair)
            strikes[++i] = strikeOf(kWynNoGlyph);
    }
}

} // namespace fontane
