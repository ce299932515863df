// Placeholders for the element classes of higher layers, made where their
// layer has registered no maker (a program that links the element layer
// without them, such as this layer's own tests): each carries its class's name, the trait list its factory gives it, and
// the presentation-attribute groups, flag bits, element type and class
// number its class gives itself. A placeholder draws, lays out and
// animates nothing. The layer that builds a class registers its maker
// (SVGElementClasses.h); the placeholders live in a namespace of their own,
// so that the real class takes the name. Classes of this layer are listed
// as such and have none.
#ifndef SVG_PLACEHOLDER_ELEMENTS_H
#define SVG_PLACEHOLDER_ELEMENTS_H

#include "SVGAnimationLinkTarget.h"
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

// The animation elements' part in links: a link to one starts it. Without
// the animation layer's classes the placeholder only counts the starts.
class SVGPlaceholderAnimationElement : public SVGPlaceholderElement, public SVGAnimationLinkTarget {
public:
    using SVGPlaceholderElement::SVGPlaceholderElement;

    void doLink() override { ++m_linkStarts; }
    int linkStartCount() const { return m_linkStarts; }

private:
    int m_linkStarts = 0;
};

// The base of each placeholder class: the plain placeholder unless the
// class needs stand-in behaviour.
template <SVGElementClassId>
struct SVGPlaceholderBase {
    typedef SVGPlaceholderElement Type;
};
#define SVG_ANIMATION_PLACEHOLDER(name)                 \
    template <>                                         \
    struct SVGPlaceholderBase<SVGElementClassId::name> { \
        typedef SVGPlaceholderAnimationElement Type;                 \
    };
SVG_ANIMATION_PLACEHOLDER(SVGDrawAnimateElement)
SVG_ANIMATION_PLACEHOLDER(SVGDrawAnimateColorElement)
SVG_ANIMATION_PLACEHOLDER(SVGDrawAnimateMotionElement)
SVG_ANIMATION_PLACEHOLDER(SVGDrawAnimateTransformElement)
SVG_ANIMATION_PLACEHOLDER(SVGDrawSetElement)
SVG_ANIMATION_PLACEHOLDER(SVGDrawAnimateClockElement)
#undef SVG_ANIMATION_PLACEHOLDER

namespace svgplaceholder {

#define SVG_PLACEHOLDER_CLASS(name, groups, flags, type, classNumber)                   \
    class name final : public SVGPlaceholderBase<SVGElementClassId::name>::Type {       \
    public:                                                                             \
        using SVGPlaceholderBase<SVGElementClassId::name>::Type::Type;                  \
        XPNode* cloneNodeShallow() const override { return new name(*this); }          \
    };
#define SVG_OWN_CLASS(name, groups, flags, type, classNumber)
SVG_ELEMENT_CLASS_LIST(SVG_PLACEHOLDER_CLASS, SVG_OWN_CLASS)
#undef SVG_OWN_CLASS
#undef SVG_PLACEHOLDER_CLASS

} // namespace svgplaceholder

// The groups a text-container element accepts depend on its name: all
// text groups for "text", those of spans for the others.
unsigned long SVGTextContainerPresentationGroups(const XPString& localName);

#endif // SVG_PLACEHOLDER_ELEMENTS_H
