// The rendering passes of a span: layout into cached device bounds, drawing
// with the transparency group its opacity, blending or knockout needs, the
// transform shortcut and the bounding box. The text element does the work
// over its draw record for the span's range of records.
#include "SVGGenericTextSpan.h"

#include "DrawUtils.h"
#include "SVGDrawTextContainerElement.h"
#include "SVGRectangle.h"
#include "SVGTextDrawRecord.h"
#include "SVGTextLayoutPlace.h"
#include "SVGTextUDirectoryEntry.h"
#include "UDirectory.h"

namespace {

const SVGBlendingMode kNormalBlending = static_cast<SVGBlendingMode>(0);

bool hasClipPath(const SVGElementImpl& element, const CParentLink* link)
{
    const XPString* uri = element.getClipPath(link);
    return uri && !uri->empty();
}

// Whether the span is where it can be drawn: below a text element, and a
// child span exactly when it is no text element itself.
bool inItsPlace(const SVGGenericTextSpan& span, const SVGDrawTextContainerElement* text)
{
    return text
        && (span.getTextType() == kSVGTextTypeText)
        == (static_cast<const SVGElementImpl*>(text) == span.getSVGElementImpl());
}

} // namespace

SVGLayout SVGGenericTextSpan::textDoLayout(SVGPort* port, ValuesBlockSelector block, bool,
                                           SVGLayoutStatusValue status)
{
    if (!port)
        return SVGLayout::tightEmptyLayout;
    SVGElementImpl* element = getSVGElementImpl();
    const SVGTextLayoutPlace place(element, port);
    // Changed areas come from changed elements only: a layout that just
    // becomes tighter reports nothing.
    const bool forced = place.changed() || port->getForceBounds();
    if (!forced && !port->canTightenLayout(place.layout(), status))
        return SVGLayout::tightEmptyLayout;

    const CParentLink* link = port->getCSSPropertyInheritParentLink();
    SVGDrawTextContainerElement* text = getTextElement();
    if (!inItsPlace(*this, text) || !isEnabled(link)) {
        place.storeEmpty();
        return SVGLayout::tightEmptyLayout;
    }

    const SVGMatrix* transform = element->getStoredTransform(block);
    const bool ownSpace = transform || hasClipPath(*element, link);
    if (ownSpace) {
        port->GSave();
        port->Concat(transform);
        DrawUtils::doClip(*element, port, block);
    }
    if (forced)
        place.markUnchanged();
    const SVGLayout layout = text->innerDoLayout(port, block, this, forced, status);
    place.setLayout(layout);
    if (ownSpace)
        port->GRestore();
    return forced ? layout : SVGLayout::tightEmptyLayout;
}

void SVGGenericTextSpan::textDraw(SVGPort* port, ValuesBlockSelector block)
{
    SVGElementImpl* element = getSVGElementImpl();
    if (!port) {
        element->showOutOfMemoryMessage();
        return;
    }
    const bool exporting = port->isImport();
    const SVGTextLayoutPlace place(element, port);
    const CParentLink* link = port->getCSSPropertyInheritParentLink();
    SVGDrawTextContainerElement* text = getTextElement();
    if (!text || (!exporting && !isEnabled(link))) {
        if (place.changed())
            place.storeEmpty();
        return;
    }

    float opacity = element->getOpacity(link);
    SVGBlendingMode mode = element->getBlendingMode(link);
    const auto* knockoutValue = static_cast<const uint8_t*>(element->getKnockout(link));
    const bool knockout = knockoutValue && *knockoutValue;
    const auto* shareValue = static_cast<const float*>(element->getKelvoOpacityShare(link));
    const float share = shareValue ? *shareValue : 1.0f;
    bool group = opacity < 1.0f || mode != kNormalBlending || knockout != port->isInKnockoutGroup();
    if (group && exporting && port->canDoGroupOpacity()) {
        // The exporting port carries the opacity itself.
        port->SetGroupOpacity(false, knockout, opacity, share == 0, mode);
        group = false;
    }

    bool laidOut = false;
    if (group) {
        SVGInt16Rect bounds;
        const bool bounded = !port->drawingPattern() && !exporting;
        if (bounded) {
            SVGLayout layout = place.layout();
            if (place.changed() || port->canTightenLayout(layout, 3)) {
                layout = text->innerDoLayout(port, block, this, true, 3);
                place.store(layout);
                laidOut = true;
            }
            bounds = layout.rect;
            bounds.intersectWith(port->getClipRectInOriginalDeviceCoords());
            // Nothing of the group can be seen.
            if (bounds.isEmpty() || (opacity <= 0 && !port->hasShapeChannel()))
                return;
        }
        port->StartTransparencyGroup(bounded ? &bounds : nullptr, true, knockout, opacity, share,
                                     mode, element->getColorInterpolation(link));
    }
    text->innerDraw(port, block, this);
    if (group)
        port->EndTransparencyGroup();

    if (exporting || laidOut)
        return;
    if (place.changed()
        || (!port->drawingPattern() && port->canTightenLayout(place.layout(), 3)))
        place.store(text->innerDoLayout(port, block, this, true, 3));
}

bool SVGGenericTextSpan::textDoTransformLayout(SVGPort& port, const SVGMatrix& matrix)
{
    SVGElementImpl* element = getSVGElementImpl();
    SVGDrawTextContainerElement* text = getTextElement();
    if (text) {
        // Hinted measures hold at one device scale only: such text is laid
        // out again.
        UDirectory* directory = port.getUDirectory();
        auto* entry = directory
            ? dynamic_cast<SVGTextUDirectoryEntry*>(directory->findEntry(text, 0))
            : nullptr;
        const SVGTextDrawRecord* record = entry ? entry->getDrawRecord() : text->getDrawRecord();
        if (record && record->hinted) {
            element->setElementChanged(true, true);
            return true;
        }
    }
    const bool moved = element->SVGElementImpl::transformLayout(port, matrix);
    element->containerDoTransformLayout(port, matrix);
    return moved;
}

bool SVGGenericTextSpan::textGetUserSpaceUnclippedBBox(SVGPort* port, SVGRectangle& box,
                                                       ValuesBlockSelector block) const
{
    SVGDrawTextContainerElement* text = getTextElement();
    if (!text) {
        box = SVGRectangle::emptyRect;
        return false;
    }
    return text->innerGetUserSpaceUnclippedBBox(port, box, block,
                                                const_cast<SVGGenericTextSpan*>(this));
}
