/*
 * Gives scripts the window and navigator objects of one view. A table binds numeric method ids to
 * the C++ methods, and most of those methods pass straight through to the view, which holds the
 * document, the instance name, the defaults, the timers and the loading. Status texts are also
 * kept in the window object itself. Host services such as captions, message boxes and host actions
 * are fetched from the view at each call and may be absent. Timers travel as text: the view's
 * numeric token is turned into a prefixed id for the script and read back from it when the timer
 * is cleared.
 */
#include "SVGWindowObject.h"

#include <cstdio>
#include <cstring>

#include "SOMCallThunks.h"
#include "SVGDocument.h"
#include "SVGImplementation.h"
#include "SVGNavigatorObject.h"
#include "SVGScriptableRenderer.h"
#include "SVGScriptXML.h"
#include "XMLDocument.h"
#include "XPDocumentFragment.h"
#include "XPEvent.h"
#include "XPOptions.h"

namespace {

using W = SVGWindowObject;
using N = SVGNavigatorObject;

// Method ids are the rows of the Navigator and Window classes.
const SOMMethodBinding_s g_bindings[] = {
    SOMBind<&N::getAppName>(335),
    SOMBind<&N::getAppVersion>(336),
    SOMBind<&N::getPlatform>(337),
    SOMBind<&W::getDocument>(338),
    SOMBind<&W::getDocument>(339),
    SOMBind<&W::getWindow>(340),
    SOMBind<&W::getNavigator>(341),
    SOMBind<&W::getEvt>(342),
    SOMBind<&W::setStatus>(343),
    SOMBind<&W::getStatus>(344),
    SOMBind<&W::setDefaultStatus>(345),
    SOMBind<&W::getDefaultStatus>(346),
    SOMBind<&W::getContextMenu>(347),
    SOMBind<&W::setInstanceName>(348),
    SOMBind<&W::getInstanceName>(349),
    SOMBind<&W::setDefaultAntialias>(350),
    SOMBind<&W::getDefaultAntialias>(351),
    SOMBind<&W::setDefaultFontSize>(352),
    SOMBind<&W::getDefaultFontSize>(353),
    SOMBind<&W::setDefaultFontFamily>(354),
    SOMBind<&W::getDefaultFontFamily>(355),
    SOMBind<&W::getInnerWidth>(356),
    SOMBind<&W::getInnerHeight>(357),
    SOMBind<&W::setTimeout>(358),
    SOMBind<&W::clearTimeout>(359),
    SOMBind<&W::setInterval>(360),
    SOMBind<&W::clearInterval>(361),
    SOMBind<&W::alert>(362),
    SOMBind<&W::confirm>(363),
    SOMBind<&W::close>(364),
    SOMBind<&W::setSrc>(365),
    SOMBind<&W::getSrc>(366),
    SOMBind<&W::reload>(367),
    SOMBind<&W::focus>(368),
    SOMBind<&W::blur>(369),
    SOMBind<&W::browserEval>(370),
    SOMBind<&W::findInstanceByName>(371),
    SOMBind<&W::printNode>(372),
    SOMBind<&W::parseXML>(373),
    SOMBind<&W::postURL>(374),
    SOMBind<&W::getURL>(375),
    SOMBind<&W::disableAutoUpdate>(376),
    SOMBind<&W::getVistaneVersion>(377),
};

// These prefixes both build the ids and check them on clearing. The buffer in timerId is sized
// from the interval prefix, the longer of the two, so a longer new prefix needs a larger buffer.
const char kTimeoutPrefix[] = "timeout";
const char kIntervalPrefix[] = "interval";

// Read once per process: whether alerts are also written to standard error.
bool alertsToStandardError()
{
    // Initialised on the first call, so changing the option after the first alert has no effect.
    static const bool s_toStandardError = getBooleanOptionValue("msgtostderr", false);
    return s_toStandardError;
}

} // namespace

// The count comes from the table's size, so a new row is registered without a change here. Ids 338
// and 339 both lead to getDocument.
size_t SVGWindowObject::installBindings()
{
    return SOMRegisterMethodBindings(g_bindings, sizeof g_bindings / sizeof g_bindings[0]);
}

