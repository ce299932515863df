#include "VerticalAlternates.h"

#include <hb-ot.h>

namespace fontane {

std::vector<unsigned> verticalLookups(hb_face_t* face)
{
    std::vector<unsigned> lookups;
    hb_set_t* indexes = hb_set_create();
    const hb_tag_t features[] = {HB_TAG('v', 'e', 'r', 't'), HB_TAG_NONE};
    hb_ot_layout_collect_lookups(face, HB_OT_TAG_GSUB, nullptr, nullptr, features, indexes);
    for (hb_codepoint_t index = HB_SET_VALUE_INVALID; hb_set_next(indexes, &index);)
        lookups.push_back(index);
    hb_set_destroy(indexes);
    return lookups;
}

namespace {

// What one lookup makes of a glyph: the first of its alternates, or else
// the one glyph its substitution closure adds (HarfBuzz gives alternates
// only for some kinds of lookup); the glyph itself when the lookup leaves
// it alone or could make more than one glyph of it.
FT_UInt substitute(hb_face_t* face, unsigned lookup, FT_UInt glyph)
{
    hb_codepoint_t alternate = 0;
    unsigned count = 1;
    if (hb_ot_layout_lookup_get_glyph_alternates(face, lookup, glyph, 0, &count, &alternate) > 0 && count > 0)
        return alternate;
    if (!hb_ot_layout_lookup_would_substitute(face, lookup, &glyph, 1, true))
        return glyph;
    hb_set_t* closure = hb_set_create();
    hb_set_add(closure, glyph);
    hb_ot_layout_lookup_substitute_closure(face, lookup, closure);
    hb_set_del(closure, glyph);
    hb_codepoint_t only = HB_SET_VALUE_INVALID;
    if (hb_set_get_population(closure) == 1)
        hb_set_next(closure, &only);
    hb_set_destroy(closure);
    return only != HB_SET_VALUE_INVALID ? only : glyph;
}

} // namespace

FT_UInt verticalAlternate(hb_face_t* face, const std::vector<unsigned>& lookups, FT_UInt glyph)
{
    for (unsigned lookup : lookups)
        glyph = substitute(face, lookup, glyph);
    return glyph;
}

} // namespace fontane
