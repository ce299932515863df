// Input: the host's mouse, key and focus events become DOM events for the
// element under the pointer, its own handling (text selection), the
// document's gestures (zoom, pan and links, SVGDrawDocumentZoomPan.cpp and
// SVGDrawDocumentLinks.cpp) and the pointer's shape.
//
// Listeners run inside every dispatch and may change the tree: the target,
// its handler and any element kept across a dispatch are held for its
// duration, and the element at mouse is read again after each one (the
// document forgets an element that leaves it).
#include "SVGDrawDocument.h"

#include <cstdint>
#include <optional>

#include "HitDetails.h"
#include "SVGContext.h"
#include "SVGDeviceSteps.h"
#include "SVGElementImpl.h"
#include "SVGLinkDest.h"
#include "SVGPort.h"
#include "SVGSelectionData.h"
#include "XPNodeHold.h"
#include "XPUIEvent.h"
#include "XPUString.h"

namespace {

const char kMouseDown[] = "mousedown";
const char kMouseUp[] = "mouseup";
const char kMouseMove[] = "mousemove";
const char kMouseOver[] = "mouseover";
const char kMouseOut[] = "mouseout";
const char kClick[] = "click";
const char kActivate[] = "DOMActivate";
const char kFocusIn[] = "DOMFocusIn";
const char kFocusOut[] = "DOMFocusOut";
const char kKeyPress[] = "keypress";
const char kKeyDown[] = "keydown";
const char kKeyUp[] = "keyup";

const unsigned long kEnterKey = 13;
// The four arrow codes are consecutive and have to stay so: processKeyEvent tests the range from
// kLeftArrow to kDownArrow, and whatever in it is not left, right or up it takes as down.
const unsigned long kLeftArrow = 37;
const unsigned long kUpArrow = 38;
const unsigned long kRightArrow = 39;
const unsigned long kDownArrow = 40;
// The length of the drag processKeyEvent makes up for an arrow key, in the units of the pointer
// coordinates. It has to lie beyond the drag threshold, or the made-up drag would not pan.
const int kKeyPanStep = 10;
const int kKeyPanStepWithShift = 100;

// The scale limits when neither port nor host gives any.
const float kDefaultMinScale = 0.0625f;
const float kDefaultMaxScale = 16.0f;

// Holds the nodes of one dispatch (any may be null) and lets go of them
// in reverse order at the end.
class DispatchHolds {
public:
    // A null node leaves its slot empty. The same node may come twice, as when the target is also
    // the handler; each slot then holds and releases it on its own.
    DispatchHolds(XPNode* first, XPNode* second, XPNode* third)
    {
        XPNode* nodes[] = {first, second, third};
        for (int i = 0; i < 3; ++i) {
            if (nodes[i])
                m_holds[i].emplace(nodes[i]);
        }
    }
    // The destructor releases by hand, so a copy would run the same releases a second time.
    DispatchHolds(const DispatchHolds&) = delete;
    DispatchHolds& operator=(const DispatchHolds&) = delete;
    ~DispatchHolds()
    {
        // Last in, first out: dispatchUIEvent puts the document in the first slot, so it is let go
        // after the target and the handler that live in it.
        for (int i = 2; i >= 0; --i) {
            if (m_holds[i])
                m_holds[i]->release();
        }
    }

private:
    std::optional<XPNodeHold> m_holds[3];
};

} // namespace

// --- Hit test and dispatch -------------------------------------------------------

