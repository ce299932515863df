// The element classes the drawing document's factories make, and how a
// factory reaches the class: through a maker registered by the layer that
// implements the class (at library load), so that this layer never names
// a drawing, text, filter or animation class. A class whose layer has not
// registered a maker yet is built as a placeholder of that name
// (SVGPlaceholderElements.h).
#ifndef SVG_ELEMENT_CLASSES_H
#define SVG_ELEMENT_CLASSES_H

#include "XPString.h"

class CTraitContainer;
class SVGDrawDocument;
class SVGElementImpl;
class XPNamedNodeMap;
class XPNamespace;

// X(class, presentation-attribute groups, flag bits of the element base,
//   element type, object-model class number) for every class of the
//   element table. The groups, flags and types are those the classes give
//   themselves; where a class's number depends on its element name, the
//   number of the interface the names share.
#define SVG_ELEMENT_CLASS_LIST(X)                                          \
    X(SVGDrawAElement, 0x3fff, 0x0004, 0, 95)                              \
    X(SVGDrawTextContainerElement, 0, 0, 1, 72)                            \
    X(SVGAltGlyphDefElementImpl, 0, 0x4000, 0, 79)                         \
    X(SVGDrawAnimateElement, 0, 0x4000, 0, 98)                             \
    X(SVGDrawAnimateColorElement, 0, 0x4000, 0, 101)                       \
    X(SVGDrawAnimateMotionElement, 0, 0x4000, 0, 100)                      \
    X(SVGDrawAnimateTransformElement, 0, 0x4000, 0, 102)                   \
    X(SVGDrawCircleElement, 0x89, 0, 0, 67)                                \
    X(SVGDrawClipPathElement, 0x18a9, 0x4004, 0, 88)                       \
    X(SVGColorProfileElementImpl, 0, 0x4000, 0, 82)                        \
    X(SVGFontFaceReferenceElementImpl, 0, 0x4000, 0, 46)                   \
    X(SVGDrawDefsElement, 0x3fff, 0x4004, 0, 55)                           \
    X(SVGDescElementImpl, 0, 0, 0, 56)                                     \
    X(SVGDrawEllipseElement, 0x89, 0, 0, 68)                               \
    X(SVGDrawfeBlendElement, 0x10, 0x0008, 0, 46)                          \
    X(SVGDrawfeColorMatrixElement, 0x10, 0x0008, 0, 46)                    \
    X(SVGDrawfeComponentTransferElement, 0x10, 0x0008, 0, 46)              \
    X(SVGDrawfeCompositeElement, 0x10, 0x0008, 0, 46)                      \
    X(SVGDrawfeConvolveMatrixElement, 0x10, 0x0008, 0, 46)                 \
    X(SVGDrawfeDiffuseLightingElement, 0x211, 0x0008, 0, 91)               \
    X(SVGDrawfeDisplacementMapElement, 0x10, 0x0008, 0, 46)                \
    X(SVGfeLightSourceElementImpl, 0, 0, 0, 46)                            \
    X(SVGDrawfeFloodElement, 0x15, 0x0008, 0, 92)                          \
    X(SVGfeFuncElementImpl, 0, 0, 0, 46)                                   \
    X(SVGDrawfeGaussianBlurElement, 0x10, 0x0008, 0, 46)                   \
    X(SVGDrawfeImageElement, 0x3fff, 0x0008, 0, 93)                        \
    X(SVGDrawfeMergeElement, 0x10, 0x0008, 0, 46)                          \
    X(SVGfeMergeNodeElementImpl, 0, 0, 0, 46)                              \
    X(SVGDrawfeMorphologyElement, 0x10, 0x0008, 0, 46)                     \
    X(SVGDrawfeOffsetElement, 0x10, 0x0008, 0, 46)                         \
    X(SVGDrawfeSpecularLightingElement, 0x211, 0x0008, 0, 94)              \
    X(SVGDrawfeTileElement, 0x10, 0x0008, 0, 46)                           \
    X(SVGDrawfeTurbulenceElement, 0x10, 0x0008, 0, 46)                     \
    X(SVGDrawFilterElement, 0x3fff, 0x4000, 0, 90)                         \
    X(SVGFontElementImpl, 0x3fff, 0x4000, 0, 103)                          \
    X(SVGFontFaceElementImpl, 0, 0x4000, 0, 108)                           \
    X(SVGDrawGroupElement, 0x3fff, 0x0004, 0, 54)                          \
    X(SVGGenericGlyphElementImpl, 0x3fff, 0x4000, 0, 46)                   \
    X(SVGGlyphRefElementImpl, 0x3fff, 0x4000, 0, 80)                       \
    X(SVGKernElementImpl, 0, 0x4000, 0, 46)                                \
    X(SVGDrawImageElement, 0x2181, 0, 0, 60)                               \
    X(SVGDrawLineElement, 0x489, 0, 0, 69)                                 \
    X(SVGDrawLinearGradientElement, 0x41, 0x4000, 0, 84)                   \
    X(SVGDrawMarkerElement, 0x3fff, 0x4004, 0, 81)                         \
    X(SVGDrawMaskElement, 0x3fff, 0x4000, 0, 89)                           \
    X(SVGDrawMetadataElement, 0, 0x0004, 0, 46)                            \
    X(SVGMPathElementImpl, 0, 0x4000, 0, 46)                               \
    X(SVGDrawPathElement, 0x489, 0, 0, 65)                                 \
    X(SVGDrawPatternElement, 0x3fff, 0x4004, 0, 87)                        \
    X(SVGDrawPolygonElement, 0x489, 0, 0, 71)                              \
    X(SVGDrawPolylineElement, 0x489, 0, 0, 70)                             \
    X(SVGDrawRadialGradientElement, 0x41, 0x4000, 0, 85)                   \
    X(SVGDrawRectElement, 0x89, 0, 0, 66)                                  \
    X(SVGScriptElementImpl, 0, 0x4000, 0, 96)                              \
    X(SVGDrawSetElement, 0, 0x4000, 0, 99)                                 \
    X(SVGGradientStopElementImpl, 0x41, 0, 0, 86)                          \
    X(SVGStyleElementImpl, 0, 0x4000, 0, 62)                               \
    X(SVGDrawSVGElement, 0x3fff, 0x0006, 2, 53)                            \
    X(SVGDrawSwitchElement, 0x3fff, 0x0004, 0, 61)                         \
    X(SVGDrawSymbolElement, 0x3fff, 0x4004, 0, 58)                         \
    X(SVGTitleElementImpl, 0, 0, 0, 57)                                    \
    X(SVGDrawUseElement, 0x3fff, 0, 0, 59)                                 \
    X(SVGViewElementImpl, 0, 0x4000, 3, 46)                                \
    X(SVGDrawAnimateClockElement, 0, 0x4000, 0, 97)                        \
    X(SVGDrawAudioElement, 0, 0x4000, 0, 97)

enum class SVGElementClassId : int {
#define SVG_ELEMENT_CLASS_ID(name, groups, flags, type, classNumber) name,
    SVG_ELEMENT_CLASS_LIST(SVG_ELEMENT_CLASS_ID)
#undef SVG_ELEMENT_CLASS_ID
        kCount
};

// What every element class's constructor is given.
struct SVGElementArguments {
    const XPString& name;
    const XPString& prefix;
    const XPNamespace* ns;
    XPNamedNodeMap* attributes;
    SVGDrawDocument* document;
    CTraitContainer* traitList;
};

typedef SVGElementImpl* (*SVGElementMaker)(const SVGElementArguments& arguments);

// The layer that implements a class registers its maker at library load;
// null goes back to the placeholder.
void SVGRegisterElementMaker(SVGElementClassId id, SVGElementMaker maker);
// A new element of the class: the registered maker's, else the
// placeholder's.
SVGElementImpl* SVGMakeElement(SVGElementClassId id, const SVGElementArguments& arguments);
// The class's name, as the element table gives it.
const char* SVGElementClassName(SVGElementClassId id);

#endif // SVG_ELEMENT_CLASSES_H
