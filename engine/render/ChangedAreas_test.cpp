// Changed-area tracking: merging, the draw cycle, clipping to the visible
// area, the origin and what happens when a list cannot grow.
#include "ChangedAreas.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

typedef SVGInt16Rect R;

// A new tracker has an empty visible area, and addChangedArea clips to that area, so each test
// sets one before it adds changes. The changes would otherwise be clipped to nothing and leave the
// list empty.
const R kView(0, 0, 1000, 1000);

// The area is compared separately because it need not match the rectangle: a clipped entry keeps
// the area it had before clipping.
struct Entry {
    R rect;
    float area;
};

std::vector<Entry> entries(const ChangedAreas::AreaList& list)
{
    std::vector<Entry> result;
    for (int32_t i = 0; i < list.count(); ++i)
        result.push_back({list[i].rect, list[i].area});
    return result;
}

// Order matters here: entries are compared by index, so callers list them as they stand in the
// list, with appended ones at the end.
void expectEntries(const std::vector<Entry>& expected, const ChangedAreas::AreaList& list)
{
    const std::vector<Entry> actual = entries(list);
    // The sizes must match before the loop indexes both vectors. A failure here returns from this
    // helper only; the calling test carries on.
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].rect, actual[i].rect) << "entry " << i;
        EXPECT_FLOAT_EQ(expected[i].area, actual[i].area) << "entry " << i;
    }
}