// The window owns the navigator it creates but not the view. The methods use the view without a
// null check, so it must be non-null and outlive them.
SVGWindowObject::SVGWindowObject(SVGScriptableRenderer* view)
    : m_view(view), m_navigator(new SVGNavigatorObject())
{
}

SVGWindowObject::~SVGWindowObject()
{
    // Wrappers scripts still hold find no object from here on.
    retirePeers();
    delete m_navigator;
}

SVGDocument* SVGWindowObject::getDocument()
{
    return m_view->getDocument();
}

XPEvent* SVGWindowObject::getEvt() const
{
    return m_view->getEvtObject();
}

// The text is stored even when the host offers no caption support.
void SVGWindowObject::setStatus(const XPString& text)
{
    if (CaptionSupport* caption = m_view->getCaptionSupport())
        caption->setStatus(text);
    m_status = text;
}

void SVGWindowObject::setDefaultStatus(const XPString& text)
{
    if (CaptionSupport* caption = m_view->getCaptionSupport())
        caption->setDefaultStatus(text);
    m_defaultStatus = text;
}

XMLDocument* SVGWindowObject::getContextMenu()
{
    return m_view->getDefaultContextMenu();
}

void SVGWindowObject::setInstanceName(const XPString& name)
{
    m_view->setInstanceName(name);
}

XPString SVGWindowObject::getInstanceName() const
{
    return m_view->getInstanceName();
}

void SVGWindowObject::setDefaultAntialias(bool antialias)
{
    m_view->setDefaultAntialias(antialias);
}

bool SVGWindowObject::getDefaultAntialias() const
{
    return m_view->getDefaultAntialias();
}

void SVGWindowObject::setDefaultFontSize(float size)
{
    m_view->setDefaultFontSize(size);
}

float SVGWindowObject::getDefaultFontSize() const
{
    return m_view->getDefaultFontSize();
}

void SVGWindowObject::setDefaultFontFamily(const XPString& family)
{
    m_view->setDefaultFontFamily(family);
}

XPString SVGWindowObject::getDefaultFontFamily() const
{
    return m_view->getDefaultFontFamily();
}

long SVGWindowObject::getInnerWidth() const
{
    return m_view->getWidth();
}

long SVGWindowObject::getInnerHeight() const
{
    return m_view->getHeight();
}

// The last argument to evalLater is the repeat interval: a delay of 500 gives 500 and 500 for an
// interval, 500 and kNever for a timeout.
XPString SVGWindowObject::setTimer(const char* kind, const XPString& code, unsigned long delay, bool repeat)
{
    return timerId(kind, m_view->evalLater(0, false, XPString(""), code, delay,
                                           repeat ? delay : SVGActionItem::kNever));
}

// Runs a listener instead of source text, yet yields ids of the same form, so clearTimeout and
// clearInterval cancel these timers as well.
XPString SVGWindowObject::setFunctionTimer(XPEventListener* function, unsigned long delay, bool repeat)
{
    return timerId(repeat ? kIntervalPrefix : kTimeoutPrefix,
                   m_view->callLater(function, delay, repeat ? delay : SVGActionItem::kNever));
}

XPString SVGWindowObject::timerId(const char* kind, uint64_t token)
{
    // Room for the longest id: 8 letters of prefix, 16 hex digits for a full 64-bit token, and the
    // terminating zero that sizeof already counts.
    char id[sizeof kIntervalPrefix + 16];
    std::snprintf(id, sizeof id, "%s%llX", kind, static_cast<unsigned long long>(token));
    return XPString(id);
}

// Undoes timerId: "timeout1F" with the timeout prefix yields token 31. A null id, or one of the
// other kind, is ignored, so clearTimeout leaves an interval running.
void SVGWindowObject::clearTimer(const char* kind, const XPString& id)
{
    const size_t prefix = std::strlen(kind);
    if (id.isNull() || std::strncmp(id.c_str(), kind, prefix) != 0)
        return;
    // With no hex digits after the prefix sscanf does not return 1, and nothing is cancelled.
    unsigned long long token = 0;
    if (std::sscanf(id.c_str() + prefix, "%llX", &token) == 1)
        m_view->cancelScriptTimer(token);
}

