// Directories of content drawn away from its place in the tree: a use
// instance (also the content of an feImage, an SVG-font glyph or a
// sprite), and the content of a mask or filter reached from one entry. In
// these, whatever is looked up is made unless the caller forbids it.
#ifndef SVG_USE_U_DIRECTORY_ENTRY_H
#define SVG_USE_U_DIRECTORY_ENTRY_H

#include "UDirectory.h"

class SVGUseUDirectoryEntry : public UDirectory {
public:
    // The directory of the instance drawn by `element` inside `parent`.
    SVGUseUDirectoryEntry(UDirectory* parent, SVGElementImpl* element)
        : UDirectory(parent, element)
    {
    }

    // Adds kCreate unless the flags hold kDoNotCreate.
    UDirectoryEntry* findEntry(const SVGElementImpl* element, int flags) override;
};

// The content of a mask or filter used by one entry. It belongs to that
// entry, sits beside it in its parent directory and has no element.
class SVGIndirectReferenceUDirectory : public SVGUseUDirectoryEntry {
public:
    explicit SVGIndirectReferenceUDirectory(UDirectory* parent)
        : SVGUseUDirectoryEntry(parent, nullptr)
    {
    }
};

#endif // SVG_USE_U_DIRECTORY_ENTRY_H
