// The context menu and its commands. The menu is a plain document that
// scripts may change; each popup walks a fresh copy of it, writing the
// view's state (checked, disabled, hidden items) into the copy only, and
// the chosen number is looked up in that same copy.
#include "SVGScriptableRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "SVGContextMenuWalk.h"
#include "SVGDefaultContextMenu.h"
#include "SVGDrawDocument.h"
#include "SVGElementImpl.h"
#include "SVGLinkDest.h"
#include "SVGScriptXML.h"
#include "SVGViewGeometry.h"
#include "XPElement.h"
#include "XPNamespace.h"
#include "XPZString.h"

namespace {

const char kXLinkNamespace[] = "http://www.w3.org/1999/xlink";

// Holds an object across calls into the host, which may release it.
class Held {
public:
    explicit Held(SOMObject* object) : m_object(object)
    {
        if (m_object)
            SOMAddRef(m_object);
    }
    // A copied holder would release the same reference a second time.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held()
    {
        if (m_object)
            SOMRelease(m_object);
    }

private:
    SOMObject* m_object;
};

bool is(const XPString& text, const char* value)
{
    return text.compare(value) == 0;
}

bool startsWith(const XPString& text, const char* prefix)
{
    const size_t length = std::strlen(prefix);
    // The length is tested first, so memcmp does not read past the end of a text shorter than the
    // prefix.
    return text.length() >= length && std::memcmp(text.c_str(), prefix, length) == 0;
}

void setAttribute(XPElement& item, const char* name, const char* value)
{
    item.setAttribute(XPString(name), XPString(value));
}

XPString localised(const char* key)
{
    return XPZString(key, std::strlen(key)).xp_string();
}

} // namespace

// What the state of the items depends on, taken once before the walk.
struct SVGScriptableRenderer::MenuFacts {
    bool savingDisabled = false;
    bool textSelected = false;
    SVGLinkDest link;
};

XMLDocument* SVGScriptableRenderer::getDefaultContextMenu()
{
    // Built on the first call and kept with a reference of the view's own; later calls return the
    // same document, so changes made to it by scripts show in the next popup. The caller gets no
    // reference of its own.
    if (!m_contextMenu) {
        m_contextMenu = SVGBuildDefaultContextMenu(this);
        SOMAddRef(m_contextMenu);
    }
    return m_contextMenu;
}

void SVGScriptableRenderer::releaseMenuCopy()
{
    XPDocument* copy = m_menuCopy;
    // The member is cleared before the release, so that code run by the release finds no copy
    // instead of a dying one.
    m_menuCopy = nullptr;
    if (copy)
        SOMRelease(copy);
}

void SVGScriptableRenderer::doContextMenu(long x, long y)
{
    if (!m_menuSupport)
        return;
    // Building the menu calls into the host, which may let go of the view before the walk ends.
    Held holdView(this);
    // Kept for performMenuAction, which makes it the centre of a zoom. The walk below still gets
    // the full x and y.
    m_menuPoint = SVGInt16Point{SVGSaturateToShort(int64_t(x)), SVGSaturateToShort(int64_t(y))};
    XMLDocument* menu = getDefaultContextMenu();
    releaseMenuCopy();
    m_menuCopy = static_cast<XPDocument*>(menu->cloneXPNode(true, nullptr));
    if (!m_menuCopy)
        return;
    SOMAddRef(m_menuCopy);
    // The walk keeps the copy and the support even when the host, while
    // the menu is up, opens another menu or sets another support.
    XPDocument* copy = m_menuCopy;
    Held holdCopy(copy);
    MenuSupport* support = m_menuSupport;
    Held holdSupport(support);
    XPElement* root = copy->getXPDocumentElement();
    if (!root)
        return;

    MenuFacts facts;
    facts.savingDisabled = is(getProcessingOption(XPString("save")), "disable");
    const XPString selected = getSelectedText();
    facts.textSelected = !selected.empty();
    // With no document, or nothing under the mouse, facts.link stays empty and prepareMenuItem
    // hides Open and OpenNew.
    if (const SVGElementImpl* under = m_document ? m_document->getElementAtMouse() : nullptr)
        under->getInheritedLinkDest(facts.link);

    const short chosen = SVGContextMenuWalk::build(root, *support, x, y,
                                                   [&](XPElement& item) { prepareMenuItem(item, facts); });
    // A negative result runs nothing and leaves the copy in place for a later doMenuCommand or the
    // next releaseMenuCopy. A 0 does reach doMenuCommand, which releases the copy and finds no
    // item.
    if (chosen >= 0)
        doMenuCommand(chosen);
}

