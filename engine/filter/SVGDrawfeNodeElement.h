// The bases of every filter primitive element: at once an element of the
// document and a node of its filter's graph. They carry the primitive
// subregion, the "result" name, the lookup of "in" and "in2" among the
// preceding primitives and the standard inputs, and the propagation of
// reference counts, channel masks and the BackgroundImage question
// through the graph.
#ifndef SVG_DRAW_FE_NODE_ELEMENT_H
#define SVG_DRAW_FE_NODE_ELEMENT_H

#include <cstdint>
#include <vector>

#include "SVGDrawfeNode.h"
#include "SVGElementClasses.h"
#include "SVGElementImpl.h"

class SVGDrawfeNodeElement : public SVGElementImpl, public SVGDrawfeNode {
public:
    // The element flag that marks a filter primitive.
    static constexpr unsigned int kPrimitiveFlag = kFilterPrimitive;

    SVGDrawfeNodeElement(const SVGElementArguments& arguments, unsigned long presentationMask,
                         bool premultiplied, int alphaOnly);
    SVGDrawfeNodeElement(const SVGDrawfeNodeElement& other);

    // Binds the node to its parent filter element (none otherwise).
    void OnInsertionInDocument() override;
    void OnRemovalFromDocument() override;
    // A change redraws the filter and everything that uses it.
    void setElementChanged(bool changed, bool notifyParent) override;

    bool incReferenceCount(bool premultiplied) override;
    void setChannelReferences(int mask) override;
    // Whether the graph up to this primitive reads BackgroundImage.
    bool referencesBackgroundImage() override;
    void getSubRegionPixelArea(int& x1, int& y1, int& x2, int& y2) override;
    void calculateSubRegion(SVGPort* port) override;

    // The nodes the primitive reads, each once.
    virtual void collectInputs(std::vector<SVGDrawfeNode*>& inputs) const {}
    // The work of one evaluation for each pixel of the pass, in steps of
    // one kernel entry: the entries of its kernel, or what its pixel
    // arithmetic costs in such steps. Asked during a pass, once the
    // primitive matrix is set.
    virtual uint64_t kernelSize() const { return 1; }

    // The node an input name denotes: a standard input, else the last
    // preceding primitive whose result has the name (the previous one for
    // an empty name, SourceGraphic when there is none); null for a name
    // that matches nothing.
    SVGDrawfeNode* findNamedNode(const XPString& name) const;
    // Replaces the subregion's sides that the attributes specify.
    void getExplicitSubRegion(SVGPort* port);

    const SVGLength* getSubRegionX() const;
    const SVGLength* getSubRegionY() const;
    const SVGLength* getSubRegionWidth() const;
    const SVGLength* getSubRegionHeight() const;
    XPString getResultName() const;
    XPString getSourceName() const;
    XPString getSource2Name() const;

protected:
    // Adds the channels of `mask` to the node's own; false when it had
    // them all already, so that the inputs need not hear of it again.
    bool addChannelReferences(int mask);
    // A string attribute of the element (empty when not given).
    XPString stringAttribute(int atom) const;
    // The subregion a primitive without inputs has: the filter region.
    void useFilterRegion();
};

// A primitive with the input "in".
class SVGDrawfeNodeOneInputElement : public SVGDrawfeNodeElement {
public:
    using SVGDrawfeNodeElement::SVGDrawfeNodeElement;

    bool incReferenceCount(bool premultiplied) override;
    void setChannelReferences(int mask) override;
    void calculateSubRegion(SVGPort* port) override;
    void collectInputs(std::vector<SVGDrawfeNode*>& inputs) const override;

    SVGDrawfeNode* getInput() const { return findNamedNode(getSourceName()); }
};

// A primitive with the inputs "in" and "in2".
class SVGDrawfeNodeTwoInputElement : public SVGDrawfeNodeOneInputElement {
public:
    using SVGDrawfeNodeOneInputElement::SVGDrawfeNodeOneInputElement;

    bool incReferenceCount(bool premultiplied) override;
    void calculateSubRegion(SVGPort* port) override;
    void collectInputs(std::vector<SVGDrawfeNode*>& inputs) const override;
    // Both inputs are asked for the requested area.
    void calculateInputRegion(SVGPort* port, SVGInt32Rect& needed,
                              const SVGInt32Rect& requested) override;

    SVGDrawfeNode* getInput2() const { return findNamedNode(getSource2Name()); }

protected:
    // Both inputs' premultiplied pixels for this pass, in the primitive's
    // colour space; false, holding neither, when an input, the pass
    // memory or either output is missing.
    bool getPremultipliedInputs(unsigned char*& first, unsigned char*& second);
};

#endif // SVG_DRAW_FE_NODE_ELEMENT_H
