// Atom ids of the attributes the SVG font elements read their values by.
#ifndef SVG_FONT_ATOMS_H
#define SVG_FONT_ATOMS_H

// Fixes the integer id under which each attribute of the SVG font elements is looked up. The ids
// rise in the alphabetical order of the names but leave gaps, so the constants state their numbers
// instead of counting on from one another. The enum is unscoped over int, so a constant passes
// straight to a lookup that takes an int.
enum SVGFontAtom : int {
    kFontAtomAlphabetic = 62,
    kFontAtomArabic = 76,
    kFontAtomAscent = 80,
    kFontAtomD = 150,
    kFontAtomDescent = 162,
    kFontAtomG1 = 262,
    kFontAtomG2 = 263,
    kFontAtomGlyphName = 268,
    kFontAtomHanging = 278,
    kFontAtomHorizAdvX = 286,
    kFontAtomHorizOriginX = 287,
    kFontAtomHorizOriginY = 288,
    kFontAtomIdeographic = 298,
    kFontAtomK = 315,
    kFontAtomMathematical = 366,
    kFontAtomOrientation = 443,
    kFontAtomOverlinePosition = 453,
    kFontAtomOverlineThickness = 454,
    kFontAtomStrikethroughPosition = 569,
    kFontAtomStrikethroughThickness = 570,
    kFontAtomU1 = 639,
    kFontAtomU2 = 640,
    kFontAtomUnderlinePosition = 644,
    kFontAtomUnderlineThickness = 645,
    kFontAtomUnicode = 647,
    kFontAtomUnitsPerEm = 649,
    kFontAtomVAlphabetic = 655,
    kFontAtomVHanging = 656,
    kFontAtomVIdeographic = 657,
    kFontAtomVMathematical = 658,
    kFontAtomVertAdvY = 660,
    kFontAtomVertOriginX = 661,
    kFontAtomVertOriginY = 662,
    kFontAtomVertTextOrient = 663,
    kFontAtomXHeight = 686
};

#endif // SVG_FONT_ATOMS_H
