// feOffset: moves its input by (dx, dy) whole device pixels, in place in
// the input's buffer. It works on plain (not premultiplied) pixels.
#ifndef SVG_DRAW_FE_OFFSET_ELEMENT_H
#define SVG_DRAW_FE_OFFSET_ELEMENT_H

#include "SVGDrawfeNodeElement.h"

class SVGDrawfeOffsetElement : public SVGDrawfeNodeOneInputElement {
public:
    explicit SVGDrawfeOffsetElement(const SVGElementArguments& arguments);
    SVGDrawfeOffsetElement(const SVGDrawfeOffsetElement& other) = default;

    int getClass() const override { return 46; }
    XPNode* cloneNodeShallow() const override { return new SVGDrawfeOffsetElement(*this); }

    unsigned char* generateOutput() override;
    // Asks the input for the requested area moved back by the shift.
    void calculateInputRegion(SVGPort* port, SVGInt32Rect& needed,
                              const SVGInt32Rect& requested) override;

    // The numbers of dx and dy as written; their units are not converted.
    float getDX() const;
    float getDY() const;

private:
    // The device offset of this pass (through the primitive matrix).
    void deviceOffset(float& ox, float& oy) const;
};

#endif // SVG_DRAW_FE_OFFSET_ELEMENT_H
