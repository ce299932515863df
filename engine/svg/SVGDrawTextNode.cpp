/*
 * Passes text to the DOM text node, either as part of a string or as raw bytes.
 */
#include "SVGDrawTextNode.h"

#include "SVGDrawDocument.h"

// Negative values become 0, since converted to unsigned a -1 would turn into 4294967295.
SVGDrawTextNode::SVGDrawTextNode(SVGDrawDocument* document, const XPString& text, int start,
                                 int count)
    : XPText(document, text, start < 0 ? 0u : static_cast<uint32_t>(start),
             count < 0 ? 0u : static_cast<uint32_t>(count))
{
}

SVGDrawTextNode::SVGDrawTextNode(SVGDrawDocument* document, const char* bytes, int32_t count)
    : XPText(document, bytes, count)
{
}
