// Test support: FreeType's own, unscaled view of a test font, for the
// reference values the font engine's answers are checked against. The test
// must link FreeType and have TEST_FONTS_DIR defined. Header only.
#ifndef FREETYPE_REFERENCE_FACE_H
#define FREETYPE_REFERENCE_FACE_H

#include <cstdint>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

class ReferenceFace {
public:
    explicit ReferenceFace(const char* file)
    {
        FT_Init_FreeType(&m_library);
        FT_New_Face(m_library, (std::string(TEST_FONTS_DIR) + file).c_str(), 0, &m_face);
    }
    ReferenceFace(const ReferenceFace&) = delete;
    ReferenceFace& operator=(const ReferenceFace&) = delete;
    ~ReferenceFace()
    {
        if (m_face)
            FT_Done_Face(m_face);
        FT_Done_FreeType(m_library);
    }

    FT_Face face() const { return m_face; }
    int32_t glyph(uint32_t character) const { return static_cast<int32_t>(FT_Get_Char_Index(m_face, character)); }
    double unitsPerEm() const { return m_face->units_per_EM; }
    const FT_Glyph_Metrics& metrics(uint32_t character) const
    {
        FT_Load_Glyph(m_face, static_cast<FT_UInt>(glyph(character)), FT_LOAD_NO_SCALE);
        return m_face->glyph->metrics;
    }
    // The pair's kerning in font units; negative closes.
    long kerning(uint32_t left, uint32_t right) const
    {
        FT_Vector delta{};
        FT_Get_Kerning(m_face, static_cast<FT_UInt>(glyph(left)), static_cast<FT_UInt>(glyph(right)),
                       FT_KERNING_UNSCALED, &delta);
        return delta.x;
    }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

#endif // FREETYPE_REFERENCE_FACE_H
