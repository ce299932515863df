/*
 * Tells the host, through SVGContext::setTitle(), the document's title as title elements come, go
 * or change. Insertion and edits lead to updateTitle(), which lets the document choose the title;
 * removal works out the successor itself, because the element is then still in the tree and the
 * document would still find it.
 */
#include "SVGTitleElementImpl.h"

#include "SVGContext.h"
#include "SVGDocument.h"
#include "SVGDocumentAtoms.h"
#include "XPAtom.h"

namespace {

bool isTitleElement(const XPNode* node)
{
    return node->getXPNodeType() == ELEMENT_NODE
        && node->isInNamespace(SVGDocument::kSVGNamespace)
        && node->isLocalNameEqual(XPAtom::atom(kAtomTitle));
}

// The text of a title as the document reads it.
XPString titleText(const XPNode* title)
{
    const XPNode* first = title->getXPFirstChild();
    return first ? first->gatherTextFromNodes() : XPString::emptyNonNullXPString();
}

} // namespace

void SVGTitleElementImpl::updateTitle()
{
    // A grandparent that is the document means the parent is the root element; titles deeper in
    // the tree tell the host nothing.
    const XPNode* parent = getXPParentNode();
    const XPNode* grandparent = parent ? parent->getXPParentNode() : nullptr;
    SVGDocument* document = getSVGOwnerDocument();
    SVGContext* context = getSVGContext();
    if (grandparent && grandparent->getXPNodeType() == DOCUMENT_NODE && document && context)
        context->setTitle(document->getTitle());
}

void SVGTitleElementImpl::OnInsertionInDocument()
{
    SVGElementImpl::OnInsertionInDocument();
    updateTitle();
}

void SVGTitleElementImpl::OnRemovalFromDocument()
{
    SVGElementImpl::OnRemovalFromDocument();
    SVGDocument* document = getSVGOwnerDocument();
    SVGContext* context = getSVGContext();
    if (!document || !context || document->isBeingDestructed())
        return;
    // The element is still in the tree: when it is the title the document
    // reads, the next title of the root takes its place.
    XPString title = document->getTitle();
    const XPNode* parent = getXPParentNode();
    if (parent && parent == document->getXPDocumentElement()) {
        // An earlier title among the siblings means this one was not the document's title. With
        // titles A and B, removing B keeps A, while removing A finds none before it and moves on
        // to B, or to an empty title when no other follows.
        const XPNode* sibling = getXPPreviousSibling();
        while (sibling && !isTitleElement(sibling))
            sibling = sibling->getXPPreviousSibling();
        if (!sibling) {
            title = XPString::emptyNonNullXPString();
            for (sibling = getXPNextSibling(); sibling; sibling = sibling->getXPNextSibling()) {
                if (isTitleElement(sibling)) {
                    title = titleText(sibling);
                    break;
                }
            }
        }
    }
    context->setTitle(title);
}

void SVGTitleElementImpl::childElementChanged(const SVGInt16Rect& area)
{
    SVGElementImpl::childElementChanged(area);
    updateTitle();
}

void SVGTitleElementImpl::setElementChanged(bool changed, bool notifyParent)
{
    const bool wasChanged = elementChanged();
    baseSetElementChanged(changed);
    if (!changed)
        return;
    updateTitle();
    // Only the step from unchanged to changed is passed on, so repeated edits do not notify again.
    if (notifyParent && !wasChanged)
        childElementChanged(SVGInt16Rect::emptyRect);
}