XPString SVGWindowObject::setTimeout(const XPString& code, unsigned long delay)
{
    return setTimer(kTimeoutPrefix, code, delay, false);
}

void SVGWindowObject::clearTimeout(const XPString& id)
{
    clearTimer(kTimeoutPrefix, id);
}

XPString SVGWindowObject::setInterval(const XPString& code, unsigned long delay)
{
    return setTimer(kIntervalPrefix, code, delay, true);
}

void SVGWindowObject::clearInterval(const XPString& id)
{
    clearTimer(kIntervalPrefix, id);
}

void SVGWindowObject::alert(const XPString& text)
{
    // The text is the script's: an argument, never a format.
    if (alertsToStandardError())
        std::fprintf(stderr, "Vistane: alert \"%s\"\n", text.c_str());
    if (MessageBoxSupport* messages = m_view->getMessageBoxSupport())
        messages->messageBox(MESSAGE_BOX_ALERT | MESSAGE_BOX_MODAL, XPString(""), XPString("Alert"), text);
}

// Only a result of 1 counts as agreement; without a message box the answer is false.
bool SVGWindowObject::confirm(const XPString& text)
{
    MessageBoxSupport* messages = m_view->getMessageBoxSupport();
    if (!messages)
        return false;
    return messages->messageBox(MESSAGE_BOX_YES_NO, XPString(""), XPString("Confirm"), text) == 1;
}

void SVGWindowObject::close()
{
    if (HostActionSupport* actions = m_view->getHostActionSupport())
        actions->performAction(XPString("close"), XPString(""));
}

// Setting the current URL again does nothing; reload() is the way to load it anew. The URL must be
// set before the reload that uses it.
void SVGWindowObject::setSrc(const XPString& url)
{
    if (url == m_view->getSrc())
        return;
    m_view->setDocumentURL(url);
    m_view->reload();
}

XPString SVGWindowObject::getSrc() const
{
    return m_view->getSrc();
}

void SVGWindowObject::reload()
{
    m_view->reload();
}

void SVGWindowObject::focus()
{
    m_view->setFocus(true);
}

void SVGWindowObject::blur()
{
    m_view->setFocus(false);
}

XPString SVGWindowObject::browserEval(const XPString& code)
{
    // The trailing "undefined" becomes the value of the javascript: URL, which keeps a browser
    // from replacing its page with the code's result.
    m_view->gotoLocation(XPString("javascript:") + code + XPString(";undefined"), XPString(""));
    // The script gets no result back, just a default string.
    return XPString();
}

SVGWindowObject* SVGWindowObject::findInstanceByName(const XPString& name)
{
    SVGScriptableRenderer* found = m_view->findInstanceByName(name);
    return found ? found->getWindow() : nullptr;
}

XPString SVGWindowObject::printNode(XPNode* node)
{
    if (!node)
        return XPString();
    // Starts as an empty string, which is distinct from the null string returned for a missing
    // node.
    XPString text("");
    node->printNode(text);
    return text;
}

// With an owner the text becomes a fragment for that document; without one it is parsed as a
// document for this view. Empty text gives null.
XPNode* SVGWindowObject::parseXML(const XPString& text, XPDocument* owner)
{
    if (text.empty())
        return nullptr;
    if (owner)
        return SVGParseXMLFragment(owner, text);
    return SVGParseXMLDocument(m_view, text);
}

void SVGWindowObject::postURL(const XPString& url, const XPString& data, AsyncStatusCallback* callback,
                              const XPString& mimeType, const XPString& contentEncoding)
{
    // The first argument selects the kind of request: false posts, true gets. The body goes as
    // pointer and length, the length narrowed to 32 bits.
    m_view->getOrPostURL(false, url, data.c_str(), static_cast<uint32_t>(data.length()), mimeType,
                         contentEncoding, callback);
}

void SVGWindowObject::getURL(const XPString& url, AsyncStatusCallback* callback)
{
    m_view->getOrPostURL(true, url, nullptr, 0, XPString(), XPString(), callback);
}

void SVGWindowObject::disableAutoUpdate()
{
    m_view->switchOffAutoUpdateForThisSession();
}

XPString SVGWindowObject::getVistaneVersion() const
{
    return SVGImplementation::getDerizEDIPluginVersion();
}
