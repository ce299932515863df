// The title element. The title of the root svg element is the document's
// title: the host is told it whenever that title may have changed.
#ifndef SVG_TITLE_ELEMENT_IMPL_H
#define SVG_TITLE_ELEMENT_IMPL_H

#include "SVGTextHoldingElement.h"

class SVGTitleElementImpl : public SVGTextHoldingElement {
public:
    using SVGTextHoldingElement::SVGTextHoldingElement;
    SVGTitleElementImpl(const SVGTitleElementImpl& other) = default;

    int getClass() const override { return 57; }
    XPNode* cloneNodeShallow() const override { return new SVGTitleElementImpl(*this); }
    void OnInsertionInDocument() override;
    // Whichever title goes, the host is told the document's title without
    // it.
    void OnRemovalFromDocument() override;
    // An edit of the title's text reaches the host.
    void childElementChanged(const SVGInt16Rect& area) override;
    void setElementChanged(bool changed, bool notifyParent) override;

    // A title that is a child of the root element tells the host the
    // document's title.
    void updateTitle();
};

#endif // SVG_TITLE_ELEMENT_IMPL_H
