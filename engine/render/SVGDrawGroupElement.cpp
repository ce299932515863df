/*
 * Draws, lays out and hit-tests groups and links by passing the work to the container base with
 * the element itself as the parent. Only drawing differs between the two: on an importing port the
 * children are bracketed by the port's own begin and end calls for a group or a link. The link
 * class inherits layout, hit testing and change handling from the group.
 */
#include "SVGDrawGroupElement.h"

namespace {

// An answer of the port's begin callbacks that skips the element.
const int kSkipSubtree = 2;
const int kAtomHref = 290;
const int kAtomTarget = 610;

// The cast is unchecked, so `atom` must name a trait whose value is an XPString. A missing value
// gives an empty string.
XPString textTrait(const SVGElementImpl& element, int atom)
{
    const auto* value = static_cast<const XPString*>(
        element.getTraitList().getTraitValueOrDefault(kAnimatedValues, atom, false));
    return value ? *value : XPString();
}

} // namespace

SVGDrawGroupElement::SVGDrawGroupElement(const SVGElementArguments& arguments)
    : SVGDrawContainerElement(arguments, 0x3fff)
{
}

XPNode* SVGDrawGroupElement::cloneNodeShallow() const
{
    return new SVGDrawGroupElement(*this);
}

void SVGDrawGroupElement::draw(SVGPort* port, ValuesBlockSelector block)
{
    const bool import = port->isImport();
    if (import) {
        const SVGMatrix* transform = getTransform(block);
        // A skipped group returns before its children and before endGroupElement, so the port gets
        // no end call for it.
        if (port->beginGroupElement(this, transform ? *transform : SVGMatrix::identity)
            == kSkipSubtree)
            return;
    }
    containerDraw(port, this, block, import);
    if (import)
        port->endGroupElement();
}

SVGLayout SVGDrawGroupElement::doLayout(SVGPort* port, ChangedAreas* areas,
                                        ValuesBlockSelector block, bool forced,
                                        SVGLayoutStatusValue status)
{
    return containerDoLayout(port, areas, block, this, forced, status);
}

bool SVGDrawGroupElement::hitTest(SVGPort* port, short x, short y, HitDetails* details)
{
    return containerHitTest(port, this, x, y, details) != nullptr;
}

void SVGDrawGroupElement::setElementChanged(bool changed, bool notifyParent)
{
    containerSetElementChanged(changed, notifyParent, this, false);
}

SVGDrawAElement::SVGDrawAElement(const SVGElementArguments& arguments)
    : SVGDrawGroupElement(arguments)
{
}

XPNode* SVGDrawAElement::cloneNodeShallow() const
{
    return new SVGDrawAElement(*this);
}

void SVGDrawAElement::draw(SVGPort* port, ValuesBlockSelector block)
{
    const bool import = port->isImport();
    if (import) {
        const SVGMatrix* transform = getTransform(block);
        // Unlike a group's, this call's answer is not looked at: the children are drawn and
        // endAElement follows in each case.
        port->beginAElement(this, transform ? *transform : SVGMatrix::identity,
                            getLinkDestHRef());
    }
    containerDraw(port, this, block, import);
    if (import)
        port->endAElement();
}

XPString SVGDrawAElement::getLinkDestHRef() const
{
    return textTrait(*this, kAtomHref);
}

XPString SVGDrawAElement::getLinkDestTarget() const
{
    return textTrait(*this, kAtomTarget);
}
