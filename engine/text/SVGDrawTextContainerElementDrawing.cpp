// The rendering passes of the text content elements as elements: layout,
// drawing with the callbacks of an exporting port, bounds and the
// transform shortcut. The work is the span role's and, below it, the text
// element's over its draw record.
#include "SVGDrawTextContainerElement.h"

#include "ParentLinksScope.h"
#include "SVGRectangle.h"
#include "SVGTextDrawRecord.h"
#include "SVGTextLayoutPlace.h"
#include "SVGTextUDirectoryEntry.h"

namespace {

// The export callbacks of the element kinds; altGlyph and an anchor have
// none.
int beginExport(SVGPort* port, const XPNode* node, int32_t type)
{
    // Kinds without a callback answer 0, which differs from kSkipElement, so draw still paints
    // them. An altGlyph gets 0 here, goes through textDraw and then falls into endExport's empty
    // default.
    switch (type) {
    case kSVGTextTypeText:
        return port->beginTextElement(node);
    case kSVGTextTypeTSpan:
        return port->beginTSpanElement(node);
    case kSVGTextTypeTRef:
        return port->beginTRefElement(node);
    case kSVGTextTypeTextPath:
        return port->beginTextPathElement(node);
    default:
        return 0;
    }
}

void endExport(SVGPort* port, int32_t type)
{
    // The cases must match those of beginExport: draw passes the same type to both, so a kind
    // added to only one of them would leave its begin and end calls unpaired.
    switch (type) {
    case kSVGTextTypeText:
        port->endTextElement();
        break;
    case kSVGTextTypeTSpan:
        port->endTSpanElement();
        break;
    case kSVGTextTypeTRef:
        port->endTRefElement();
        break;
    case kSVGTextTypeTextPath:
        port->endTextPathElement();
        break;
    default:
        break;
    }
}

// An export callback's answer that skips the element.
const int kSkipElement = 2;

} // namespace

SVGLayout SVGDrawTextContainerElement::doLayout(SVGPort* port, ChangedAreas*,
                                                ValuesBlockSelector block, bool forced,
                                                SVGLayoutStatusValue status)
{
    if (!port)
        return SVGLayout::tightEmptyLayout;
    const SVGTextLayoutPlace place(this, port);
    // Read before the layout pass and only when there is no use-instance entry, so a pass for an
    // instance never resets the element's own mark.
    const bool changedInTree = !place.entry() && elementChanged();
    const SVGLayout layout = textDoLayout(port, block, forced, status);
    // markOwnChange walks the subtree only if the element was not already marked, so a mark left
    // standing after layout would keep the next change from reaching the spans below.
    if (changedInTree)
        resetBranchBoundsDevAndMarkUnchanged(this, false);
    return layout;
}

void SVGDrawTextContainerElement::draw(SVGPort* port, ValuesBlockSelector block)
{
    if (!port) {
        showOutOfMemoryMessage();
        return;
    }
    const SVGTextLayoutPlace place(this, port);
    const bool changedInTree = !place.entry() && elementChanged();
    SVGDrawTextContainerElement* text = getTextElement();

    if (port->isImport()) {
        // Only text that lays out to something is exported.
        if (!text)
            return;
        {
            // The record belongs to the text element, so even a tspan sets it up under the text
            // element's parent link. The inner block ends this scope before the export callback
            // and textDraw run.
            const CParentLink* link = text->textParentLink(port);
            const ParentLinksScope chain(port, link, link);
            SVGTextDrawRecord* record = nullptr;
            CTextParentTree tree;
            bool changed = false;
            SVGTextUDirectoryEntry* entry = nullptr;
            if (!text->setupDrawRecord(port, record, link, tree, changed, entry, false))
                return;
        }
        // An element that is skipped gets neither its drawing nor an end callback.
        if (beginExport(port, this, m_textType) != kSkipElement) {
            textDraw(port, block);
            endExport(port, m_textType);
        }
        return;
    }

    // Both sides must agree: a text element has to be its own text element, and any other kind has
    // to belong to a different one. A tspan under a text gives false == false and passes.
    bool drawn = text && (m_textType == kSVGTextTypeText) == (text == this)
        && isEnabled(port->getCSSPropertyInheritParentLink());
    // Only the text element checks here that there is something to draw; spans go straight to
    // textDraw.
    if (drawn && m_textType == kSVGTextTypeText) {
        SVGTextDrawRecord* record = nullptr;
        CTextParentTree tree;
        bool changed = false;
        SVGTextUDirectoryEntry* entry = nullptr;
        drawn = setupDrawRecord(port, record, port->getCSSPropertyInheritParentLink(), tree,
                                changed, entry, false);
    }
    // Empty bounds are stored only after a change or when the port forces bounds.
    if (!drawn) {
        if (place.changed() || port->getForceBounds())
            place.storeEmpty();
        return;
    }
    textDraw(port, block);
    if (changedInTree)
        resetBranchBoundsDevAndMarkUnchanged(this, false);
}

bool SVGDrawTextContainerElement::getUserSpaceUnclippedBBox(SVGPort* port, SVGRectangle& box,
                                                            ValuesBlockSelector block) const
{
    return textGetUserSpaceUnclippedBBox(port, box, block);
}

bool SVGDrawTextContainerElement::transformLayout(SVGPort& port, const SVGMatrix& matrix)
{
    // The span role's answer is returned as it is; unlike doLayout and draw, no place is built and
    // the changed mark is not read here.
    return textDoTransformLayout(port, matrix);
}
