// Coverage questions to image ports of our own libZyg: bounds of fills,
// strokes and clips, coverage runs moved, united, drawn, clipped with and
// released, hit tests and how a rectangle stands to the clip.
#include "ZygRasterTestSupport.h"

#include <algorithm>
#include <cmath>
#include <malloc.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZYG_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZYG_TEST_ASAN 1
#endif
#if defined(ZYG_TEST_ASAN)
// The sanitizer's allocator replaces malloc's and answers for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using namespace graphicstest;

// The bytes the process has allocated and not freed.
size_t heapInUse()
{
#if defined(ZYG_TEST_ASAN)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

std::array<int, 4> rectOf(const _t_VLMInt16Rect* rect)
{
    return rect ? std::array<int, 4>{rect->left, rect->top, rect->right, rect->bottom} : std::array<int, 4>{};
}

class CZygRasterRunsTest : public StartedZygTest {
protected:
    void SetUp() override
    {
        StartedZygTest::SetUp();
        m_port = m_pixels.port();
        ASSERT_TRUE(m_port.isValid());
        m_calls = std::make_unique<PortCalls>(m_port);
        m_calls->antialias(true);
        m_calls->color(1, 1, 1);
    }
    void TearDown() override
    {
        m_calls.reset();
        m_port = CZygRasterPort();
        StartedZygTest::TearDown();
    }

    uint8_t gray(int x, int y) { return m_pixels.pixel(x, y)[0]; }

    HostPixels m_pixels{kGray, 100, 100, 0};
    CZygRasterPort m_port;
    std::unique_ptr<PortCalls> m_calls;
};

TEST_F(CZygRasterRunsTest, BoundsOfFillsStrokesAndClips)
{
    PortCalls& c = *m_calls;
    c.rect(10, 20, 30, 60);
    EXPECT_EQ(rectOf(c.raster.CurrentFillRunBounds(c.object, 0, 1)), (std::array<int, 4>{10, 20, 30, 60}));
    // The pen of width 4 reaches 2 beyond the edges; its miters no further.
    c.m.SetLineWidth(c.object, 4);
    EXPECT_EQ(rectOf(c.raster.CurrentStrokeRunBounds(c.object, 1)), (std::array<int, 4>{8, 18, 32, 62}));
    // A curve is measured where it goes, not where its handles are.
    c.m.NewPath(c.object);
    c.m.MoveTo(c.object, 10, 50);
    c.m.CurveTo(c.object, 10, 10, 90, 10, 90, 50);
    EXPECT_EQ(rectOf(c.raster.CurrentFillRunBounds(c.object, 0, 1)), (std::array<int, 4>{10, 20, 90, 50}));

    // A relative move goes from the current point, by the matrix.
    c.m.Scale(c.object, 2, 1);
    c.m.NewPath(c.object);
    c.m.RMoveTo(c.object, 100, 100);  // no current point: nothing
    c.m.MoveTo(c.object, 5, 10);
    c.m.RMoveTo(c.object, 5, 0);
    c.m.LineTo(c.object, 12, 20);
    c.m.LineTo(c.object, 10, 20);
    EXPECT_EQ(rectOf(c.raster.CurrentFillRunBounds(c.object, 0, 1)), (std::array<int, 4>{20, 10, 24, 20}));
    c.m.Scale(c.object, 0.5f, 1);

    // Without a clip there are no clip bounds; a clip cuts the others.
    EXPECT_EQ(c.raster.CurrentClipRunBounds(c.object), nullptr);
    c.rect(0, 0, 50, 40);
    c.clip();
    EXPECT_EQ(rectOf(c.raster.CurrentClipRunBounds(c.object)), (std::array<int, 4>{0, 0, 50, 40}));
    c.rect(10, 20, 30, 60);
    EXPECT_EQ(rectOf(c.raster.CurrentFillRunBounds(c.object, 0, 1)), (std::array<int, 4>{10, 20, 30, 40}));
    EXPECT_EQ(rectOf(c.raster.CurrentFillRunBounds(c.object, 0, 0)), (std::array<int, 4>{10, 20, 30, 60}));
    // Nothing to fill has no bounds.
    c.m.NewPath(c.object);
    EXPECT_EQ(c.raster.CurrentFillRunBounds(c.object, 0, 1), nullptr);
}

TEST_F(CZygRasterRunsTest, ClippingEverythingLeavesNothingDrawable)
{
    PortCalls& c = *m_calls;
    _t_VLMInt16Rect all = {0, 0, 100, 100};
    EXPECT_EQ(c.raster.ClipClassDev(c.object, &all), 0);
    _t_VLMInt16Rect across = {90, 90, 110, 110};
    EXPECT_EQ(c.raster.ClipClassDev(c.object, &across), 1);

    // What the engine's ClipEverything does: two triangles that do not meet.
    c.polygon({{1, 1}, {2, 1}, {1, 2}});
    c.clip();
    c.polygon({{-1, -1}, {-2, -1}, {-1, -2}});
    c.clip();
    for (const _t_VLMInt16Rect& rect : {all, around(1, 1), around(50, 50), _t_VLMInt16Rect{0, 0, 3, 3}})
        EXPECT_EQ(c.raster.ClipClassDev(c.object, &rect), 2);
    EXPECT_EQ(rectOf(c.raster.CurrentClipRunBounds(c.object)), (std::array<int, 4>{0, 0, 0, 0}));
    c.fillRect(0, 0, 100, 100);
    EXPECT_EQ(gray(1, 1), 0);
    EXPECT_EQ(gray(50, 50), 0);
}

TEST_F(CZygRasterRunsTest, ClipClassesOfAShapedClip)
{
    PortCalls& c = *m_calls;
    c.polygon({{0, 0}, {100, 0}, {0, 100}});
    c.clip();
    const _t_VLMInt16Rect inside = {10, 10, 20, 20};
    const _t_VLMInt16Rect edge = {45, 45, 55, 55};
    const _t_VLMInt16Rect outside = {80, 80, 90, 90};
    EXPECT_EQ(c.raster.ClipClassDev(c.object, &inside), 0);
    EXPECT_EQ(c.raster.ClipClassDev(c.object, &edge), 1);
    EXPECT_EQ(c.raster.ClipClassDev(c.object, &outside), 2);
    const _t_VLMInt16Rect empty = {10, 10, 10, 20};
    EXPECT_EQ(c.raster.ClipClassDev(c.object, &empty), 2);
}

TEST_F(CZygRasterRunsTest, HitTestsAroundAPoint)
{
    PortCalls& c = *m_calls;
    c.rect(10, 10, 90, 90);
    c.m.Rect(c.object, 30, 30, 70, 70);
    const _t_VLMInt16Rect centre = around(50, 50);
    const _t_VLMInt16Rect corner = around(95, 95);
    const _t_VLMInt16Rect ring = around(20, 20);
    const _t_VLMInt16Rect edge = around(10, 50);
    EXPECT_TRUE(c.raster.InFill(c.object, &centre));
    EXPECT_FALSE(c.raster.InFill(c.object, &corner));
    EXPECT_FALSE(c.raster.InEOFill(c.object, &centre));
    EXPECT_TRUE(c.raster.InEOFill(c.object, &ring));
    EXPECT_TRUE(c.raster.InStroke(c.object, &edge));
    EXPECT_FALSE(c.raster.InStroke(c.object, &centre));
    EXPECT_FALSE(c.raster.InStroke(c.object, &ring));
    // The tests do not draw, and the clip does not hide what they find.
    c.rect(0, 0, 5, 5);
    c.clip();
    c.rect(10, 10, 90, 90);
    EXPECT_TRUE(c.raster.InFill(c.object, &centre));
    EXPECT_EQ(gray(50, 50), 0);
    // Without antialiasing, pixel centres decide: a square ending at 49.4
    // does not reach the pixels around (50, 50), one ending at 49.6 does.
    c.antialias(false);
    c.rect(10, 10, 49.4f, 49.4f);
    EXPECT_FALSE(c.raster.InFill(c.object, &centre));
    c.rect(10, 10, 49.6f, 49.6f);
    EXPECT_TRUE(c.raster.InFill(c.object, &centre));
}

TEST_F(CZygRasterRunsTest, AMovedRunFillsAndBoundsTheShapeMoved)
{
    PortCalls& c = *m_calls;
    c.polygon({{0, 0}, {20, 0}, {0, 20}});
    ZygRun* run = c.raster.CurrentFillRun(c.object, 0, 1);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(rectOf(CZygUtils::GetRunBounds(run)), (std::array<int, 4>{0, 0, 20, 20}));
    ZygRun* moved = CZygUtils::TranslateRun(run, 10, 5, true);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(rectOf(CZygUtils::GetRunBounds(moved)), (std::array<int, 4>{10, 5, 30, 25}));
    // Without copying, the run itself moves.
    EXPECT_EQ(CZygUtils::TranslateRun(run, -1, 2, false), run);
    EXPECT_EQ(rectOf(CZygUtils::GetRunBounds(run)), (std::array<int, 4>{-1, 2, 19, 22}));
    // The copy stands on its own.
    CZygUtils::ReleaseRun(run);
    c.m.NewPath(c.object);
    BrixCallHandleError(c.raster.RunFill(c.object, moved));
    EXPECT_EQ(gray(12, 7), 255);
    EXPECT_EQ(gray(25, 7), 255);
    EXPECT_EQ(gray(12, 20), 255);
    EXPECT_EQ(gray(27, 22), 0);
    EXPECT_EQ(gray(5, 2), 0);
    const _t_VLMInt16Rect hit = around(12, 8);
    const _t_VLMInt16Rect miss = around(2, 2);
    EXPECT_TRUE(c.raster.InCache(c.object, &hit, moved));
    EXPECT_FALSE(c.raster.InCache(c.object, &miss, moved));
    CZygUtils::ReleaseRun(moved);
}

TEST_F(CZygRasterRunsTest, AUnionOfRunsClipsToBoth)
{
    PortCalls& c = *m_calls;
    c.rect(10, 10, 30, 30);
    ZygRun* first = c.raster.CurrentFillRun(c.object, 0, 1);
    c.rect(60, 60, 80, 80);
    ZygRun* second = c.raster.CurrentFillRun(c.object, 0, 1);
    ZygRun* both = CZygUtils::UnionRuns(first, second);
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(rectOf(CZygUtils::GetRunBounds(both)), (std::array<int, 4>{10, 10, 80, 80}));
    EXPECT_EQ(CZygUtils::UnionRuns(first, nullptr), nullptr);

    c.raster.RunClip(c.object, both);
    CZygUtils::ReleaseRun(both);
    c.fillRect(0, 0, 100, 100);
    EXPECT_EQ(gray(20, 20), 255);
    EXPECT_EQ(gray(70, 70), 255);
    EXPECT_EQ(gray(45, 45), 0);
    EXPECT_EQ(gray(20, 70), 0);

    // The clip as a run, intersected with one of the squares.
    ZygRun* clip = c.raster.CurrentClipRun(c.object);
    ASSERT_NE(clip, nullptr);
    ZygRun* common = CZygUtils::IntersectRuns(clip, second);
    EXPECT_EQ(rectOf(CZygUtils::GetRunBounds(common)), (std::array<int, 4>{60, 60, 80, 80}));
    for (ZygRun* run : {first, second, clip, common})
        CZygUtils::ReleaseRun(run);
    c.raster.InitClip(c.object);
    EXPECT_EQ(c.raster.CurrentClipRun(c.object), nullptr);
}

TEST_F(CZygRasterRunsTest, AStrokeRunDrawsTheStrokeUnderTheClipOfItsTime)
{
    PortCalls& c = *m_calls;
    c.rect(0, 0, 50, 100);
    c.clip();
    c.rect(20, 20, 80, 80);
    c.m.SetLineWidth(c.object, 4);
    ZygRun* stroke = c.raster.CurrentStrokeRun(c.object, 1);
    ASSERT_NE(stroke, nullptr);
    EXPECT_EQ(rectOf(CZygUtils::GetRunBounds(stroke)), (std::array<int, 4>{18, 18, 50, 82}));
    c.raster.InitClip(c.object);
    BrixCallHandleError(c.raster.RunFill(c.object, stroke));
    EXPECT_EQ(gray(20, 40), 255);
    EXPECT_EQ(gray(40, 20), 255);
    EXPECT_EQ(gray(60, 20), 0);
    EXPECT_EQ(gray(40, 40), 0);
    CZygUtils::ReleaseRun(stroke);
}

TEST_F(CZygRasterRunsTest, ARunRedrawnUnderItsOwnClipPaintsWhatTheFillDid)
{
    // A slanted clip leaves anti-aliased edge pixels; the run keeps that clip
    // and is painted under it again, as a cached shape is redrawn. The edge
    // must come out as the plain fill made it, not cut twice (thinner).
    PortCalls& c = *m_calls;
    c.polygon({{{10.f, 10.f}}, {{90.f, 30.5f}}, {{90.f, 90.f}}, {{10.f, 90.f}}});
    c.clip();
    c.fillRect(0, 0, 100, 100);
    std::vector<uint8_t> filled;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            filled.push_back(gray(x, y));
    ASSERT_GT(std::count_if(filled.begin(), filled.end(), [](uint8_t v) { return v > 0 && v < 255; }), 40);

    c.rect(0, 0, 100, 100);
    ZygRun* run = c.raster.CurrentFillRun(c.object, 0, 1);
    ASSERT_NE(run, nullptr);
    m_pixels.setAll({0});
    BrixCallHandleError(c.raster.RunFill(c.object, run));
    CZygUtils::ReleaseRun(run);
    int differing = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            differing += gray(x, y) != filled[size_t(y) * 100 + x];
    EXPECT_EQ(differing, 0);
}

TEST_F(CZygRasterRunsTest, LongChainsOfClipsAndUnionsDrawAndGoAway)
{
    // Each link of these chains would be a level of recursion if drawing
    // or deleting them followed the chain down.
    constexpr int kLinks = 50000;
    PortCalls& c = *m_calls;
    c.polygon({{0, 0}, {100, 0}, {0, 100}});
    c.clip();
    for (int i = 0; i < kLinks; ++i) {
        c.rect(float(i % 7), 0, 100, 100);
        c.clip();
    }
    c.fillRect(0, 0, 100, 100);
    EXPECT_EQ(gray(20, 20), 255);
    EXPECT_EQ(gray(3, 50), 0);
    EXPECT_EQ(gray(80, 80), 0);
    c.raster.InitClip(c.object);

    c.rect(60, 60, 62, 62);
    ZygRun* square = c.raster.CurrentFillRun(c.object, 0, 1);
    c.rect(70, 70, 72, 72);
    ZygRun* united = c.raster.CurrentFillRun(c.object, 0, 1);
    for (int i = 0; i < kLinks; ++i) {
        ZygRun* more = CZygUtils::UnionRuns(united, i % 2 ? square : united);
        CZygUtils::ReleaseRun(united);
        united = more;
    }
    ASSERT_NE(united, nullptr);
    ZygRun* moved = CZygUtils::TranslateRun(united, -50, -50, true);
    CZygUtils::ReleaseRun(united);
    c.color(0.5f, 0.5f, 0.5f);
    BrixCallHandleError(c.raster.RunFill(c.object, moved));
    EXPECT_EQ(gray(10, 10), 128);
    EXPECT_EQ(gray(21, 21), 128);
    EXPECT_EQ(gray(15, 15), 255);
    CZygUtils::ReleaseRun(moved);

    // A run united with a moved copy of itself, again and again, doubles
    // what drawing it takes each time: past a depth no document reaches,
    // the union is refused.
    ZygRun* doubled = CZygUtils::TranslateRun(square, 0, 0, true);
    int unions = 0;
    for (; unions < 40; ++unions) {
        ZygRun* copy = CZygUtils::TranslateRun(doubled, 1, 0, true);
        ZygRun* both = CZygUtils::UnionRuns(doubled, copy);
        CZygUtils::ReleaseRun(copy);
        if (!both)
            break;
        CZygUtils::ReleaseRun(doubled);
        doubled = both;
    }
    EXPECT_EQ(unions, 20);
    CZygUtils::ReleaseRun(doubled);
    CZygUtils::ReleaseRun(square);
}

TEST_F(CZygRasterRunsTest, ReleasedRunsAreGoneAndTheirMemoryWithThem)
{
    PortCalls& c = *m_calls;
    // Each run keeps its own path of a thousand points alive.
    const auto bigRun = [&] {
        c.m.NewPath(c.object);
        c.m.MoveTo(c.object, 0, 0);
        for (int i = 1; i < 1000; ++i)
            c.m.LineTo(c.object, float(i % 100), float(i / 10));
        return c.raster.CurrentFillRun(c.object, 0, 1);
    };
    std::vector<ZygRun*> runs;
    const auto makeRuns = [&] {
        for (int i = 0; i < 100; ++i) {
            runs.push_back(bigRun());
            runs.push_back(CZygUtils::TranslateRun(runs.back(), 1, 1, true));
            runs.push_back(CZygUtils::UnionRuns(runs[runs.size() - 2], runs.back()));
        }
        c.m.NewPath(c.object);
    };
    const auto releaseRuns = [&] {
        for (ZygRun* run : runs) {
            ASSERT_NE(run, nullptr);
            EXPECT_GT(CZygUtils::GetRunSize(run), 16000u);
            CZygUtils::ReleaseRun(run);
        }
    };
    // A first round grows the tables that keep track of memory and runs.
    makeRuns();
    releaseRuns();
    runs.clear();

    const size_t before = heapInUse();
    makeRuns();
    EXPECT_GT(heapInUse(), before + 100 * 1000 * 16);
    releaseRuns();
    EXPECT_LT(heapInUse(), before + 64 * 1024);

    // A released run is refused everywhere.
    const _t_VLMInt16Rect rect = around(5, 5);
    EXPECT_EQ(CZygUtils::GetRunBounds(runs[0]), nullptr);
    EXPECT_EQ(CZygUtils::GetRunSize(runs[0]), 0u);
    EXPECT_EQ(CZygUtils::TranslateRun(runs[0], 1, 1, true), nullptr);
    EXPECT_FALSE(c.raster.InCache(c.object, &rect, runs[0]));
    BrixError* error = c.raster.RunFill(c.object, runs[0]);
    EXPECT_NE(error, nullptr);
    BrixCallHandleError(error);
    CZygUtils::ReleaseRun(runs[0]);
}

} // namespace

