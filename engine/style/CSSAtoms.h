// The fixed texts of the atom table that the CSS object model writes and
// compares, named by their atom ids.
#ifndef CSS_ATOMS_H
#define CSS_ATOMS_H

#include "XPString.h"

enum CSSAtomID : long {
    kCSSAtomEmpty = 0,
    kCSSAtomAll = 60,
    kCSSAtomICCColor = 294,
    kCSSAtomInherit = 303,
    kCSSAtomImportant = 310,
    kCSSAtomRect = 492,
    kCSSAtomSVGStylableNamespace = 590,
    kCSSAtomSVGNamespace = 591,
    kCSSAtomXMLNamespace = 707
};

// The atom's text. Falls back to the fixed vocabulary itself when the table
// has not been built yet, so that comparisons with these words never
// silently fail against a null atom.
XPString CSSAtomText(CSSAtomID id);

#endif // CSS_ATOMS_H
