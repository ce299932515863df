// feMerge: the inputs its feMergeNode children name, each laid over the
// ones before it ("over"), on premultiplied pixels, in place in the
// first input's buffer. Children naming nothing are skipped.
#ifndef SVG_DRAW_FE_MERGE_ELEMENT_H
#define SVG_DRAW_FE_MERGE_ELEMENT_H

#include "SVGDrawfeNodeElement.h"

class SVGDrawfeMergeElement : public SVGDrawfeNodeElement {
public:
    explicit SVGDrawfeMergeElement(const SVGElementArguments& arguments);
    SVGDrawfeMergeElement(const SVGDrawfeMergeElement& other) = default;

    XPNode* cloneNodeShallow() const override { return new SVGDrawfeMergeElement(*this); }

    unsigned char* generateOutput() override;
    void calculateInputRegion(SVGPort* port, SVGInt32Rect& needed,
                              const SVGInt32Rect& requested) override;
    // On the first reference, one on each node's input (twice for an
    // input named twice).
    bool incReferenceCount(bool premultiplied) override;
    // Every input: the requested channels and alpha.
    void setChannelReferences(int mask) override;
    void collectInputs(std::vector<SVGDrawfeNode*>& inputs) const override;
    uint64_t kernelSize() const override;
    // The union of the inputs' subregions (the filter region without
    // any), then the element's own attributes.
    void calculateSubRegion(SVGPort* port) override;

private:
    // Calls `function` with the input of every feMergeNode child that names
    // one, in document order.
    template <class Function>
    void forEachInput(Function function) const;
};

#endif // SVG_DRAW_FE_MERGE_ELEMENT_H
