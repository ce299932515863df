/*
 * Opens a font's FreeType face from a path or from memory and answers glyph, character, vertical
 * and HarfBuzz questions about it. Both open calls go through one helper, which passes a
 * FreeTypeLibrary reference to the finished face for its destructor to give back. Glyph outlines,
 * the character table, vertical forms and the HarfBuzz font are made on first request and then
 * kept. applyDesign moves the whole face to other coordinates, so it must come before the glyph
 * reads that depend on them, and it clears the glyphs kept until then.
 */
#include "FontFace.h"

#include "EngineMemory.h"
#include "FreeTypeLibrary.h"
#include "VerticalAlternates.h"

#include FT_MULTIPLE_MASTERS_H
#include FT_TRUETYPE_TABLES_H

#include <hb-ft.h>

#include <climits>
#include <new>

namespace fontane {

namespace {

// Opens a face with the given FreeType call. The face's record is taken
// first: that is where the engine may purge other faces, before FreeType
// asks for more. A face is kept only when it has outlines to draw.
template <class OpenFreeTypeFace>
FontFace* openFace(const FauxStyle& faux, OpenFreeTypeFace&& openFreeTypeFace)
{
    // A failed allocation throws here, while there is no library reference or face yet to give
    // back.
    void* record = FontFace::operator new(sizeof(FontFace));
    FT_Library library = FreeTypeLibrary::acquire();
    FT_Face face = nullptr;
    if (library && openFreeTypeFace(library, &face) == 0) {
        if (FT_IS_SCALABLE(face) && face->num_glyphs > 0 && face->units_per_EM != 0)
            return ::new (record) FontFace(face, faux);
        // A face that opened but was refused must be closed before the library reference below is
        // released.
        FT_Done_Face(face);
    }
    if (library)
        FreeTypeLibrary::release();
    FontFace::operator delete(record);
    return nullptr;
}

std::vector<float> asFloats(const std::vector<FT_Fixed>& design)
{
    std::vector<float> values(design.size());
    // 16.16 fixed point to float: 0x18000 is 98304, and 98304 / 65536 gives 1.5.
    for (size_t i = 0; i < design.size(); ++i)
        values[i] = static_cast<float>(design[i] / 65536.0);
    return values;
}

} // namespace

void* FontFace::operator new(size_t size)
{
    void* block = EngineMemory::allocate(size);
    // An allocation function that may throw must not return null, as the caller uses the block
    // unchecked.
    if (!block)
        throw std::bad_alloc();
    return block;
}

void FontFace::operator delete(void* block)
{
    EngineMemory::release(block);
}

FontFace* FontFace::open(const char* path, long faceIndex, const FauxStyle& faux)
{
    return openFace(faux, [&](FT_Library library, FT_Face* face) { return FT_New_Face(library, path, faceIndex, face); });
}

FontFace* FontFace::open(const unsigned char* bytes, size_t size)
{
    if (size > static_cast<size_t>(LONG_MAX))
        return nullptr;
    // FreeType reads from these bytes without copying them, so they must outlive the face.
    return openFace(FauxStyle(), [&](FT_Library library, FT_Face* face) {
        return FT_New_Memory_Face(library, bytes, static_cast<FT_Long>(size), 0, face);
    });
}

FontFace::FontFace(FT_Face face, const FauxStyle& faux) noexcept : m_face(face), m_faux(faux)
{
    // FreeType picks a Unicode map when there is one; a symbol font may
    // have only its own.
    if (!m_face->charmap && FT_Select_Charmap(m_face, FT_ENCODING_MS_SYMBOL) == 0)
        m_symbolMap = true;
}

FontFace::~FontFace()
{
    // The HarfBuzz font reads its tables through m_face, so it goes first; the face in turn goes
    // before its library.
    if (m_harfBuzz)
        hb_font_destroy(m_harfBuzz);
    FT_Done_Face(m_face);
    FreeTypeLibrary::release();
}

void FontFace::applyDesign(const std::vector<FT_Fixed>& coordinates)
{
    if (!FT_HAS_MULTIPLE_MASTERS(m_face) || coordinates == m_design)
        return;
    std::vector<FT_Fixed> wanted = coordinates;
    // No coordinates means the font's default design, which FreeType restores when given a count
    // of 0.
    FT_Error error = wanted.empty()
                         ? FT_Set_Var_Design_Coordinates(m_face, 0, nullptr)
                         : FT_Set_Var_Design_Coordinates(m_face, static_cast<FT_UInt>(wanted.size()), wanted.data());
    if (error != 0)
        return;
    m_design = std::move(wanted);
    // The kept glyphs were read at the former coordinates, so pointers glyph() returned earlier
    // must not be used after this.
    m_kept.clear();
    if (m_harfBuzz)
        setHarfBuzzDesign();
}

void FontFace::setHarfBuzzDesign()
{
    const std::vector<float> design = asFloats(m_design);
    hb_font_set_var_coords_design(m_harfBuzz, design.data(), static_cast<unsigned>(design.size()));
}

FT_UInt FontFace::glyphOf(uint32_t character) const
{
    FT_UInt glyph = FT_Get_Char_Index(m_face, character);
    // Symbol fonts commonly place their characters at 0xF000 to 0xF0FF: 0x41 is tried again as
    // 0xF041.
    if (glyph == 0 && m_symbolMap && character <= 0xFF)
        glyph = FT_Get_Char_Index(m_face, 0xF000 | character);
    return glyph;
}

uint32_t FontFace::characterOf(FT_UInt glyph)
{
    if (!m_charactersRead) {
        m_charactersRead = true;
        m_characters.assign(static_cast<size_t>(m_face->num_glyphs), 0);
        FT_UInt index = 0;
        // The lowest character of each glyph: the map is walked upwards.
        for (FT_ULong c = FT_Get_First_Char(m_face, &index); index != 0; c = FT_Get_Next_Char(m_face, c, &index)) {
            // Zero marks a glyph without a character, so the first one found stays: a glyph mapped
            // from both 0x20 and 0xA0 answers 0x20.
            if (index < m_characters.size() && m_characters[index] == 0)
                m_characters[index] = static_cast<uint32_t>(c);
        }
    }
    return glyph < m_characters.size() ? m_characters[glyph] : 0;
}

bool FontFace::loadGlyph(int32_t glyph)
{
    if (glyph < 0 || glyph >= m_face->num_glyphs ||
        FT_Load_Glyph(m_face, static_cast<FT_UInt>(glyph), kLoadUnscaled) != 0)
        return false;
    // The style is applied to the face's single glyph slot, which the next load overwrites.
    applyFauxStyle(m_face, m_faux);
    return true;
}

const KeptGlyphs::Glyph* FontFace::glyph(int32_t glyph)
{
    if (const KeptGlyphs::Glyph* kept = m_kept.find(glyph))
        return kept;
    if (!loadGlyph(glyph))
        return nullptr;
    return &m_kept.keep(glyph, m_face->glyph);
}

void FontFace::verticalOrigin(const FT_Glyph_Metrics& metrics, double& x, double& y) const
{
    x = metrics.horiAdvance / 2.0;
    // FreeType's vertical advance of a font without vertical metrics runs
    // from the typographic ascender to the descender.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2));
    // FreeType sets version 0xFFFF when the font has no OS/2 table; the face's own ascender then
    // serves.
    y = os2 && os2->version != 0xFFFF ? os2->sTypoAscender : m_face->ascender;
}

FT_UInt FontFace::verticalForm(FT_UInt glyph)
{
    hb_font_t* font = harfBuzz();
    if (!font)
        return glyph;
    if (!m_verticalLookupsRead) {
        m_verticalLookups = verticalLookups(hb_font_get_face(font));
        m_verticalLookupsRead = true;
    }
    if (m_verticalLookups.empty())
        return glyph;
    auto known = m_verticalForms.find(glyph);
    // A glyph's answer is looked up once and remembered, so repeated characters cost only a map
    // search.
    if (known == m_verticalForms.end())
        known = m_verticalForms.emplace(glyph, verticalAlternate(hb_font_get_face(font), m_verticalLookups, glyph)).first;
    return known->second;
}

hb_font_t* FontFace::harfBuzz()
{
    if (!m_harfBuzz) {
        hb_face_t* face = hb_ft_face_create(m_face, nullptr);
        hb_font_t* font = hb_font_create(face);
        // The HarfBuzz font holds its own reference to the face, so this one can go at once.
        hb_face_destroy(face);
        if (font == hb_font_get_empty())
            return nullptr;
        m_harfBuzz = font;
        // Coordinates applied before this font existed reach it here; later ones come through
        // applyDesign.
        if (!m_design.empty())
            setHarfBuzzDesign();
    }
    return m_harfBuzz;
}

} // namespace fontane
