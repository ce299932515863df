// Baselines of a font-engine font, for glyphs turned in any of the four
// orientations of horizontal and vertical text.
#include "SVGWynFont.h"

#include "SVGZygPort.h"

namespace {

constexpr float kFixedOne = 65536.0f;
// The engine is asked at size 10, where its answers keep some precision.
constexpr int32_t kBaselineSize = 10;

bool isQuarterTurn(SVGGlyphOrientation orientation)
{
    return orientation == kSVGGlyphOrientation90 || orientation == kSVGGlyphOrientation270;
}

} // namespace

float SVGWynFont::engineBaseline(WynBaseline code, bool across) const
{
    if (!m_font)
        return 0;
    int32_t matrix[4] = {kBaselineSize * 65536, 0, 0, kBaselineSize * 65536};
    int32_t point[2] = {};
    if (SVGZygPort::WynTranslateBaseline(m_font, nullptr, 0, point, 1, matrix, 0, code, across ? 1 : 0) == 0)
        return 0;
    return (across ? point[0] : point[1]) / kFixedOne / kBaselineSize;
}

float SVGWynFont::getBaselineOffset(bool vertical, SVGGlyphOrientation orientation,
                                    SVGBaselineIdentifier baseline) const
{
    const bool across = vertical != isQuarterTurn(orientation);
    // Glyphs turned upside down relative to the line see their baselines
    // from the other side.
    const bool flipped = orientation == kSVGGlyphOrientation180 ||
                         (!vertical && orientation == kSVGGlyphOrientation90) ||
                         (vertical && orientation == kSVGGlyphOrientation270);
    const bool turnedInVertical = vertical && isQuarterTurn(orientation);
    // The engine gives where a baseline lies (y up, or along x across a
    // vertical line); the offset is the move that brings it onto the
    // line. Across a horizontal line y up already runs against the page;
    // across a vertical one the position lies along the page's x (turned
    // glyphs included), so the move is its opposite.
    auto fromEngine = [&](WynBaseline code) {
        float offset = engineBaseline(code, across);
        if (flipped)
            offset = -offset;
        return vertical ? -offset : offset;
    };

    switch (baseline) {
    case kSVGBaselineTop:
    case kSVGBaselineBeforeEdge:
    case kSVGBaselineTextTop:
    case kSVGBaselineTextBeforeEdge:
    case kSVGBaselineHanging:
        return fromEngine(flipped ? kWynBaselineBottom : kWynBaselineTop);
    case kSVGBaselineBottom:
    case kSVGBaselineAfterEdge:
    case kSVGBaselineTextBottom:
    case kSVGBaselineTextAfterEdge:
    case kSVGBaselineIdeographic:
        return fromEngine(flipped ? kWynBaselineTop : kWynBaselineBottom);
    case kSVGBaselineCentral:
    case kSVGBaselineMathematical:
        return fromEngine(kWynBaselineCenter);
    case kSVGBaselineAlphabetic: {
        if (!flipped)
            return fromEngine(kWynBaselineRoman);
        // Turned over, the glyph's own alphabetic baseline lies on the
        // other side of its centre, from which the line's is measured.
        const float offset =
            engineBaseline(kWynBaselineCenter, across) * -2 + engineBaseline(kWynBaselineRoman, across);
        return turnedInVertical ? -offset : offset;
    }
    case kSVGBaselineMiddle:
        if (across)
            return 0;
        return flipped ? getXHeight() * 0.5f - getAscent() : getXHeight() * 0.5f;
    }
    return 0;
}
