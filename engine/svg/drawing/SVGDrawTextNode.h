// The text and CDATA node class of SVG documents: a DOM text node made by
// the drawing document's factory. An edit of its data tells the element it
// stands in, so that text laid out from it is laid out again.
#ifndef SVG_DRAW_TEXT_NODE_H
#define SVG_DRAW_TEXT_NODE_H

#include "XPText.h"

class SVGDrawDocument;
class SVGElementImpl;

class SVGDrawTextNode : public XPText {
public:
    // The `count` bytes of `text` from `start`; a negative count takes the
    // rest of the text.
    SVGDrawTextNode(SVGDrawDocument* document, const XPString& text, int start, int count);
    // The `count` bytes at `bytes`, `count` above 0.
    SVGDrawTextNode(SVGDrawDocument* document, const char* bytes, int32_t count);
    SVGDrawTextNode(const SVGDrawTextNode& other) = default;

    XPNode* cloneNodeShallow() const override { return new SVGDrawTextNode(*this); }
    // The maker's extension feature at version 1 (or none), else what a
    // DOM node supports.
    bool supports(const XPString& feature, const XPString& version) const override;

    // The operations of character data and text, each between the host's
    // change calls (closed also when the operation throws), the parent SVG
    // element marked changed after it.
    void setData(const XPString& data) override;
    void appendData(const XPString& data) override;
    void insertData(uint32_t offset, const XPString& data) override;
    void deleteData(uint32_t offset, uint32_t count) override;
    void replaceData(uint32_t offset, uint32_t count, const XPString& data) override;
    XPText* splitText(uint32_t offset) override;

    // The nearest ancestor that is an SVG element, or null.
    SVGElementImpl* getParentElement() const;

private:
    template <class Edit>
    void edit(Edit change);
};

#endif // SVG_DRAW_TEXT_NODE_H
