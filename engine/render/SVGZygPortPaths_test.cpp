// Paths, clipping, the graphics state, hit tests, bounds and runs of the
// graphics-manager port over host pixels.
#include "CZygUtils.h"
#include "SVGCache.h"
#include "SVGCachedZygRun.h"
#include "ZygPortTestSupport.h"

#include <cmath>
#include <memory>

namespace {

using rendertest::around;
using rendertest::expectRect;
using rendertest::HostPortTest;
using rendertest::matrixOf;

using PathsTest = HostPortTest;

// Asking for bounds and hits leaves the path in place, so a single rectangle serves the fill
// questions and then the stroke questions.
TEST_F(PathsTest, ARectangleIsFilledHitAndBounded)
{
    m_port->RectPath(10, 10, 90, 90);
    SVGInt16Rect bounds;
    m_port->CurrentFillBounds(bounds, false);
    expectRect(bounds, 10, 10, 90, 90);
    SVGInt16Rect inside = around(50, 50);
    SVGInt16Rect outside = around(95, 95);
    EXPECT_TRUE(m_port->InFill(&inside));
    EXPECT_FALSE(m_port->InFill(&outside));
    EXPECT_TRUE(m_port->InEOFill(&inside));
    // A null rectangle takes the fallback answer of askAboutRect, which is 0 for hit tests.
    EXPECT_FALSE(m_port->InFill(nullptr));

    m_port->SetLineWidth(4);
    m_port->CurrentStrokeBounds(bounds);
    // A width of 4 puts 2 on each side of the outline: 10 - 2 = 8 and 90 + 2 = 92.
    expectRect(bounds, 8, 8, 92, 92);
    SVGInt16Rect onEdge = around(90, 50);
    EXPECT_TRUE(m_port->InStroke(&onEdge));
    // The centre is inside the fill but far from the band of the stroke, so the two hit tests must
    // differ here.
    EXPECT_FALSE(m_port->InStroke(&inside));
}

TEST_F(PathsTest, ARunHitsInAPortOfAnotherOrigin)
{
    m_port->RectPath(10, 10, 90, 90);
    std::unique_ptr<SVGCachedZygRun> run(m_port->GetCurrentZygRun(false, false));
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->getOrigin().x, 0);
    SVGInt16Rect bounds;
    m_port->GetRunBounds(run.get(), &bounds);
    expectRect(bounds, 10, 10, 90, 90);

    // From here on, pixel (x, y) of the run, made at origin (0, 0), lies at (x - 10, y - 5) in the
    // port.
    m_port->setOrigin(SVGInt16Point{10, 5});
    SVGInt16Rect hit = around(40, 45);
    SVGInt16Rect miss = around(85, 85);
    // (40, 45) looks up (50, 50) in the run, well inside. (85, 85) looks up (95, 90), past the
    // right edge at 90, though without the shift it would have hit.
    EXPECT_TRUE(m_port->InRun(run.get(), &hit));
    EXPECT_FALSE(m_port->InRun(run.get(), &miss));
    EXPECT_FALSE(m_port->InRun(nullptr, &hit));

    // Filled there, the run lands moved by the difference of the origins.
    ASSERT_TRUE(m_port->RunFill(run.get()));
    // The run's first pixel (10, 10) lands here, and its last, (89, 89), on (79, 84). The two
    // white pixels checked next lie just beyond the moved shape: x 85 would be x 95 in the run,
    // and row 4 is one above its top.
    EXPECT_NE(m_pixels.pixel(0, 5), graphicstest::bytesOf({255, 255, 255, 255}));
    EXPECT_NE(m_pixels.pixel(79, 84), graphicstest::bytesOf({255, 255, 255, 255}));
    EXPECT_EQ(m_pixels.pixel(85, 50), graphicstest::bytesOf({255, 255, 255, 255}));
    EXPECT_EQ(m_pixels.pixel(0, 4), graphicstest::bytesOf({255, 255, 255, 255}));
    EXPECT_TRUE(m_pixels.paddingIntact());

    // A run made at the port's own origin is drawn where it was made.
    std::unique_ptr<SVGCachedZygRun> here(m_port->GetCurrentZygRun(false, false));
    ASSERT_NE(here, nullptr);
    EXPECT_EQ(here->getOrigin().y, 5);
    // No NewPath comes first, so the path now holds both rectangles. The pixel checked below lies
    // in the added one, which the earlier fill did not reach.
    m_port->RectPath(95, 95, 99, 99);
    std::unique_ptr<SVGCachedZygRun> corner(m_port->GetCurrentZygRun(false, true));
    // Run and port share the origin (10, 5), so both differences are 0 and the run is filled
    // without a translated copy.
    ASSERT_TRUE(m_port->RunFill(corner.get()));
    EXPECT_NE(m_pixels.pixel(97, 97), graphicstest::bytesOf({255, 255, 255, 255}));
}