SVGElementImpl* SVGDrawDocument::elementAt(SVGPort* port, short x, short y,
                                           HitDetails* details) const
{
    // Returns the element to report at a pointer position, or null without a root, without a port,
    // for an import port or on a miss. Details are filled in by the hit test; a caller that wants
    // only the element may pass null.
    SVGElementImpl* root = getDrawDocumentElement();
    if (!port || port->isImport() || !root)
        return nullptr;
    HitDetails ownDetails;
    HitDetails* hit = details ? details : &ownDetails;
    // The hit test works in port coordinates, so the port's origin is added. The sum is made in 64
    // bits and clamped: x 32700 with an origin of 100 gives 32767, where a short would wrap to
    // -32736.
    const SVGInt16Point origin = port->getOrigin();
    resetExpansionBudgets();
    if (!root->hitTest(port, SVGSaturateToShort(int64_t(x) + origin.x),
                       SVGSaturateToShort(int64_t(y) + origin.y), hit))
        return nullptr;
    // The hit test can name another element to report than the one it hit; that one wins as the
    // target.
    return hit->reportedElement ? hit->reportedElement : hit->element;
}

// Hit tests first and makes the result the element at mouse, without any mouseout or mouseover.
// Callers such as mouseDown read m_elementAtMouse and m_cursorElement afterwards to choose link
// and cursor.
int SVGDrawDocument::processMouseEvent(const XPString& type, SVGPort* port, int flags, int button,
                                       int x, int y, short detail, long time,
                                       unsigned int sequence)
{
    HitDetails details;
    SVGElementImpl* hit = elementAt(port, SVGSaturateToShort(int64_t(x)),
                                    SVGSaturateToShort(int64_t(y)), &details);
    // Stored before the dispatch, so that the document can clear both members when a listener
    // removes the element. Stored later, they could bring back a pointer to an element that has
    // gone.
    m_elementAtMouse = hit;
    m_cursorElement = details.handler;
    return processMouseEvent(hit, type, port, flags, button, x, y, detail, details, time,
                             sequence, true, true, nullptr);
}

// For callers that know the target already; it leaves the element at mouse alone and sends zero
// for both key codes.
int SVGDrawDocument::processMouseEvent(XPElement* target, const XPString& type, SVGPort* port,
                                       int flags, int button, int x, int y, short detail,
                                       const HitDetails& details, long time,
                                       unsigned int sequence, bool canBubble, bool cancelable,
                                       XPElement* relatedTarget)
{
    return dispatchUIEvent(target, type, port, flags, button, x, y, detail, details, 0, 0, time,
                           sequence, canBubble, cancelable, relatedTarget);
}

// The one place where events are made and sent. It returns 0 when nothing was sent, otherwise
// kEventHadTarget with bits for a prevented default and a stopped propagation, which callers
// combine with | and test.
int SVGDrawDocument::dispatchUIEvent(XPElement* target, const XPString& type, SVGPort* port,
                                     int flags, int button, int x, int y, short detail,
                                     const HitDetails& details, unsigned long keyCode,
                                     unsigned long charCode, long time, unsigned int sequence,
                                     bool canBubble, bool cancelable, XPElement* relatedTarget)
{
    // Input with the pan modifier stays silent: the mouse calls processKeyEvent makes up for an
    // arrow key pass through here and must not reach a listener.
    if ((flags & kPanModifier) || !target)
        return 0;
    int clientX = x;
    int clientY = y;
    SVGContext* context = getSVGContext();
    if (context) {
        // Client coordinates count from the viewport's origin: x 120 with an origin of 20 gives
        // clientX 100. Without a context the host's own coordinates are used.
        const SVGInt16Point origin = context->getViewportOrigin();
        clientX -= origin.x;
        clientY -= origin.y;
    }
    // The conversion to screen coordinates starts from the client point, not from x and y, and
    // works on these variables in place.
    int screenX = clientX;
    int screenY = clientY;
    if (context)
        context->localToGlobalPoint(screenX, screenY);

    SVGElementImpl* handler = details.handler;
    // Declared before the event is made, so the target is still held when it is asked to delete
    // the event at the end. The document is held too, since a listener may drop the last other
    // reference to it.
    DispatchHolds holds(this, target, handler);
    XPUIEvent* event = target->createUIEvent(
        type, screenX, screenY, clientX, clientY, (flags & kAltKey) != 0,
        (flags & kControlKey) != 0, (flags & kShiftKey) != 0, keyCode, charCode,
        static_cast<short>(button), detail, canBubble, cancelable, relatedTarget, time, sequence);
    // Before the load event no listener hears anything; the document's own
    // handling goes on.
    if (isDocumentLoaded() && hasLoadEventFired())
        target->dispatchEvent(event);
    // Read after the listeners have run. An event that was not dispatched, before load, is not
    // prevented, so the handler still gets it.
    const bool prevented = event->isDefaultPrevented();
    // The handler comes from the hit details and need not be the target. It runs after the
    // listeners, so any of them can keep it from acting; callers that pass empty details get no
    // such handling.
    if (!prevented && handler)
        handler->handleInternalEvent(port, *event, details);
    // Having a target is enough for kEventHadTarget, even when no listener was called. The bits
    // are gathered here because the event is gone after deleteEvent.
    const int result = kEventHadTarget | (prevented ? kDefaultPrevented : 0)
        | (event->isStopped() ? kPropagationStopped : 0);
    target->deleteEvent(event);
    return result;
}

