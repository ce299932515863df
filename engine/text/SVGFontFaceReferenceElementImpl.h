// font-face-src, font-face-uri, font-face-name, font-face-format and
// definition-src: where a font-face says its font comes from. They are kept
// as parsed and change like any element; fonts by URL come from the
// document's @font-face rules, never from these.
#ifndef SVG_FONT_FACE_REFERENCE_ELEMENT_IMPL_H
#define SVG_FONT_FACE_REFERENCE_ELEMENT_IMPL_H

#include "SVGFontElementBase.h"

class SVGFontFaceReferenceElementImpl : public SVGFontElementBase {
public:
    // The element base's object-model class: the names share no interface
    // of their own.
    static constexpr int kClassNumber = 46;

    explicit SVGFontFaceReferenceElementImpl(const SVGElementArguments& arguments)
        : SVGFontElementBase(arguments, kClassNumber)
    {
    }
    SVGFontFaceReferenceElementImpl(const SVGFontFaceReferenceElementImpl& other) = default;
    XPNode* cloneNodeShallow() const override
    {
        return new SVGFontFaceReferenceElementImpl(*this);
    }
};

#endif // SVG_FONT_FACE_REFERENCE_ELEMENT_IMPL_H
