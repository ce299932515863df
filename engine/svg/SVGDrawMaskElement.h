// The mask element: its region ("x", "y", "width", "height"), its units
// ("maskUnits", "maskContentUnits": 0 userSpaceOnUse, 1 objectBoundingBox)
// and its content, which the masking code draws into a mask port.
//
// Least form until filter effects exist: the element keeps its values and
// draws its children, each through its drawing frame.
#ifndef SVG_DRAW_MASK_ELEMENT_H
#define SVG_DRAW_MASK_ELEMENT_H

#include "SVGElementClasses.h"
#include "SVGElementImpl.h"

class SVGDrawMaskElement : public SVGElementImpl {
public:
    explicit SVGDrawMaskElement(const SVGElementArguments& arguments);
    SVGDrawMaskElement(const SVGDrawMaskElement& other) = default;

    int getClass() const override { return 89; }
    XPNode* cloneNodeShallow() const override;
    void setElementChanged(bool changed, bool notifyParent) override;

    // Draws the mask's children into the port.
    virtual void mask(SVGPort* port, ValuesBlockSelector block);

    // The factories make this class from here on.
    static void registerMaker();
};

#endif // SVG_DRAW_MASK_ELEMENT_H
