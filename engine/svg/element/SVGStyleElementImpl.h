// The style element: its text, when its type is "text/css", is the
// document's style sheet for as long as the element is in the document.
// The element owns the sheet; its LinkStyle role hands it to scripts.
#ifndef SVG_STYLE_ELEMENT_IMPL_H
#define SVG_STYLE_ELEMENT_IMPL_H

#include "LinkStyle.h"
#include "SVGElementImpl.h"

class SVGStyleElementImpl : public SVGElementImpl, public LinkStyle {
public:
    SVGStyleElementImpl(const XPString& localName, const XPString& prefix, const XPNamespace* ns,
                        XPNamedNodeMap* attributes, SVGDocument* document,
                        CTraitContainer* traitList);
    // The copy has no sheet until its text is read.
    SVGStyleElementImpl(const SVGStyleElementImpl& other);
    // Deletes the sheet.
    ~SVGStyleElementImpl() override;

    // The object-model operations of both roles act on the element, so
    // the element and its LinkStyle view share one peer.
    int getClass() const override { return 62; }
    void setPeer(int framework, void* value, SOMPeerType type) override
    {
        SVGElementImpl::setPeer(framework, value, type);
    }
    void* getPeer(int framework) const override { return SVGElementImpl::getPeer(framework); }
    void* getThis() override { return SVGElementImpl::getThis(); }
    void cleanup() override { SVGElementImpl::cleanup(); }

    XPNode* cloneNodeShallow() const override { return new SVGStyleElementImpl(*this); }
    // An element that had a sheet reads its text again.
    void OnInsertionInDocument() override;
    // The sheet leaves the document (which recascades unless it is going)
    // but stays with the element.
    void OnRemovalFromDocument() override;
    // A new type reads the text again.
    void traitValueChanged(ValuesBlockSelector block, int atom) override;
    void setElementChanged(bool changed, bool notifyParent) override;

    // Replaces the sheet by one parsed from the text and CDATA children
    // (comments left out) when the type is exactly "text/css" and the
    // text is not all blanks; the document then recascades.
    void createStyleSheetFromText();
    // The "media" attribute, when given, becomes the sheet's media list.
    void createMediaListFromMediaAttribute();

    XPString getType() const;
    using LinkStyle::getStyleSheet;

private:
    // Takes the sheet out of the document's list and deletes it; false
    // when there was none.
    bool dropStyleSheet(SVGDocument& document);
};

#endif // SVG_STYLE_ELEMENT_IMPL_H
