// Placeholders for the element classes whose own layers do not exist yet:
// each carries its class's name, the trait list its factory gives it, and
// the presentation-attribute groups, flag bits, element type and class
// number its class gives itself. A placeholder draws, lays out and
// animates nothing. The layer that builds a class registers its maker
// (SVGElementClasses.h) and removes the placeholder of that name.
#ifndef SVG_PLACEHOLDER_ELEMENTS_H
#define SVG_PLACEHOLDER_ELEMENTS_H

#include "SVGElementClasses.h"
#include "SVGElementImpl.h"

struct SVGPlaceholderTraits {
    unsigned long presentationGroups;
    unsigned int flags;
    int elementType;
    int classNumber;
};

class SVGPlaceholderElement : public SVGElementImpl {
public:
    SVGPlaceholderElement(const SVGElementArguments& arguments, const SVGPlaceholderTraits& traits);
    SVGPlaceholderElement(const SVGPlaceholderElement& other) = default;

    int getClass() const override { return m_classNumber; }
    int getSVGElementType() const override { return m_elementType; }
    void setElementChanged(bool changed, bool notifyParent) override;

private:
    int m_elementType;
    int m_classNumber;
};

#define SVG_PLACEHOLDER_CLASS(name, groups, flags, type, classNumber)          \
    class name final : public SVGPlaceholderElement {                          \
    public:                                                                    \
        using SVGPlaceholderElement::SVGPlaceholderElement;                    \
        XPNode* cloneNodeShallow() const override { return new name(*this); } \
    };
SVG_ELEMENT_CLASS_LIST(SVG_PLACEHOLDER_CLASS)
#undef SVG_PLACEHOLDER_CLASS

// The groups a text-container element accepts depend on its name: all
// text groups for "text", those of spans for the others.
unsigned long SVGTextContainerPresentationGroups(const XPString& localName);

#endif // SVG_PLACEHOLDER_ELEMENTS_H