// --- Mouse -----------------------------------------------------------------------

int SVGDrawDocument::mouseDown(SVGPort* port, int flags, int button, int x, int y)
{
    // Every press starts a fresh gesture. The arrow mode set here is what a prevented press keeps,
    // so its release takes the ordinary path in mouseUp with neither zoom nor pan.
    m_mouseMode = kSVGCursorArrow;
    m_buttonDown = !(flags & kGesturesOff);
    m_pressPrevented = false;
    m_panState = 0;
    // mouseDragged and mouseUp measure the drag threshold from this start point.
    m_dragStartX = m_dragCurrentX = x;
    m_dragStartY = m_dragCurrentY = y;
    // The test is for equality: a press with Shift or another flag as well leaves the selection
    // alone. It is cleared before the dispatch, because the element's own handling of the press
    // may begin a new one.
    if (flags == kButton1Held && button != 1)
        setSelection(nullptr, nullptr);

    const int result = processMouseEvent(XPString(kMouseDown), port, flags, button, x, y, 1,
                                         getMainTimelineTime(), 1);
    // The flag outlives this call: mouseUp still sends mouseup, DOMActivate and click after a
    // prevented press, but does not follow the link.
    if (result & kDefaultPrevented) {
        m_pressPrevented = true;
        return result;
    }
    if ((flags & (kControlKey | kAltKey | kPanModifier)) && !(flags & kGesturesOff)) {
        if (!allowZoomAndPan())
            return result;
        // The cursor shape doubles as the gesture's mode, which mouseDragged and mouseUp switch
        // on. At the scale limit it is kSVGCursorNoZoom, and then the release neither zooms nor
        // clicks.
        m_mouseMode = zoomOrPanCursor(port, flags);
        // The press counts as handled even over empty ground or with the pan modifier, where the
        // dispatch returned 0.
        return result | kEventHadTarget;
    }
    SVGLinkDest dest;
    // The element at mouse is read again here, since the listeners may have removed the one that
    // was hit. A link goes before the element's own cursor, because only link mode lets
    // mouseDragged give up the link.
    if (!(flags & kGesturesOff) && linkDestOf(m_elementAtMouse, dest))
        m_mouseMode = kSVGCursorLink;
    else if (m_cursorElement)
        m_mouseMode = m_cursorElement->getCursor();
    if (SVGContext* context = getSVGContext())
        context->setCursor(static_cast<SVGCursor>(m_mouseMode));
    return result;
}

// Sends a second mousedown with detail 2 and marks the next mouseUp, which then uses detail 2 for
// its events and clears the mark. Mode and start point stay those of the last mouseDown.
int SVGDrawDocument::mouseDblClick(SVGPort* port, int flags, int button, int x, int y)
{
    m_doubleClick = true;
    return processMouseEvent(XPString(kMouseDown), port, flags, button, x, y, 2,
                             getMainTimelineTime(), 1);
}

