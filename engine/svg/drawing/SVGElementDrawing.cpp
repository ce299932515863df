// The element base's drawing side: the drawing frame every element is
// drawn through, the default layout, drawing and selection, the layout
// shortcut for a moved element, and the element's entries in the cache
// directory of the port.
#include "SVGElementImpl.h"

#include <optional>
#include <vector>

#include "CParentLink.h"
#include "PushedParentLink.h"
#include "SVGDrawDocument.h"
#include "SVGFilterElementBase.h"
#include "SVGMaskElementBase.h"
#include "SVGDrawingOperations.h"
#include "SVGDrawingStopCheck.h"
#include "SVGLength.h"
#include "TraitAtoms.h"
#include "UDirectoryOperations.h"
#include "XPZString.h"

namespace {

bool nonEmpty(const XPString* uri)
{
    return uri && !uri->empty();
}

// A mask record of the frame, given back to the port that made it on every
// way out.
struct MaskRecordHolder {
    // The record stays null until a mask is made, and disposeMask is then called with null.
    explicit MaskRecordHolder(SVGPort* maker) : port(maker) {}
    MaskRecordHolder(const MaskRecordHolder&) = delete;
    MaskRecordHolder& operator=(const MaskRecordHolder&) = delete;
    ~MaskRecordHolder() { port->disposeMask(record); }

    SVGPort* port;
    _SVGImageRecord* record = nullptr;
};

// A graphics state saved by the frame, restored on every way out.
class SavedState {
public:
    // Not copyable, because each GSave must be matched by exactly one GRestore.
    explicit SavedState(SVGPort* port) : m_port(port) { m_port->GSave(); }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;
    ~SavedState() { m_port->GRestore(); }

private:
    SVGPort* m_port;
};

} // namespace

// --- The drawing frame -------------------------------------------------------

void SVGElementImpl::drawElement(SVGPort* port, ValuesBlockSelector block)
{
    if (!port) {
        showOutOfMemoryMessage();
        return;
    }
    // A drawing given up leaves the rest out; its area is drawn again.
    if (SVGDrawingStopCheck::leavesOut(port))
        return;
    const CParentLink* link = port->getCSSPropertyInheritParentLink();
    SVGFilterElementBase* filter = getFilterElement(link);
    const SVGMatrix* transform = getStoredTransform(block);
    // Without a transform, clip or mask no state is saved at all, and the element is drawn
    // straight into the port's current state.
    const bool needsState = transform || nonEmpty(getClipPath(link)) || nonEmpty(getMask(link));

    // The order of these locals matters, as they are undone in reverse: first the state that holds
    // the mask, then the mask record, then the state with transform and clip. The record is thus
    // given back only after the port has left the state in which it was set.
    std::optional<SavedState> frameState;
    MaskRecordHolder mask(port);
    if (needsState) {
        frameState.emplace(port);
        // The transform is null here when only a clip path or mask asked for the state.
        port->Concat(transform);
        if (const SVGDrawingOperations* operations = SVGDrawingOperations::installed()) {
            operations->doClip(*this, port, block);
            mask.record = operations->doMask(*this, port, block);
        }
    }

    std::optional<SavedState> maskState;
    if (mask.record) {
        // A copy, so that shifting it by the port's origin leaves the record's own bounds alone.
        SVGInt16Rect bounds = mask.record->bounds;
        const SVGInt16Point origin = port->getOrigin();
        bounds.offset(origin.x, origin.y);
        maskState.emplace(port);
        const auto* share = static_cast<const float*>(getKelvoOpacityShare(link));
        // True only when a share is set and is exactly 0; an element without one passes false.
        port->SetMask(mask.record, share && *share == 0);
        port->StartTransparencyGroup(&bounds, false, port->isInKnockoutGroup(), 1.0f, 1.0f,
                                     static_cast<SVGBlendingMode>(0),
                                     getColorInterpolation(link));
    }

    // An import is given the element itself through draw(), not the filter's result.
    if (filter && !port->isImport())
        filter->drawFilteredElement(this, port, block);
    else
        draw(port, block);

    // The group is closed while the state it was opened in is still current; that state is
    // restored only on return.
    if (mask.record)
        port->EndTransparencyGroup();
}

