// feComposite: "in" laid onto "in2" with a Porter-Duff operator or the
// arithmetic combination of k1 to k4, on premultiplied pixels, in place
// in the in2 buffer. compositeImages is the routine feMerge shares.
#ifndef SVG_DRAW_FE_COMPOSITE_ELEMENT_H
#define SVG_DRAW_FE_COMPOSITE_ELEMENT_H

#include "SVGDrawfeNodeElement.h"

class SVGDrawfeCompositeElement : public SVGDrawfeNodeTwoInputElement {
public:
    enum Operator { kOver = 0, kIn = 1, kOut = 2, kAtop = 3, kXor = 4, kArithmetic = 5 };

    explicit SVGDrawfeCompositeElement(const SVGElementArguments& arguments);
    SVGDrawfeCompositeElement(const SVGDrawfeCompositeElement& other) = default;

    XPNode* cloneNodeShallow() const override { return new SVGDrawfeCompositeElement(*this); }

    unsigned char* generateOutput() override;
    // "in" and "out" read only the alpha of in2; "arithmetic" reads the
    // requested channels of both; the others need alpha as well.
    void setChannelReferences(int mask) override;

    int getOperator() const;
    float getK1() const;
    float getK2() const;
    float getK3() const;
    float getK4() const;

    // Composites the source (A) onto the destination (B) in place over
    // columns x1 to x2 - 1 and rows y1 to y2 - 1 of premultiplied buffers
    // of the rectangle's size. An operator not listed is "over".
    static void compositeImages(int op, const SVGInt16Rect& rect, const unsigned char* source,
                                unsigned char* destination, int x1, int y1, int x2, int y2,
                                float k1, float k2, float k3, float k4);
};

#endif // SVG_DRAW_FE_COMPOSITE_ELEMENT_H
