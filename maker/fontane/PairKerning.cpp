/*
 * Measures pair kerning either by asking FreeType for the value or by shaping two characters with
 * HarfBuzz and reading how far the second glyph moved. Both public functions choose in the same
 * order: HarfBuzz is used only when FT_HAS_KERNING is false and the face gives a HarfBuzz font. A
 * failure reads as 0, the same as a pair without kerning.
 */
#include "PairKerning.h"

#include <hb-ot.h>

#include <vector>

namespace fontane {

namespace {

// True means only that the GPOS table names a 'kern' feature somewhere, not that a given pair
// kerns.
bool hasLayoutKerning(hb_font_t* font)
{
    hb_face_t* face = hb_font_get_face(font);
    if (!hb_ot_layout_has_positioning(face))
        return false;
    unsigned int start = 0, count = 0;
    hb_tag_t tags[32];
    do {
        // The call takes the room in tags and changes count to the number written, so it is reset
        // on each turn. A full batch may have more behind it: 40 tags come as 32 and 8, and
        // exactly 32 need a second call that gives 0.
        count = sizeof tags / sizeof tags[0];
        hb_ot_layout_table_get_feature_tags(face, HB_OT_TAG_GPOS, start, &count, tags);
        for (unsigned int i = 0; i < count; ++i) {
            if (tags[i] == HB_TAG('k', 'e', 'r', 'n'))
                return true;
        }
        start += count;
    } while (count == sizeof tags / sizeof tags[0]);
    return false;
}

// Pair adjustments apply to characters, not glyphs: the pair is shaped
// from characters that map to its glyphs, with kerning alone among the
// features that can move or replace glyphs. A pair that comes out as other
// glyphs does not kern.
double layoutKerning(FontFace& face, hb_font_t* font, FT_UInt first, FT_UInt second)
{
    const uint32_t characters[2] = {face.characterOf(first), face.characterOf(second)};
    // A 0 is taken to mean that no character maps to the glyph, which leaves nothing to shape.
    if (characters[0] == 0 || characters[1] == 0)
        return 0;
    // HarfBuzz applies the features listed with 0 by default, so they have to be turned off by
    // name.
    static const hb_feature_t kFeatures[] = {
        {HB_TAG('k', 'e', 'r', 'n'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('c', 'c', 'm', 'p'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('l', 'o', 'c', 'l'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('r', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('c', 'a', 'l', 't'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('r', 'c', 'l', 't'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('m', 'a', 'r', 'k'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('m', 'k', 'm', 'k'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('c', 'u', 'r', 's'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    };
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_codepoints(buffer, characters, 2, 0, 2);
    hb_buffer_guess_segment_properties(buffer);
    // This follows the guess, which would choose right to left for a script such as Arabic and so
    // put the second glyph first.
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_shape(font, buffer, kFeatures, sizeof kFeatures / sizeof kFeatures[0]);
    unsigned int count = 0;
    const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    double kerning = 0;
    if (count == 2 && glyphs[0].codepoint == first && glyphs[1].codepoint == second) {
        const hb_position_t advance = hb_font_get_glyph_h_advance(font, first);
        // The distance between the drawn origins, less the plain advance. An advance of 600 shaped
        // to 550 with no offsets gives -50, and so does an unchanged advance with the second glyph
        // offset by -50.
        kerning = double(positions[0].x_advance) - advance + positions[1].x_offset - positions[0].x_offset;
    }
    // The glyph and position arrays belong to the buffer, so the sum is finished before this.
    hb_buffer_destroy(buffer);
    return kerning;
}

} // namespace

bool hasPairKerning(FontFace& face)
{
    if (FT_HAS_KERNING(face.face()))
        return true;
    hb_font_t* font = face.harfBuzz();
    return font && hasLayoutKerning(font);
}

double pairKerning(FontFace& face, FT_UInt first, FT_UInt second)
{
    if (FT_HAS_KERNING(face.face())) {
        FT_Vector kerning{0, 0};
        // Unscaled mode answers in font units, whatever size is set on the face.
        if (FT_Get_Kerning(face.face(), first, second, FT_KERNING_UNSCALED, &kerning) != 0)
            return 0;
        return static_cast<double>(kerning.x);
    }
    hb_font_t* font = face.harfBuzz();
    if (!font)
        return 0;
    return layoutKerning(face, font, first, second);
}

} // namespace fontane
