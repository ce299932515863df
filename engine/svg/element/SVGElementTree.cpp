// The element base in its tree: insertion and removal, change propagation
// towards the root, and the counting of external resources pending below
// an element.
#include "SVGElementImpl.h"

#include <vector>

#include "CTraitList.h"
#include "SVGChangeBracket.h"
#include "SVGContext.h"
#include "SVGDocument.h"
#include "XPString.h"

namespace {


// A change notice on its way to an ancestor.
struct PendingChange {
    SVGElementImpl* element;
    SVGInt16Rect area;
};

// The notices of the climb in progress. A notice passed up while a climb
// runs waits here for the outermost call, so a change climbs any depth
// of tree without one nested call per level, and every element class's
// own childElementChanged still runs for its level.
std::vector<PendingChange>* s_pendingChanges = nullptr;

void passChangeUp(SVGElementImpl* parent, const SVGInt16Rect& area)
{
    if (s_pendingChanges) {
        s_pendingChanges->push_back({parent, area});
        return;
    }
    std::vector<PendingChange> pending;
    pending.push_back({parent, area});
    s_pendingChanges = &pending;
    try {
        for (size_t i = 0; i < pending.size(); ++i) {
            const PendingChange change = pending[i];  // the vector may grow
            change.element->childElementChanged(change.area);
        }
    } catch (...) {
        s_pendingChanges = nullptr;
        throw;
    }
    s_pendingChanges = nullptr;
}

} // namespace

// --- Tree membership -----------------------------------------------------

XPNode* SVGElementImpl::insertXPBefore(XPNode* newChild, XPNode* refChild)
{
    SVGChangeBracket bracket(getSVGContext());
    XPNode* inserted = SVGTraitElement::insertXPBefore(newChild, refChild);
    childElementChanged(SVGInt16Rect::emptyRect);
    return inserted;
}

void SVGElementImpl::removeFromParent()
{
    // A document that is going tells its host nothing more.
    const XPDocument* owner = getXPOwnerDocument();
    const bool documentGoing = owner && owner->isBeingDestructed();
    SVGChangeBracket bracket(documentGoing ? nullptr : getSVGContext());
    // A document that is going draws no sprite again (and the elements
    // its registry still names may be gone already).
    if ((m_flags & kSpriteContent) && !documentGoing)
        cancelSprite(nullptr);
    SVGTraitElement::removeFromParent();
}

void SVGElementImpl::OnInsertionInDocument()
{
    SVGTraitElement::OnInsertionInDocument();
    if (!m_id.empty())
        addNamedElement();

    // A sprite drawn from cached content no longer shows what is there.
    SVGElementImpl* parent = getParentSVGElementImpl();
    if (parent && (parent->m_flags & kSpriteContent)) {
        parent->cancelSprite(nullptr);
    } else {
        for (XPNode* sibling = getXPPreviousSibling(); sibling;
             sibling = sibling->getXPPreviousSibling()) {
            SVGElementImpl* element = toSVGElementImpl(sibling);
            if (!element)
                continue;
            if (element->m_flags & kSpriteContent)
                element->cancelSprite(nullptr);
            break;
        }
    }
    if (parent && (parent->m_flags & kDisabledByAncestor))
        m_flags |= kDisabledByAncestor;
    // Bits are only set here; a later change of an attribute clears them.
    testConditionsOnInsertion();

    getTraitList().parseAllTraits(this);
    setCascadedProperties();
    setElementChanged(true, false);
}

void SVGElementImpl::OnRemovalFromDocument()
{
    SVGDocument* document = getSVGOwnerDocument();
    if (document)
        document->elementBeingRemoved(this);
    const bool documentGoing = document && document->isBeingDestructed();
    if (!documentGoing) {
        if (SVGElementImpl* parent = getParentSVGElementImpl())
            parent->setElementChanged(true, true);
    }
    // Whatever it waited for, the document no longer waits for it.
    detachFromWaitingDocument();
    deleteUDirectoryEntries();
    CTraitList& values = getTraitList();
    if (!documentGoing) {
        values.OnRemovalFromDocument(this);
    } else if (values.isAnimated()) {
        // The element goes with its document: its values need no resetting
        // and their registrations go with the document's registry, but its
        // animations must forget it first.
        values.removeAnimators(this);
    }
    SVGTraitElement::OnRemovalFromDocument();
}