int SVGDrawDocument::mouseDragged(SVGPort* port, int flags, int x, int y)
{
    // Set before mouseMoved is called, which needs it to recognise a selection drag and clears it
    // again if flags lack the button.
    m_buttonDown = true;
    switch (m_mouseMode) {
    case kSVGCursorArrow:
    case kSVGCursorText:
    case kSVGCursorBusy:
    case kSVGCursorDrag:
        return mouseMoved(port, flags, x, y);
    case kSVGCursorLink:
        // Dragged away from the link: the release will not follow it.
        if (beyondDragThreshold(int64_t(x) - m_dragStartX) || beyondDragThreshold(int64_t(y) - m_dragStartY)) {
            // The mode stays on drag even if the pointer comes back. A press at (10, 60) dragged
            // to (15, 60) and released at (10, 60) ends in the default case of mouseUp, with no
            // click and no link.
            m_mouseMode = kSVGCursorDrag;
            if (SVGContext* context = getSVGContext())
                context->setCursor(kSVGCursorDrag);
        }
        return kEventHadTarget;
    case kSVGCursorZoomIn:
    case kSVGCursorZoomOut:
        m_dragCurrentX = x;
        m_dragCurrentY = y;
        drawDragRect(port);
        return kEventHadTarget;
    case kSVGCursorPan:
        // panStep takes in the new position and doPan then scrolls by it, so the order matters;
        // mouseUp does the same pair.
        panStep(flags, x, y);
        doPan(port);
        return kEventHadTarget;
    default:
        return 0;
    }
}

int SVGDrawDocument::mouseUp(SVGPort* port, int flags, int button, int x, int y,
                             bool synthesized)
{
    SVGContext* context = getSVGContext();
    // A rectangle of negative size takes the zoom frame away. This is done for every release,
    // whatever the mode, so no frame is left on screen.
    if (context)
        context->setZoomRect(0, 0, -1, -1);
    int result = 0;
    // Once true, the release belonged to a gesture and sends no mouseup, DOMActivate or click.
    bool gestureEnded = false;
    switch (m_mouseMode) {
    case kSVGCursorArrow:
    case kSVGCursorLink:
    case kSVGCursorText:
        break;
    case kSVGCursorZoomIn:
    case kSVGCursorZoomOut:
        m_dragCurrentX = x;
        m_dragCurrentY = y;
        doZoom(port);
        result = kEventHadTarget;
        gestureEnded = true;
        break;
    case kSVGCursorPan:
        panStep(flags, x, y);
        doPan(port);
        result = kEventHadTarget;
        // A pan press that never moved releases like a click.
        gestureEnded = m_panState != 0;
        break;
    // Other modes end without events, for example a link press dragged away or a zoom press at the
    // scale limit.
    default:
        gestureEnded = true;
        break;
    }

    if (!gestureEnded) {
        const long time = getMainTimelineTime();
        const short detail = m_doubleClick ? 2 : 1;
        result |= processMouseEvent(XPString(kMouseUp), port, flags, button, x, y, detail, time, 1);
        // Each axis is tested alone, so a release 3 off on both is still in place. The difference
        // is taken in 64 bits because two ints far apart would overflow.
        const bool inPlace = !beyondDragThreshold(int64_t(x) - m_dragStartX)
            && !beyondDragThreshold(int64_t(y) - m_dragStartY);
        if (inPlace && !synthesized) {
            // The three events share one time and are told apart by sequence: mouseup 1,
            // DOMActivate 2, click 3. Each runs its own hit test, so a listener that changes the
            // tree can change the next one's target.
            const int activated = processMouseEvent(XPString(kActivate), port, flags, button, x, y,
                                                    detail, time, 2);
            if (context)
                context->setFocus(true);
            const int clicked =
                processMouseEvent(XPString(kClick), port, flags, button, x, y, detail, time, 3);
            result |= activated | clicked;
            // Only the press, the activation and the click can veto the link. A prevented mouseup
            // shows in result but is not asked about here.
            if (!((activated | clicked) & kDefaultPrevented) && !(flags & kGesturesOff)
                && !m_pressPrevented)
                doLink(XPString());
        }
    }
    m_doubleClick = false;
    // m_mouseMode is not reset, so this flag is what tells zoomOrPanPressed that the gesture is
    // over.
    m_buttonDown = false;
    return result;
}

