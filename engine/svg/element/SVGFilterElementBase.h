// What the element layer and the drawing layer ask of a filter element: an
// element whose "filter" names one is laid out, moved and drawn through
// it instead of on its own. The filter layer implements the class (and
// registers its maker); without it a "filter" element is a placeholder,
// which no reference resolves to, and filtered elements draw as if they
// had no filter.
#ifndef SVG_FILTER_ELEMENT_BASE_H
#define SVG_FILTER_ELEMENT_BASE_H

#include "SVGElementImpl.h"

class SVGFilterElementBase : public SVGElementImpl {
public:
    using SVGElementImpl::SVGElementImpl;

    int getClass() const override { return 90; }

    // Lays the element out through the filter and writes its device
    // bounds into `layout`; false when an intermediate image could not be
    // made.
    virtual bool doLayoutFilteredElement(SVGElementImpl* element, SVGPort* port,
                                         ValuesBlockSelector block, SVGLayout& layout,
                                         bool forced, SVGLayoutStatusValue status) = 0;
    // The transform shortcut of the element and of the filter's content.
    virtual bool doTransformLayoutFilteredElement(SVGElementImpl* element, SVGPort& port,
                                                  const SVGMatrix& matrix) = 0;
    // Draws the element through the filter into the port, which already
    // carries the element's transform.
    virtual void drawFilteredElement(SVGElementImpl* element, SVGPort* port,
                                     ValuesBlockSelector block) = 0;
    // Whether the filter's result reads what lies under the element, so
    // that content under it cannot be drawn apart from it.
    virtual bool referencesBackgroundImage() = 0;
};

#endif // SVG_FILTER_ELEMENT_BASE_H
