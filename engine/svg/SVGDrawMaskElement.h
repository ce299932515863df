// The mask element: its region ("x", "y", "width", "height"), its units
// ("maskUnits", "maskContentUnits": 0 userSpaceOnUse, 1 objectBoundingBox)
// and its content, which the masking code draws into a mask port.
//
// Least form until masks are built: the element keeps its values and
// draws its children, each through its drawing frame.
#ifndef SVG_DRAW_MASK_ELEMENT_H
#define SVG_DRAW_MASK_ELEMENT_H

#include "SVGElementClasses.h"
#include "SVGElementImpl.h"

class SVGDrawMaskElement : public SVGElementImpl {
public:
    explicit SVGDrawMaskElement(const SVGElementArguments& arguments);
    // A copy is not busy masking.
    SVGDrawMaskElement(const SVGDrawMaskElement& other) : SVGElementImpl(other) {}

    int getClass() const override { return 89; }
    XPNode* cloneNodeShallow() const override;
    void setElementChanged(bool changed, bool notifyParent) override;

    // Draws the mask's children into the port.
    virtual void mask(SVGPort* port, ValuesBlockSelector block);

    // Taken while the mask's content is drawn: a mask reached again inside
    // its own content is a reference cycle and masks nothing in.
    bool& busyMark() { return m_masking; }

    // The factories make this class from here on.
    static void registerMaker();

private:
    bool m_masking = false;
};

#endif // SVG_DRAW_MASK_ELEMENT_H
