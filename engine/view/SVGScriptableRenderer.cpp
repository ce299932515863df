/*
 * Builds and tears down the view object and keeps what the host and scripts attach to it: counted
 * supports and listeners, named views, pending posts, preferences and document defaults. Replacing
 * the host properties reads the frame interval, gamma and full-screen flag again. New font and
 * antialias defaults are stored and then reach the document through invalidateAll. Clock calls are
 * passed on to the document when there is one, and the clock's reports go out to the animation
 * listeners.
 */
#include "SVGScriptableRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "AsyncPostStatusImpl.h"
#include "SOMPackage.h"
#include "SVGScriptXML.h"
#include "SVGDrawDocument.h"
#include "SVGFontManager.h"
#include "SVGTellListeners.h"
#include "SVGViewClock.h"
#include "SVGZygPort.h"
#include "URLConnection.h"
#include "VistaneException.h"
#include "ZygLocker.h"

unsigned SVGScriptableRenderer::s_uInstanceCount = 0;
// Head of a list linked through m_nextNamed. Only views with a non-empty name are on it, and it
// takes no references.
SVGScriptableRenderer* SVGScriptableRenderer::s_namedInstanceList = nullptr;

namespace {

// The entries match SVGSharedOffscreenInterface_s by position, so their order must follow that
// struct. The table is static because getCInterface hands out its address.
const SVGSharedOffscreenInterface_s kSharedOffscreen = {
    &SVGScriptableRenderer::setSharedOffscreen,
    &SVGScriptableRenderer::setHWND,
    &SVGScriptableRenderer::startDrawThread,
    &SVGScriptableRenderer::endDrawThread,
    &SVGScriptableRenderer::scheduleImmediatePaint,
};

// Without a call frame, or with a frame that names no framework, the caller does not count as a
// script.
bool calledFromScript()
{
    const SOMCallFrame_s* frame = SOMStackGet();
    return frame && frame->framework && (frame->framework->flags & kSOMFrameworkUntrustedScript);
}

// The frame interval for a "MaxAnimationFrameRate" preference: frames per
// second, with very low rates held at one frame in ten seconds and very
// high ones at one a millisecond.
int frameIntervalFor(const XPString& rate)
{
    if (rate.empty())
        return SVGScriptableRenderer::kDefaultFrameInterval;
    const double r = std::atof(rate.c_str());
    // Written as a negated test so that a NaN from atof lands here too, as does text without a
    // number, which atof reads as 0.
    if (!(r > 0.1))
        return 10000;
    if (r >= 1000)
        return 1;
    // A rate of 30 gives 33 ms, the fraction being dropped. As r is below 1000 here, the result is
    // never 0.
    return static_cast<int>(1000 / r);
}

} // namespace

SVGScriptableRenderer::SVGScriptableRenderer()
{
    // Checked first so that nothing is made for a script.
    if (calledFromScript())
        throw VistaneException(VistaneException::SECURITY_VIOLATION_ERR);
    // The libraries start before the view's own port is made, so that the
    // first view object of the process gets a working port.
    staticInit();
    {
        ZygLocker lock;
        m_port = SVGZygPort::newOrNull(0, 0, 1, 1, false, true, false, 1.0f);
    }
    adjustChangedAreasVisibleArea(false);
    m_defaultFontFamily = XPString("Helvetica");
    // Counted and listed last: when the constructor throws above, no destructor runs to undo
    // either.
    ++s_uInstanceCount;
    listLiveView(true);
}

