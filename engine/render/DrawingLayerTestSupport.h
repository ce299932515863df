// What tests of drawing documents and elements install, as the library
// does when it loads: the cache directory's and the drawing layer's
// operations, the mask element, and a filter element of the tests' own
// that draws what it filters as it is (the filter layer lies above this
// one). Header only: no part of the library.
#ifndef DRAWING_LAYER_TEST_SUPPORT_H
#define DRAWING_LAYER_TEST_SUPPORT_H

#include "DrawUtils.h"
#include "SVGDrawDocument.h"
#include "SVGFilterElementBase.h"
#include "SVGDrawMaskElement.h"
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

inline void installDrawingLayer()
{
    UDirectoryEntry::installOperations();
    DrawUtils::installOperations();
    SVGDrawMaskElement::registerMaker();
    SVGRegisterElementMaker(SVGElementClassId::SVGDrawFilterElement,
                            [](const SVGElementArguments& a) -> SVGElementImpl* {
                                return new PassThroughFilter(a);
                            });
}

} // namespace rendertest

#endif // DRAWING_LAYER_TEST_SUPPORT_H
