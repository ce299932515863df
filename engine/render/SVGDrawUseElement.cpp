/*
 * Shows another element at the use element's position by entering an instance, pushing itself as
 * parent link and calling the same operation on the target. Entering makes the use element's own
 * directory current and moves the port by x and y, so layout records of the target are kept per
 * instance. Drawing and layout then copy the target's record into the use element's record, which
 * belongs to the outer directory; the order of fetching directories matters for that. Clipping
 * opens no directory, and the tree-walking methods open and close theirs by hand.
 */
#include "SVGDrawUseElement.h"

#include "CStringTraitContainers.h"
#include "DrawUtils.h"
#include "ElementLayoutRecord.h"
#include "HitDetails.h"
#include "PushedParentLink.h"
#include "SVGDescentGuard.h"
#include "SVGDrawDocument.h"
#include "SVGFilterElementBase.h"
#include "SVGRectangle.h"
#include "SVGReferenceAtoms.h"
#include "SVGUseUDirectoryEntry.h"
#include "SavedPortMatrix.h"
#include "TraitAtoms.h"
#include "UDirectoryOperations.h"
#include "XPAtom.h"

namespace {

const SVGBlendingMode kNormalBlending = static_cast<SVGBlendingMode>(0);
const int kAtomSymbol = 598;

float clampedOpacity(float opacity)
{
    // Written as a negated comparison so that a NaN also becomes 0. An opacity of -0.5 gives 0 and
    // 1.5 gives 1.
    if (!(opacity > 0))
        return 0;
    return opacity > 1 ? 1 : opacity;
}

// The target entered: the pushed directory and the translation by x and
// y, undone in reverse order. An instance counts as one level of nesting.
class EnteredInstance {
public:
    // The tests run left to right, so a missing target or too deep a descent never reaches
    // pushUDirectory and takes nothing from the draw's budget.
    EnteredInstance(const SVGDrawUseElement& use, SVGPort* port, SVGElementImpl* target)
        : m_use(use)
        , m_port(port)
        , m_entered(target && m_level.allowed() && use.pushUDirectory(port, &use))
    {
        if (m_entered)
            use.startViewport(port);
    }
    // A copy would translate back and pop the directory a second time.
    EnteredInstance(const EnteredInstance&) = delete;
    EnteredInstance& operator=(const EnteredInstance&) = delete;
    ~EnteredInstance()
    {
        if (m_entered) {
            m_use.endViewport(m_port);
            m_use.popUDirectory(m_port);
        }
    }

    bool entered() const { return m_entered; }

private:
    // Must stay declared ahead of m_entered, whose initializer asks it; members are initialized in
    // declaration order.
    const SVGDescentGuard m_level;
    const SVGDrawUseElement& m_use;
    SVGPort* m_port;
    bool m_entered;
};

} // namespace

SVGDrawUseElement::SVGDrawUseElement(const SVGElementArguments& arguments)
    : SVGElementImpl(arguments.name, arguments.prefix, arguments.ns, arguments.attributes,
                     arguments.document, arguments.traitList)
{
    setAndParseAllowedPresentationAttributes(0x3fff);
}

XPString SVGDrawUseElement::getObjectRef() const
{
    const auto* reference = static_cast<const CObjectReference*>(
        getTraitList().getTraitValueOrDefault(kAnimatedValues, kRefAtomHref, false));
    // An absent reference becomes an empty string, which AttachObject turns into a null target.
    return reference ? reference->text : XPString();
}

SVGElementImpl* SVGDrawUseElement::target() const
{
    return AttachObject(getObjectRef(), this);
}

float SVGDrawUseElement::offset(SVGPort* port, bool vertical) const
{
    return getSVGLengthTrait(port, port ? port->getCSSPropertyInheritParentLink() : nullptr,
                             vertical ? kRefAtomY : kRefAtomX, false,
                             vertical ? SVGPort::kLengthVertical : SVGPort::kLengthHorizontal);
}

