// The element classes the drawing document's factories make, and how a
// factory reaches the class: the classes of this layer directly, the
// others through a maker registered by the layer that implements the
// class (at library load), so that this layer never names a drawing,
// text, filter or animation class. A class whose layer has registered no
// maker (its layer is not linked in) is built as a placeholder of that
// name (SVGPlaceholderElements.h).
#ifndef SVG_ELEMENT_CLASSES_H
#define SVG_ELEMENT_CLASSES_H

#include "XPString.h"

class CTraitContainer;
class SVGDrawDocument;
class SVGElementImpl;
class XPNamedNodeMap;
class XPNamespace;

// P or S(class, presentation-attribute groups, flag bits of the element
//   base, element type, object-model class number) for every class of the
//   element table: P for a class of a higher layer, which registers its
//   maker; S for a class of this layer, made directly. The groups, flags
//   and types are those the classes give themselves; where a class's
//   number depends on its element name, the number of the interface the
//   names share.
#define SVG_ELEMENT_CLASS_LIST(P, S)                                       \
    P(SVGDrawAElement, 0x3fff, 0x0004, 0, 95)                              \
    P(SVGDrawTextContainerElement, 0, 0, 1, 72)                            \
    P(SVGAltGlyphDefElementImpl, 0, 0x4000, 0, 79)                         \
    P(SVGDrawAnimateElement, 0, 0x4000, 0, 98)                             \
    P(SVGDrawAnimateColorElement, 0, 0x4000, 0, 101)                       \
    P(SVGDrawAnimateMotionElement, 0, 0x4000, 0, 100)                      \
    P(SVGDrawAnimateTransformElement, 0, 0x4000, 0, 102)                   \
    P(SVGDrawCircleElement, 0x89, 0, 0, 67)                                \
    P(SVGDrawClipPathElement, 0x18a9, 0x4004, 0, 88)                       \
    S(SVGColorProfileElementImpl, 0, 0x4000, 0, 82)                        \
    P(SVGFontFaceReferenceElementImpl, 0, 0x4000, 0, 46)                   \
    P(SVGDrawDefsElement, 0x3fff, 0x4004, 0, 55)                           \
    S(SVGDescElementImpl, 0, 0, 0, 56)                                     \
    P(SVGDrawEllipseElement, 0x89, 0, 0, 68)                               \
    P(SVGDrawfeBlendElement, 0x10, 0x0008, 0, 46)                          \
    P(SVGDrawfeColorMatrixElement, 0x10, 0x0008, 0, 46)                    \
    P(SVGDrawfeComponentTransferElement, 0x10, 0x0008, 0, 46)              \
    P(SVGDrawfeCompositeElement, 0x10, 0x0008, 0, 46)                      \
    P(SVGDrawfeConvolveMatrixElement, 0x10, 0x0008, 0, 46)                 \
    P(SVGDrawfeDiffuseLightingElement, 0x211, 0x0008, 0, 91)               \
    P(SVGDrawfeDisplacementMapElement, 0x10, 0x0008, 0, 46)                \
    S(SVGfeLightSourceElementImpl, 0, 0, 0, 46)                            \
    P(SVGDrawfeFloodElement, 0x15, 0x0008, 0, 92)                          \
    P(SVGfeFuncElementImpl, 0, 0, 0, 46)                                   \
    P(SVGDrawfeGaussianBlurElement, 0x10, 0x0008, 0, 46)                   \
    P(SVGDrawfeImageElement, 0x3fff, 0x0008, 0, 93)                        \
    P(SVGDrawfeMergeElement, 0x10, 0x0008, 0, 46)                          \
    S(SVGfeMergeNodeElementImpl, 0, 0, 0, 46)                              \
    P(SVGDrawfeMorphologyElement, 0x10, 0x0008, 0, 46)                     \
    P(SVGDrawfeOffsetElement, 0x10, 0x0008, 0, 46)                         \
    P(SVGDrawfeSpecularLightingElement, 0x211, 0x0008, 0, 94)              \
    P(SVGDrawfeTileElement, 0x10, 0x0008, 0, 46)                           \
    P(SVGDrawfeTurbulenceElement, 0x10, 0x0008, 0, 46)                     \
    P(SVGDrawFilterElement, 0x3fff, 0x4000, 0, 90)                         \
    P(SVGFontElementImpl, 0x3fff, 0x4000, 0, 103)                          \
    P(SVGFontFaceElementImpl, 0, 0x4000, 0, 108)                           \
    P(SVGDrawGroupElement, 0x3fff, 0x0004, 0, 54)                          \
    P(SVGGenericGlyphElementImpl, 0x3fff, 0x4000, 0, 46)                   \
    P(SVGGlyphRefElementImpl, 0x3fff, 0x4000, 0, 80)                       \
    P(SVGKernElementImpl, 0, 0x4000, 0, 46)                                \
    P(SVGDrawImageElement, 0x2181, 0, 0, 60)                               \
    P(SVGDrawLineElement, 0x489, 0, 0, 69)                                 \
    P(SVGDrawLinearGradientElement, 0x41, 0x4000, 0, 84)                   \
    P(SVGDrawMarkerElement, 0x3fff, 0x4004, 0, 81)                         \
    P(SVGDrawMaskElement, 0x3fff, 0x4000, 0, 89)                           \
    P(SVGDrawMetadataElement, 0, 0x0004, 0, 46)                            \
    S(SVGMPathElementImpl, 0, 0x4000, 0, 46)                               \
    P(SVGDrawPathElement, 0x489, 0, 0, 65)                                 \
    P(SVGDrawPatternElement, 0x3fff, 0x4004, 0, 87)                        \
    P(SVGDrawPolygonElement, 0x489, 0, 0, 71)                              \
    P(SVGDrawPolylineElement, 0x489, 0, 0, 70)                             \
    P(SVGDrawRadialGradientElement, 0x41, 0x4000, 0, 85)                   \
    P(SVGDrawRectElement, 0x89, 0, 0, 66)                                  \
    S(SVGScriptElementImpl, 0, 0x4000, 0, 96)                              \
    P(SVGDrawSetElement, 0, 0x4000, 0, 99)                                 \
    P(SVGGradientStopElementImpl, 0x41, 0, 0, 86)                          \
    S(SVGStyleElementImpl, 0, 0x4000, 0, 62)                               \
    P(SVGDrawSVGElement, 0x3fff, 0x0006, 2, 53)                            \
    P(SVGDrawSwitchElement, 0x3fff, 0x0004, 0, 61)                         \
    P(SVGDrawSymbolElement, 0x3fff, 0x4004, 0, 58)                         \
    S(SVGTitleElementImpl, 0, 0, 0, 57)                                    \
    P(SVGDrawUseElement, 0x3fff, 0, 0, 59)                                 \
    S(SVGViewElementImpl, 0, 0x4000, 3, 46)                                \
    P(SVGDrawAnimateClockElement, 0, 0x4000, 0, 97)                        \
    P(SVGDrawAudioElement, 0, 0x4000, 0, 97)

enum class SVGElementClassId : int {
#define SVG_ELEMENT_CLASS_ID(name, groups, flags, type, classNumber) name,
    SVG_ELEMENT_CLASS_LIST(SVG_ELEMENT_CLASS_ID, SVG_ELEMENT_CLASS_ID)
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
// null goes back to the placeholder (or this layer's own class).
void SVGRegisterElementMaker(SVGElementClassId id, SVGElementMaker maker);
// A new element of the class: the registered maker's, else this layer's
// own class or the placeholder.
SVGElementImpl* SVGMakeElement(SVGElementClassId id, const SVGElementArguments& arguments);
// The class's name, as the element table gives it.
const char* SVGElementClassName(SVGElementClassId id);

#endif // SVG_ELEMENT_CLASSES_H