TEST(ChangedAreas, AreasMergeWhenTheirUnionIsSmallEnough)
{
    struct Case {
        const char* name;
        std::vector<R> added;
        std::vector<Entry> expected;
        bool ignoreFirst = false;
    };
    // A merge needs contact and a union under three times the summed areas. "Overlapping" gives
    // 10000 against 3 * (100 + 8281), so it merges; "union too large" gives 10000 against 3 * (100
    // + 99) = 597, so it stays as two. In "a bridge joins two" the third area first joins the
    // entry at 20..30 (200 < 600). The grown 10..30 then reaches the entry at 0..10 (300 < 900),
    // which leaves one entry.
    const Case cases[] = {
        {"side by side", {R(0, 0, 10, 10), R(10, 0, 20, 10)}, {{R(0, 0, 20, 10), 200}}},
        {"far apart",
         {R(0, 0, 10, 10), R(100, 100, 110, 110)},
         {{R(0, 0, 10, 10), 100}, {R(100, 100, 110, 110), 100}}},
        {"overlapping", {R(0, 0, 10, 10), R(9, 9, 100, 100)}, {{R(0, 0, 100, 100), 10000}}},
        {"corner touch", {R(0, 0, 2, 2), R(2, 2, 100, 100)}, {{R(0, 0, 100, 100), 10000}}},
        {"union too large",
         {R(0, 0, 1, 100), R(1, 99, 100, 100)},
         {{R(0, 0, 1, 100), 100}, {R(1, 99, 100, 100), 99}}},
        {"a bridge joins two",
         {R(0, 0, 10, 10), R(20, 0, 30, 10), R(10, 0, 20, 10)},
         {{R(0, 0, 30, 10), 300}}},
        {"left equals right", {R(5, 0, 5, 10)}, {}},
        {"top equals bottom", {R(0, 5, 10, 5)}, {}},
        {"ignore next",
         {R(0, 0, 10, 10), R(100, 0, 110, 10)},
         {{R(100, 0, 110, 10), 100}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChangedAreas areas;
        areas.setVisibleArea(kView);
        // The flag clears itself on the first addChangedArea, so only the first rectangle of the
        // case is dropped.
        areas.ignoreNextArea(c.ignoreFirst);
        for (const R& rect : c.added)
            areas.addChangedArea(rect);
        expectEntries(c.expected, areas.getChangedList());
        EXPECT_EQ(!c.expected.empty(), areas.hasChangedAreas());
    }
}

// addChangedArea tests the flag before it tests for emptiness, so the empty rectangle consumes it
// and the next area is recorded.
TEST(ChangedAreas, AnEmptyAreaUsesUpTheIgnoreNextFlag)
{
    ChangedAreas areas;
    areas.setVisibleArea(kView);
    areas.ignoreNextArea(true);
    areas.addChangedArea(R(5, 5, 5, 5));
    areas.addChangedArea(R(300, 0, 310, 10));
    EXPECT_EQ(1, areas.getChangedList().count());
}

TEST(ChangedAreas, AreasComeOutLastFirst)
{
    ChangedAreas areas;
    areas.setVisibleArea(kView);
    // Gaps of 90 pixels keep the three from touching, so they stay separate entries and the order
    // can be seen.
    const R a(0, 0, 10, 10), b(100, 0, 110, 10), c(200, 0, 210, 10);
    areas.addChangedArea(a);
    areas.addChangedArea(b);
    areas.addChangedArea(c);

    R out;
    std::vector<R> walked;
    // Only the first call restarts. Passing true each time would hand out the last entry forever.
    for (bool restart = true; areas.getChangedArea(out, restart); restart = false)
        walked.push_back(out);
    EXPECT_EQ((std::vector<R>{c, b, a}), walked);

    ASSERT_TRUE(areas.drawStart());
    EXPECT_EQ(ChangedAreas::kDrawing, areas.getDrawState());
    EXPECT_FALSE(areas.readyToRefresh());
    EXPECT_FALSE(areas.hasChangedAreas());
    std::vector<R> drawn;
    while (areas.getAreaToDraw(out))
        drawn.push_back(out);
    EXPECT_EQ((std::vector<R>{c, b, a}), drawn);

    areas.drawComplete();
    EXPECT_EQ(ChangedAreas::kDrawn, areas.getDrawState());
    EXPECT_TRUE(areas.hasRefreshAreas());
    EXPECT_EQ(0, areas.getDrawingList().count());
    std::vector<R> painted;
    // The call that finds the list empty is the one that sets the state to idle, so the loop has
    // to run until it gets false.
    while (areas.getAreaToBePainted(out))
        painted.push_back(out);
    // The batch was moved last first, so the paint list pops in the order
    // the areas were first given.
    EXPECT_EQ((std::vector<R>{a, b, c}), painted);
    EXPECT_EQ(ChangedAreas::kIdle, areas.getDrawState());
}

TEST(ChangedAreas, DrawStateTransitions)
{
    ChangedAreas areas;
    areas.setVisibleArea(kView);
    R out;

    // Nothing to draw: false, and the state stays what it was.
    areas.addChangedArea(R(0, 0, 10, 10));
    ASSERT_TRUE(areas.drawStart());
    areas.drawComplete();
    EXPECT_EQ(ChangedAreas::kDrawn, areas.getDrawState());
    EXPECT_FALSE(areas.drawStart());
    EXPECT_EQ(ChangedAreas::kDrawn, areas.getDrawState());

    // An empty paint list ends the cycle even while a batch is drawn.
    areas.clearChangedAreas();
    areas.addChangedArea(R(0, 0, 10, 10));
    ASSERT_TRUE(areas.drawStart());
    EXPECT_EQ(ChangedAreas::kDrawing, areas.getDrawState());
    // clearChangedAreas has removed the first batch's area from the paint list. Had it stayed,
    // this call would pop it and leave the state at kDrawing.
    EXPECT_FALSE(areas.getAreaToBePainted(out));
    EXPECT_EQ(ChangedAreas::kIdle, areas.getDrawState());

    // An aborted batch is dropped and hands out nothing more.
    areas.drawAbort();
    EXPECT_FALSE(areas.getAreaToDraw(out));
    EXPECT_EQ(0, areas.getDrawingList().count());
    EXPECT_FALSE(areas.hasRefreshAreas());
}

TEST(ChangedAreas, ABatchCompletedEarlyHandsOutNothingMore)
{
    ChangedAreas areas;
    areas.setVisibleArea(kView);
    areas.addChangedArea(R(0, 0, 10, 10));
    areas.addChangedArea(R(100, 0, 110, 10));
    ASSERT_TRUE(areas.drawStart());
    R out;
    ASSERT_TRUE(areas.getAreaToDraw(out));
    // One entry is still to be handed out when the batch is emptied. getAreaToDraw limits its
    // cursor to the batch's count, now 0, so it answers false instead of reading past the end.
    areas.drawComplete();
    EXPECT_FALSE(areas.getAreaToDraw(out));
}

TEST(ChangedAreas, ASmallerVisibleAreaDropsAndShrinksEntries)
{
    ChangedAreas areas;
    areas.setVisibleArea(kView);
    areas.addChangedArea(R(0, 0, 100, 100));
    areas.addChangedArea(R(500, 500, 600, 600));
    areas.setVisibleArea(R(50, 0, 550, 50));
    // The first entry shrinks to 50 by 50 and its area is recomputed. The second overlaps the new
    // view horizontally but lies below its bottom edge at 50, so it is dropped.
    expectEntries({{R(50, 0, 100, 50), 2500}}, areas.getChangedList());
}

TEST(ChangedAreas, Coverage)
{
    ChangedAreas areas;
    EXPECT_FLOAT_EQ(1.0f, areas.getChangedCoverage());

    areas.setVisibleArea(R(0, 0, 100, 100));
    EXPECT_FLOAT_EQ(0.0f, areas.getChangedCoverage());
    areas.addChangedArea(R(0, 0, 50, 20));
    EXPECT_FLOAT_EQ(0.1f, areas.getChangedCoverage());

    // A clipped area counts with the size it was given, which merges and
    // covers as a large area would; the coverage stops at 1.
    areas.addChangedArea(R(-1000, -1000, 2000, 10));
    expectEntries({{R(0, 0, 100, 20), 2000}}, areas.getChangedList());
    areas.addChangedArea(R(-30000, 90, 30000, 30000));
    // The last area is clipped to ten rows but counts as 60000 * 29910, so the quotient is far
    // above 1 and is capped. The clipped rectangles alone would give 0.3.
    EXPECT_FLOAT_EQ(1.0f, areas.getChangedCoverage());

    // The full rectangle's area does not fit 32 bits.
    ChangedAreas full;
    full.setVisibleArea(R(0, 0, 10, 10));
    R all;
    all.makeFull();
    full.addChangedArea(all);
    ASSERT_EQ(1, full.getChangedList().count());
    // The stored rectangle is clipped to 10 by 10, while its area is still that of the full
    // rectangle.
    EXPECT_FLOAT_EQ(65535.0f * 65535.0f, full.getChangedList()[0].area);
    EXPECT_FLOAT_EQ(1.0f, full.getChangedCoverage());
}

TEST(ChangedAreas, ShiftsSaturateAtTheSixteenBitLimits)
{
    ChangedAreas areas;
    areas.setVisibleArea(kView);
    areas.setOrigin(200, 0);
    areas.addChangedArea(R(-32668, 0, 1000, 10));
    // The left edge would be -32868 and stops at -32768. Wrapped, it would become 32668, right of
    // the right edge, and the area would be lost. The area is that of the rectangle as given,
    // 33668 wide.
    expectEntries({{R(0, 0, 800, 10), 33668 * 10}}, areas.getChangedList());

    ChangedAreas moved;
    R all;
    all.makeFull();
    moved.setVisibleArea(all);
    moved.addChangedArea(R(-32000, 0, 100, 10));
    moved.offsetChangedAreas(-1000, 0);
    // The left edge stops at -32768 while the right edge moves the full 1000, so the entry gets
    // narrower, and its area is recomputed from the new width.
    expectEntries({{R(-32768, 0, -900, 10), 31868 * 10}}, moved.getChangedList());
    moved.offsetChangedAreas(70000, 0);
    // Both edges stop at 32767, which leaves a width of zero, so the entry is removed.
    EXPECT_FALSE(moved.hasChangedAreas());
}

TEST(ChangedAreas, AListThatCannotGrowStillCoversEveryArea)
{
    ChangedAreas areas;
    areas.setVisibleArea(kView);
    areas.addChangedArea(R(0, 0, 10, 10));
    // The second area needs a new slot, and the allocation for it is made to fail.
    svgFailNthAllocation(1);
    areas.addChangedArea(R(500, 500, 510, 510));
    svgFailNthAllocation(0);
    // The two areas do not touch, so ordinary merging would have kept them apart; this union comes
    // only from the fallback.
    expectEntries({{R(0, 0, 510, 510), 510 * 510}}, areas.getChangedList());

    // Once memory is back the list grows as usual.
    areas.addChangedArea(R(900, 900, 910, 910));
    EXPECT_EQ(2, areas.getChangedList().count());
    EXPECT_GE(areas.getChangedList().capacity(), 2);
}

TEST(ChangedAreas, ClearingAndResetting)
{
    ChangedAreas areas;
    areas.setVisibleArea(kView);
    areas.addChangedArea(R(0, 0, 10, 10));
    ASSERT_TRUE(areas.drawStart());
    areas.addChangedArea(R(100, 0, 110, 10));
    areas.addAreaToPaint(R(-10, 0, 10, 10), false);
    areas.ignoreNextArea(true);

    areas.clearChangedAreas();
    EXPECT_FALSE(areas.hasChangedAreas());
    EXPECT_FALSE(areas.hasRefreshAreas());
    EXPECT_EQ(1, areas.getDrawingList().count());
    // This area would be dropped if clearChangedAreas had left the ignore-next flag set.
    areas.addChangedArea(R(0, 0, 10, 10));
    EXPECT_TRUE(areas.hasChangedAreas());

    areas.resetState();
    EXPECT_FALSE(areas.hasChangedAreas());
    EXPECT_EQ(0, areas.getDrawingList().count());
    // resetState empties the lists but does not touch the draw state.
    EXPECT_EQ(ChangedAreas::kDrawing, areas.getDrawState());

    areas.addChangedArea(R(0, 0, 10, 10));
    areas.entireVisibleAreaChanged();
    expectEntries({{kView, 1000000}}, areas.getChangedList());
}

TEST(ChangedAreas, PaintAreasClipOnlyWhenAsked)
{
    ChangedAreas areas;
    areas.setVisibleArea(kView);
    // Only addChangedArea consults the flag, so both paint areas are recorded.
    areas.ignoreNextArea(true);
    areas.addAreaToPaint(R(-10, 0, 10, 10), false);
    areas.addAreaToPaint(R(990, 0, 1010, 10), true);
    expectEntries({{R(-10, 0, 10, 10), 200}, {R(990, 0, 1000, 10), 200}},
                  areas.getPaintList());
}

} // namespace
