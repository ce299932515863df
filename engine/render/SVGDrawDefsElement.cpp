/*
 * Gives two containers their drawing and change handling: one passes its children to import ports
 * only and has no layout of its own, the other draws through the shared container frame.
 */
#include "SVGDrawDefsElement.h"

#include "DrawUtils.h"

namespace {

// The answer from beginUnknownElement that leaves the children undrawn.
const int kSkipSubtree = 2;

} // namespace

SVGDrawDefsElement::SVGDrawDefsElement(const SVGElementArguments& arguments)
    : SVGDrawContainerElement(arguments, 0x3fff)
{
    setFlags(kNonRendering);
}

XPNode* SVGDrawDefsElement::cloneNodeShallow() const
{
    return new SVGDrawDefsElement(*this);
}

void SVGDrawDefsElement::draw(SVGPort* port, ValuesBlockSelector block)
{
    if (port->isImport()) {
        port->beginDefsElement(this);
        // The children get a full rectangle instead of the port's clip, so visibility does not
        // limit what is exported.
        SVGInt16Rect everything;
        everything.makeFull();
        DrawUtils::groupDraw(port, block, this, &everything);
        port->endDefsElement();
    }
    resetBranchIfChanged(port);
}

SVGLayout SVGDrawDefsElement::doLayout(SVGPort* port, ChangedAreas*, ValuesBlockSelector, bool,
                                       SVGLayoutStatusValue)
{
    // The children are not laid out and the changed-areas list stays untouched.
    resetBranchIfChanged(port);
    return SVGLayout::tightEmptyLayout;
}

void SVGDrawDefsElement::setElementChanged(bool changed, bool notifyParent)
{
    // The false says this is not the document element, so notices go to the parent.
    containerSetElementChanged(changed, notifyParent, this, false);
}

SVGDrawMetadataElement::SVGDrawMetadataElement(const SVGElementArguments& arguments)
    : SVGDrawContainerElement(arguments, 0)
{
}

XPNode* SVGDrawMetadataElement::cloneNodeShallow() const
{
    return new SVGDrawMetadataElement(*this);
}

void SVGDrawMetadataElement::draw(SVGPort* port, ValuesBlockSelector block)
{
    const bool import = port->isImport();
    // Skipping also omits endUnknownElement.
    if (import && port->beginUnknownElement(this) == kSkipSubtree)
        return;
    containerDraw(port, this, block, import);
    if (import)
        port->endUnknownElement();
}

void SVGDrawMetadataElement::setElementChanged(bool changed, bool notifyParent)
{
    containerSetElementChanged(changed, notifyParent, this, false);
}
