// Texts that several element classes read the same way: the XLink href,
// an attribute of the extension namespace, and the character data of an
// element's children.
#ifndef SVG_ELEMENT_TEXTS_H
#define SVG_ELEMENT_TEXTS_H

#include "XPString.h"

class XPElement;
class XPNode;

// The "href" attribute of the XLink namespace, in any of its versions.
XPString SVGXLinkHref(const XPElement& element);
// The attribute of the maker's extension namespace, in any of its versions.
XPString SVGExtensionAttribute(const XPElement& element, const char* name);

// Which children's data makes up an element's text, and how it is joined.
enum class SVGChildText {
    // Text, CDATA and comment children alike, run together.
    kWithComments,
    // Text and CDATA children only, run together (a script's code).
    kWithoutComments,
    // Text and CDATA children only, each followed by one blank (a style
    // sheet: parts never run into one another's tokens).
    kWithoutCommentsBlankAfterEach
};

// The data of the node's character-data children, in child order.
XPString SVGGatherChildText(const XPNode& node, SVGChildText mode);

#endif // SVG_ELEMENT_TEXTS_H
