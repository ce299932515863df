// What tests of drawing documents and elements install, as the library
// does when it loads: the cache directory's and the drawing layer's
// operations, and a mask and a filter element of the tests' own (the
// filter layer, which makes the real ones, lies above this one): the mask
// draws its children, the filter draws what it filters as it is. Header only: no part of the library.
#ifndef DRAWING_LAYER_TEST_SUPPORT_H
#define DRAWING_LAYER_TEST_SUPPORT_H

#include "DrawUtils.h"
#include "SVGDrawDocument.h"
#include "SVGFilterElementBase.h"
#include "SVGElementClasses.h"
#include "SVGMaskElementBase.h"
#include "UDirectoryEntry.h"

namespace rendertest {

// A filter through which an element is laid out, moved and drawn as if it
// had none.
class PassThroughFilter : public SVGFilterElementBase {
public:
    explicit PassThroughFilter(const SVGElementArguments& a)
        : SVGFilterElementBase(a.name, a.prefix, a.ns, a.attributes, a.document, a.traitList)
    {
        setFlags(kNonRendering);
        setAndParseAllowedPresentationAttributes(0x3fff);
    }
    PassThroughFilter(const PassThroughFilter& other) = default;
    XPNode* cloneNodeShallow() const override { return new PassThroughFilter(*this); }
    void setElementChanged(bool changed, bool notifyParent) override
    {
        setSimpleElementChanged(changed, notifyParent);
    }
    bool doLayoutFilteredElement(SVGElementImpl* element, SVGPort* port,
                                 ValuesBlockSelector block, SVGLayout& layout, bool forced,
                                 SVGLayoutStatusValue status) override
    {
        layout = element->doLayout(port, nullptr, block, forced, status);
        return true;
    }
    bool doTransformLayoutFilteredElement(SVGElementImpl* element, SVGPort& port,
                                          const SVGMatrix& matrix) override
    {
        return element->transformLayout(port, matrix);
    }
    void drawFilteredElement(SVGElementImpl* element, SVGPort* port,
                             ValuesBlockSelector block) override
    {
        element->draw(port, block);
    }
    bool referencesBackgroundImage() override { return false; }
};

// A mask whose content is its children, each drawn through its drawing
// frame.
class ChildrenMask : public SVGMaskElementBase {
public:
    explicit ChildrenMask(const SVGElementArguments& a)
        : SVGMaskElementBase(a.name, a.prefix, a.ns, a.attributes, a.document, a.traitList)
    {
        setFlags(kNonRendering);
        setAndParseAllowedPresentationAttributes(0x3fff);
    }
    ChildrenMask(const ChildrenMask& other) = default;
    XPNode* cloneNodeShallow() const override { return new ChildrenMask(*this); }
    void setElementChanged(bool changed, bool notifyParent) override
    {
        setSimpleElementChanged(changed, notifyParent);
    }
    void mask(SVGPort* port, ValuesBlockSelector block) override
    {
        for (XPNode* child = getXPFirstChild(); child; child = child->getXPNextSibling()) {
            if (SVGElementImpl* element = toSVGElementImpl(child))
                element->drawElement(port, block);
        }
    }
};

inline void installDrawingLayer()
{
    UDirectoryEntry::installOperations();
    DrawUtils::installOperations();
    SVGRegisterElementMaker(SVGElementClassId::SVGDrawMaskElement,
                            [](const SVGElementArguments& a) -> SVGElementImpl* {
                                return new ChildrenMask(a);
                            });
    SVGRegisterElementMaker(SVGElementClassId::SVGDrawFilterElement,
                            [](const SVGElementArguments& a) -> SVGElementImpl* {
                                return new PassThroughFilter(a);
                            });
}

} // namespace rendertest

#endif // DRAWING_LAYER_TEST_SUPPORT_H
