// Input: the host's mouse, key and focus events in client coordinates go
// to the document in its device coordinates, presses become double clicks
// where they qualify, presses and releases the host never sent are made
// up so that the document sees whole drags, and an unhandled right press
// opens the context menu. Also the pointer shapes the document asks for.
#include "SVGScriptableRenderer.h"

#include "SVGDrawDocument.h"
#include "SVGElementImpl.h"
#include "SVGViewClock.h"
#include "SVGViewGeometry.h"
#include "SVGZygPort.h"

namespace {

// Two presses make a double click only this close together in time and
// place (both in milliseconds and pixels, the limits exclusive).
const uint64_t kDoubleClickTime = 349;
const int64_t kDoubleClickDistance = 4;

const unsigned long kButtonsDown = SVGScriptableRenderer::MODIFIER_LEFT | SVGScriptableRenderer::MODIFIER_MIDDLE
                                   | SVGScriptableRenderer::MODIFIER_RIGHT;
const long kRightButton = 2;

bool near(int64_t a, int64_t b)
{
    const int64_t distance = a > b ? a - b : b - a;
    return distance < kDoubleClickDistance;
}

// Keeps the view alive across a call whose scripts may make the host drop
// its last outside reference.
class HoldView {
public:
    explicit HoldView(SOMObject* view) : m_view(view) { SOMAddRef(m_view); }
    ~HoldView() { SOMRelease(m_view); }
    HoldView(const HoldView&) = delete;
    HoldView& operator=(const HoldView&) = delete;

private:
    SOMObject* m_view;
};

} // namespace

int SVGScriptableRenderer::documentX(int64_t x) const
{
    return SVGClampToInt(x + m_origin.x);
}

int SVGScriptableRenderer::documentY(int64_t y) const
{
    return SVGClampToInt(y + m_origin.y);
}

bool SVGScriptableRenderer::isDoubleClick(int64_t x, int64_t y, long button, uint64_t now) const
{
    // A press time of 0 is no press: none yet, or the last one already
    // made a double click.
    return m_lastPressTime != 0 && now >= m_lastPressTime && now - m_lastPressTime <= kDoubleClickTime
           && near(m_lastPressX, m_lastReleaseX) && near(m_lastPressY, m_lastReleaseY)
           && near(x, m_lastReleaseX) && near(y, m_lastReleaseY) && button == m_lastButton;
}

unsigned long SVGScriptableRenderer::processMouseEvent(long x, long y, long type, unsigned long modifiers,
                                                       long button)
{
    HoldView hold(this);
    if (!m_document || !m_port)
        return 0;
    const int flags = static_cast<int>(modifiers);
    const int gx = documentX(x);
    const int gy = documentY(y);
    switch (type) {
    case MOUSE_DOWN: {
        const uint64_t now = SVGViewClock::now();
        const bool doubleClick = isDoubleClick(x, y, button, now);
        // A third press is not a second double click.
        m_lastPressTime = doubleClick ? 0 : now;
        m_lastPressX = x;
        m_lastPressY = y;
        m_lastButton = button;
        m_buttonHeld = true;
        if (doubleClick)
            return static_cast<unsigned long>(m_document->mouseDblClick(m_port, flags, button, gx, gy));
        const int result = m_document->mouseDown(m_port, flags, button, gx, gy);
        if (button == kRightButton && !(result & EVENT_PREVENT_DEFAULT))
            doContextMenu(x, y);
        return static_cast<unsigned long>(result);
    }
    case MOUSE_UP:
        m_lastReleaseX = x;
        m_lastReleaseY = y;
        m_lastButton = button;
        m_buttonHeld = false;
        return static_cast<unsigned long>(m_document->mouseUp(m_port, flags, button, gx, gy, false));
    case MOUSE_MOVE:
    case MOUSE_HOVER:
        if (modifiers & kButtonsDown) {
            // The press happened outside the view: the drag starts where
            // the pointer was last let go.
            if (!m_buttonHeld) {
                m_document->mouseDown(m_port, flags, m_lastButton, documentX(m_lastReleaseX),
                                      documentY(m_lastReleaseY));
                m_buttonHeld = true;
            }
            return static_cast<unsigned long>(m_document->mouseDragged(m_port, flags, gx, gy));
        }
        // The release happened outside the view: it is supplied where the
        // press was, marked as made up.
        if (m_buttonHeld) {
            m_document->mouseUp(m_port, flags, m_lastButton, documentX(m_lastPressX), documentY(m_lastPressY),
                                true);
            m_buttonHeld = false;
        }
        return static_cast<unsigned long>(m_document->mouseMoved(m_port, flags, gx, gy));
    case MOUSE_EXIT:
        m_document->mouseExit(m_port);
        return 0;
    default:
        return 0;
    }
}

unsigned long SVGScriptableRenderer::processKeyboardEvent(long x, long y, long type, unsigned long modifiers,
                                                          long charCode, long keyCode, bool flag)
{
    HoldView hold(this);
    if (!m_document || !m_port)
        return 0;
    const int flags = static_cast<int>(modifiers);
    const int gx = documentX(x);
    const int gy = documentY(y);
    const auto key = static_cast<unsigned long>(keyCode);
    const auto character = static_cast<unsigned long>(charCode);
    switch (type) {
    case KEY_DOWN:
        return static_cast<unsigned long>(m_document->keyDown(m_port, flags, gx, gy, key, character, flag));
    case KEY_PRESS:
        return static_cast<unsigned long>(m_document->keyPress(m_port, flags, gx, gy, key, character));
    case KEY_UP:
        return static_cast<unsigned long>(m_document->keyUp(m_port, flags, gx, gy, key, character, flag));
    default:
        return 0;
    }
}

unsigned long SVGScriptableRenderer::processFocusEvent(long x, long y, long type, unsigned long modifiers)
{
    HoldView hold(this);
    const int flags = static_cast<int>(modifiers);
    if (type == FOCUS_IN) {
        m_hasFocus = true;
        if (m_document && m_port)
            m_document->focusIn(m_port, flags, SVGClampToInt(x), SVGClampToInt(y));
    } else if (type == FOCUS_OUT) {
        m_hasFocus = false;
        if (m_document && m_port)
            m_document->focusOut(m_port, flags, SVGClampToInt(x), SVGClampToInt(y));
    }
    return 0;
}

SVGElementImpl* SVGScriptableRenderer::hitTest(long x, long y)
{
    if (!m_document || !m_port)
        return nullptr;
    return m_document->elementAt(m_port, SVGSaturateToShort(int64_t(x) + m_origin.x),
                                 SVGSaturateToShort(int64_t(y) + m_origin.y), nullptr);
}

// Pointer shapes.

void SVGScriptableRenderer::setCursor(SVGCursor cursor)
{
    if (!m_cursorSupport)
        return;
    if (!m_cursors.made())
        m_cursors.make(m_cursorSupport);
    m_cursorSupport->setCursor(m_cursors.cursorFor(cursor));
}