// Turns one pointer position into out and over events when the element changed, or a mousemove
// when it did not, then sets status and cursor. m_elementAtMouse carries the previous element from
// call to call.
int SVGDrawDocument::mouseMoved(SVGPort* port, int flags, int x, int y)
{
    // A move without the button ends the drag even if the host never reported the release.
    if (!(flags & kButton1Held))
        m_buttonDown = false;
    SVGContext* context = getSVGContext();
    const bool selectionDrag = m_buttonDown && m_selection;
    HitDetails details;
    SVGElementImpl* element = nullptr;
    if (selectionDrag) {
        // The drag keeps extending the selection, wherever the pointer is.
        element = m_selection;
        m_cursorElement = m_selection;
        // The selection stands in for a hit, so its details are filled by hand; the directory
        // entry is null when there is no selection data.
        details.setAll(m_selection, m_selectionData ? m_selectionData->getUDirectoryEntry() : nullptr);
    } else {
        element = elementAt(port, SVGSaturateToShort(int64_t(x)), SVGSaturateToShort(int64_t(y)),
                            &details);
        m_cursorElement = details.handler;
    }

    const long time = getMainTimelineTime();
    unsigned int sequence = 1;
    int result = 0;
    SVGLinkDest dest;
    bool overLink = false;
    bool elementLeft = false;
    // Keeps the new element alive to the end of the method. A mouseout listener may remove it from
    // the tree, yet it is still compared and passed as related target below.
    DispatchHolds holdNew(element, nullptr, nullptr);
    if (element != m_elementAtMouse) {
        SVGElementImpl* old = m_elementAtMouse;
        DispatchHolds holdOld(old, nullptr, nullptr);
        if (old) {
            // The document clears m_cursorElement when that element leaves the tree, so a change
            // from set to null during the dispatches below is the sign that it was removed.
            const bool hadCursorElement = m_cursorElement != nullptr;
            if (m_hasFocus)
                result |= processMouseEvent(old, XPString(kFocusOut), port, flags, 0, x, y, 0,
                                            details, time, sequence++, true, true, element);
            // The DOMFocusOut listener may have removed the old element, or moved the pointer's
            // element on; then it gets no mouseout.
            if (m_elementAtMouse == old)
                result |= processMouseEvent(old, XPString(kMouseOut), port, flags, 0, x, y, 0,
                                            details, time, sequence++, true, true, element);
            // A listener took the new element out of the document.
            if (!(result & kDefaultPrevented) && hadCursorElement && !m_cursorElement) {
                // From here on the pointer is treated as over nothing: no mouseover is sent, the
                // element at mouse becomes null and the cursor stays an arrow.
                element = nullptr;
                elementLeft = true;
            }
        }
        m_elementAtMouse = element;
        if (element) {
            // Kept apart from result so that only a prevented DOMFocusIn or mouseover hides the
            // link, not a prevented mouseout of the old element.
            int entered = 0;
            if (m_hasFocus)
                entered |= processMouseEvent(element, XPString(kFocusIn), port, flags, 0, x, y, 0,
                                             details, time, sequence++, true, true, old);
            if (m_elementAtMouse == element)
                entered |= processMouseEvent(element, XPString(kMouseOver), port, flags, 0, x, y,
                                             0, details, time, sequence++, true, true, old);
            result |= entered;
            if (!(entered & kDefaultPrevented))
                overLink = linkDestOf(element, dest);
        }
        // The status line changes when the element does; moves within one element leave it as it
        // is.
        if (context) {
            if (overLink)
                context->showStatus(XPUString(dest.href.c_str(), long(dest.href.length())).unicode_str());
            else
                context->showDefaultStatus();
        }
    } else if (!element) {
        if (context)
            context->showDefaultStatus();
    } else {
        // Sent only while the pointer stays on one element: the move that enters an element yields
        // mouseover and no mousemove.
        const int moved = processMouseEvent(element, XPString(kMouseMove), port, flags, 0, x, y, 0,
                                            details, time, sequence++, true, false, nullptr);
        result |= moved;
        if (!(moved & kDefaultPrevented) && !selectionDrag)
            overLink = linkDestOf(element, dest);
    }

    SVGCursor cursor = kSVGCursorArrow;
    // The modifiers come first, even over a link. When zoom and pan are disabled they leave the
    // plain arrow.
    if (flags & (kControlKey | kAltKey)) {
        if (allowZoomAndPan())
            cursor = zoomOrPanCursor(port, flags);
    } else if (overLink) {
        cursor = kSVGCursorLink;
    } else if (!elementLeft) {
        // With no handler from the hit test, the element itself supplies the cursor.
        if (!m_cursorElement)
            m_cursorElement = element;
        if (m_cursorElement)
            cursor = m_cursorElement->getCursor();
    }
    if (context)
        context->setCursor(cursor);
    return result;
}