SVGScriptableRenderer::~SVGScriptableRenderer()
{
    // Off the live list first, so that anyHostRequestsClose does not come upon a view whose
    // supports are going.
    listLiveView(false);
    URLConnection::endAndForget(m_reloadConnection);
    endDocumentFileWork();
    // A script may keep the menu document; it then outlives the view
    // without it (endScriptObjects).
    releaseMenuCopy();
    if (m_contextMenu)
        SOMRelease(m_contextMenu);
    m_contextMenu = nullptr;
    // The supports go through their setters, which also do the work tied to them: setCursorSupport
    // releases the cursors first, and setHostProperties reads the settings again without a host.
    setActionQueueSupport(nullptr);
    setCursorSupport(nullptr);
    setMenuSupport(nullptr);
    setNavigationSupport(nullptr);
    setMessageBoxSupport(nullptr);
    setScriptEngineLoader(nullptr);
    setCaptionSupport(nullptr);
    setCommonDialogSupport(nullptr);
    setSVGDialogSupport(nullptr);
    setURLLoader(nullptr);
    setHostActionSupport(nullptr);
    setHostProperties(nullptr);
    setKeyboardFocusSupport(nullptr);
    setOffscreenManager(nullptr);
    for (AnimationStatusListener* listener : m_animationListeners)
        SOMRelease(listener);
    m_animationListeners.clear();
    for (ViewListener* listener : m_viewListeners)
        SOMRelease(listener);
    m_viewListeners.clear();
    endScriptObjects();
    // An empty name takes the view off the static list, which would otherwise keep a dangling
    // pointer.
    setInstanceName(XPString(""));
    SVGImplementation::destroyDrawDocument(m_document);
    cancelAll();
    // Each status leaves the list as it goes; it is taken off first all
    // the same, so that the loop ends whatever a status does.
    while (AsyncPostStatusImpl* status = m_pendingPosts) {
        removeAsyncPostStatusImpl(status);
        delete status;
    }
    {
        ZygLocker lock;
        delete m_port;
        m_port = nullptr;
    }
    --s_uInstanceCount;
}

void SVGScriptableRenderer::cleanup()
{
    // The destructor is private, so outside code ends a view through this call; the object may be
    // gone afterwards.
    if (!hasPeers())
        delete this;
}

const void* SVGScriptableRenderer::getCInterface(const char* name, int version)
{
    if (!name || std::strcmp(name, "SharedOffscreen") != 0 || version != 2)
        return nullptr;
    return &kSharedOffscreen;
}

// Host supports.

template <class Support>
bool SVGScriptableRenderer::replaceSupport(Support*& held, Support* support)
{
    // The false answer lets callers skip their follow-up work when nothing changed, such as the
    // update setActionQueueSupport schedules.
    if (held == support)
        return false;
    Support* old = held;
    held = support;
    if (support)
        SOMAddRef(support);
    // Released after the new one is in place: the release may reach the
    // host, which may call back into this object.
    if (old)
        SOMRelease(old);
    return true;
}

void SVGScriptableRenderer::setActionQueueSupport(ActionQueueSupport* support)
{
    if (replaceSupport(m_actionQueueSupport, support) && support)
        scheduleUpdate(0);
}

void SVGScriptableRenderer::setCursorSupport(CursorSupport* support)
{
    // Tested here as well as in replaceSupport, because the cursors would otherwise be released
    // before replaceSupport found nothing to change.
    if (support == m_cursorSupport)
        return;
    // The old support's cursors go first: they are its objects.
    m_cursors.release();
    replaceSupport(m_cursorSupport, support);
    m_cursors.make(m_cursorSupport);
}

void SVGScriptableRenderer::setMenuSupport(MenuSupport* support) { replaceSupport(m_menuSupport, support); }
void SVGScriptableRenderer::setCaptionSupport(CaptionSupport* support) { replaceSupport(m_captionSupport, support); }
void SVGScriptableRenderer::setMessageBoxSupport(MessageBoxSupport* support)
{
    replaceSupport(m_messageBoxSupport, support);
}
void SVGScriptableRenderer::setNavigationSupport(NavigationSupport* support)
{
    replaceSupport(m_navigationSupport, support);
}
void SVGScriptableRenderer::setCommonDialogSupport(CommonDialogSupport* support)
{
    replaceSupport(m_commonDialogSupport, support);
}
void SVGScriptableRenderer::setSVGDialogSupport(SVGDialogSupport* support)
{
    replaceSupport(m_svgDialogSupport, support);
}
void SVGScriptableRenderer::setHostActionSupport(HostActionSupport* support)
{
    replaceSupport(m_hostActionSupport, support);
}
void SVGScriptableRenderer::setScriptEngineLoader(ScriptEngineLoader* support)
{
    replaceSupport(m_scriptEngineLoader, support);
}
void SVGScriptableRenderer::setURLLoader(URLLoader* support) { replaceSupport(m_urlLoader, support); }
void SVGScriptableRenderer::setKeyboardFocusSupport(KBDFocusSupport* support)
{
    replaceSupport(m_focusSupport, support);
}
void SVGScriptableRenderer::setOffscreenManager(OffscreenManager* support)
{
    replaceSupport(m_offscreenManager, support);
}

void SVGScriptableRenderer::setHostProperties(HostProperties* support)
{
    if (replaceSupport(m_hostProperties, support))
        readHostProperties();
}