void SVGDrawUseElement::startViewport(SVGPort* port) const
{
    port->Translate(offset(port, false), offset(port, true));
}

void SVGDrawUseElement::endViewport(SVGPort* port) const
{
    // The offsets are computed again rather than remembered, so the port has to resolve lengths as
    // it did in startViewport. Callers therefore end the scope of the pushed parent link before
    // the instance is left.
    port->Translate(-offset(port, false), -offset(port, true));
}

void SVGDrawUseElement::draw(SVGPort* port, ValuesBlockSelector block)
{
    // Taken before the instance is entered, while the port's directory is still the outer one.
    const ElementLayoutRecord record(*this, port);
    bool refresh = record.changed() || port->markerLayoutWhileDraw();
    const CParentLink* link = port->getCSSPropertyInheritParentLink();
    const bool displayed = getDisplay(link) != kSVGDisplayNone;
    const bool isImport = port->isImport();
    bool portDoesGroupOpacity = false;
    if (isImport) {
        const SVGMatrix* transform = getStoredTransform(block);
        // An import port is told of the use element even when it is not displayed and gets that as
        // a visibility setting. Other ports leave in the branch below.
        port->beginUseElement(
            this, offset(port, false), offset(port, true),
            getSVGLengthTrait(port, link, kRefAtomWidth, false, SVGPort::kLengthHorizontal),
            getSVGLengthTrait(port, link, kRefAtomHeight, false, SVGPort::kLengthVertical),
            transform ? *transform : SVGMatrix::identity);
        port->SetVisibility(displayed ? kSVGVisibilityVisible : kSVGVisibilityHidden);
        portDoesGroupOpacity = port->canDoGroupOpacity();
    } else if (!displayed) {
        if (refresh)
            record.markUnchangedEmpty();
        return;
    }

    port->GSave();
    SVGElementImpl* referenced = target();
    UDirectory* outerDirectory = port->getUDirectory();
    {
        const EnteredInstance instance(*this, port, referenced);
        UDirectory* directory = port->getUDirectory();
        const float opacity = clampedOpacity(getOpacity(link));
        const SVGBlendingMode mode = getBlendingMode(link);
        const void* knockoutValue = getKnockout(link);
        const bool knockout = knockoutValue && *static_cast<const bool*>(knockoutValue);
        // A fully transparent instance is still entered when its bounds need refreshing, when
        // importing, or when the port keeps a shape channel.
        if (instance.entered()
            && (opacity > 0 || refresh || isImport || port->hasShapeChannel())) {
            const void* shareValue = getKelvoOpacityShare(link);
            const float share = shareValue ? *static_cast<const float*>(shareValue) : 1.0f;
            // A group is needed for partial opacity, for a blending mode other than normal, or
            // when the knockout setting differs from the one the port is already in.
            bool group = opacity < 1 || mode != kNormalBlending
                || knockout != port->isInKnockoutGroup();
            if (group && isImport && portDoesGroupOpacity) {
                port->SetGroupOpacity(false, knockout, opacity, share == 0, mode);
                // The port has taken the group's settings itself, so no transparency group is
                // opened around the target.
                group = false;
            }
            if (group) {
                // Layout has to come before the group starts, because the group's rectangle is
                // read from the target's record just below. Clearing `refresh` keeps the block
                // after drawing from storing the layout again.
                if (refresh || port->canTightenLayout(record.layout(), 3)) {
                    innerDoLayout(port, nullptr, block, true, 3, referenced, outerDirectory);
                    record.markUnchanged();
                    refresh = false;
                }
                const bool bounded = !isImport && !port->drawingPattern();
                // The target's record is looked up in the instance's directory, not the outer one,
                // since another instance of the same target has other bounds.
                const SVGLayout bounds = ElementLayoutRecord(*referenced, directory).layout();
                port->StartTransparencyGroup(bounded ? &bounds.rect : nullptr, false, knockout,
                                             opacity, share, mode, getColorInterpolation(link));
            }
            {
                const PushedParentLink instanceLink(*port, this);
                port->GSave();
                // A port that handles symbols itself gets no drawing of the target from here.
                const bool symbolTakenByPort =
                    isImport && referenced->isLocalNameEqual(XPAtom::atom(kAtomSymbol))
                    && port->canDoSymbolElement();
                if (!symbolTakenByPort)
                    referenced->drawElement(port, block);
                // Without an earlier group layout, drawing the target is what brought its record
                // up to date, so the copy can only follow it. While a pattern is drawn the record
                // is left alone.
                if (refresh && !port->drawingPattern()) {
                    record.setLayout(ElementLayoutRecord(*referenced, directory).layout());
                    record.markUnchanged();
                    refresh = false;
                }
                port->GRestore();
            }
            if (group)
                port->EndTransparencyGroup();
        }
    }
    // Still set here only if no instance was entered, as for a dangling or refused reference: the
    // record then ends its change with empty bounds.
    if (refresh && !port->drawingPattern())
        record.markUnchangedEmpty();
    port->GRestore();
    if (isImport) {
        const SVGInt16Rect clip = port->getClipRectInOriginalDeviceCoords();
        // These are the use element's own children, passed to the port after the state is restored
        // and before the element is closed.
        DrawUtils::groupDraw(port, block, this, &clip);
        port->endUseElement();
    }
    // Without a record entry the changed state lives on the element itself and is cleared there.
    if (elementChanged() && !record.entry())
        resetBranchBoundsDevAndMarkUnchanged(this, false);
}