// Called back by the walk to fit an item to the view's state. An action that matches no branch
// keeps the attributes the menu document gave it.
void SVGScriptableRenderer::prepareMenuItem(XPElement& item, const MenuFacts& facts)
{
    const XPString action = SVGContextMenuWalk::attribute(item, "action");
    // Tested before the other rules, so a banished action is hidden whatever state it would
    // otherwise show.
    if (isBanishedMenuAction(action)) {
        setAttribute(item, "display", "none");
        return;
    }
    // A root that is not null implies a document, which is why the branches below use m_document
    // after testing root alone.
    SVGElementImpl* root = m_document ? m_document->getDrawDocumentElement() : nullptr;
    if (is(action, "Quality")) {
        setAttribute(item, "checked", m_higherQuality ? "yes" : "no");
    } else if (is(action, "Mute")) {
        // No view has an audio engine: there is nothing to mute.
        setAttribute(item, "enabled", "no");
        setAttribute(item, "checked", "no");
    } else if (is(action, "Pause")) {
        if (root && m_document->hasAnimators()) {
            // The mark shows the present state and doMenuCommand derives the opposite: a running
            // document is marked "no", so choosing the item passes true to pauseDocument.
            setAttribute(item, "checked", m_document->isPaused() ? "yes" : "no");
        } else {
            setAttribute(item, "enabled", "no");
            setAttribute(item, "checked", "no");
        }
    } else if (is(action, "ZoomIn") || is(action, "ZoomOut")) {
        const bool in = is(action, "ZoomIn");
        const bool zoomable = root && m_document->allowZoomAndPan();
        // At exactly kMaxScale the test kMaxScale > m_scale fails, so ZoomIn is disabled; ZoomOut
        // is treated the same way at kMinScale.
        if (!zoomable || (in ? !(kMaxScale > m_scale) : !(kMinScale < m_scale)))
            setAttribute(item, "enabled", "no");
    } else if (is(action, "Copy")) {
        // Copy and CopySVG exclude each other: selected text shows Copy and hides CopySVG, and no
        // selection does the reverse, unless saving is disabled, which hides CopySVG in both
        // cases.
        if (!facts.textSelected)
            setAttribute(item, "display", "none");
    } else if (is(action, "CopySVG")) {
        if (facts.savingDisabled || facts.textSelected)
            setAttribute(item, "display", "none");
    } else if (is(action, "Open") || is(action, "OpenNew")) {
        if (facts.link.href.empty()) {
            setAttribute(item, "display", "none");
        } else {
            // The link travels in the item itself. performMenuAction has no branch for Open or
            // OpenNew; doMenuCommand reads href and target back and passes them to doLink.
            item.setAttributeNS(XPString(kXLinkNamespace), XPString("xlink:href"), facts.link.href);
            item.setAttribute(XPString("target"), is(action, "Open") ? facts.link.target : XPString("_blank"));
        }
    } else if (startsWith(action, "Save") || startsWith(action, "View")) {
        if (facts.savingDisabled)
            setAttribute(item, "display", "none");
    } else if (is(action, "Find")) {
        if (!m_commonDialogSupport)
            setAttribute(item, "display", "none");
    } else if (is(action, "FindAgain")) {
        if (!m_commonDialogSupport)
            setAttribute(item, "display", "none");
        else if (!m_commonDialogSupport->canFindAgain())
            setAttribute(item, "enabled", "no");
    } else if (is(action, "OriginalView")) {
        if (m_origin.x == 0 && m_origin.y == 0 && m_scale == 1)
            setAttribute(item, "enabled", "no");
    }
}

// Looks the number up in the copy made by doContextMenu, so it still means the item the user saw
// even if a script has since changed the menu. One copy serves one command: a second call without
// a new popup finds no copy and returns.
void SVGScriptableRenderer::doMenuCommand(short command)
{
    if (!m_menuCopy)
        return;
    // The command owns the copy from here: whatever it runs (a script, a
    // dialog of the host) may open the menu again.
    XPDocument* copy = m_menuCopy;
    m_menuCopy = nullptr;
    struct ReleaseCopy {
        XPDocument* copy;
        ~ReleaseCopy() { SOMRelease(copy); }
    } releaseCopy{copy};
    XPElement* root = copy->getXPDocumentElement();
    XPElement* item = command > 0 && root ? SVGContextMenuWalk::find(root, command) : nullptr;
    if (!item)
        return;
    Held holdView(this);
    // The item toggles to the state it is not in.
    const bool checked = SVGContextMenuWalk::attributeIs(*item, "checked", "no");
    // These are read before anything runs. Then the action, onactivate, onselect and the link
    // follow in that order, and an item may have several of them.
    const XPString action = SVGContextMenuWalk::attribute(*item, "action");
    const XPString onActivate = SVGContextMenuWalk::attribute(*item, "onactivate");
    const XPString onSelect = SVGContextMenuWalk::attribute(*item, "onselect");
    const XPString href = item->getAttributeNS(kNamespaceTypeXLink, kAnyNamespaceVersion, XPString("href"), nullptr);
    const XPString target = SVGContextMenuWalk::attribute(*item, "target");
    if (!action.empty())
        performMenuAction(action, checked);
    if (!onActivate.empty())
        evalScript(0, false, XPString(""), onActivate);
    if (!onSelect.empty())
        evalScript(0, false, XPString(""), onSelect);
    // The document is tested here, after the action and scripts, since they may have taken it
    // away.
    if (!href.empty() && m_document)
        m_document->doLink(href, target);
}

