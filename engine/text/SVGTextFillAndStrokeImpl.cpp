/*
 * Decides whether a run of text has a fill or a stroke, and sets one of them on the port ahead of
 * painting. Both setters run through setPaint, which resolves the run to its element and link,
 * sets that element's paint as the text element's, then adds the remaining parameters read from
 * the run's own element. The two queries use the link the caller passes in, while the setters find
 * theirs through the tree.
 */
#include "SVGTextFillAndStrokeImpl.h"

#include <memory>
#include <new>

#include "DrawUtils.h"
#include "SVGElementImpl.h"
#include "SVGGenericTextSpan.h"
#include "SVGPaint.h"
#include "SVGRGBAQuad.h"
#include "SVGTextRecord.h"
#include "SVGTextSpanPaintScope.h"

namespace {

SVGElementImpl* runElement(const _SVGFloatTextRecord* record)
{
    // A null record or a run without a span yields null, which both queries turn into false.
    return record && record->span ? record->span->getSVGElementImpl() : nullptr;
}

} // namespace

bool SVGTextFillAndStrokeImpl::isFill(SVGPort*, const _SVGFloatTextRecord* record,
                                      const CParentLink* link) const
{
    const SVGElementImpl* element = runElement(record);
    return element && element->isFill(link);
}

bool SVGTextFillAndStrokeImpl::isStroke(SVGPort*, const _SVGFloatTextRecord* record,
                                        const CParentLink* link) const
{
    const SVGElementImpl* element = runElement(record);
    return element && element->isStroke(link);
}

bool SVGTextFillAndStrokeImpl::setFill(SVGPort* port, const CTextParentTree& tree,
                                       const _SVGFloatTextRecord* record) const
{
    return setPaint(port, tree, record, true);
}

bool SVGTextFillAndStrokeImpl::setStroke(SVGPort* port, const CTextParentTree& tree,
                                         const _SVGFloatTextRecord* record) const
{
    return setPaint(port, tree, record, false);
}

bool SVGTextFillAndStrokeImpl::setPaint(SVGPort* port, const CTextParentTree& tree,
                                        const _SVGFloatTextRecord* record, bool fill) const
{
    if (!m_element)
        return false;
    // Must live until the method returns: the port's parent links are the caller's again
    // afterwards, on the early returns too.
    SVGTextSpanPaintScope scope(port, tree, record);
    const SVGElementImpl* span = scope.spanElement();
    if (!span)
        return false;
    const CParentLink* link = scope.spanLink();
    const SVGPaint* paint = fill ? span->getFill(link) : span->getStroke(link);
    if (!paint)
        return false;

    // The paint is set as the text element's, which would take
    // currentColor from the text element's "color"; a span's currentColor
    // means its own.
    std::unique_ptr<SVGPaint> own;
    if (paint->hasCurrent()) {
        if (const SVGRGBAQuad* color = span->getColor(link)) {
            // A copy, because the resolved paint is const and belongs to the element's style. It
            // has to stay alive until setFillStrokePaint is done, as `paint` now points at it.
            own.reset(new (std::nothrow) SVGPaint(*paint));
            if (!own)
                return false;
            own->setRGB(color->r, color->g, color->b);
            paint = own.get();
        }
    }
    if (!DrawUtils::setFillStrokePaint(*m_element, *paint, port, fill))
        return false;
    DrawUtils::setCommonFillAndStrokeParameters(*span, link, port, fill);
    // The span is passed, not the text element, so em lengths follow its font size: 0.1em at 20 is
    // a width of 2.
    if (!fill)
        DrawUtils::setStrokeSpecificParameters(*span, link, *span, port);
    return true;
}
