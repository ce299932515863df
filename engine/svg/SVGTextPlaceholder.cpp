// The text placeholder's stand-in search (SVGPlaceholderElements.h).
#include "SVGPlaceholderElements.h"

#include "XPBranchWalk.h"
#include "XPUString.h"

namespace {

const unsigned int kBackwards = 1;
const unsigned int kMatchCase = 2;

// The character data below the element, in document order.
XPUString textBelow(const XPNode* element)
{
    XPString text = XPString::emptyNonNullXPString();
    for (const XPNode* node = element->getXPFirstChild(); node;
         node = XPNextInBranch(node, element, true)) {
        const uint16_t type = node->getXPNodeType();
        if (type == TEXT_NODE || type == CDATA_SECTION_NODE)
            text += node->getNodeValue();
    }
    // The nodes' text is joined before the search, so a match may span nodes: "ab" followed by
    // "cd" contains "bc" at 1. Positions count from the start of the joined text.
    return XPUString(text.c_str(), static_cast<long>(text.length()));
}

} // namespace

// The position is both input and output: the search starts from it, and it is overwritten only
// when a match is found. A null position, an empty pattern or an element without text answers
// false.
bool SVGTextPlaceholder::findNext(SVGPort*, const XPUString& pattern, unsigned int flags,
                                  int* position)
{
    if (!position || pattern.unicodeLength() == 0)
        return false;
    XPUString text = textBelow(this);
    const int length = static_cast<int>(text.unicodeLength());
    if (length == 0)
        return false;
    // Lowers a local copy; the document's own text stays as it is.
    if (!(flags & kMatchCase))
        text.inplace_lowercase();
    const bool backwards = (flags & kBackwards) != 0;
    // The position may lie anywhere; only positions inside the text search.
    if (backwards ? *position < 0 : *position >= length)
        return false;
    const int found = text.find(pattern, *position, backwards);
    if (found < 0)
        return false;
    *position = found;
    return true;
}
