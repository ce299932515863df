// Atom ids of the attributes the audio elements read beyond the timing.
#ifndef SVG_MEDIA_ATOMS_H
#define SVG_MEDIA_ATOMS_H

enum SVGMediaAtom : int {
    kMediaAtomDopplerFactor = 178,
    kMediaAtomPan = 459,
    kMediaAtomRolloffFactor = 512,
    kMediaAtomType = 638,
    kMediaAtomVolume = 675,
    kMediaAtomVX = 676,
    kMediaAtomVY = 677,
    kMediaAtomVZ = 678,
    kMediaAtomX = 685,
    kMediaAtomY = 716,
    kMediaAtomZ = 722
};

#endif // SVG_MEDIA_ATOMS_H