void SVGDrawDocument::mouseExit(SVGPort* port)
{
    m_cursorElement = nullptr;
    m_buttonDown = false;
    if (SVGElementImpl* old = m_elementAtMouse) {
        DispatchHolds hold(old, nullptr, nullptr);
        // Empty details carry no handler, so these events reach the listeners but no element's own
        // handling.
        const HitDetails none;
        const long time = getMainTimelineTime();
        unsigned int sequence = 1;
        if (m_hasFocus)
            processMouseEvent(old, XPString(kFocusOut), port, 0, 0, 0, 0, 0, none, time,
                              sequence++, true, true, nullptr);
        // Asked again because the DOMFocusOut listener may have removed the element, in which case
        // the document has already forgotten it.
        if (m_elementAtMouse == old)
            processMouseEvent(old, XPString(kMouseOut), port, 0, 0, 0, 0, 0, none, time,
                              sequence++, true, true, nullptr);
        m_elementAtMouse = nullptr;
    }
    if (SVGContext* context = getSVGContext())
        context->setCursor(kSVGCursorArrow);
}

// --- Keys and focus --------------------------------------------------------------

int SVGDrawDocument::processKeyEvent(const XPString& type, SVGPort* port, int flags, int x, int y,
                                     unsigned long keyCode, unsigned long charCode, long time,
                                     unsigned int sequence)
{
    m_keyPanModifier = (flags & kPanModifier) != 0;
    m_keyShift = (flags & kShiftKey) != 0;
    const bool arrow = keyCode >= kLeftArrow && keyCode <= kDownArrow;
    // Only the release pans. A press with the modifier goes on to dispatchUIEvent, which drops it.
    if ((flags & kPanModifier) && arrow && type == kKeyUp && allowZoomAndPan()) {
        // The view moves with the arrow: the content against it.
        const int step = (flags & kShiftKey) ? kKeyPanStepWithShift : kKeyPanStep;
        int toX = x;
        int toY = y;
        if (keyCode == kLeftArrow)
            toX += step;
        else if (keyCode == kRightArrow)
            toX -= step;
        else if (keyCode == kUpArrow)
            toY += step;
        else
            toY -= step;
        // Plays a whole pan through the mouse methods: left arrow at x 50 drags from 50 to 60 and
        // scrolls by 10. The release at the same point adds no second scroll, and the finished pan
        // keeps it from clicking.
        mouseDown(port, flags, 0, x, y);
        mouseDragged(port, flags, toX, toY);
        mouseUp(port, flags, 0, toX, toY, false);
        return kEventHadTarget;
    }
    // Keys without a code of their own (letters, Return, Escape) still go
    // down and up: a script hears every key. Only a press that produced no
    // character has nothing to tell.
    if (type == kKeyPress && keyCode == 0 && charCode == 0)
        return kEventHadTarget;
    HitDetails details;
    SVGElementImpl* target = elementAt(port, SVGSaturateToShort(int64_t(x)),
                                       SVGSaturateToShort(int64_t(y)), &details);
    const int result = dispatchUIEvent(target, type, port, flags, 0, x, y, 0, details, keyCode,
                                       charCode, time, sequence, true, true, nullptr);
    // The animations hear the key even when no element was under the point or a listener prevented
    // the event. They get the same time and sequence as the event.
    m_animatorList->keyPressed(static_cast<char>(charCode),
                               SVGAnimationTime{static_cast<int32_t>(time), sequence});
    return result;
}

