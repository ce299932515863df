// Atom ids of the attribute and element names the element classes of this
// layer read their values by.
#ifndef SVG_ELEMENT_ATOMS_H
#define SVG_ELEMENT_ATOMS_H

enum SVGElementAtom : int {
    kElementAtomEnableZoomAndPanControls = 48,
    kElementAtomAzimuth = 90,
    kElementAtomD = 150,
    kElementAtomElevation = 184,
    kElementAtomFeDistantLight = 211,
    kElementAtomFePointLight = 223,
    kElementAtomFeSpotLight = 225,
    kElementAtomHref = 290,
    kElementAtomIn = 299,
    kElementAtomLimitingConeAngle = 343,
    kElementAtomPointsAtX = 471,
    kElementAtomPointsAtY = 472,
    kElementAtomPointsAtZ = 473,
    kElementAtomPreserveAspectRatio = 479,
    kElementAtomSpecularExponent = 554,
    kElementAtomType = 638,
    kElementAtomViewBox = 666,
    kElementAtomX = 685,
    kElementAtomY = 716,
    kElementAtomZ = 722,
    kElementAtomZoomAndPan = 726
};

#endif // SVG_ELEMENT_ATOMS_H