// Must be called with the instance already entered: the port's directory is taken as the target's,
// while `parentDirectory` is the one that was current before and holds this element's record.
// `referenced` must not be null.
SVGLayout SVGDrawUseElement::innerDoLayout(SVGPort* port, ChangedAreas* areas,
                                           ValuesBlockSelector block, bool forced,
                                           SVGLayoutStatusValue status, SVGElementImpl* referenced,
                                           UDirectory* parentDirectory)
{
    UDirectory* directory = port->getUDirectory();
    SVGLayout result = SVGLayout::tightEmptyLayout;
    {
        const PushedParentLink instanceLink(*port, this);
        // A filtered target is laid out through its filter, which gets `result` to fill in; the
        // changed areas are not passed on that way.
        if (SVGFilterElementBase* filter =
                referenced->getFilterElement(port->getCSSPropertyInheritParentLink()))
            filter->doLayoutFilteredElement(referenced, port, block, result, forced, status);
        else
            result = referenced->doLayout(port, areas, block, forced, status);
    }
    ElementLayoutRecord(*this, parentDirectory)
        .setLayout(ElementLayoutRecord(*referenced, directory).layout());
    return result;
}

SVGLayout SVGDrawUseElement::doLayout(SVGPort* port, ChangedAreas* areas,
                                      ValuesBlockSelector block, bool forced,
                                      SVGLayoutStatusValue status)
{
    const ElementLayoutRecord record(*this, port);
    const bool refresh = record.changed() || port->drawingMarker();
    // A record that is unchanged and already at the requested status needs no work. With a stored
    // status of 3, a request for 2 returns at once.
    if (!refresh && record.layout().status >= status)
        return SVGLayout::tightEmptyLayout;
    SVGLayout layout = SVGLayout::tightEmptyLayout;
    if (getDisplay(port->getCSSPropertyInheritParentLink()) != kSVGDisplayNone) {
        UDirectory* parentDirectory = port->getUDirectory();
        port->GSave();
        // The element's transform goes on before its clip, so the clip is placed in the
        // transformed space. Both are dropped by GRestore.
        DrawUtils::doConcat(*this, port, block);
        DrawUtils::doClip(*this, port, block);
        SVGElementImpl* referenced = target();
        {
            const EnteredInstance instance(*this, port, referenced);
            if (instance.entered())
                layout = innerDoLayout(port, areas, block, forced, status, referenced,
                                       parentDirectory);
            else
                record.setLayout(SVGLayout::tightEmptyLayout);
        }
        port->GRestore();
    } else {
        record.setLayout(SVGLayout::tightEmptyLayout);
    }
    // The layout may have been redone just to reach a higher status. Callers then get an empty
    // result, since nothing changed, while the record holds the real bounds.
    if (!refresh)
        return SVGLayout::tightEmptyLayout;
    record.markUnchanged();
    return layout;
}

