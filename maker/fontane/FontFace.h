// A font's open FreeType face with what is made from it on demand: the
// HarfBuzz view of its layout tables and the character of each glyph.
// Faces are caches: a font opens its face when asked and may drop it when
// nothing uses it.
#ifndef FONTANE_FONT_FACE_H
#define FONTANE_FONT_FACE_H

#include <ft2build.h>
#include FT_FREETYPE_H

#include "FauxStyle.h"
#include "KeptGlyphs.h"

#include <hb.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace fontane {

// Unscaled and unhinted: every measure and outline in font units.
constexpr FT_Int32 kLoadUnscaled = FT_LOAD_NO_SCALE | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH;

class FontFace {
public:
    // From a file (in a faux style, when one is given), or from bytes that
    // outlive the face. Null when FreeType cannot open it as a scalable
    // font.
    static FontFace* open(const char* path, long faceIndex, const FauxStyle& faux = FauxStyle());
    static FontFace* open(const unsigned char* bytes, size_t size);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // The face's record comes from the engine's memory: taking it is the
    // point at which the engine may purge other faces.
    static void* operator new(size_t size);
    static void operator delete(void* block);

    FT_Face face() const { return m_face; }
    double unitsPerEm() const { return m_face->units_per_EM; }

    // Sets the design coordinates (16.16, one per axis, empty for the
    // defaults) that glyphs are loaded at. Faces without axes ignore them.
    void applyDesign(const std::vector<FT_Fixed>& coordinates);

    // The glyph of a character, with the symbol-font convention of
    // characters moved to U+F0xx when the face has only a symbol map.
    FT_UInt glyphOf(uint32_t character) const;
    // A character the face's map sends to the glyph, or 0.
    uint32_t characterOf(FT_UInt glyph);
    // The glyph's form for vertical text (the layout tables' vertical
    // alternate), or the glyph itself when it has none.
    FT_UInt verticalForm(FT_UInt glyph);

    // Loads a glyph unscaled into the face's slot, in the face's style.
    // False for a glyph the face does not have.
    bool loadGlyph(int32_t glyph);
    // The glyph as loadGlyph loads it, kept from its first load at the
    // current design. Null for a glyph the face does not have.
    const KeptGlyphs::Glyph* glyph(int32_t glyph);
    const KeptGlyphs& keptGlyphs() const { return m_kept; }

    // Where an upright glyph of vertical text has its origin, from its
    // horizontal origin, in font units with y up: the middle of its
    // advance, at the top of the em box its vertical advance runs down
    // from (the typographic ascender).
    void verticalOrigin(const FT_Glyph_Metrics& metrics, double& x, double& y) const;

    // HarfBuzz over the same face at the current design; null when
    // HarfBuzz cannot read it.
    hb_font_t* harfBuzz();

    FontFace(FT_Face face, const FauxStyle& faux) noexcept;

private:
    void setHarfBuzzDesign();

    FT_Face m_face;
    FauxStyle m_faux;
    bool m_symbolMap = false;
    std::vector<FT_Fixed> m_design;
    hb_font_t* m_harfBuzz = nullptr;
    std::vector<uint32_t> m_characters;
    bool m_charactersRead = false;
    std::vector<unsigned> m_verticalLookups;
    bool m_verticalLookupsRead = false;
    std::unordered_map<FT_UInt, FT_UInt> m_verticalForms;
    KeptGlyphs m_kept;
};

} // namespace fontane

#endif // FONTANE_FONT_FACE_H
