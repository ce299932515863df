// hkern and vkern: one kerning pair rule of the font element they belong
// to. A change reaches the font, whose kerning index is rebuilt.
#ifndef SVG_KERN_ELEMENT_IMPL_H
#define SVG_KERN_ELEMENT_IMPL_H

#include "SVGFontElementBase.h"

class SVGKernElementImpl : public SVGFontElementBase {
public:
    explicit SVGKernElementImpl(const SVGElementArguments& arguments)
        : SVGFontElementBase(arguments, arguments.name.compare("vkern") == 0 ? 107 : 106)
    {
    }
    SVGKernElementImpl(const SVGKernElementImpl& other) = default;
    XPNode* cloneNodeShallow() const override { return new SVGKernElementImpl(*this); }

    void setElementChanged(bool changed, bool notifyParent) override;
    void OnInsertionInDocument() override;
    void OnRemovalFromDocument() override;
};

#endif // SVG_KERN_ELEMENT_IMPL_H
