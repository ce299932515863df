// Atoms of the attributes and input names the filter code reads.
#ifndef SVG_FILTER_ATOMS_H
#define SVG_FILTER_ATOMS_H

// Gives the attribute, element and input names used by the filters the numbers they are compared
// by. The enumerators convert to int without a cast. Names and numbers both ascend, but with gaps,
// so a new name needs its number written out: without one it would take the value after its
// neighbour's.
enum SVGFilterAtom : int {
    kFilterAtomAmplitude = 69,
    kFilterAtomBackgroundAlpha = 93,
    kFilterAtomBackgroundImage = 94,
    kFilterAtomExponent = 198,
    kFilterAtomFeFuncA = 213,
    kFilterAtomFeFuncB = 214,
    kFilterAtomFeFuncG = 215,
    kFilterAtomFeFuncR = 216,
    kFilterAtomFillPaint = 231,
    kFilterAtomFilterRes = 233,
    kFilterAtomFilterUnits = 234,
    kFilterAtomHeight = 281,
    kFilterAtomIn = 299,
    kFilterAtomIn2 = 300,
    kFilterAtomIntercept = 307,
    kFilterAtomK1 = 316,
    kFilterAtomK2 = 317,
    kFilterAtomK3 = 318,
    kFilterAtomK4 = 319,
    kFilterAtomMode = 382,
    kFilterAtomOffset = 411,
    kFilterAtomOperator = 433,
    kFilterAtomPrimitiveUnits = 481,
    kFilterAtomResult = 509,
    kFilterAtomSlope = 544,
    kFilterAtomSourceAlpha = 550,
    kFilterAtomSourceGraphic = 551,
    kFilterAtomStrokePaint = 579,
    kFilterAtomTableValues = 609,
    kFilterAtomType = 638,
    kFilterAtomValues = 659,
    kFilterAtomWidth = 681,
    kFilterAtomX = 685,
    kFilterAtomY = 716
};

#endif // SVG_FILTER_ATOMS_H
