// The viewport: pans scroll the host's pixels and redraw the exposed
// strips, zooms lay the document out again, and geometry from the host is
// held inside the 16-bit device plane.
#include "SVGScriptableRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SVGDrawDocument.h"
#include "SVGScriptableMatrix.h"
#include "ViewTestSupport.h"
#include "XPEvent.h"
#include "XPEventListener.h"

namespace {

using viewtest::HostCall;

class Heard : public XPEventListenerImpl {
public:
    void handleEvent(XPEvent* event) override { types.push_back(XPString(event->getType()).c_str()); }
    std::vector<std::string> types;
};

class ViewportTest : public viewtest::ViewTest {
protected:
    // A started 100 x 100 view with an off-screen manager (unless told
    // otherwise), its first update run and the calls forgotten; `heard`
    // notes the viewport events.
    SVGScriptableRenderer* shownView(bool offscreen = true, const std::string& size = "")
    {
        SVGScriptableRenderer* view = makeListenedView();
        if (offscreen)
            view->setOffscreenManager(host->make<OffscreenManager>(viewtest::kOffscreenManager));
        view->documentOpen();
        view->documentWriteString(XPString(("<svg xmlns='http://www.w3.org/2000/svg' "
                                            + (size.empty() ? std::string("width='100' height='100'") : size)
                                            + "><rect id='r' x='10' y='10' width='50' height='50'/></svg>")
                                               .c_str()));
        view->documentClose();
        view->processActionQueue();
        view->processActionQueue();
        XPElement* root = view->getDrawDocument()->getXPDocumentElement();
        for (const char* type : {"SVGScroll", "SVGZoom", "SVGResize"})
            root->addEventListener(XPString(type), &heard, false);
        host->calls.clear();
        return view;
    }
    // The listener and manager calls, as "viewChanged 0 0 100 100".
    std::vector<std::string> callsOf(const std::string& method) const
    {
        std::vector<std::string> found;
        for (const HostCall& call : host->callsOf(method)) {
            std::string text = call.method;
            for (long number : call.numbers)
                text += " " + std::to_string(number);
            found.push_back(text);
        }
        return found;
    }
    static SVGScriptableMatrix* matrix(float a, float e, float f)
    {
        auto* m = new SVGScriptableMatrix(SVGMatrix{a, 0, 0, a, e, f});
        SOMAddRef(m);
        return m;
    }