namespace {

// A star of 3,000 points in a 12-pixel circle at (x, y): far more
// segments than pixels, as a glyph of many segments drawn small is.
void denseStar(PortCalls& c, float x, float y)
{
    c.m.NewPath(c.object);
    const int points = 3000;
    for (int i = 0; i < points; ++i) {
        const double angle = 6.283185307179586 * i / points;
        const double radius = i % 2 ? 6.0 : 3.0 + 3.0 * (i % 7) / 7;
        const float px = float(x + radius * std::cos(angle));
        const float py = float(y + radius * std::sin(angle));
        if (i)
            c.m.LineTo(c.object, px, py);
        else
            c.m.MoveTo(c.object, px, py);
    }
    c.m.ClosePath(c.object);
}

TEST_F(CZygRasterRunsTest, ADenseRunFilledAgainAndAgainCoversWhatItsPathCoversThere)
{
    HostPixels direct{kGray, 100, 100, 0};
    CZygRasterPort directPort = direct.port();
    PortCalls d(directPort);
    d.antialias(true);
    d.color(1, 1, 1);
    PortCalls& c = *m_calls;
    denseStar(c, 20.3f, 20.6f);
    ZygRun* run = c.raster.CurrentFillRun(c.object, 0, 0);
    ASSERT_NE(run, nullptr);
    // Moved by whole pixels: inside, across the port's edge, and back
    // inside once its coverage is kept.
    for (const auto& by : {std::array<int, 2>{0, 0}, {30, 0}, {-18, 50}, {70, 72}, {50, 40}}) {
        ZygRun* moved = CZygUtils::TranslateRun(run, by[0], by[1], true);
        ASSERT_NE(moved, nullptr);
        BrixCallHandleError(c.raster.RunFill(c.object, moved));
        CZygUtils::ReleaseRun(moved);
        denseStar(d, 20.3f + by[0], 20.6f + by[1]);
        BrixCallHandleError(d.m.Fill(d.object));
    }
    CZygUtils::ReleaseRun(run);
    int worst = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            worst = std::max(worst, std::abs(int(gray(x, y)) - int(direct.pixel(x, y)[0])));
    // Coverage summed in one pass or in bands rounds alike within one level.
    EXPECT_LE(worst, 1);
}

} // namespace
