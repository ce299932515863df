/*
 * Turns a clip path's children into a clip on the port and measures their joint box. clip()
 * refuses re-entry, applies the stored transform and the element's own clip-path, then counts the
 * contributing children. One child clips the port directly, while several go through clipUnion,
 * which gathers their separate clip runs into one. If none clips, everything is clipped away.
 * contributingChild picks the children for both the clip and the box.
 */
#include "SVGDrawClipPathElement.h"

#include "DrawUtils.h"
#include "PushedParentLink.h"
#include "ReentryMark.h"
#include "SVGDescentGuard.h"
#include "SVGRectangle.h"
#include "SVGDrawDocument.h"
#include "SVGReferenceAtoms.h"
#include "SavedPortMatrix.h"

SVGDrawClipPathElement::SVGDrawClipPathElement(const SVGElementArguments& arguments)
    : SVGDrawContainerElement(arguments, 0x18a9)
{
    setFlags(kNonRendering);
}

// m_clipping is not copied and starts false; carried over as true, it would make the copy refuse
// to clip.
SVGDrawClipPathElement::SVGDrawClipPathElement(const SVGDrawClipPathElement& other)
    : SVGDrawContainerElement(other), Clippable(other)
{
}

void SVGDrawClipPathElement::setElementChanged(bool changed, bool notifyParent)
{
    containerSetElementChanged(changed, notifyParent, this, false);
}

SVGLayout SVGDrawClipPathElement::doLayout(SVGPort* port, ChangedAreas*, ValuesBlockSelector,
                                           bool, SVGLayoutStatusValue)
{
    resetBranchIfChanged(port);
    return SVGLayout::tightEmptyLayout;
}

int32_t SVGDrawClipPathElement::getClipPathUnits() const
{
    const void* value =
        getTraitList().getTraitValueOrDefault(kAnimatedValues, kRefAtomClipPathUnits, false);
    return value ? *static_cast<const int32_t*>(value) : 0;
}

Clippable* SVGDrawClipPathElement::contributingChild(XPNode* node)
{
    if (!node || node->getNodeType() != ELEMENT_NODE)
        return nullptr;
    auto* clippable = dynamic_cast<Clippable*>(node);
    return clippable && clippable->canBeClippedViaClipPathElement() ? clippable : nullptr;
}

bool SVGDrawClipPathElement::clip(SVGPort* port, ValuesBlockSelector block)
{
    // Reached again while it clips (a cycle through the clip-path of the
    // clip path or of a child), nested too deep, or past the walk's budget
    // of referenced content: a failed reference.
    const ReentryMark mark(m_clipping);
    const SVGDescentGuard guard;
    // The order matters: a repeated entry neither notes deep nesting nor draws on the expansion
    // budget.
    if (!mark.taken() || !guard.allowed()
        || !SVGDrawDocument::takeExpansion(*this, SVGDrawDocument::kReferencedContent)) {
        port->ClipEverything();
        return false;
    }
    if (elementChanged())
        doLayout(port, nullptr, block, false, 3);

    const SVGMatrix* transform = getStoredTransform(block);
    // The new clip must outlive this call, so no GSave and GRestore pair encloses it as one does
    // each child in clipUnion.
    SavedPortMatrix matrix(port);
    if (transform)
        port->Concat(transform);
    // The clip path's own clip-path, before its content.
    DrawUtils::doClip(*this, port, block);

    bool clipped = false;
    {
        const PushedParentLink links(*port, this);
        Clippable* only = nullptr;
        int count = 0;
        // Two are enough to choose the path: with five contributing children the loop stops at the
        // second, and clipUnion starts again from the first child.
        for (XPNode* child = getXPFirstChild(); child && count < 2;
             child = child->getXPNextSibling()) {
            if (Clippable* clippable = contributingChild(child)) {
                only = clippable;
                ++count;
            }
        }
        if (count == 1)
            clipped = only->clip(port, block);
        else if (count > 1)
            clipped = clipUnion(port, block);
    }
    if (!clipped)
        port->ClipEverything();
    return clipped;
}

bool SVGDrawClipPathElement::clipUnion(SVGPort* port, ValuesBlockSelector block)
{
    const void* accumulated = nullptr;
    for (XPNode* child = getXPFirstChild(); child; child = child->getXPNextSibling()) {
        Clippable* clippable = contributingChild(child);
        if (!clippable)
            continue;
        // Without the save, each child's clip would narrow the one before, giving an intersection
        // instead of a union. The run is copied out before GRestore drops it.
        port->GSave();
        const void* run = clippable->clip(port, block) ? port->GetCopyOfCurrentClipRun() : nullptr;
        if (run && !accumulated) {
            accumulated = run;
        } else if (run) {
            // With children A, B and C, A's run is kept as accumulated; the union with B replaces
            // it and both runs are released, then C joins likewise. If a union fails, the
            // accumulated run stays and the child's is dropped.
            const void* combined = nullptr;
            if (port->GetUnionClipRuns(accumulated, run, combined)) {
                port->ReleaseClipRun(accumulated);
                accumulated = combined;
            } else if (combined) {
                port->ReleaseClipRun(combined);
            }
            port->ReleaseClipRun(run);
        }
        port->GRestore();
    }
    if (!accumulated)
        return false;
    port->RunClip(accumulated);
    port->ReleaseClipRun(accumulated);
    return true;
}

bool SVGDrawClipPathElement::getUserSpaceUnclippedBBox(SVGPort* port, SVGRectangle& box,
                                                       ValuesBlockSelector block) const
{
    // Set before the early return, so the caller gets an empty box even without a port or past the
    // depth limit.
    box = SVGRectangle::emptyRect;
    const SVGDescentGuard guard;
    if (!port || !guard.allowed())
        return true;
    const PushedParentLink links(*port, const_cast<SVGDrawClipPathElement*>(this));
    for (XPNode* child = getXPFirstChild(); child; child = child->getXPNextSibling()) {
        SVGElementImpl* element = toSVGElementImpl(child);
        if (element && contributingChild(child))
            DrawUtils::ExpandBBoxForContainerUserSpaceBBox(element, element, port, box, block);
    }
    return true;
}