bool SVGDrawUseElement::hitTest(SVGPort* port, short x, short y, HitDetails* details)
{
    if (getDisplay(port->getCSSPropertyInheritParentLink()) == kSVGDisplayNone)
        return false;
    const ElementLayoutRecord record(*this, port);
    // The stored bounds serve as a quick rejection only while they are current. Their edges count
    // as inside.
    if (!record.changed()) {
        const SVGInt16Rect& bounds = record.layout().rect;
        if (x < bounds.left || x > bounds.right || y < bounds.top || y > bounds.bottom)
            return false;
    }
    SVGElementImpl* referenced = target();
    if (!referenced)
        return false;
    port->GSave();
    DrawUtils::doConcat(*this, port, kAnimatedValues);
    DrawUtils::doClip(*this, port, kAnimatedValues);
    bool hit = false;
    {
        const EnteredInstance instance(*this, port, referenced);
        if (instance.entered()) {
            const PushedParentLink instanceLink(*port, this);
            hit = referenced->hitTest(port, x, y, details);
        }
        // The hit is reported for the use element; the record keeps the
        // shape and its instance entry.
        if (hit && details) {
            details->reportedElement = this;
            details->reportedHandler = this;
        }
    }
    port->GRestore();
    return hit;
}

bool SVGDrawUseElement::getUserSpaceUnclippedBBox(SVGPort* port, SVGRectangle& box,
                                                  ValuesBlockSelector block) const
{
    SVGElementImpl* referenced = target();
    if (!referenced || !port)
        return false;
    // Both offsets are read before the instance is entered and its parent link pushed, so they are
    // resolved in the use element's own context.
    const float x = offset(port, false);
    const float y = offset(port, true);
    bool found = false;
    port->GSave();
    {
        const EnteredInstance instance(*this, port, referenced);
        if (instance.entered()) {
            const PushedParentLink instanceLink(*port, const_cast<SVGDrawUseElement*>(this));
            const SVGMatrix* transform = referenced->getStoredTransform(block);
            if (transform)
                port->Concat(transform);
            found = referenced->getUserSpaceUnclippedBBox(port, box, block);
            // The target's transform applies first and the offset after it, matching the order in
            // which drawing nests them. A box of 0, 0, 10, 10 under a scale of 2 with x = 5
            // becomes 5, 0, 20, 20.
            if (found && box.width > 0 && box.height > 0 && transform)
                transformBBox(*transform, box.x, box.y, box.x + box.width, box.y + box.height,
                              box);
            if (found) {
                box.x += x;
                box.y += y;
            }
        }
    }
    port->GRestore();
    return found;
}

bool SVGDrawUseElement::transformLayout(SVGPort& port, const SVGMatrix& matrix)
{
    SVGElementImpl::transformLayout(port, matrix);
    SVGElementImpl* referenced = target();
    const EnteredInstance instance(*this, &port, referenced);
    // Records below a filtered target are not transformed here; for such a target only the base
    // class call above takes effect.
    if (instance.entered()
        && !referenced->getFilterElement(port.getCSSPropertyInheritParentLink())) {
        const PushedParentLink instanceLink(port, this);
        referenced->transformLayout(port, matrix);
    }
    return true;
}

UDirectoryEntry* SVGDrawUseElement::createUDirectoryEntry(UDirectory* directory)
{
    // Running out of memory gives null instead of an exception, and pushUDirectory refuses the
    // instance when it gets no directory.
    return new (std::nothrow) SVGUseUDirectoryEntry(directory, this);
}