int SVGDrawDocument::keyPress(SVGPort* port, int flags, int x, int y, unsigned long keyCode,
                              unsigned long charCode)
{
    if (zoomOrPanPressed())
        return kEventHadTarget;
    return processKeyEvent(XPString(kKeyPress), port, flags, x, y, keyCode, charCode,
                           getMainTimelineTime(), 1);
}

int SVGDrawDocument::keyDown(SVGPort* port, int flags, int x, int y, unsigned long keyCode,
                             unsigned long charCode, bool updateCursorFirst)
{
    // Done before the check for a held gesture, so pressing or releasing a modifier changes the
    // cursor even while keys are otherwise ignored.
    if (updateCursorFirst)
        updateCursor(port, flags, x, y);
    if (zoomOrPanPressed())
        return kEventHadTarget;
    // Taken once, so that keydown and the DOMActivate after it share a time and differ by
    // sequence, 1 and 2.
    const long time = getMainTimelineTime();
    int result =
        processKeyEvent(XPString(kKeyDown), port, flags, x, y, keyCode, charCode, time, 1);
    if (m_hasFocus && keyCode == kEnterKey)
        result |= processMouseEvent(XPString(kActivate), port, flags, 0, x, y, 1, time, 2);
    return result;
}

int SVGDrawDocument::keyUp(SVGPort* port, int flags, int x, int y, unsigned long keyCode,
                           unsigned long charCode, bool updateCursorFirst)
{
    if (updateCursorFirst)
        updateCursor(port, flags, x, y);
    // An arrow release must not get through during a held zoom or pan: its made-up mouseDown would
    // overwrite the start point and mode of the real gesture.
    if (zoomOrPanPressed())
        return kEventHadTarget;
    return processKeyEvent(XPString(kKeyUp), port, flags, x, y, keyCode, charCode,
                           getMainTimelineTime(), 1);
}

// Each change of focus is told once: a host may report focus the document
// already has, or losing focus it never had.
int SVGDrawDocument::focusIn(SVGPort* port, int flags, int x, int y)
{
    if (m_hasFocus)
        return 0;
    // Set before the dispatch, so a listener that asks already finds the document focused;
    // focusOut likewise clears it first.
    m_hasFocus = true;
    HitDetails details;
    SVGElementImpl* target = elementAt(port, SVGSaturateToShort(int64_t(x)),
                                       SVGSaturateToShort(int64_t(y)), &details);
    return processMouseEvent(target, XPString(kFocusIn), port, flags, 0, x, y, 0, details,
                             getMainTimelineTime(), 1, true, true, nullptr);
}

