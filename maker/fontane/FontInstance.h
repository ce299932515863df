// A font at one matrix and design vector (the engine's WynFontInst). It
// measures unhinted: a point (u, v) in ems with y up becomes
// (a*u - c*v, b*u - d*v), y down, and every answer is 16.16.
#ifndef FONTANE_FONT_INSTANCE_H
#define FONTANE_FONT_INSTANCE_H

#include "Encodings.h"
#include "Font.h"

namespace fontane {

class FontInstance {
public:
    // matrix: a, b, c, d in 16.16 (the identity when null); design: one
    // 16.16 value per design axis of the font (its defaults when null).
    FontInstance(Font& font, const int32_t* matrix, const int32_t* design, const WynEncodingObj* encoding,
                 bool vertical);
    ~FontInstance();
    FontInstance(const FontInstance&) = delete;
    FontInstance& operator=(const FontInstance&) = delete;

    // The glyph of one character given in the instance's encoding; false
    // (and glyph 0) when the font has none.
    bool glyphOf(const char* bytes, int32_t byteCount, int32_t& glyph);
    // Advance and box (x min, y min, x max, y max); false for a glyph the
    // font does not have. A vertical instance measures the box from the
    // glyph's vertical origin.
    bool glyphMetrics(int32_t glyph, int32_t& advanceX, int32_t& advanceY, int32_t box[4]);
    bool hasKerning();
    // False when the pair does not kern.
    bool kern(int32_t first, int32_t second, int32_t& x, int32_t& y);

private:
    // Maps an em vector (y up) through the matrix, y down.
    void map(double u, double v, double& x, double& y) const;
    bool validGlyph(FT_Face face, int32_t glyph) const;

    Font& m_font;
    double m_matrix[4];
    std::vector<FT_Fixed> m_design;
    const WynEncodingObj* m_encoding;
    bool m_vertical;
    int m_hasKerning = -1;
};

} // namespace fontane

#endif // FONTANE_FONT_INSTANCE_H