void SVGDrawUseElement::moveDownTheTree(SVGPort* port) const
{
    SVGElementImpl::moveDownTheTree(port);
    // A refused instance leaves the port without the translation too, which is why moveUpTheTree
    // has to find out whether one was opened.
    if (pushUDirectory(port, this))
        startViewport(port);
}

void SVGDrawUseElement::moveUpTheTree(SVGPort* port) const
{
    const UDirectoryOperations* directories = UDirectoryOperations::installed();
    UDirectory* directory = port->getUDirectory();
    // Only an instance moveDownTheTree opened is closed.
    if (directory && directories && directories->drawNodeOf(directory) == this) {
        // The offset is undone before the directory is popped, and the base class steps up last,
        // mirroring moveDownTheTree.
        endViewport(port);
        popUDirectory(port);
    }
    SVGElementImpl::moveUpTheTree(port);
}

// On true, `node` and `directory` are replaced by the target and this instance's directory, where
// the search goes on. On false both keep their values.
bool SVGDrawUseElement::haveToSearchSubtree(XPNode** node, UDirectory** directory)
{
    const void* display =
        getTraitList().getTraitValuePtr(kAnimatedValues, kTraitAtomDisplay, true);
    if (display && *static_cast<const int32_t*>(display) == kSVGDisplayNone)
        return false;
    SVGElementImpl* referenced = target();
    // A search refuses what drawing refuses: no instance of an ancestor,
    // none inside itself, none deeper than instances nest.
    if (!referenced || referenced == this || !instanceAllowed(*directory, this))
        return false;
    // Each instance searched is charged to the document's budget, as in drawing, and only after
    // the cheaper refusals above.
    auto* document = dynamic_cast<SVGDrawDocument*>(getXPOwnerDocument());
    if (document && !document->takeExpansion(SVGDrawDocument::kUseInstance))
        return false;
    UDirectory* current = *directory;
    // A search that starts without a directory begins at the document's root, so the entry it
    // finds or creates has a place in the chain.
    if (!current && document)
        current = document->getUDirectoryRoot();
    auto* instance = current ? dynamic_cast<SVGUseUDirectoryEntry*>(
                                   current->findEntry(this, UDirectory::kCreate))
                             : nullptr;
    if (!instance)
        return false;
    *directory = instance;
    *node = referenced;
    return true;
}

void SVGDrawUseElement::setElementChanged(bool changed, bool notifyParent)
{
    if (changed)
        markAsChanged();
    // With a parent to notify, the change is reported through childElementChanged with the present
    // device bounds, the area that has to be repainted. Otherwise only the base state is set.
    if (changed && notifyParent)
        childElementChanged(getBoundsDev());
    else
        baseSetElementChanged(changed);
}

bool SVGDrawUseElement::clip(SVGPort* port, ValuesBlockSelector block)
{
    // No directory is pushed here, so the chain test can't stop a long run of use elements; the
    // guard limits the descent instead.
    const SVGDescentGuard guard;
    SVGElementImpl* referenced = target();
    if (!referenced || !guard.allowed())
        return false;
    // Only the matrix is put back on leaving, not the whole graphics state as with GSave and
    // GRestore, because the clip set here has to outlast the call. It also undoes startViewport,
    // so there is no endViewport.
    SavedPortMatrix matrix(port);
    if (const SVGMatrix* transform = getStoredTransform(block))
        port->Concat(transform);
    DrawUtils::doClip(*this, port, block);
    startViewport(port);
    const PushedParentLink instanceLink(*port, this);
    auto* clippable = dynamic_cast<Clippable*>(referenced);
    // A target that is not Clippable, or declines being clipped through a use element, gives
    // false.
    return clippable && clippable->canBeClippedViaUseElement() && clippable->clip(port, block);
}
