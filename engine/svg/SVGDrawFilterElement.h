// The filter element: what a "filter" reference must name, and the three
// ways an element with a filter is laid out, moved and drawn through it.
//
// Least form until filter effects exist: the element keeps its values,
// and an element with a filter is laid out, moved and drawn as if it had
// none.
#ifndef SVG_DRAW_FILTER_ELEMENT_H
#define SVG_DRAW_FILTER_ELEMENT_H

#include "SVGElementClasses.h"
#include "SVGElementImpl.h"

class SVGDrawFilterElement : public SVGElementImpl {
public:
    explicit SVGDrawFilterElement(const SVGElementArguments& arguments);
    SVGDrawFilterElement(const SVGDrawFilterElement& other) = default;

    int getClass() const override { return 90; }
    XPNode* cloneNodeShallow() const override;
    void setElementChanged(bool changed, bool notifyParent) override;

    // Writes the element's layout into `layout`.
    virtual void doLayoutFilteredElement(SVGElementImpl* element, SVGPort* port,
                                         ValuesBlockSelector block, SVGLayout& layout, bool forced,
                                         SVGLayoutStatusValue status);
    virtual bool doTransformLayoutFilteredElement(SVGElementImpl* element, SVGPort& port,
                                                  const SVGMatrix& matrix);
    virtual void drawFilteredElement(SVGElementImpl* element, SVGPort* port,
                                     ValuesBlockSelector block);

    // The factories make this class from here on.
    static void registerMaker();
};

#endif // SVG_DRAW_FILTER_ELEMENT_H
