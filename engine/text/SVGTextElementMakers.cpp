#include "SVGTextElementMakers.h"

#include "SVGAltGlyphDefElementImpl.h"
#include "SVGDrawTextContainerElement.h"
#include "SVGFontElementImpl.h"
#include "SVGFontFaceElementImpl.h"
#include "SVGFontFaceReferenceElementImpl.h"
#include "SVGGenericGlyphElementImpl.h"
#include "SVGGlyphRefElementImpl.h"
#include "SVGKernElementImpl.h"
#include "SVGTextAnchorElement.h"

namespace {

template <class Element>
SVGElementImpl* make(const SVGElementArguments& arguments)
{
    return new Element(arguments);
}

struct TextMaker {
    SVGElementClassId id;
    SVGElementMaker maker;
    // What the factory makes again once the text layer goes: the
    // rendering layer's class, or the placeholder (null).
    SVGElementMaker without;
};

// The text content elements (text, tspan, tref, textPath and altGlyph are
// one class), and the a element, which takes the span role inside text.
const TextMaker kTextMakers[] = {
    {SVGElementClassId::SVGDrawTextContainerElement, &make<SVGDrawTextContainerElement>, nullptr},
    {SVGElementClassId::SVGDrawAElement, &make<SVGTextAnchorElement>, &make<SVGDrawAElement>},
    // The SVG font elements.
    {SVGElementClassId::SVGFontElementImpl, &make<SVGFontElementImpl>, nullptr},
    {SVGElementClassId::SVGFontFaceElementImpl, &make<SVGFontFaceElementImpl>, nullptr},
    {SVGElementClassId::SVGGenericGlyphElementImpl, &make<SVGGenericGlyphElementImpl>, nullptr},
    {SVGElementClassId::SVGKernElementImpl, &make<SVGKernElementImpl>, nullptr},
    {SVGElementClassId::SVGFontFaceReferenceElementImpl, &make<SVGFontFaceReferenceElementImpl>,
     nullptr},
    // The alternate glyphs of altGlyph.
    {SVGElementClassId::SVGAltGlyphDefElementImpl, &make<SVGAltGlyphDefElementImpl>, nullptr},
    {SVGElementClassId::SVGGlyphRefElementImpl, &make<SVGGlyphRefElementImpl>, nullptr},
};

} // namespace

void SVGRegisterTextElementMakers()
{
    for (const TextMaker& text : kTextMakers)
        SVGRegisterElementMaker(text.id, text.maker);
}

void SVGUnregisterTextElementMakers()
{
    for (const TextMaker& text : kTextMakers)
        SVGRegisterElementMaker(text.id, text.without);
}