TEST_F(PathsTest, RectangleClipsBoundAndClassify)
{
    SVGInt16Rect bounds;
    m_port->CurrentClipBounds(bounds);
    // With no clip set the bounds are the full rectangle, not those of the port's pixels.
    EXPECT_TRUE(bounds.isFull());
    m_port->RectClip(0, 0, 40, 40);
    m_port->CurrentClipBounds(bounds);
    expectRect(bounds, 0, 0, 40, 40);
    SVGInt16Rect outside(50, 50, 60, 60);
    SVGInt16Rect inside(10, 10, 20, 20);
    SVGInt16Rect across(30, 30, 50, 50);
    // The three classes: 2 for wholly outside the clip, 0 for wholly inside, 1 for partly inside.
    EXPECT_EQ(m_port->ClipClassDev(&outside), 2);
    EXPECT_EQ(m_port->ClipClassDev(&inside), 0);
    EXPECT_EQ(m_port->ClipClassDev(&across), 1);

    // The clip bounds a fill, and InitClip lets everything through again.
    m_port->NewPath();
    m_port->RectPath(20, 20, 90, 90);
    m_port->CurrentFillBounds(bounds, false);
    // The path runs from 20 to 90 and the clip ends at 40, so the fill's bounds are cut to 20 to
    // 40.
    expectRect(bounds, 20, 20, 40, 40);
    m_port->InitClip();
    EXPECT_EQ(m_port->ClipClassDev(&outside), 0);
}

TEST_F(PathsTest, OnlyTheClipRulesOutRectanglesBeyondThePortsPixels)
{
    // Hit tests ask about points anywhere in device space, also of a port
    // whose pixels (100 x 100 here) do not reach them.
    SVGInt16Rect beyond(500, 500, 503, 503);
    // Answering 2 would rule the rectangle out. Without a clip the answer is 1, even though none
    // of the port's pixels lie there.
    EXPECT_EQ(m_port->ClipClassDev(&beyond), 1);
    m_port->NewPath();
    m_port->RectPath(490, 490, 600, 600);
    EXPECT_TRUE(m_port->InFill(&beyond));
    m_port->RectClip(0, 0, 1000, 1000);
    // A clip that contains the rectangle but reaches past the pixels still gives 1; only the small
    // clip below, ending at 40, gives 2.
    EXPECT_EQ(m_port->ClipClassDev(&beyond), 1);
    m_port->InitClip();
    m_port->RectClip(0, 0, 40, 40);
    EXPECT_EQ(m_port->ClipClassDev(&beyond), 2);
}

TEST_F(PathsTest, ClipEverythingLeavesNothingDrawable)
{
    m_port->ClipEverything();
    // Covers all of the port's 100 x 100 pixels, so class 2 means that not one of them can be
    // drawn.
    SVGInt16Rect whole(0, 0, 100, 100);
    EXPECT_EQ(m_port->ClipClassDev(&whole), 2);
}

TEST_F(PathsTest, ClipRunsCopyUniteAndClip)
{
    // An unset clip is copied as null, not as a run covering everything.
    const void* none = m_port->GetCopyOfCurrentClipRun();
    EXPECT_EQ(none, nullptr);
    // Each clip is made inside its own save and restore, so the second does not start from the
    // first, with which it shares no pixel. The copies are taken before the restore and outlive
    // it.
    m_port->GSave();
    m_port->RectClip(0, 0, 10, 10);
    const void* left = m_port->GetCopyOfCurrentClipRun();
    m_port->GRestore();
    m_port->GSave();
    m_port->RectClip(60, 60, 70, 70);
    const void* right = m_port->GetCopyOfCurrentClipRun();
    m_port->GRestore();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);

    // A non-null marker that is never followed: finding null afterwards proves that the failed
    // call cleared the result.
    const void* both = reinterpret_cast<const void*>(1);
    EXPECT_FALSE(m_port->GetUnionClipRuns(left, nullptr, both));
    EXPECT_EQ(both, nullptr);
    ASSERT_TRUE(m_port->GetUnionClipRuns(left, right, both));
    ASSERT_NE(both, nullptr);
    m_port->RunClip(both);
    SVGInt16Rect bounds;
    m_port->CurrentClipBounds(bounds);
    expectRect(bounds, 0, 0, 70, 70);
    // Inside the bounds of the union, 0 to 70, but in neither square. Class 2 shows that the clip
    // has the shape of the two runs and not of their common bounds.
    SVGInt16Rect between(30, 30, 40, 40);
    EXPECT_EQ(m_port->ClipClassDev(&between), 2);
    // The union takes over neither of its inputs, so all three runs are released.
    for (const void* run : {left, right, both})
        m_port->ReleaseClipRun(run);
    m_port->ReleaseClipRun(nullptr);
}