void SVGScriptableRenderer::performMenuAction(const XPString& action, bool checked)
{
    Held holdView(this);
    // Set for any action, but it matters to doZoom, which takes its centre from here.
    m_zoomCenter = m_menuPoint;
    if (is(action, "ZoomIn") || is(action, "ZoomOut")) {
        doZoom(is(action, "ZoomIn"));
    } else if (is(action, "OriginalView")) {
        setViewport(1.0f, nullptr);
    } else if (is(action, "Copy") || is(action, "CopySVG")) {
        // The pointer is taken into a local and held, so a host that replaces its support during
        // the call does not end the object being called.
        if (HostActionSupport* support = m_hostActionSupport) {
            Held hold(support);
            support->performAction(XPString(is(action, "Copy") ? "copy" : "copySVG"),
                                   XPString::emptyNonNullXPString());
        }
    } else if (is(action, "Find")) {
        if (CommonDialogSupport* support = m_commonDialogSupport) {
            Held hold(support);
            support->showFindDialog(localised("$$$/String/Windows/IDS_FIND_IN_SVG=Find in SVG"));
        }
    } else if (is(action, "FindAgain")) {
        if (CommonDialogSupport* support = m_commonDialogSupport) {
            Held hold(support);
            support->findAgain();
        }
    } else if (is(action, "ViewSVG")) {
        if (NavigationSupport* support = m_navigationSupport; support && !m_documentURL.empty()) {
            Held hold(support);
            support->gotoLocation(m_documentURL, XPString("_new"));
        }
    } else if (is(action, "SaveAs") || is(action, "SaveOriginalAs") || is(action, "SaveSnapshotAs")) {
        // Plain SaveAs follows the document's "save" option, while the other two decide for
        // themselves. saveDocument reads the flag when its mode is SAVE_DEFAULT, so it must be set
        // before the dialog opens.
        if (is(action, "SaveAs"))
            m_saveSnapshot = is(getProcessingOption(XPString("save")), "snapshot");
        else
            m_saveSnapshot = is(action, "SaveSnapshotAs");
        showSaveAsDialog();
    } else if (is(action, "Pause")) {
        if (m_document) {
            beforeChange();
            m_document->pauseDocument(checked, false, true);
            afterChange();
        }
    } else if (is(action, "Mute")) {
        if (m_document)
            m_document->muteDocument(checked);
    } else if (is(action, "Quality")) {
        setDefaultAntialias(checked);
    } else if (is(action, "Help")) {
        showHelpPage();
    } else if (is(action, "About")) {
        showAboutBox();
    } else if (is(action, "ViewSource")) {
        viewSource(false);
    }
}

void SVGScriptableRenderer::doZoom(bool in)
{
    const SVGInt16Rect visible = getVisibleRect(1.0f);
    if (visible.isEmpty())
        return;
    const float scale = std::clamp((in ? 2.0f : 0.5f) * m_scale, kMinScale, kMaxScale);
    // Taken from the clamped scale, so it is less than a doubling or more than a halving when a
    // limit cuts the step short.
    const float factor = scale / m_scale;
    // The point under the menu comes to the centre of the view.
    const SVGInt16Rect view = getVisibleRect(factor);
    const int64_t halfX = (int64_t(view.left) + view.right) / 2;
    const int64_t halfY = (int64_t(view.top) + view.bottom) / 2;
    // The old origin plus the menu point, multiplied by the factor, gives the point's place at the
    // new scale; taking off half the view centres it. With factor 2, origin 0, menu x 300 and a
    // rectangle from 0 to 400, x is 2 * 300 - 200 = 400.
    const double x = std::trunc(double(factor) * (int64_t(m_origin.x) + m_zoomCenter.x) - double(halfX));
    const double y = std::trunc(double(factor) * (int64_t(m_origin.y) + m_zoomCenter.y) - double(halfY));
    const SVGInt16Point origin{SVGSaturateToShort(x), SVGSaturateToShort(y)};
    setViewport(scale, &origin);
}

// Keeps each action in the list at most once, so a single call with banish false brings it back
// however often it was banished.
void SVGScriptableRenderer::banishMenuAction(const XPString& action, bool banish)
{
    const auto found = std::find(m_banishedMenuActions.begin(), m_banishedMenuActions.end(), action);
    if (banish && found == m_banishedMenuActions.end())
        m_banishedMenuActions.push_back(action);
    else if (!banish && found != m_banishedMenuActions.end())
        m_banishedMenuActions.erase(found);
}

bool SVGScriptableRenderer::isBanishedMenuAction(const XPString& action) const
{
    return std::find(m_banishedMenuActions.begin(), m_banishedMenuActions.end(), action)
           != m_banishedMenuActions.end();
}
