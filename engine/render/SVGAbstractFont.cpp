#include "SVGAbstractFont.h"

#include "SVGPort.h"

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
    bounds->makeEmpty();
    if (port && getWynFont(nullptr, nullptr, nullptr))
        port->UnionWithIrregularShowBounds(record, tree, policy, bounds);
}