int SVGDrawDocument::focusOut(SVGPort* port, int flags, int x, int y)
{
    if (!m_hasFocus)
        return 0;
    m_hasFocus = false;
    const HitDetails none;
    // Goes to the element at mouse, not to the one at x and y, because focus follows the pointer
    // in mouseMoved.
    return processMouseEvent(m_elementAtMouse, XPString(kFocusOut), port, flags, 0, x, y, 0, none,
                             getMainTimelineTime(), 1, true, true, nullptr);
}

bool SVGDrawDocument::zoomOrPanPressed() const
{
    // The mode alone does not tell, as it keeps its value after the release. A press at the scale
    // limit is not counted.
    return m_buttonDown
        && (m_mouseMode == kSVGCursorZoomIn || m_mouseMode == kSVGCursorZoomOut
            || m_mouseMode == kSVGCursorPan);
}

// --- Cursor ----------------------------------------------------------------------

void SVGDrawDocument::updateCursor(SVGPort* port, int flags, int x, int y)
{
    // Chooses status and cursor for a pointer that has not moved, as when a modifier key changes.
    // It sends no event and leaves the element at mouse alone.
    HitDetails details;
    SVGElementImpl* hit = elementAt(port, SVGSaturateToShort(int64_t(x)),
                                    SVGSaturateToShort(int64_t(y)), &details);
    m_cursorElement = details.handler;
    const bool selectionDrag = m_buttonDown && m_selection;
    SVGLinkDest dest;
    const bool overLink = linkDestOf(hit, dest);
    SVGContext* context = getSVGContext();
    if (!context)
        return;
    if (!selectionDrag) {
        if (overLink)
            context->showStatus(XPUString(dest.href.c_str(), long(dest.href.length())).unicode_str());
        else
            context->showDefaultStatus();
    }
    SVGCursor cursor = kSVGCursorArrow;
    // These are the four modes in which mouseDragged passes the drag on to mouseMoved, that is,
    // the ones that extend a selection.
    const bool selectionCursor = selectionDrag
        && (m_mouseMode == kSVGCursorArrow || m_mouseMode == kSVGCursorText
            || m_mouseMode == kSVGCursorBusy || m_mouseMode == kSVGCursorDrag);
    if (flags & (kControlKey | kAltKey)) {
        if (allowZoomAndPan())
            cursor = zoomOrPanCursor(port, flags);
    } else if (overLink) {
        cursor = kSVGCursorLink;
    } else if (selectionCursor) {
        cursor = m_selection->getCursor();
    } else if (m_cursorElement) {
        cursor = m_cursorElement->getCursor();
    }
    context->setCursor(cursor);
}

// Looks at Control and Shift alone: Alt gives the arrow, and the scale limits are not consulted,
// unlike in zoomOrPanCursor.
SVGCursor SVGDrawDocument::getCursorForFlags(int flags) const
{
    if ((flags & kControlKey) && allowZoomAndPan())
        return (flags & kShiftKey) ? kSVGCursorZoomOut : kSVGCursorZoomIn;
    return kSVGCursorArrow;
}

SVGCursor SVGDrawDocument::zoomOrPanCursor(SVGPort* port, int flags) const
{
    // Callers have already seen a modifier, so without Control it is Alt or the pan modifier.
    // Control wins when held together with them.
    if (!(flags & kControlKey))
        return kSVGCursorPan;
    const SVGContext* context = getSVGContext();
    const float scale = context ? context->getViewportScale() : 1.0f;
    if (flags & kShiftKey) {
        const float minScale = port ? port->getMinScale() : kDefaultMinScale;
        // The comparison is strict, so a scale equal to the limit cannot zoom further: with a
        // maximum of 16, scale 8 gives zoom in and 16 gives no zoom.
        return scale > minScale ? kSVGCursorZoomOut : kSVGCursorNoZoom;
    }
    const float maxScale = port ? port->getMaxScale() : kDefaultMaxScale;
    return scale < maxScale ? kSVGCursorZoomIn : kSVGCursorNoZoom;
}