TEST_F(PathsTest, EvenOddClipsAndCurves)
{
    m_port->NewPath();
    m_port->MoveTo(0, 0);
    m_port->LineTo(60, 0);
    // The control points all have x 60, so the curve is simply the straight right edge from (60,
    // 0) to (60, 60).
    m_port->CurveTo(60, 20, 60, 40, 60, 60);
    m_port->LineTo(0, 60);
    m_port->ClosePath();
    // Nested in the outer shape: by the even-odd rule a point in here is enclosed twice and left
    // out, while a point between the two outlines is enclosed once and kept.
    m_port->RectPath(20, 20, 40, 40);
    m_port->EOClip();
    SVGInt16Rect hole(25, 25, 35, 35);
    SVGInt16Rect ring(5, 5, 15, 15);
    EXPECT_EQ(m_port->ClipClassDev(&hole), 2);
    EXPECT_EQ(m_port->ClipClassDev(&ring), 0);
}

TEST_F(PathsTest, TheMatrixIsKeptConcatenatedSetAndSaved)
{
    m_port->Translate(10, 20);
    m_port->Scale(2, 3);
    // The scale applies inside the translated space, so the offsets stay 10 and 20 instead of
    // becoming 20 and 60.
    EXPECT_EQ(matrixOf(*m_port), (SVGMatrix{2, 0, 0, 3, 10, 20}));
    m_port->Concat(nullptr);
    EXPECT_EQ(matrixOf(*m_port), (SVGMatrix{2, 0, 0, 3, 10, 20}));
    const SVGMatrix shear{1, 0, 1, 1, 0, 0};
    m_port->GSave();
    EXPECT_EQ(m_port->CurrentGStateLevel(), 1);
    m_port->Concat(&shear);
    // The new matrix acts before the current one: c becomes 1 * 2 + 1 * 0 = 2. In the opposite
    // order it would be 3.
    EXPECT_EQ(matrixOf(*m_port), (SVGMatrix{2, 0, 2, 3, 10, 20}));
    m_port->Rotate(90);
    const SVGMatrix rotated = matrixOf(*m_port);
    // A quarter turn carries the x axis onto the former y axis, (2, 3). The absolute values leave
    // the direction of the turn open, and the tolerance allows for rounding in the sine and
    // cosine.
    EXPECT_NEAR(std::abs(rotated.a), 2, 1e-5);
    EXPECT_NEAR(std::abs(rotated.b), 3, 1e-5);
    m_port->GRestore();
    EXPECT_EQ(m_port->CurrentGStateLevel(), 0);
    // One restore undoes both the shear and the rotation made since the save.
    EXPECT_EQ(matrixOf(*m_port), (SVGMatrix{2, 0, 0, 3, 10, 20}));
    const SVGMatrix set{0.5f, 0, 0, 0.25f, 1, 2};
    m_port->SetMatrix(&set);
    EXPECT_EQ(matrixOf(*m_port), set);
    m_port->SetMatrix(nullptr);
    EXPECT_EQ(matrixOf(*m_port), set);
}

TEST_F(PathsTest, StrokeParametersReachTheGraphicsManager)
{
    // The answer is the setting before the call: off at first, then on from this very call when
    // the next line asks.
    EXPECT_FALSE(m_port->SetStrokeAdjust(true));
    EXPECT_TRUE(m_port->SetStrokeAdjust(false));
    m_port->SetLineJoin(1);
    EXPECT_EQ(m_port->getLineJoin(), 1);
    m_port->SetLineCap(2);
    m_port->SetMiterLimit(3);
    const float dashes[] = {5, 5};
    m_port->SetLineDash(0, 2, dashes);
    m_port->SetLineWidth(2);
    m_port->NewPath();
    m_port->MoveTo(10, 50);
    m_port->LineTo(90, 50);
    SVGInt16Rect bounds;
    m_port->CurrentStrokeBounds(bounds);
    // Square caps reach one half width beyond the ends.
    expectRect(bounds, 9, 49, 91, 51);
    // The first dash runs from 10 to 15 and its cap reaches 16; the next starts at 20, its cap at
    // 19. The stretch from 16 to 18 is therefore bare.
    SVGInt16Rect gap(16, 50, 18, 51);
    EXPECT_FALSE(m_port->InStroke(&gap));
    EXPECT_EQ(m_port->GetVisibility(), kSVGVisibilityVisible);
}

