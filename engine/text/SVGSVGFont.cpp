#include "SVGSVGFont.h"

#include "SVGRectangle.h"
#include "TLSpan.h"

SVGSVGFont::SVGSVGFont(const XPString& family, const SVGFontProperties& properties,
                       SVGElementImpl* fontElement)
    : SVGAbstractFont(family, properties, false), m_fontElement(fontElement)
{
}

void SVGSVGFont::getBBox(SVGRectangle2* box) const
{
    if (box)
        *box = SVGRectangle2::emptyRect;
}

float SVGSVGFont::getBaselineOffset(bool, SVGGlyphOrientation, SVGBaselineIdentifier) const
{
    return 0;
}

void SVGSVGFont::translateToGlyphs(SVGPort*, TLSpanList*, TLSpan* span, unsigned short*, int,
                                   bool, bool, float, float, SVGContext*)
{
    // A span without glyphs contributes nothing to the line.
    if (span)
        span->releaseGlyphs();
}

bool SVGSVGFont::getGlyphInfo(bool, const XPString&, float, float, TLGlyph*)
{
    return false;
}

float SVGSVGFont::kern(const TLGlyph&, const TLGlyph&, bool) const
{
    return 0;
}
