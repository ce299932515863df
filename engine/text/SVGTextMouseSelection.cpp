// Selecting text with the mouse: a press starts a selection at the
// character under it, a drag moves its end with the pointer, and a double
// click selects the whole text. The document keeps the selection; each
// event hands it a new one.
#include "SVGDrawTextContainerElement.h"

#include "CParentLinkPath.h"
#include "HitDetails.h"
#include "SVGContext.h"
#include "SVGDrawDocument.h"
#include "SVGMatrix.h"
#include "SVGTextCharacterRange.h"
#include "SVGTextSelectionData.h"
#include "SVGTextUDirectoryEntry.h"
#include "XPUIEvent.h"

namespace {

enum class MouseKind { kNone, kDrag, kClick };

// Press, move and release share one kind, so the handler treats them alike: each one that falls
// within a drag recomputes the moving end. Any other type, including an empty one, gives kNone and
// is dropped.
MouseKind kindOf(const XPString& type)
{
    if (type == "mousedown" || type == "mousemove" || type == "mouseup")
        return MouseKind::kDrag;
    return type == "click" ? MouseKind::kClick : MouseKind::kNone;
}

// The user-space point of a device point.
_SVGFloatPoint userPoint(const SVGMatrix& inverse, int32_t x, int32_t y)
{
    _SVGFloatPoint point{float(x), float(y)};
    inverse.applyToPoint(point);
    return point;
}

} // namespace

void SVGDrawTextContainerElement::handleInternalEvent(SVGPort* port, const XPEvent& event,
                                                      const HitDetails& details)
{
    const auto* ui = dynamic_cast<const XPUIEvent*>(&event);
    auto* document = dynamic_cast<SVGDrawDocument*>(getXPOwnerDocument());
    if (!ui || !port || !document)
        return;
    const MouseKind kind = kindOf(event.getType());
    int32_t pressX = 0;
    int32_t pressY = 0;
    const bool dragging = document->isMouseDragged(&pressX, &pressY);
    // A click passes even when no drag is under way, because the double click branch below needs
    // no press point. The other mouse events count only during a drag.
    if (kind == MouseKind::kNone || (!dragging && kind != MouseKind::kClick))
        return;
    // Button 0 without Control, Alt or Meta is required. Shift is not tested, so it makes no
    // difference.
    if (ui->getButton() != 0 || ui->getCtrlKey() || ui->getAltKey() || ui->getMetaKey())
        return;

    auto* entry = dynamic_cast<SVGTextUDirectoryEntry*>(details.entry);
    UDirectory* directory = entry ? entry->getParent() : nullptr;
    const auto* held = dynamic_cast<const SVGTextSelectionData*>(document->getSelectionData());
    // The selection counts as held only if element and use instance both match. For text drawn
    // directly, entry is null and must equal a null entry in the held data.
    const bool holdsSelection = document->getSelection() == this && held
        && held->getUDirectoryEntry() == static_cast<UDirectoryEntry*>(entry);

    SVGTextSelectionData* selection = nullptr;
    port->GSave();
    {
        // The block ends the life of path before GRestore runs, and the matrix is read while path
        // is in place.
        const CParentLinkPath path(port, this, directory);
        SVGMatrix matrix;
        port->GetMatrix(&matrix);
        SVGMatrix inverse;
        // A matrix without an inverse, such as a scale by zero, makes a drag do nothing; a double
        // click does not use the inverse and still works.
        const bool invertible = matrix.calculateInverse(&inverse);
        if (kind == MouseKind::kDrag && invertible) {
            if (!document->getSelection()) {
                const _SVGFloatPoint press = userPoint(inverse, pressX, pressY);
                // The range 0 to -1 is only a start value: setStart replaces the 0 here and setEnd
                // the -1 further down.
                selection = new SVGTextSelectionData(entry, directory, 0, -1);
                selection->setStart(hitCharIndex(port, press.x, press.y, entry));
            } else if (holdsSelection) {
                // The copy keeps the start where the press put it. The held data is const and is
                // not changed; only the copy gets a new end.
                selection = new SVGTextSelectionData(*held);
            }
            // A drag that began over another element leaves this one alone.
            if (selection) {
                SVGInt16Point origin;
                if (SVGContext* context = getSVGContext())
                    origin = context->getViewportOrigin();
                const _SVGFloatPoint at = userPoint(
                    inverse, SVGTextSaturatedSum(ui->getClientX(), origin.x),
                    SVGTextSaturatedSum(ui->getClientY(), origin.y));
                selection->setEnd(hitCharIndex(port, at.x, at.y, entry));
            }
        } else if (kind == MouseKind::kClick && ui->getDetail() >= 2 && holdsSelection) {
            // A double click widens a selection this text already holds, so the first press has to
            // have made one.
            selection = new SVGTextSelectionData(entry, directory, 0,
                                                 SVGTextSelectionData::kEndOfText);
        }
    }
    port->GRestore();
    if (selection)
        document->setSelection(this, selection);
}