const SVGMatrix* SVGElementImpl::getStoredTransform(ValuesBlockSelector block) const
{
    return static_cast<const SVGMatrix*>(
        getTraitList().getTraitValuePtr(block, kTraitAtomTransform, false));
}

void SVGElementImpl::showOutOfMemoryMessage() const
{
    static const char kOutOfMemory[] = "$$$/Error/XML_OutOfMemory=out of memory";
    // The size less 1 leaves out the terminating null.
    const XPZString message(kOutOfMemory, sizeof kOutOfMemory - 1);
    setDefaultStatus(message.unicode_str(), 5);
}

// --- Default layout, drawing and selection ---------------------------------

SVGLayout SVGElementImpl::doLayout(SVGPort*, ChangedAreas*, ValuesBlockSelector, bool,
                                   SVGLayoutStatusValue)
{
    m_layoutStatus = 3;
    // This default measures nothing, so all it has to do is reset a changed branch, as its layouts
    // no longer hold.
    if (elementChanged())
        resetBranchBoundsDevAndMarkUnchanged(this, true);
    return SVGLayout::tightEmptyLayout;
}

void SVGElementImpl::draw(SVGPort* port, ValuesBlockSelector block)
{
    if (port && port->isImport()) {
        // An answer of 2 skips the children and also the end call; endUnknownElement is made only
        // for a begin that was taken up.
        if (port->beginUnknownElement(this) != 2) {
            drawChildrenForImport(port, block, this);
            port->endUnknownElement();
        }
    }
    resetBranchIfChanged(port);
}

void SVGElementImpl::resetBranchIfChanged(SVGPort* port)
{
    // A port with a cache directory leaves the change mark and the element's own layout as they
    // are; only without one are they reset here.
    if (elementChanged() && !(port && port->getUDirectory()))
        resetBranchBoundsDevAndMarkUnchanged(this, true);
}

void SVGElementImpl::drawSelected(SVGPort* port, SVGSelectionData*, bool fill)
{
    if (!port)
        return;
    // Keeps the colour and line settings below from reaching whatever is drawn next.
    SavedState state(port);
    port->SetDeviceRGBColor(1, 0, 0);
    port->SetLineWidth(0);
    port->SetLineCap(0);
    port->SetLineJoin(0);
    port->SetMiterLimit(10);
    port->NewPath();
    // The outline is the element's device bounds, not its shape, walked from the left top corner
    // by way of the right side.
    port->MoveTo(m_boundsDev.left, m_boundsDev.top);
    port->LineTo(m_boundsDev.right, m_boundsDev.top);
    port->LineTo(m_boundsDev.right, m_boundsDev.bottom);
    port->LineTo(m_boundsDev.left, m_boundsDev.bottom);
    port->ClosePath();
    if (fill)
        port->Fill();
    else
        port->Stroke();
}

// Only children marked changed are followed, so the walk relies on the ancestors of a changed
// element being marked too. Given a changed child A and an unchanged child B with a changed child
// C, A is reset while B and C are left alone.
void resetBranchBoundsDevAndMarkUnchanged(SVGElementImpl* element, bool self)
{
    // A work list rather than a call per level: trees may be as deep as
    // the document nests them.
    std::vector<SVGElementImpl*> pending;
    if (self)
        pending.push_back(element);
    else
        pending.push_back(nullptr);
    SVGElementImpl* parent = element;
    while (!pending.empty()) {
        SVGElementImpl* current = pending.back();
        pending.pop_back();
        if (current) {
            current->setElementChanged(false, true);
            current->setLayout(SVGLayout::tightEmptyLayout);
            parent = current;
        } else {
            parent = element;
        }
        for (XPNode* child = parent->getXPFirstChild(); child; child = child->getXPNextSibling()) {
            SVGElementImpl* svgChild = SVGElementImpl::toSVGElementImpl(child);
            if (svgChild && svgChild->elementChanged())
                pending.push_back(svgChild);
        }
    }
}

