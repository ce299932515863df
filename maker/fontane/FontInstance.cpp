/*
 * Answers glyph lookups, metrics and kerning for a font at one matrix and design. A method that
 * needs the face borrows it through a FaceUse for the length of the call, takes measures in font
 * units, divides them by the units per em, and sends the result through map and toFixed. The
 * instance retains its font from construction to destruction, so the font outlasts it even if its
 * other holders let go.
 */
#include "FontInstance.h"

#include "Fixed.h"
#include "PairKerning.h"

#include <algorithm>

namespace fontane {

FontInstance::FontInstance(Font& font, const int32_t* matrix, const int32_t* design,
                           const WynEncodingObj* encoding, bool vertical)
    : m_font(font), m_matrix{1, 0, 0, 1}, m_encoding(encoding), m_vertical(vertical)
{
    if (matrix) {
        for (int i = 0; i < 4; ++i)
            m_matrix[i] = fromFixed(matrix[i]);
    }
    const DesignAxes& axes = font.designAxes();
    // A null design leaves m_design empty, which stands for the font's defaults.
    for (size_t i = 0; design && i < axes.count(); ++i)
        m_design.push_back(axes.toFreeType(i, design[i]));
    m_font.retain();
    m_font.addInstance();
}

FontInstance::~FontInstance()
{
    // Undoes the constructor's two calls in reverse. The release comes last because the font may
    // not outlive it.
    m_font.removeInstance();
    m_font.release();
}

void FontInstance::map(double u, double v, double& x, double& y) const
{
    // With the identity matrix the point (0.5, 0.7) becomes (0.5, -0.7): the minus signs turn y up
    // into y down.
    x = m_matrix[0] * u - m_matrix[2] * v;
    y = m_matrix[1] * u - m_matrix[3] * v;
}

bool FontInstance::validGlyph(FT_Face face, int32_t glyph) const
{
    return glyph >= 0 && glyph < face->num_glyphs;
}

bool FontInstance::glyphOf(const char* bytes, int32_t byteCount, int32_t& glyph)
{
    glyph = 0;
    uint32_t character = 0;
    if (!singleCharacter(Utf16Units(bytes, byteCount, m_encoding), character))
        return false;
    FaceUse face(m_font, m_design);
    if (!face)
        return false;
    // Glyph 0 is the missing glyph, so it counts as not found.
    glyph = static_cast<int32_t>(face->glyphOf(character));
    return glyph != 0;
}

bool FontInstance::glyphMetrics(int32_t glyph, int32_t& advanceX, int32_t& advanceY, int32_t box[4])
{
    if (glyph == kWynNoGlyph) {
        advanceX = advanceY = 0;
        box[0] = box[1] = box[2] = box[3] = 0;
        return true;
    }
    FaceUse face(m_font, m_design);
    const KeptGlyphs::Glyph* kept = face ? face->glyph(glyph) : nullptr;
    if (!kept)
        return false;
    const FT_Glyph_Metrics& metrics = kept->metrics;
    const double em = face->unitsPerEm();
    double x = 0, y = 0;
    // Horizontal text advances along the baseline; vertical text down.
    if (m_vertical)
        map(0, -metrics.vertAdvance / em, x, y);
    else
        map(metrics.horiAdvance / em, 0, x, y);
    advanceX = toFixed(x);
    advanceY = toFixed(y);

    // Vertical text sets glyphs by their vertical origin.
    double originX = 0, originY = 0;
    if (m_vertical)
        face->verticalOrigin(metrics, originX, originY);
    const double left = (metrics.horiBearingX - originX) / em, top = (metrics.horiBearingY - originY) / em;
    const double right = left + metrics.width / em, bottom = top - metrics.height / em;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    // A slanting or rotating matrix can make any corner the extreme one, so all four are mapped
    // and the box is taken round them.
    const double corners[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    for (int i = 0; i < 4; ++i) {
        map(corners[i][0], corners[i][1], x, y);
        minX = i == 0 ? x : std::min(minX, x);
        maxX = i == 0 ? x : std::max(maxX, x);
        minY = i == 0 ? y : std::min(minY, y);
        maxY = i == 0 ? y : std::max(maxY, y);
    }
    box[0] = toFixed(minX);
    box[1] = toFixed(minY);
    box[2] = toFixed(maxX);
    box[3] = toFixed(maxY);
    return true;
}

bool FontInstance::hasKerning()
{
    // -1 means not asked yet; the answer is then kept as 0 or 1.
    if (m_hasKerning < 0) {
        FaceUse face(m_font, m_design);
        // Kerning tables kern along the line of horizontal text only.
        m_hasKerning = face && !m_vertical && hasPairKerning(*face) ? 1 : 0;
    }
    return m_hasKerning == 1;
}

bool FontInstance::kern(int32_t first, int32_t second, int32_t& x, int32_t& y)
{
    x = y = 0;
    if (!hasKerning())
        return false;
    FaceUse face(m_font, m_design);
    // Both indexes are checked while still signed, before the casts below could turn a negative
    // one into a large glyph number.
    if (!face || !validGlyph(face->face(), first) || !validGlyph(face->face(), second))
        return false;
    const double units = pairKerning(*face, static_cast<FT_UInt>(first), static_cast<FT_UInt>(second));
    if (units == 0)
        return false;
    double dx = 0, dy = 0;
    // A kern of -125 units in a 1000-unit em is -0.125 em, which is -8192 in 16.16 under the
    // identity matrix.
    map(units / face->unitsPerEm(), 0, dx, dy);
    x = toFixed(dx);
    y = toFixed(dy);
    return true;
}

} // namespace fontane
