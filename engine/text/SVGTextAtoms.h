// Atoms of the attributes the text content elements read from their value
// blocks.
#ifndef SVG_TEXT_ATOMS_H
#define SVG_TEXT_ATOMS_H

enum SVGTextAtom : int {
    kTextAtomDx = 181,
    kTextAtomDy = 182,
    kTextAtomGlyphRef = 267,
    kTextAtomHref = 290, // of XLink
    kTextAtomRotate = 513,
    kTextAtomStartOffset = 561,
    kTextAtomX = 685,
    kTextAtomY = 716
};

#endif // SVG_TEXT_ATOMS_H
