// Find and the selection: the host's off-screen manager learns where the
// selection's rectangle is, a new selection is scrolled into view, and
// the areas a selection leaves are repainted. Copy reads the selected
// text; Copy SVG the serialised document.
#include "SVGScriptableRenderer.h"

#include <algorithm>
#include <cstring>

#include "SVGDrawDocument.h"
#include "SVGViewActions.h"
#include "SVGViewGeometry.h"
#include "SVGZygPort.h"
#include "SystemClipboard.h"
#include "XPUString.h"
#include "XPZString.h"

namespace {

// What a copy of the selection would put on the clipboard.
class CapturedText : public SystemClipboard {
public:
    void setText(const char* text, uint32_t length) override
    {
        m_text = XPString("");
        m_text.append(text, length);
    }
    const XPString& text() const { return m_text; }

private:
    XPString m_text;
};

// The space the serialised document is given up front.
const XPString::size_type kSerializedReserve = 30720;

} // namespace

void SVGScriptableRenderer::updateSelectionRect(const SVGInt16Rect& bounds, bool deferred)
{
    if (!m_offscreenManager)
        return;
    auto repaint = [&](const SVGInt16Rect& area) {
        if (area.isEmpty())
            return;
        const long width = long(area.right) - area.left;
        const long height = long(area.bottom) - area.top;
        if (deferred)
            schedule(new SVGBlitAction(area.left, area.top, width, height));
        else
            fireAreaChanged(area.left, area.top, width, height);
    };
    if (bounds != m_selectionRect && !(bounds.isEmpty() && m_selectionRect.isEmpty())) {
        repaint(m_selectionRect);
        m_selectionRect = bounds;
    }
    if (bounds.isEmpty()) {
        m_offscreenManager->setSelectedRect(0, 0, -1, -1);
        return;
    }
    m_offscreenManager->setSelectedRect(long(bounds.left) - m_origin.x, long(bounds.top) - m_origin.y,
                                        long(bounds.right) - bounds.left, long(bounds.bottom) - bounds.top);
    repaint(bounds);
}

void SVGScriptableRenderer::selectionShow()
{
    if (!m_document)
        return;
    SVGInt16Point focus;
    const SVGInt16Rect bounds = m_document->getSelectionBoundsDev(m_port, &focus);
    if (!bounds.isEmpty()) {
        // Client coordinates, in the wide range.
        const int64_t left = int64_t(bounds.left) - m_origin.x;
        const int64_t right = int64_t(bounds.right) - m_origin.x;
        const int64_t top = int64_t(bounds.top) - m_origin.y;
        const int64_t bottom = int64_t(bounds.bottom) - m_origin.y;
        const int64_t pointX = int64_t(focus.x) - m_origin.x;
        const int64_t pointY = int64_t(focus.y) - m_origin.y;
        const SVGInt16Rect visible = getVisibleRect(1.0f);
        // The shift that brings the near edge in, or the far one when the
        // near one is in already; the focus point stays in view either way.
        auto shift = [](int64_t low, int64_t high, int64_t viewLow, int64_t viewHigh, int64_t point) {
            int64_t by = 0;
            if (viewLow >= low)
                by = viewLow - low;
            else if (high >= viewHigh)
                by = std::max(viewLow - low, viewHigh - high);
            if (point + by < viewLow)
                by = viewLow - point;
            if (viewHigh < point + by)
                by = viewHigh - point;
            return by;
        };
        const int64_t h = shift(left, right, visible.left, visible.right, pointX);
        const int64_t k = shift(top, bottom, visible.top, visible.bottom, pointY);
        if (h != 0 || k != 0)
            scrollViewport(SVGSaturateToShort(h), SVGSaturateToShort(k));
    }
    updateSelectionRect(bounds, true);
}

void SVGScriptableRenderer::selectionClear(bool)
{
    if (!m_offscreenManager)
        return;
    m_offscreenManager->setSelectedRect(0, 0, -1, -1);
    if (!m_document)
        return;
    const SVGInt16Rect old = m_document->getSelectionBoundsDev(m_port, nullptr);
    if (!old.isEmpty())
        schedule(new SVGBlitAction(old.left, old.top, long(old.right) - old.left, long(old.bottom) - old.top));
}

XPString SVGScriptableRenderer::getSelectedText() const
{
    if (!m_document)
        return XPString();
    CapturedText captured;
    m_document->copySelectionToClipboard(&captured);
    return captured.text().empty() ? XPString() : captured.text();
}

void SVGScriptableRenderer::findText(const XPString& text, unsigned long flags)
{
    m_lastFindFlags = flags;
    if (!m_document)
        return;
    const XPUString pattern(text.c_str(), static_cast<long>(text.length()));
    if (m_document->findAndSelectNext(&pattern, static_cast<unsigned int>(flags)) || !m_messageBoxSupport)
        return;
    // The searched text is put in place of "%s" as it stands: it is never
    // read as a format.
    const char kTitle[] = "$$$/String/Windows/IDS_KELVO_VISTANE=Kelvo Vistane";
    const char kMessage[] = "$$$/String/Windows/IDS_CANNOT_FIND_STRING=Cannot find the string '%s'";
    XPString message = XPZString(kMessage, sizeof kMessage - 1).xp_string();
    const XPString::size_type slot = message.find("%s");
    if (slot != XPString::npos)
        message = message.substr(0, slot) + text + message.substr(slot + 2);
    MessageBoxSupport* support = m_messageBoxSupport;
    SOMAddRef(support);
    struct Release {
        SOMObject* object;
        ~Release() { SOMRelease(object); }
    } release{support};
    support->messageBox(MESSAGE_BOX_MODAL | MESSAGE_BOX_ALERT, XPString(),
                        XPZString(kTitle, sizeof kTitle - 1).xp_string(), message);
}

XPString SVGScriptableRenderer::getSerializedSVG() const
{
    if (!m_document)
        return XPString();
    XPString text("");
    text.reserve(kSerializedReserve);
    m_document->printNode(text);
    return text;
}