void SVGScriptableRenderer::readHostProperties()
{
    m_frameInterval =
        frameIntervalFor(getPreferenceString(XPString("DebugPreferences"), XPString("MaxAnimationFrameRate")));

    XPString gamma;
    if (m_hostProperties)
        gamma = m_hostProperties->getProperty(XPString("AAGamma"));
    // The host's own property wins; the preference is asked only when that gives nothing.
    if (gamma.empty())
        gamma = getPreferenceString(XPString("RenderingOptions"), XPString("AAGamma"));
    // A text that reads as no finite number ("nan", "inf") is passed over:
    // the gamma shapes the blending tables of every port this view makes.
    if (!gamma.empty() && m_gamma > 0) {
        const double value = std::atof(gamma.c_str());
        // A text of "2.2" is taken, while "1e7" is beyond the bound and leaves m_gamma as it was.
        if (std::isfinite(value) && std::fabs(value) < 1e6)
            m_gamma = static_cast<float>(value);
    }

    // Cleared first, so that a view whose host properties are taken away is no longer full screen.
    // Only the exact text "yes" sets it; "YES" does not.
    m_fullScreen = false;
    if (m_hostProperties) {
        const XPString fullScreen = m_hostProperties->getProperty(XPString("FullScreen"));
        m_fullScreen = !fullScreen.isNull() && std::strcmp(fullScreen.c_str(), "yes") == 0;
    }
    // Read as the host expects, though no draw thread is ever started.
    getPreferenceString(XPString("DebugPreferences"), XPString("EnableDrawThread"));
}

// Listeners.

template <class Listener>
void SVGScriptableRenderer::addListener(std::vector<Listener*>& list, Listener* listener)
{
    if (!listener)
        return;
    list.push_back(listener);
    SOMAddRef(listener);
}

template <class Listener>
void SVGScriptableRenderer::removeListener(std::vector<Listener*>& list, Listener* listener)
{
    // Takes out the first match only, so a listener added twice needs two removals. One that is
    // not listed is left alone, since the list holds no reference to give back.
    const auto found = std::find(list.begin(), list.end(), listener);
    if (found == list.end())
        return;
    // Erased before the release, which may end the listener and would leave a dangling entry.
    list.erase(found);
    SOMRelease(listener);
}

void SVGScriptableRenderer::addAnimationStatusListener(AnimationStatusListener* listener)
{
    addListener(m_animationListeners, listener);
}

void SVGScriptableRenderer::removeAnimationStatusListener(AnimationStatusListener* listener)
{
    removeListener(m_animationListeners, listener);
}

void SVGScriptableRenderer::addViewListener(ViewListener* listener)
{
    addListener(m_viewListeners, listener);
}

void SVGScriptableRenderer::removeViewListener(ViewListener* listener)
{
    removeListener(m_viewListeners, listener);
}

// Named instances.

void SVGScriptableRenderer::unlinkName()
{
    // The cursor points at the link leading to each view, first the list head and then a
    // m_nextNamed field, so the head needs no case of its own. With the list C, B, A, removing B
    // writes A into C's m_nextNamed.
    for (SVGScriptableRenderer** at = &s_namedInstanceList; *at; at = &(*at)->m_nextNamed) {
        if (*at == this) {
            *at = m_nextNamed;
            m_nextNamed = nullptr;
            return;
        }
    }
}

void SVGScriptableRenderer::setInstanceName(const XPString& name)
{
    // A non-empty old name is the sign that the view is on the list, so it is unlinked before the
    // name is overwritten.
    if (!m_instanceName.empty())
        unlinkName();
    m_instanceName = name;
    if (!m_instanceName.empty()) {
        // New names go to the front, so of two views with the same name and domain
        // findInstanceByName answers the one named last.
        m_nextNamed = s_namedInstanceList;
        s_namedInstanceList = this;
    }
}

SVGScriptableRenderer* SVGScriptableRenderer::findInstanceByName(const XPString& name) const
{
    // Views without a domain (no document URL, data: documents) trust no
    // one, not even each other.
    const XPString domain = getDomain();
    if (domain.empty())
        return nullptr;
    for (SVGScriptableRenderer* at = s_namedInstanceList; at; at = at->m_nextNamed) {
        // The asking view is not left out and can find itself. The answer carries no added
        // reference.
        if (at->m_instanceName == name && at->getDomain() == domain)
            return at;
    }
    return nullptr;
}

XPString SVGScriptableRenderer::getDomain() const
{
    return getDomainOfAbsoluteURL(m_documentURL);
}

// Pending posts.

