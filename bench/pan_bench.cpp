// pan_bench [PANS]
//
// Panning the plug-in's window: the plug-in's own view host (the one its
// instances use) shows 10,000 small shapes spread over 2048 x 1536 in a
// 1024 x 768 window on a private Xvfb. Each pan moves the view 16 pixels
// by setViewportMatrix and runs the Xt loop, as a browser does, until the
// blits made since cover the whole window and the server has copied them.
// A full redraw renders the whole view into the buffer and blits it, also
// until the server has copied it. Prints the median and mean of each and
// the ratio of the medians. Target: a pan at most 0.2 x a full redraw.
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "EnginePackage.h"
#include "InternalScriptEngineLoader.h"
#include "SOMImported.h"
#include "XtSVGInit.h"
#include "XtVistane.h"
#include "testing/XtTestApplication.h"
#include "testing/XvfbServer.h"

namespace {

using Clock = std::chrono::steady_clock;

const int kWidth = 1024;
const int kHeight = 768;
const int kStep = 16;
const int kShapes = 10000;
const int kDrawingWidth = 2048;
const int kDrawingHeight = 1536;

// The shapes of the render benchmark's "shapes" document, over a drawing
// larger than the window.
std::string drawing()
{
    std::mt19937 random(3);
    std::uniform_real_distribution<double> x(0, kDrawingWidth);
    std::uniform_real_distribution<double> y(0, kDrawingHeight);
    std::uniform_int_distribution<unsigned> colour(0, 0xFFFFFF);
    std::string text = "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(kDrawingWidth)
                       + "' height='" + std::to_string(kDrawingHeight) + "'>\n";
    char shape[200];
    for (int i = 0; i < kShapes; ++i) {
        const double px = x(random);
        const double py = y(random);
        const unsigned fill = colour(random);
        if (i % 3 == 0)
            std::snprintf(shape, sizeof shape, "<rect x='%.1f' y='%.1f' width='6' height='4' fill='#%06x'/>\n", px,
                          py, fill);
        else if (i % 3 == 1)
            std::snprintf(shape, sizeof shape, "<circle cx='%.1f' cy='%.1f' r='3' fill='#%06x'/>\n", px, py, fill);
        else
            std::snprintf(shape, sizeof shape,
                          "<ellipse cx='%.1f' cy='%.1f' rx='4' ry='2' fill='#%06x' stroke='black' "
                          "stroke-width='0.5'/>\n",
                          px, py, fill);
        text += shape;
    }
    return text + "</svg>\n";
}

// The plug-in's view host, noting which part of the window its blits have
// covered since the last reset.
class WatchedVistane : public XtVistane {
public:
    ~WatchedVistane() override { XDestroyRegion(m_covered); }