TEST_F(PathsTest, RunBoundsAndRectanglesBeyondSixteenBitsSaturate)
{
    // Coordinates past the 16-bit range: bounds that wrapped instead of stopping at its ends would
    // turn 40000 into -25536 and lose the shape.
    m_port->RectPath(-40000, -40000, 40000, 40000);
    std::unique_ptr<SVGCachedZygRun> run(m_port->GetCurrentZygRun(false, false));
    ASSERT_NE(run, nullptr);
    SVGInt16Rect bounds;
    m_port->GetRunBounds(run.get(), &bounds);
    expectRect(bounds, -32768, -32768, 32767, 32767);
    m_port->GetRunBounds(nullptr, &bounds);
    EXPECT_TRUE(bounds.isEmpty());

    const _t_VLMInt32Rect wide = {-40000, -40000, 40000, 40000};
    SVGZygPort::ConvertVLMInt32RectToSVGInt16Rect(&bounds, &wide);
    expectRect(bounds, -32768, -32768, 32767, 32767);
    _t_VLMInt32Rect back = {};
    SVGZygPort::ConvertSVGInt16RectToVLMInt32Rect(&back, &bounds);
    EXPECT_EQ(back.left, -32768);
    EXPECT_EQ(back.bottom, 32767);

    _t_VLMMatrix identity = {};
    // Null converts to the identity, which is why SetMatrix has to test for null itself.
    SVGZygPort::SVGMatrixToVLMMatrix(&identity, nullptr);
    EXPECT_EQ(identity.a, 1);
    EXPECT_EQ(identity.d, 1);
    EXPECT_EQ(identity.tx, 0);
}

TEST_F(PathsTest, ARunIsLockedForItsMakerAndRestsInTheCacheOnceReleased)
{
    m_port->RectPath(10, 10, 20, 20);
    SVGCachedZygRun* kept = m_port->GetCurrentZygRun(false, false);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getLockCount(), 1);
    {
        SVGCache cache(1 << 20, 1 << 19);
        const SVGCacheKey key =
            cache.AddCacheItem(kept, int32_t(CZygUtils::GetRunSize(kept->getRun())));
        EXPECT_NE(key, SVGCacheKey::kNone);
        // One lock is the maker's and one was added by the cache. Both must be released before the
        // run rests in the list of unlocked items.
        EXPECT_EQ(kept->getLockCount(), 2);
        // False tells the caller not to delete: the cache still holds the run, even after the last
        // lock has gone.
        EXPECT_FALSE(kept->releaseLock());
        EXPECT_FALSE(kept->releaseLock());
        EXPECT_EQ(cache.getLRULength(), 1);
        // The cache going frees the unlocked run.
    }

    // A run still locked when the cache lets go of it is its user's to
    // free.
    SVGCachedZygRun* held = m_port->GetCurrentZygRun(false, false);
    ASSERT_NE(held, nullptr);
    {
        SVGCache cache(1 << 20, 1 << 19);
        cache.AddCacheItem(held, 100);
        // Only one of the two locks is released, so the run is still in use when the cache is
        // destroyed.
        EXPECT_FALSE(held->releaseLock());
    }
    // The departing cache has detached the run, so the last release answers true and the delete
    // falls to the user.
    EXPECT_EQ(held->getCache(), nullptr);
    ASSERT_TRUE(held->releaseLock());
    delete held;

    // A run that never enters a cache is freed by its last release.
    SVGCachedZygRun* loose = m_port->GetCurrentZygRun(false, false);
    ASSERT_NE(loose, nullptr);
    ASSERT_TRUE(loose->releaseLock());
    delete loose;
}

TEST_F(PathsTest, AStrokeRunCoversTheStroke)
{
    m_port->SetLineWidth(10);
    m_port->RectPath(20, 20, 80, 80);
    // The first argument asks for the stroke. Its band is 5 wide on each side of the outline, 15
    // to 25 at the left edge, so (20, 50) is covered and the centre is not.
    std::unique_ptr<SVGCachedZygRun> stroke(m_port->GetCurrentZygRun(true, false));
    ASSERT_NE(stroke, nullptr);
    SVGInt16Rect edge = around(20, 50);
    SVGInt16Rect centre = around(50, 50);
    EXPECT_TRUE(m_port->InRun(stroke.get(), &edge));
    EXPECT_FALSE(m_port->InRun(stroke.get(), &centre));
}

} // namespace
