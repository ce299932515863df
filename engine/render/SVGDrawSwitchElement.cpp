/*
 * Chooses one child to render and leaves drawing, layout and hit testing to the container helpers,
 * which work on the disable flags set here. The choice is made again whenever the switch's own
 * flags are set or a child reports a change. Both routes go through
 * childElementStatusChangedWhileSettingDisableFlags, whose result tells the second whether a
 * larger area has to be repainted.
 */
#include "SVGDrawSwitchElement.h"

namespace {

const int kSkipSubtree = 2;
const unsigned int kFailedConditions = SVGElementImpl::kFailedRequiredFeatures
    | SVGElementImpl::kFailedRequiredExtensions | SVGElementImpl::kFailedSystemLanguage;

} // namespace

SVGDrawSwitchElement::SVGDrawSwitchElement(const SVGElementArguments& arguments)
    : SVGDrawContainerElement(arguments, 0x3fff)
{
}

XPNode* SVGDrawSwitchElement::cloneNodeShallow() const
{
    return new SVGDrawSwitchElement(*this);
}

void SVGDrawSwitchElement::draw(SVGPort* port, ValuesBlockSelector block)
{
    const bool import = port->isImport();
    if (import) {
        const SVGMatrix* transform = getSwitchTransform();
        if (port->beginSwitchElement(this, transform ? *transform : SVGMatrix::identity)
            == kSkipSubtree)
            return;
    }
    containerDraw(port, this, block, import);
    if (import)
        port->endSwitchElement();
}

SVGLayout SVGDrawSwitchElement::doLayout(SVGPort* port, ChangedAreas* areas,
                                         ValuesBlockSelector block, bool forced,
                                         SVGLayoutStatusValue status)
{
    return containerDoLayout(port, areas, block, this, forced, status);
}

bool SVGDrawSwitchElement::hitTest(SVGPort* port, short x, short y, HitDetails* details)
{
    return containerHitTest(port, this, x, y, details) != nullptr;
}

void SVGDrawSwitchElement::setElementChanged(bool changed, bool notifyParent)
{
    containerSetElementChanged(changed, notifyParent, this, false);
}

bool SVGDrawSwitchElement::childElementStatusChangedWhileSettingDisableFlags(unsigned int clear,
                                                                             unsigned int set)
{
    // A switch that is being disabled makes no choice: the container's own handling takes the
    // bits, and no change is reported.
    if (set & kDisabledMask) {
        SVGDrawContainerElement::setDisableFlags(clear, set);
        return false;
    }
    SVGElementImpl::setDisableFlags(clear, set);
    bool selected = false;
    bool changed = false;
    for (XPNode* node = getXPFirstChild(); node; node = node->getXPNextSibling()) {
        SVGElementImpl* child = toSVGElementImpl(node);
        if (!child)
            continue;
        const bool wasDisabled = child->elementIsDisabled();
        if (!selected) {
            // A failing child ahead of the chosen one is passed over with its flags untouched.
            // With children A (fails its language test), B and C (both pass), A is skipped, B
            // loses the ancestor bit and C gains it.
            if (child->getFlags() & kFailedConditions)
                continue;
            selected = true;
            if (child->getFlags() & kDisabledByAncestor)
                child->setDisableFlags(kDisabledByAncestor, 0);
        } else if (!(child->getFlags() & kDisabledByAncestor)) {
            child->setDisableFlags(kDisabledByAncestor, kDisabledByAncestor);
        }
        if (child->elementIsDisabled() != wasDisabled)
            changed = true;
    }
    return changed;
}

void SVGDrawSwitchElement::setDisableFlags(unsigned int clear, unsigned int set)
{
    childElementStatusChangedWhileSettingDisableFlags(clear, set);
}

void SVGDrawSwitchElement::childElementChanged(const SVGInt16Rect& area)
{
    SVGInt16Rect united = area;
    if (!elementIsDisabled() && childElementStatusChangedWhileSettingDisableFlags(kDisabledMask, 0)) {
        setElementChanged(true, false);
        // The child that was showing may lie outside the changed child's area, so the switch's
        // whole bounds join the area passed up.
        united.unionWith(getBoundsDev());
    }
    SVGDrawContainerElement::childElementChanged(united);
}