void SVGScriptableRenderer::addAsyncPostStatusImpl(AsyncPostStatusImpl* status)
{
    if (!status)
        return;
    // Adding A and then B gives the list B, A. A status that is still listed must not be added
    // again, as its new link would close the list into a loop.
    status->setNextStatus(m_pendingPosts);
    m_pendingPosts = status;
}

void SVGScriptableRenderer::removeAsyncPostStatusImpl(AsyncPostStatusImpl* status)
{
    AsyncPostStatusImpl* previous = nullptr;
    for (AsyncPostStatusImpl* at = m_pendingPosts; at; previous = at, at = at->getNextStatus()) {
        if (at != status)
            continue;
        if (previous)
            previous->setNextStatus(at->getNextStatus());
        else
            m_pendingPosts = at->getNextStatus();
        at->setNextStatus(nullptr);
        return;
    }
}

// Defaults the window object sets.

void SVGScriptableRenderer::setDefaultFontFamily(const XPString& family)
{
    // Stored before invalidateAll, so that the document finds the new value when it asks
    // getDefaultFontFamily again. Without a document the value is simply kept.
    m_defaultFontFamily = family;
    invalidateAll();
}

void SVGScriptableRenderer::setDefaultFontSize(float size)
{
    m_defaultFontSize = size;
    invalidateAll();
}

void SVGScriptableRenderer::setDefaultAntialias(bool antialias)
{
    m_higherQuality = antialias;
    invalidateAll();
}

void SVGScriptableRenderer::invalidateAll()
{
    if (!m_document)
        return;
    // Each beforeChange needs its afterChange, so nothing between the two may return early.
    beforeChange();
    m_document->resetDevInfo();
    m_document->resetAllSprites();
    if (SVGFontManager* fonts = m_document->getFontManager())
        fonts->markForUpdate();
    afterChange();
}

// Host-context answers.

int64_t SVGScriptableRenderer::getSystemTime()
{
    return static_cast<int64_t>(SVGViewClock::now());
}

XPString SVGScriptableRenderer::getPreferenceString(const XPString& section, const XPString& key) const
{
    if (!m_hostProperties)
        return XPString();
    return m_hostProperties->getPreference(section, key);
}

void SVGScriptableRenderer::setPreferenceString(const XPString& section, const XPString& key,
                                                const XPString& value)
{
    // A null value becomes an empty one, because null is what clearPreferenceEntry passes to clear
    // an entry.
    if (m_hostProperties)
        m_hostProperties->setPreference(section, key, value.isNull() ? XPString("") : value);
}

void SVGScriptableRenderer::clearPreferenceEntry(const XPString& section, const XPString& key)
{
    if (m_hostProperties)
        m_hostProperties->setPreference(section, key, XPString());
}

// The animation clock.

void SVGScriptableRenderer::setAnimationClockSlaveMode(bool slave)
{
    // Without a document the mode is dropped, not kept for one opened later; the same goes for the
    // pause and time setters below.
    if (m_document)
        m_document->setAnimationClockSlaveMode(slave);
}

long SVGScriptableRenderer::getAnimationDuration()
{
    return m_document ? m_document->getAnimationDuration() : 0;
}

long SVGScriptableRenderer::getAnimationClockTime()
{
    return m_document ? m_document->getAnimationClockTime() : 0;
}

long SVGScriptableRenderer::getAnimationFrameRenderTime()
{
    return m_document ? m_document->getAnimationFrameRenderTime() : 0;
}

void SVGScriptableRenderer::pauseAnimationClock(bool pause)
{
    if (m_document)
        m_document->pauseAnimationClock(pause);
}

void SVGScriptableRenderer::setAnimationClockTime(long time, long a, long b, bool flag)
{
    if (m_document)
        m_document->setAnimationClockTime(time, a, b, flag);
}

void SVGScriptableRenderer::animationDurationChanged(bool indefinite, long duration)
{
    // The arguments are captured by reference, so the lambda must not be kept beyond this call.
    SVGTellListeners(m_animationListeners, [&](AnimationStatusListener* listener) {
        listener->animationDurationChanged(indefinite, duration);
    });
}

void SVGScriptableRenderer::pauseStateChanged(bool paused, long time)
{
    SVGTellListeners(m_animationListeners,
                     [&](AnimationStatusListener* listener) { listener->pauseStateChanged(paused, time); });
}

void SVGScriptableRenderer::muteStateChanged(bool muted, long time)
{
    SVGTellListeners(m_animationListeners,
                     [&](AnimationStatusListener* listener) { listener->muteStateChanged(muted, time); });
}
