// Atoms of the attributes and input names the filter code reads.
#ifndef SVG_FILTER_ATOMS_H
#define SVG_FILTER_ATOMS_H

enum SVGFilterAtom : int {
    kFilterAtomBackgroundAlpha = 93,
    kFilterAtomBackgroundImage = 94,
    kFilterAtomFillPaint = 231,
    kFilterAtomFilterRes = 233,
    kFilterAtomFilterUnits = 234,
    kFilterAtomHeight = 281,
    kFilterAtomIn = 299,
    kFilterAtomIn2 = 300,
    kFilterAtomPrimitiveUnits = 481,
    kFilterAtomResult = 509,
    kFilterAtomSourceAlpha = 550,
    kFilterAtomSourceGraphic = 551,
    kFilterAtomStrokePaint = 579,
    kFilterAtomWidth = 681,
    kFilterAtomX = 685,
    kFilterAtomY = 716
};

#endif // SVG_FILTER_ATOMS_H
