// The fill and stroke of selected text when it is drawn again over the
// selection's highlight: fixed paints chosen by the selection, at full
// opacity and normal blending, so the highlighted characters read clearly
// whatever the text's own opacity; the stroke is solid. Made on the stack
// for one Show; the paints are not owned.
#ifndef SVG_SELECTED_TEXT_FILL_AND_STROKE_IMPL_H
#define SVG_SELECTED_TEXT_FILL_AND_STROKE_IMPL_H

#include "SVGTextFillAndStroke.h"

class SVGElementImpl;
class SVGPaint;

class SVGSelectedTextFillAndStrokeImpl : public SVGTextFillAndStroke {
public:
    // `element` is the text element whose record is shown; a null paint
    // is not painted. All must outlive this object.
    SVGSelectedTextFillAndStrokeImpl(SVGElementImpl* element, const SVGPaint* fill,
                                     const SVGPaint* stroke)
        : m_element(element), m_fill(fill), m_stroke(stroke)
    {
    }

    bool isFill(SVGPort* port, const _SVGFloatTextRecord* record,
                const CParentLink* link) const override;
    bool isStroke(SVGPort* port, const _SVGFloatTextRecord* record,
                  const CParentLink* link) const override;
    // The held paint as the text element's, alpha 1, normal blending and
    // the run's element's rendering hints (for the stroke also a solid
    // line of the element's width, caps, joins and miter limit). False
    // without a paint, when it cannot be set or the run is not in the tree.
    bool setFill(SVGPort* port, const CTextParentTree& tree,
                 const _SVGFloatTextRecord* record) const override;
    bool setStroke(SVGPort* port, const CTextParentTree& tree,
                   const _SVGFloatTextRecord* record) const override;

private:
    bool setPaint(SVGPort* port, const CTextParentTree& tree, const _SVGFloatTextRecord* record,
                  const SVGPaint* paint, bool fill) const;

    SVGElementImpl* m_element;
    const SVGPaint* m_fill;
    const SVGPaint* m_stroke;
};

#endif // SVG_SELECTED_TEXT_FILL_AND_STROKE_IMPL_H
