// Pair kerning of a font-engine font, in ems and hinted at a pixel size.
#include "SVGWynFont.h"

#include <cmath>

#include "SVGZygPort.h"
#include "TLGlyph.h"

namespace {

constexpr float kFixedOne = 65536.0f;

} // namespace

float SVGWynFont::kern(const TLGlyph& first, const TLGlyph& second, bool vertical) const
{
    if (!(vertical ? m_verticalKerns : m_horizontalKerns))
        return 0;
    int32_t pair[2] = {first.glyphID, second.glyphID};
    int32_t x = 0, y = 0;
    if (SVGZygPort::WynGet1Kern(instanceFor(vertical), pair, 2, &x, &y) <= 0)
        return 0;
    // The engine answers the change of the advance: negative closes.
    return -(vertical ? y : x) / kFixedOne * m_unitScale;
}

float SVGWynFont::hintedKern(const TLGlyph& first, const TLGlyph& second, bool vertical,
                             float size) const
{
    // A pixel size the fixed-point matrix cannot carry is kerned unhinted.
    const bool representable = std::isfinite(size) && size > 0 && size < 32767;
    if (vertical || !representable || !m_font || !SVGZygPort::isWynGetHintedGlyphLocationsAvailable())
        return SVGAbstractFont::hintedKern(first, second, vertical, size);
    _t_WynStrike strikes[2] = {{0, 0, first.glyphID, 0}, {0, 0, second.glyphID, 0}};
    const int32_t scale = static_cast<int32_t>(std::lround(size * kFixedOne));
    int32_t matrix[4] = {scale, 0, 0, scale};
    if (SVGZygPort::WynGetHintedGlyphLocations(m_font, strikes, 2, matrix, m_fixedDesign, nullptr, 0, 0) == 0)
        return SVGAbstractFont::hintedKern(first, second, vertical, size);
    TLGlyph measured = first;
    getGlyphMetrics(false, measured, size, size);
    return measured.advanceX - (strikes[1].x - strikes[0].x) / kFixedOne;
}