    Heard heard;
};

TEST_F(ViewportTest, APanScrollsTheHostsPixelsAndRedrawsTheExposedStrip)
{
    SVGScriptableRenderer* view = shownView();
    const SVGInt16Point origin{10, 0};
    view->setViewport(1, &origin);
    EXPECT_EQ(std::vector<std::string>{"scroll -10 0"}, callsOf("scroll"));
    EXPECT_EQ(std::vector<std::string>{"SVGScroll"}, heard.types);
    view->processActionQueue();
    // Only the 10-pixel strip at the right edge is drawn; the blit copies
    // the whole view once.
    EXPECT_EQ(std::vector<std::string>{"viewChanged 90 0 10 100"}, callsOf("viewChanged"));
    const std::vector<std::string> copies = callsOf("areaChanged");
    EXPECT_EQ(1, std::count(copies.begin(), copies.end(), "areaChanged 0 0 100 100"));

    // The same values again do nothing at all.
    host->calls.clear();
    heard.types.clear();
    view->setViewport(1, &origin);
    EXPECT_TRUE(host->calls.empty());
    EXPECT_TRUE(heard.types.empty());
    EXPECT_FALSE(view->getUpdateAction().isScheduled());
}

TEST_F(ViewportTest, PansInEveryDirectionExposeTheirStrips)
{
    const struct {
        int16_t x, y;
        const char* strips;
    } cases[] = {
        {-10, 0, "viewChanged 0 0 10 100"},
        {0, 20, "viewChanged 0 80 100 20"},
        {0, -20, "viewChanged 0 0 100 20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strips);
        SVGScriptableRenderer* view = shownView();
        const SVGInt16Point origin{c.x, c.y};
        view->setViewport(1, &origin);
        view->processActionQueue();
        EXPECT_EQ(std::vector<std::string>{c.strips}, callsOf("viewChanged"));
    }
    // A diagonal pan draws the vertical strip, then the horizontal one
    // beside it.
    SVGScriptableRenderer* view = shownView();
    view->scrollViewport(-10, -20);
    EXPECT_EQ(10, view->getViewportOrigin().x);
    EXPECT_EQ(20, view->getViewportOrigin().y);
    view->processActionQueue();
    const std::vector<std::string> drawn = callsOf("viewChanged");
    EXPECT_NE(drawn.end(), std::find(drawn.begin(), drawn.end(), "viewChanged 90 0 10 100"));
    EXPECT_NE(drawn.end(), std::find(drawn.begin(), drawn.end(), "viewChanged 0 80 90 20"));
}

TEST_F(ViewportTest, WithoutAnOffscreenManagerAPanRedrawsEverything)
{
    SVGScriptableRenderer* view = shownView(false);
    const SVGInt16Point origin{10, 0};
    view->setViewport(1, &origin);
    EXPECT_EQ(std::vector<std::string>{"SVGScroll"}, heard.types);
    view->processActionQueue();
    EXPECT_EQ(std::vector<std::string>{"viewChanged 0 0 100 100"}, callsOf("viewChanged"));
}

TEST_F(ViewportTest, AZoomLaysTheDocumentOutAgainAndRedrawsEverything)
{
    SVGScriptableRenderer* view = shownView();
    ASSERT_EQ(nullptr, view->hitTest(90, 90));
    view->setViewport(2, nullptr);
    EXPECT_FLOAT_EQ(2.0f, view->getViewportScale());
    EXPECT_EQ(std::vector<std::string>{"SVGZoom"}, heard.types);
    EXPECT_TRUE(callsOf("scroll").empty());
    view->processActionQueue();
    EXPECT_EQ(std::vector<std::string>{"viewChanged 0 0 100 100"}, callsOf("viewChanged"));
    // The rectangle now reaches from 20 to 120.
    XPElement* rect = view->getDrawDocument()->getXPElementById(XPString("r"));
    EXPECT_EQ(static_cast<XPNode*>(rect), static_cast<XPNode*>(view->hitTest(90, 90)));
    EXPECT_FLOAT_EQ(200.0f, view->getViewRect().width);
}

TEST_F(ViewportTest, NoMatrixResetsTheViewport)
{
    SVGScriptableRenderer* view = shownView();
    SVGScriptableMatrix* zoomed = matrix(2, 15.9f, -7.9f);
    view->setViewportMatrix(zoomed);
    SOMRelease(zoomed);
    EXPECT_FLOAT_EQ(2.0f, view->getViewportScale());
    // Truncated towards zero.
    EXPECT_EQ(15, view->getViewportOrigin().x);
    EXPECT_EQ(-7, view->getViewportOrigin().y);
    view->setViewportMatrix(nullptr);
    EXPECT_FLOAT_EQ(1.0f, view->getViewportScale());
    EXPECT_EQ(0, view->getViewportOrigin().x);
    EXPECT_EQ(0, view->getViewportOrigin().y);
}

TEST_F(ViewportTest, BadGeometryIsHeldInsideTheDevicePlane)
{
    SVGScriptableRenderer* view = shownView();
    view->setClientRect(-5, 100000);
    EXPECT_EQ(0, view->getWidth());
    EXPECT_EQ(32767, view->getHeight());

    SVGScriptableMatrix* far = matrix(1, 1e9f, -1e9f);
    view->setViewportMatrix(far);
    SOMRelease(far);
    EXPECT_EQ(32767, view->getViewportOrigin().x);
    EXPECT_EQ(-32768, view->getViewportOrigin().y);

    // A scale that is no positive finite number keeps the current one;
    // the origin still moves.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), 0.0f, -2.0f, std::numeric_limits<float>::infinity()}) {
        SVGScriptableMatrix* m = matrix(bad, 5, 6);
        view->setViewportMatrix(m);
        SOMRelease(m);
        EXPECT_FLOAT_EQ(1.0f, view->getViewportScale()) << bad;
        EXPECT_EQ(5, view->getViewportOrigin().x);
    }
}

TEST_F(ViewportTest, TheZoomOutlineRepaintsWhereItWasAndWhereItIs)
{
    SVGScriptableRenderer* view = shownView();
    const SVGInt16Point origin{5, 0};
    view->setViewport(1, &origin);
    view->processActionQueue();
    host->calls.clear();
    // Document coordinates; the host hears client ones.
    view->setZoomRect(15, 10, 20, 30);
    EXPECT_EQ(std::vector<std::string>{"setZoomRect 10 10 20 30"}, callsOf("setZoomRect"));
    EXPECT_EQ(std::vector<std::string>{"areaChanged 10 10 21 31"}, callsOf("areaChanged"));
    // No new outline: only the old one is repainted.
    host->calls.clear();
    view->setZoomRect(0, 0, 0, 12);
    EXPECT_EQ(std::vector<std::string>{"areaChanged 10 10 21 31"}, callsOf("areaChanged"));
    host->calls.clear();
    view->setZoomRect(0, 0, -1, -1);
    EXPECT_TRUE(callsOf("areaChanged").empty());

    // Without a manager nothing happens.
    SVGScriptableRenderer* plain = shownView(false);
    plain->setZoomRect(15, 10, 20, 30);
    EXPECT_TRUE(host->calls.empty());
}

TEST_F(ViewportTest, TheViewRectangleIsThePartTheDocumentCovers)
{
    // A document that shows what overflows it covers the whole client
    // area; one that clips itself covers only the part it keeps.
    SVGScriptableRenderer* view = makeListenedView();
    view->setOffscreenManager(host->make<OffscreenManager>(viewtest::kOffscreenManager));
    view->documentOpen();
    view->documentWriteString(
        XPString("<svg xmlns='http://www.w3.org/2000/svg' overflow='hidden' clip='rect(0 50 60 0)'>"
                 "<rect width='5' height='5'/></svg>"));
    view->documentClose();
    view->processActionQueue();
    view->processActionQueue();
    EXPECT_EQ(std::vector<std::string>{"setViewRect 0 0 50 40"}, callsOf("setViewRect"));
    EXPECT_EQ(SVGInt16Rect(0, 0, 50, 40), view->getVisibleRect(1));
}

} // namespace
