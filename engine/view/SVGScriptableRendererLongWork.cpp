// Long work gives way to a close request: everything runs on the host's
// one thread, so while a drawing or a script runs the host's event loop
// cannot see that the user closes a window. The view asks the host now and
// then instead, and gives the work up when a close is waiting; a drawing
// of an update also gives way to a new size waiting, which would make it
// useless. For the same reason a long drawing has the host show what it
// has drawn so far.
#include "SVGScriptableRenderer.h"

#include <algorithm>
#include <vector>

#include "JSRuntime.h"
#include "SVGDrawDocument.h"
#include "SVGViewClock.h"
#include "SVGZygPort.h"

namespace {

// The views alive, made with the first and freed with the last: views
// may end after the library's statics at exit, and a list left behind
// would outlive an unloaded library.
std::vector<SVGScriptableRenderer*>* s_liveViews = nullptr;

} // namespace

void SVGScriptableRenderer::listLiveView(bool live)
{
    if (live) {
        if (!s_liveViews)
            s_liveViews = new std::vector<SVGScriptableRenderer*>;
        s_liveViews->push_back(this);
        JSRuntimeSetStopCheck(&SVGScriptableRenderer::anyHostRequestsClose);
        return;
    }
    if (!s_liveViews)
        return;
    const auto found = std::find(s_liveViews->begin(), s_liveViews->end(), this);
    if (found != s_liveViews->end())
        s_liveViews->erase(found);
    if (s_liveViews->empty()) {
        delete s_liveViews;
        s_liveViews = nullptr;
    }
}

namespace {

// Whether the host answers "yes" to the property.
bool hostSaysYes(HostProperties* properties, const char* name)
{
    if (!properties)
        return false;
    try {
        return properties->getProperty(XPString(name)) == XPString("yes");
    } catch (...) {
        // A host that cannot answer has nothing waiting as far as we know.
        return false;
    }
}

} // namespace

bool SVGScriptableRenderer::hostRequestsClose()
{
    return hostSaysYes(m_hostProperties, "CloseRequested");
}

bool SVGScriptableRenderer::hostRequestsResize()
{
    return hostSaysYes(m_hostProperties, "ResizeRequested");
}

bool SVGScriptableRenderer::anyHostRequestsClose()
{
    // By index: a host answering is not expected to end a view, but a
    // list that changed under the loop is not walked past its end.
    for (size_t i = 0; s_liveViews && i < s_liveViews->size(); ++i) {
        if ((*s_liveViews)[i]->hostRequestsClose())
            return true;
    }
    return false;
}

void SVGScriptableRenderer::drawDocumentInto(SVGZygPort* port, const SVGInt16Rect& area, bool showsProgress)
{
    // An update asks from its own start; a drawing the host asked for
    // outside one, from here.
    const uint64_t start = SVGViewClock::now();
    if (!m_inDirtyReport) {
        m_drawingGivenUp = false;
        m_closePollDue = start + kClosePollInterval;
    }
    bool stopped;
    {
        struct Progress {
            SVGDrawingProgress& progress;
            ~Progress() { progress.end(); }
        } progress{m_drawingProgress};
        if (showsProgress)
            m_drawingProgress.start(area, start, SVGDrawingProgress::intervalFromOptions());
        const SVGDrawingStopCheck::Scope scope(port, this);
        m_document->draw(port, kAnimatedValues);
        stopped = scope.stopped();
    }
    if (stopped) {
        m_stoppedArea.unionWith(area);
        scheduleUpdate(0);
    }
}

bool SVGScriptableRenderer::drawingShouldStop()
{
    if (m_drawingGivenUp)
        return true;
    const uint64_t now = SVGViewClock::now();
    // Showing the drawing so far goes to the host's screen anyway: the
    // host is asked then too, before a picture that is to be given up is
    // shown.
    const bool shows = m_drawingProgress.due(now);
    if (!shows && now < m_closePollDue)
        return false;
    m_closePollDue = now + kClosePollInterval;
    // A new size for the view makes an update's drawing useless: the
    // update the new size asks for draws it all again. Outside an update
    // the host copies what it asked for as the whole picture, so only a
    // close stops it there.
    m_drawingGivenUp = hostRequestsClose() || (m_inDirtyReport && hostRequestsResize());
    if (shows && !m_drawingGivenUp)
        showDrawingSoFar();
    return m_drawingGivenUp;
}

void SVGScriptableRenderer::showDrawingSoFar()
{
    const SVGInt16Rect& area = m_drawingProgress.area();
    try {
        fireAreaChanged(area.left, area.top, long(area.right) - area.left, long(area.bottom) - area.top);
    } catch (const SOMErrorInfo_s&) {
        // A host that cannot show the half-done picture shows the whole
        // one when the update copies it.
    }
}

bool SVGScriptableRenderer::drawingCanBeShownHalfDone(bool hasAlpha) const
{
    // Only an update copies each area it had drawn; under media opacity
    // the drawing reaches the buffer only at its end.
    if (!m_inDirtyReport || m_mediaOpacity < 1 || convertsToDisplay())
        return false;
    return !hasAlpha || !(m_renderingOptions & (RENDOPT_PREMULTIPLY | RENDOPT_ALPHA_FLIP));
}