    void blitToScreen(int x, int y, int width, int height) override
    {
        XtVistane::blitToScreen(x, y, width, height);
        XRectangle area{static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(width),
                        static_cast<unsigned short>(height)};
        XUnionRectWithRegion(&area, m_covered, m_covered);
    }
    void resetCovered()
    {
        XDestroyRegion(m_covered);
        m_covered = XCreateRegion();
    }
    bool windowCovered() const { return XRectInRegion(m_covered, 0, 0, kWidth, kHeight) == RectangleIn; }

private:
    Region m_covered = XCreateRegion();
};

// An engine matrix, made through the object model as a host makes one.
class ViewportMatrix {
public:
    bool make()
    {
        EnginePackage::resolvePackageNames(m_module);
        if (!m_classes[0].id || !m_methods[0].id || !m_methods[1].id)
            return false;
        m_matrix = new SOMImported;
        m_matrix->createInstance(m_classes[0].id);
        return m_matrix->getHandle() != nullptr;
    }
    SOMImported* translatedTo(int x, int y)
    {
        m_matrix->dispatch(m_methods[0].id, 1, nullptr, double(x));
        m_matrix->dispatch(m_methods[1].id, 1, nullptr, double(y));
        return m_matrix;
    }

private:
    SOMImportMethod_s m_methods[3] = {{"e", kSOMSetter, nullptr}, {"f", kSOMSetter, nullptr}, {nullptr, 0, nullptr}};
    SOMImportClass_s m_classes[2] = {{"SVGMatrix", 0, m_methods}, {nullptr, 0, nullptr}};
    SOMImportModule_s m_module[2] = {{"svg", 0, m_classes}, {nullptr, 0, nullptr}};
    // Its handle keeps it; the framework's end releases it.
    SOMImported* m_matrix = nullptr;
};

// Runs the Xt loop until the window is covered by blits, then waits for
// the server's copy; false after 30 s without it.
bool runUntilBlitted(XtTestApplication& application, WatchedVistane& vistane)
{
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(30);
    while (!vistane.windowCovered()) {
        if (Clock::now() > limit)
            return false;
        // Blocks until an event arrives or a timer is due.
        XtAppProcessEvent(application.context(), XtIMXEvent | XtIMTimer);
    }
    XSync(application.display(), False);
    return true;
}

// Handles what is waiting (the server's answers to the last blits, timers
// due), as a browser's loop does while it is idle between two pans.
void settle(XtTestApplication& application)
{
    XSync(application.display(), False);
    while (XtAppPending(application.context()) & (XtIMXEvent | XtIMTimer))
        XtAppProcessEvent(application.context(), XtIMXEvent | XtIMTimer);
}

double milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double mean(const std::vector<double>& values)
{
    return std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

} // namespace

int main(int argc, char** argv)
{
    const int pans = argc > 1 ? std::max(4, std::atoi(argv[1])) : 128;
    // The engine sits in the build's library folder unless told otherwise.
    setenv("KELVO_VISTANE_PATH", BENCH_ENGINE_DIR, 0);
    XvfbServer server(24, std::to_string(kWidth + 64) + "x" + std::to_string(kHeight + 64));
    if (server.name().empty()) {
        std::fprintf(stderr, "pan_bench: Xvfb did not start\n");
        return 1;
    }
    XtTestApplication application(server.name(), kWidth, kHeight);
    if (!application.ready()) {
        std::fprintf(stderr, "pan_bench: no window on %s\n", server.name().c_str());
        return 1;
    }
    XtSVG_init(application.display());
    if (!EnginePackage::registerFramework()) {
        std::fprintf(stderr, "pan_bench: the engine did not open\n");
        return 1;
    }
    ViewportMatrix matrix;
    if (!matrix.make()) {
        std::fprintf(stderr, "pan_bench: the engine made no matrix\n");
        return 1;
    }

    auto* vistane = new WatchedVistane;
    vistane->addRef();
    // As an instance draws: no rendering options.
    vistane->setRenderingOptions(0);
    auto* loader = new InternalScriptEngineLoader(vistane);
    loader->addRef();
    vistane->setScriptEngineLoader(loader);
    loader->release();
    vistane->attachTo(application.widget(), false);
    vistane->setupSupportObjects();
    vistane->setSize(kWidth, kHeight);

    const std::string text = drawing();
    vistane->resetCovered();
    const Clock::time_point loadStart = Clock::now();
    vistane->setDocumentURL(SOM_STR("file:///tmp/pan-bench.svg"));
    vistane->documentOpen();
    vistane->documentWriteData(SOMBinary_s{const_cast<char*>(text.data()), uint32_t(text.size())});
    vistane->documentClose(false);
    vistane->processActionQueue();
    if (!runUntilBlitted(application, *vistane)) {
        std::fprintf(stderr, "pan_bench: the document never reached the window\n");
        return 1;
    }
    const double firstPaint = milliseconds(Clock::now() - loadStart);

    // Full redraws: the whole view rendered into the buffer and blitted.
    std::vector<double> full;
    for (int i = 0; i < 20; ++i) {
        settle(application);
        vistane->resetCovered();
        const Clock::time_point start = Clock::now();
        vistane->paint(0, 0, kWidth, kHeight);
        vistane->blitToScreen(0, 0, kWidth, kHeight);
        if (!runUntilBlitted(application, *vistane))
            return 1;
        full.push_back(milliseconds(Clock::now() - start));
    }

    // Pans: right and down in turns, then back, so that every strip drawn
    // holds shapes.
    std::vector<double> panned;
    int x = 0;
    int y = 0;
    for (int i = 0; i < pans; ++i) {
        const bool back = i >= pans / 2;
        if (i % 2 == 0)
            x += back ? -kStep : kStep;
        else
            y += back ? -kStep : kStep;
        settle(application);
        vistane->resetCovered();
        const Clock::time_point start = Clock::now();
        vistane->setViewportMatrix(matrix.translatedTo(x, y));
        if (!runUntilBlitted(application, *vistane)) {
            std::fprintf(stderr, "pan_bench: pan %d never reached the window\n", i);
            return 1;
        }
        panned.push_back(milliseconds(Clock::now() - start));
    }

    std::printf("pan-bench: first paint %.1f ms; full redraw and blit: median %.2f ms, mean %.2f ms (%zu)\n", firstPaint,
                median(full), mean(full), full.size());
    std::printf("pan-bench: %d-pixel pan until blitted: median %.2f ms, mean %.2f ms (%zu)\n", kStep, median(panned),
                mean(panned), panned.size());
    std::printf("pan-bench: pan / full redraw (medians): %.3f   (target: 0.2 at most)\n",
                median(panned) / median(full));

    vistane->detach(false);
    vistane->release();
    return 0;
}
