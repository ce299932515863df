#include "SVGTilingRendererImpl.h"

#include "SOMCallThunks.h"
#include "SVGDrawDocument.h"
#include "SVGHostPixels.h"
#include "SVGImplementation.h"
#include "SVGScriptableRenderer.h"
#include "SVGTilingRendererContext.h"

namespace {

using T = SVGTilingRendererImpl;

// In the order of the class's method rows.
const SOMMethodBinding_s g_bindings[] = {
    SOMBind<&T::setOverlap>(378),
    SOMBind<&T::getOverlap>(379),
    SOMBind<&T::setFormat>(380),
    SOMBind<&T::getFormat>(381),
    SOMBind<&T::setFlags>(382),
    SOMBind<&T::getFlags>(383),
    SOMBind<&T::setBackground>(384),
    SOMBind<&T::getBackground>(385),
    SOMBind<&T::setMediaType>(386),
    SOMBind<&T::getMediaType>(387),
    SOMBind<&T::setXRes>(388),
    SOMBind<&T::getXRes>(389),
    SOMBind<&T::setYRes>(390),
    SOMBind<&T::getYRes>(391),
    SOMBind<&T::setWidth>(392),
    SOMBind<&T::getWidth>(393),
    SOMBind<&T::setHeight>(394),
    SOMBind<&T::getHeight>(395),
    SOMBind<&T::setTileWidthMultiple>(396),
    SOMBind<&T::getTileWidthMultiple>(397),
    SOMBind<&T::setTileHeightMultiple>(398),
    SOMBind<&T::getTileHeightMultiple>(399),
    SOMBind<&T::render>(400),
};

// Starts a series of changes of the view for the scope.
class ChangeSeries {
public:
    explicit ChangeSeries(SVGScriptableRenderer* view) : m_view(view)
    {
        m_view->startSeriesOfChanges(false);
    }
    ~ChangeSeries() { m_view->endSeriesOfChanges(); }
    ChangeSeries(const ChangeSeries&) = delete;
    ChangeSeries& operator=(const ChangeSeries&) = delete;

private:
    SVGScriptableRenderer* m_view;
};

// A copy of the document that the render owns alone.
class DocumentCopy {
public:
    DocumentCopy(SVGScriptableRenderer* view, SVGDrawDocument* original) : m_view(view)
    {
        const ChangeSeries series(m_view);
        m_copy = dynamic_cast<SVGDrawDocument*>(original->cloneXPNode(true));
    }
    ~DocumentCopy()
    {
        if (!m_copy)
            return;
        const ChangeSeries series(m_view);
        // The copy's elements leave without telling the view: none of
        // them was ever on screen.
        m_copy->setSVGContext(nullptr, true);
        SVGImplementation::destroyDrawDocument(m_copy);
    }
    DocumentCopy(const DocumentCopy&) = delete;
    DocumentCopy& operator=(const DocumentCopy&) = delete;

    SVGDrawDocument* get() const { return m_copy; }

private:
    SVGScriptableRenderer* m_view;
    SVGDrawDocument* m_copy = nullptr;
};

} // namespace

size_t SVGTilingRendererImpl::installBindings()
{
    return SOMRegisterMethodBindings(g_bindings, sizeof g_bindings / sizeof g_bindings[0]);
}

SVGTilingRendererImpl::SVGTilingRendererImpl(SVGScriptableRenderer* view, bool)
    : m_view(view),
      m_settings{XPString("RGB"), 0, XPString("print"), 360, 360, view->getWidth(),
                 view->getHeight()}
{
    SOMAddRef(m_view);
    m_zoom.originX = view->getViewportOrigin().x;
    m_zoom.originY = view->getViewportOrigin().y;
    m_zoom.viewWidth = view->getWidth();
    m_zoom.viewHeight = view->getHeight();
    m_zoom.scale = view->getViewportScale();
    m_zoom.fullScreen = view->isFullScreen();
}

SVGTilingRendererImpl::~SVGTilingRendererImpl()
{
    retirePeers();
    SOMRelease(m_view);
}

void SVGTilingRendererImpl::cleanup()
{
    if (!hasPeers())
        delete this;
}

void SVGTilingRendererImpl::render(const SOMBinary_s& buffer, TileSink* sink)
{
    // The sink is held for the whole call, so that a host object handed
    // over only for this render is let go of when it ends, however it
    // ends.
    if (sink)
        SOMAddRef(sink);
    struct ReleaseSink {
        TileSink* sink;
        ~ReleaseSink()
        {
            if (sink)
                SOMRelease(sink);
        }
    } releaseSink{sink};

    SVGDrawDocument* document = m_view->getDrawDocument();
    if (!document || !sink || !buffer.data)
        return;
    const SVGTilingSettings settings = m_settings;
    const ZoomAndPanInfo zoom = m_zoom;
    const SVGHostPixelFormat format(settings.format);
    if (!format.isDrawable() || buffer.length < unsigned(format.bytesPerPixel))
        return;

    // From here on nothing of this object is used: the sink may let go of
    // the renderer from inside tileReady. The view is held for the call.
    SVGScriptableRenderer* view = m_view;
    SOMAddRef(view);
    struct ReleaseView {
        SVGScriptableRenderer* view;
        ~ReleaseView() { SOMRelease(view); }
    } releaseView{view};

    // Drawing never disturbs the document on screen: its animation, its
    // layout and its context stay as they are.
    const DocumentCopy copy(view, document);
    if (!copy.get())
        return;
    SVGTilingRendererContext context(copy.get(), settings, zoom, view->getResolution(), buffer,
                                     sink);
    context.setParentContext(view);
    context.print(false);
}
