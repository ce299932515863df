/*
 * Supplies the defaults a concrete font inherits: line positions and widths derived from its
 * ascent and underline, and kerning scaled from ems. Drawing and measuring go to the port only
 * when getWynFont answers a font, so a font that keeps the null default must override both to draw
 * and measure its glyphs itself.
 */
#include "SVGAbstractFont.h"

#include "SVGPort.h"

SVGAbstractFont::SVGAbstractFont(const XPString& name, const SVGFontProperties& properties,
                                 bool isDefault)
    : m_name(name), m_properties(properties), m_isDefault(isDefault)
{
}

void SVGAbstractFont::release()
{
    if (--m_refCount == 0)
        delete this;
}

float SVGAbstractFont::getStrikethroughPos() const
{
    return getAscent() * 0.5f;
}

float SVGAbstractFont::getStrikethroughWidth() const
{
    return getUnderlineWidth();
}

float SVGAbstractFont::getOverlinePos() const
{
    // The underline position is negative below the baseline, so subtracting it moves up: ascent
    // 0.9 and underline -0.1 give 1.0.
    return getAscent() - getUnderlinePos();
}

float SVGAbstractFont::getOverlineWidth() const
{
    return getUnderlineWidth();
}

float SVGAbstractFont::hintedKern(const TLGlyph& first, const TLGlyph& second, bool vertical,
                                  float size) const
{
    return kern(first, second, vertical) * size;
}

WynFontDict* SVGAbstractFont::getWynFont(int32_t*, const int32_t**, const float**) const
{
    return nullptr;
}

void SVGAbstractFont::render(SVGPort* port, const _SVGFloatTextRecord* record,
                             const CTextParentTree& tree, const SVGTextFillAndStroke* policy) const
{
    if (port && getWynFont(nullptr, nullptr, nullptr))
        port->Show(record, tree, policy);
}

void SVGAbstractFont::getIrregularTextBounds(SVGPort* port, const _SVGFloatTextRecord* record,
                                             const CTextParentTree& tree,
                                             const SVGTextFillAndStroke* policy,
                                             SVGInt16Rect* bounds) const
{
    if (!bounds)
        return;
    // Emptied before the test, so a null port or a null getWynFont leaves an empty box, not the
    // caller's old values.
    bounds->makeEmpty();
    if (port && getWynFont(nullptr, nullptr, nullptr))
        port->UnionWithIrregularShowBounds(record, tree, policy, bounds);
}
