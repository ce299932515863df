/*
 * Sets up the port to paint selected text with two fixed paints in place of the text's own.
 * setFill and setStroke both go through setPaint, which resolves the paint against the text
 * element but takes rendering hints and line style from the run's own element, found through the
 * parent tree.
 */
#include "SVGSelectedTextFillAndStrokeImpl.h"

#include "DrawUtils.h"
#include "SVGElementImpl.h"
#include "SVGLength.h"
#include "SVGPaint.h"
#include "SVGTextSpanPaintScope.h"

bool SVGSelectedTextFillAndStrokeImpl::isFill(SVGPort*, const _SVGFloatTextRecord*,
                                              const CParentLink*) const
{
    return m_fill != nullptr;
}

bool SVGSelectedTextFillAndStrokeImpl::isStroke(SVGPort*, const _SVGFloatTextRecord*,
                                                const CParentLink*) const
{
    return m_stroke != nullptr;
}

bool SVGSelectedTextFillAndStrokeImpl::setFill(SVGPort* port, const CTextParentTree& tree,
                                               const _SVGFloatTextRecord* record) const
{
    return setPaint(port, tree, record, m_fill, true);
}

bool SVGSelectedTextFillAndStrokeImpl::setStroke(SVGPort* port, const CTextParentTree& tree,
                                                 const _SVGFloatTextRecord* record) const
{
    return setPaint(port, tree, record, m_stroke, false);
}

bool SVGSelectedTextFillAndStrokeImpl::setPaint(SVGPort* port, const CTextParentTree& tree,
                                                const _SVGFloatTextRecord* record,
                                                const SVGPaint* paint, bool fill) const
{
    if (!paint || !m_element)
        return false;
    SVGTextSpanPaintScope scope(port, tree, record);
    const SVGElementImpl* span = scope.spanElement();
    // A failure returns before alpha, blending or line style are set here, so the caller must not
    // draw with this paint.
    if (!span || !DrawUtils::setFillStrokePaint(*m_element, *paint, port, fill))
        return false;
    const CParentLink* link = scope.spanLink();
    // Alpha and blending follow the paint, so they hold whatever setting the paint did to them.
    port->SetAlpha(1.0f, false);
    port->SetBlendingMode(static_cast<SVGBlendingMode>(0));
    DrawUtils::setRenderingPolicy(*span, link, port);
    // The rest is line style, which a fill does not use.
    if (fill)
        return true;
    port->SetLineDash(0, 0, nullptr);
    // The width is converted for the run's element, with percentages taken of the diagonal;
    // without a value the line is 1 unit wide.
    const SVGLength* width = span->getStrokeWidth(link);
    port->SetLineWidth(
        width ? span->convertSVGLength(port, link, *width, SVGPort::kLengthDiagonal) : 1.0f);
    port->SetLineCap(span->getStrokeLineCap(link));
    port->SetLineJoin(span->getStrokeLineJoin(link));
    port->SetMiterLimit(span->getStrokeMiterLimit(link));
    return true;
}
