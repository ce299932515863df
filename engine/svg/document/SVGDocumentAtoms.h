// Atom ids of the fixed texts the document and element layer compares
// names and values with.
#ifndef SVG_DOCUMENT_ATOMS_H
#define SVG_DOCUMENT_ATOMS_H

enum SVGDocumentAtom : int {
    // The maker's extension namespace: the SVG 1.0 form and the versioned
    // forms 2.0 and 3.0.
    kAtomExtensionNamespaceURI = 54,
    kAtomExtensionNamespace2URI = 55,
    kAtomExtensionNamespace3URI = 56,
    // The target of the options processing instruction.
    kAtomKelvoVistane = 57,
    kAtomClass = 120,
    // The feature identifier of the maker's SVG extensions.
    kAtomExtensionFeature = 136,
    kAtomExternalResourcesRequired = 199,
    kAtomHeight = 281,
    kAtomPreserveAspectRatio = 479,
    kAtomRequiredExtensions = 503,
    kAtomRequiredFeatures = 504,
    kAtomStyle = 582,
    kAtomSvg = 588,
    kAtomSymbol = 598,
    kAtomSystemLanguage = 599,
    kAtomTitle = 629,
    kAtomViewBox = 666,
    kAtomWidth = 681,
    // The SVG namespace of the stylable draft of 2000-03-03, and SVG 1.0.
    kAtomSVGStylableNamespaceURI = 590,
    kAtomSVGNamespaceURI = 591,
    kAtomXMLStyleSheet = 711
};

#endif // SVG_DOCUMENT_ATOMS_H