// --- Change propagation ----------------------------------------------------

void SVGElementImpl::noteBecameChanged()
{
    m_layoutStatus = 0;
    if (!m_id.empty() && isInDocument()) {
        if (SVGDocument* document = getSVGOwnerDocument())
            document->changedNamedElement(m_id);
    }
    if (m_udirectoryEntries) {
        const XPString* mask = getMask(nullptr);
        if (mask && !mask->empty())
            markAsChanged();
    }
}

void SVGElementImpl::baseSetElementChanged(bool changed)
{
    const bool wasChanged = m_changed;
    m_changed = changed;
    if (changed && !wasChanged)
        noteBecameChanged();
}

void SVGElementImpl::setSimpleElementChanged(bool changed, bool notifyParent)
{
    const bool wasChanged = m_changed;
    baseSetElementChanged(changed);
    if (changed && notifyParent && !wasChanged)
        childElementChanged(SVGInt16Rect::emptyRect);
}

void SVGElementImpl::childElementChanged(const SVGInt16Rect& area)
{
    if (!m_changed) {
        noteBecameChanged();
        m_changed = true;
    }
    SVGElementImpl* parent = getParentSVGElementImpl();
    if (!parent)
        return;
    // An empty area tells a changed parent nothing new: its ancestors heard
    // of the change (with its bounds) when it became changed, and it has
    // not been laid out since (layout clears a whole branch). Stopping
    // there keeps building a tree linear in its size.
    if (area.isEmpty() && parent->m_changed)
        return;
    passChangeUp(parent, area);
}

// --- External resources --------------------------------------------------

void SVGElementImpl::Update(Subject*, bool)
{
    // A load that failed ends the wait as one that arrived: nothing will
    // ever come, and waiting on would hold the document's load event and
    // its scripts back for good.
    SVGChangeBracket bracket(getSVGContext());
    DecrementAncestors();
    if (m_flags & kSpriteContent)
        invalidateSprite(nullptr);
}

bool SVGElementImpl::IncrementAncestors()
{
    bool required = false;
    for (SVGElementImpl* ancestor = getParentSVGElementImpl(); ancestor;
         ancestor = ancestor->getParentSVGElementImpl()) {
        ancestor->addToObservedCount(1);
        if (!required)
            required = ancestor->isExternalResourcesRequired();
    }
    if (required) {
        if (SVGDocument* document = getSVGOwnerDocument())
            document->Attach(this);
    }
    return true;
}

bool SVGElementImpl::DecrementAncestors()
{
    SVGElementImpl* candidate = this;
    bool requiredSeen = false;
    for (SVGElementImpl* ancestor = getParentSVGElementImpl(); ancestor;
         ancestor = ancestor->getParentSVGElementImpl()) {
        const int32_t before = ancestor->CountObserved();
        ancestor->addToObservedCount(-1);
        if (!ancestor->isExternalResourcesRequired())
            continue;
        requiredSeen = true;
        if (!candidate)
            continue;
        // Content after an element that requires its resources stays held
        // back while any such element still waits; the outermost one whose
        // wait just ended is where the release starts.
        if (ancestor->CountObserved() > 0)
            candidate = nullptr;
        else if (before > 0)
            candidate = ancestor;
    }
    if (requiredSeen) {
        if (SVGDocument* document = getSVGOwnerDocument()) {
            document->Detach(this);
            document->externalResourceHasArrived();
        }
    }
    if (candidate) {
        if (candidate != this)
            candidate->setElementChanged(true, true);
        releaseFollowingContent(candidate);
    }
    return true;
}

void SVGElementImpl::releaseFollowingContent(SVGElementImpl* candidate)
{
    XPNode* node = candidate;
    while (node) {
        if (XPNode* next = node->getXPNextSibling()) {
            if (SVGElementImpl* element = toSVGElementImpl(next))
                element->setElementChanged(true, true);
            node = next;
        } else {
            node = node->getXPParentNode();
        }
    }
}

void SVGElementImpl::detachFromWaitingDocument()
{
    // An element that waits for nothing is attached nowhere.
    if (CountObserved() <= 0)
        return;
    if (SVGDocument* document = getSVGOwnerDocument())
        document->Detach(this);
}
