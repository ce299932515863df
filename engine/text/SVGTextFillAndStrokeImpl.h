// The fill and stroke of laid-out text as the document styles it: each run
// is painted with the paints of the element that owns its characters (a
// tspan's own fill wins over its text's), while gradients and patterns
// span the whole text element's box. Made on the stack for one Show.
#ifndef SVG_TEXT_FILL_AND_STROKE_IMPL_H
#define SVG_TEXT_FILL_AND_STROKE_IMPL_H

#include "SVGTextFillAndStroke.h"

class SVGElementImpl;

class SVGTextFillAndStrokeImpl : public SVGTextFillAndStroke {
public:
    // `element` is the text element whose record is shown; it must outlive
    // this object.
    explicit SVGTextFillAndStrokeImpl(SVGElementImpl* element) : m_element(element) {}

    // The run's element has a fill paint other than none.
    bool isFill(SVGPort* port, const _SVGFloatTextRecord* record,
                const CParentLink* link) const override;
    // The run's element has a stroke paint other than none and a stroke
    // width above 0.
    bool isStroke(SVGPort* port, const _SVGFloatTextRecord* record,
                  const CParentLink* link) const override;
    // The run's element's paint and its opacity, blending, colour
    // interpolation and rendering hints (for the stroke also its width,
    // dashes, caps, joins and miter limit). False, with nothing to paint,
    // when the paint cannot be set or the run is not in the tree.
    bool setFill(SVGPort* port, const CTextParentTree& tree,
                 const _SVGFloatTextRecord* record) const override;
    bool setStroke(SVGPort* port, const CTextParentTree& tree,
                   const _SVGFloatTextRecord* record) const override;

private:
    bool setPaint(SVGPort* port, const CTextParentTree& tree, const _SVGFloatTextRecord* record,
                  bool fill) const;

    SVGElementImpl* m_element;
};

#endif // SVG_TEXT_FILL_AND_STROKE_IMPL_H