// --- The transform shortcut -------------------------------------------------

bool SVGElementImpl::transformLayout(SVGPort& port, const SVGMatrix& matrix)
{
    const SVGDrawingOperations* operations = SVGDrawingOperations::installed();
    const UDirectoryOperations* directories = UDirectoryOperations::installed();
    UDirectoryEntry* entry = nullptr;
    // False looks the entry up without making one; a missing entry means the layout stored on the
    // element is used.
    if (port.getUDirectory() && directories)
        entry = directories->findEntry(port.getUDirectory(), this, false);
    SVGLayout layout = entry ? directories->layoutOf(entry) : getLayout();
    // False tells the caller that no layout was moved: there was none to map, or the rendering
    // layer is not installed.
    if (layout.rect.isEmpty() || !operations)
        return false;
    operations->transformLayout(layout, matrix);
    // Written back to the place it was read from, so the directory's copy and the element's own
    // are not mixed up.
    if (entry)
        directories->setLayoutOf(entry, layout);
    else
        setLayout(layout);

    const XPString* maskURI = getMask(port.getCSSPropertyInheritParentLink());
    if (!nonEmpty(maskURI) || !directories)
        return true;
    XPElement* target = getElementByURL(*maskURI);
    // A mask that names its own element ends here, as does a URI that finds nothing or something
    // other than a mask, for which the cast gives null.
    if (target == this || !dynamic_cast<SVGMaskElementBase*>(target))
        return true;
    UDirectoryEntry* ownEntry = getOrCreateUDirectoryEntry(&port);
    if (!ownEntry)
        return true;
    try {
        port.setUDirectory(directories->maskDirectoryOf(ownEntry));
    } catch (const std::bad_alloc&) {
        // Without the content's directory the content keeps its layouts.
        return true;
    }
    {
        PushedParentLink pushed(port, this);
        containerDoTransformLayout(port, matrix);
    }
    popUDirectory(&port);
    return true;
}

void SVGElementImpl::containerDoTransformLayout(SVGPort& port, const SVGMatrix& matrix)
{
    // Pushed for the whole loop, so that each child's filter and mask are looked up with this
    // element as the parent to inherit from.
    PushedParentLink pushed(port, this);
    for (XPNode* node = getXPFirstChild(); node; node = node->getXPNextSibling()) {
        SVGElementImpl* child = toSVGElementImpl(node);
        if (!child)
            continue;
        if (SVGFilterElementBase* filter = child->getFilterElement(pushed.link()))
            filter->doTransformLayoutFilteredElement(child, port, matrix);
        else
            child->transformLayout(port, matrix);
    }
}

// --- Cache directory ----------------------------------------------------------

UDirectoryEntry* SVGElementImpl::getOrCreateUDirectoryEntry(SVGPort* port)
{
    const UDirectoryOperations* directories = UDirectoryOperations::installed();
    if (!directories)
        return nullptr;
    UDirectory* directory = port ? port->getUDirectory() : nullptr;
    // A port without a directory of its own, or no port at all, falls back to the document's root
    // directory. An element outside a drawing document gets no entry, so callers must expect null.
    if (!directory) {
        auto* document = dynamic_cast<SVGDrawDocument*>(getXPOwnerDocument());
        directory = document ? document->getUDirectoryRoot() : nullptr;
    }
    return directory ? directories->findEntry(directory, this, true) : nullptr;
}

void SVGElementImpl::popUDirectory(SVGPort* port) const
{
    const UDirectoryOperations* directories = UDirectoryOperations::installed();
    UDirectory* directory = port ? port->getUDirectory() : nullptr;
    if (!directory || !directories)
        return;
    UDirectory* parent = directories->parentOf(directory);
    // The root directory is never set on the port; null stands for it, and
    // getOrCreateUDirectoryEntry then finds the root through the document. With root, D1 inside it
    // and D2 inside D1, leaving D2 sets D1, while leaving D1 sets null.
    if (parent && !directories->parentOf(parent))
        parent = nullptr;
    port->setUDirectory(parent);
}
