// Atoms of the attributes that gradients, patterns, markers, clip paths
// and use elements read from their value blocks.
#ifndef SVG_REFERENCE_ATOMS_H
#define SVG_REFERENCE_ATOMS_H

enum SVGReferenceAtom : int {
    kRefAtomClipPathUnits = 125,
    kRefAtomCx = 148,
    kRefAtomCy = 149,
    kRefAtomFx = 258,
    kRefAtomFy = 259,
    kRefAtomGradientTransform = 272,
    kRefAtomGradientUnits = 273,
    kRefAtomHeight = 281,
    kRefAtomHref = 290, // of XLink
    kRefAtomMarkerUnits = 360,
    kRefAtomMarkerWidth = 361,
    kRefAtomMarkerHeight = 362,
    kRefAtomOffset = 411,
    kRefAtomOrient = 442,
    kRefAtomPatternTransform = 462,
    kRefAtomPatternUnits = 463,
    kRefAtomPatternContentUnits = 464,
    kRefAtomPreserveAspectRatio = 479,
    kRefAtomR = 488,
    kRefAtomRefX = 494,
    kRefAtomRefY = 495,
    kRefAtomSpreadMethod = 556,
    kRefAtomViewBox = 666,
    kRefAtomWidth = 681,
    kRefAtomX = 685,
    kRefAtomX1 = 689,
    kRefAtomX2 = 690,
    kRefAtomY = 716,
    kRefAtomY1 = 717,
    kRefAtomY2 = 718
};

#endif // SVG_REFERENCE_ATOMS_H
