// The a element with the text-span role: outside text it is the rendering
// layer's link group; inside a text element it is a span of the text's
// layout (type 5) and draws as one. The text layer makes every a element
// of this class.
#ifndef SVG_TEXT_ANCHOR_ELEMENT_H
#define SVG_TEXT_ANCHOR_ELEMENT_H

#include "SVGDrawGroupElement.h"
#include "SVGGenericTextSpan.h"

class SVGTextAnchorElement : public SVGDrawAElement, public SVGGenericTextSpan {
public:
    explicit SVGTextAnchorElement(const SVGElementArguments& arguments);
    SVGTextAnchorElement(const SVGTextAnchorElement& other);
    SVGTextAnchorElement& operator=(const SVGTextAnchorElement&) = delete;

    XPNode* cloneNodeShallow() const override;
    // A new place in the document: no record indexes the element yet.
    void OnInsertionInDocument() override;
    void draw(SVGPort* port, ValuesBlockSelector block) override;

    XPNode* getSVGDrawNode() const override;
    SVGElementImpl* getSVGElementImpl() const override;
    int32_t getTextType() const override { return kSVGTextTypeA; }
    bool isTextSpan() const override { return true; }
};

#endif // SVG_TEXT_ANCHOR_ELEMENT_H
