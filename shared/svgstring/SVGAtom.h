// Fills the atom table with the engine's fixed vocabulary. One instance is
// made first at library load; its destruction releases the table.
#ifndef SVG_ATOM_H
#define SVG_ATOM_H

class SVGAtom {
public:
    static const long kAtomCount = 746;

    SVGAtom();
    ~SVGAtom();

    SVGAtom(const SVGAtom&) = delete;
    SVGAtom& operator=(const SVGAtom&) = delete;

    static void initAtoms();
};

// The texts of atoms 0 to 745, in id order.
extern const char* const gSVGAtomTexts[SVGAtom::kAtomCount];

#endif // SVG_ATOM_H
