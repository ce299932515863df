// Stand-in for the text and CDATA node class of SVG documents until text
// layout exists: a DOM text node made by the drawing document's factory.
#ifndef SVG_DRAW_TEXT_NODE_H
#define SVG_DRAW_TEXT_NODE_H

#include "XPText.h"

class SVGDrawDocument;

class SVGDrawTextNode : public XPText {
public:
    // The `count` bytes of `text` from `start`.
    SVGDrawTextNode(SVGDrawDocument* document, const XPString& text, int start, int count);
    // The `count` bytes at `bytes`, `count` above 0.
    SVGDrawTextNode(SVGDrawDocument* document, const char* bytes, int32_t count);
    SVGDrawTextNode(const SVGDrawTextNode& other) = default;

    XPNode* cloneNodeShallow() const override { return new SVGDrawTextNode(*this); }
};

#endif // SVG_DRAW_TEXT_NODE_H
