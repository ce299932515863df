// What the drawing layer's mask step asks of a mask element: to draw its
// content into the mask port the step prepared, and a mark that catches a
// mask reached again inside its own content. The filter layer implements
// the class (and registers its maker); the mask's region and units are
// read by the mask step from its attributes.
#ifndef SVG_MASK_ELEMENT_BASE_H
#define SVG_MASK_ELEMENT_BASE_H

#include "SVGElementImpl.h"

class SVGMaskElementBase : public SVGElementImpl {
public:
    using SVGElementImpl::SVGElementImpl;
    // A copy is not busy masking.
    SVGMaskElementBase(const SVGMaskElementBase& other) : SVGElementImpl(other) {}

    int getClass() const override { return 89; }

    // Draws the mask's content into the port.
    virtual void mask(SVGPort* port, ValuesBlockSelector block) = 0;

    // Taken while the mask's content is drawn: a mask reached again inside
    // its own content is a reference cycle and masks nothing in.
    bool& busyMark() { return m_masking; }

private:
    bool m_masking = false;
};

#endif // SVG_MASK_ELEMENT_BASE_H
