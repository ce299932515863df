#include "KeptGlyphs.h"

#include <gtest/gtest.h>

#include <vector>

namespace fontane {
namespace {

// What a decomposition called, step by step: a letter per call and the
// points it was given.
struct Calls {
    std::string steps;
    std::vector<FT_Pos> coordinates;
    // Calls after this many fail.
    size_t failAfter = size_t(-1);

    static int record(void* user, char step, std::initializer_list<const FT_Vector*> points)
    {
        Calls& calls = *static_cast<Calls*>(user);
        if (calls.steps.size() >= calls.failAfter)
            return 1;
        calls.steps += step;
        for (const FT_Vector* point : points) {
            calls.coordinates.push_back(point->x);
            calls.coordinates.push_back(point->y);
        }
        return 0;
    }
    static int moveTo(const FT_Vector* to, void* user) { return record(user, 'M', {to}); }
    static int lineTo(const FT_Vector* to, void* user) { return record(user, 'L', {to}); }
    static int conicTo(const FT_Vector* c, const FT_Vector* to, void* user) { return record(user, 'Q', {c, to}); }
    static int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
    {
        return record(user, 'C', {c1, c2, to});
    }
};

const FT_Outline_Funcs kCalls = {&Calls::moveTo, &Calls::lineTo, &Calls::conicTo, &Calls::cubicTo, 0, 0};

// A glyph slot holding an outline of the given points, tags and contour
// ends, as FreeType leaves one after loading a glyph.
struct Slot {
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    std::vector<short> ends;
    FT_GlyphSlotRec record{};

    Slot(std::vector<FT_Vector> p, std::vector<char> t, std::vector<short> e, FT_Pos advance = 600)
        : points(std::move(p)), tags(std::move(t)), ends(std::move(e))
    {
        record.format = FT_GLYPH_FORMAT_OUTLINE;
        record.metrics.horiAdvance = advance;
        record.metrics.width = 500;
        record.outline.n_points = static_cast<short>(points.size());
        record.outline.n_contours = static_cast<short>(ends.size());
        record.outline.points = points.data();
        record.outline.tags = tags.data();
        record.outline.contours = ends.data();
    }
};

constexpr char kOn = FT_CURVE_TAG_ON, kConic = FT_CURVE_TAG_CONIC, kCubic = FT_CURVE_TAG_CUBIC;

Calls direct(Slot& slot, int* error = nullptr)
{
    Calls calls;
    const int result = FT_Outline_Decompose(&slot.record.outline, &kCalls, &calls);
    if (error)
        *error = result;
    return calls;
}

// Outlines of every kind of piece: lines, conics with the on-curve points
// between two off-curve ones left implied, a contour starting off the
// curve, cubics, several contours. The kept glyph replays the same calls.
TEST(KeptGlyphs, ReplaysTheDecompositionFreeTypeGives)
{
    std::vector<Slot> slots;
    slots.emplace_back(std::vector<FT_Vector>{{0, 0}, {500, 0}, {500, 700}, {0, 700}},
                       std::vector<char>{kOn, kOn, kOn, kOn}, std::vector<short>{3});
    slots.emplace_back(std::vector<FT_Vector>{{0, 0}, {200, -50}, {400, 50}, {600, 0}, {300, 400}},
                       std::vector<char>{kOn, kConic, kConic, kOn, kConic}, std::vector<short>{4});
    slots.emplace_back(std::vector<FT_Vector>{{100, 100}, {300, 0}, {500, 100}, {300, 300}},
                       std::vector<char>{kConic, kConic, kConic, kConic}, std::vector<short>{3});
    slots.emplace_back(std::vector<FT_Vector>{{0, 0}, {100, 300}, {400, 300}, {500, 0}, {10, 10}, {90, 10}, {50, 90}},
                       std::vector<char>{kOn, kCubic, kCubic, kOn, kOn, kOn, kOn}, std::vector<short>{3, 6});
    KeptGlyphs kept;
    for (size_t i = 0; i < slots.size(); ++i) {
        const Calls expected = direct(slots[i]);
        const KeptGlyphs::Glyph& glyph = kept.keep(int32_t(i), &slots[i].record);
        ASSERT_TRUE(glyph.outlineKept);
        EXPECT_EQ(glyph.metrics.horiAdvance, 600);
        Calls replayed;
        EXPECT_TRUE(kept.decompose(glyph, kCalls, &replayed));
        EXPECT_EQ(replayed.steps, expected.steps) << "outline " << i;
        EXPECT_EQ(replayed.coordinates, expected.coordinates) << "outline " << i;
    }
    // Kept glyphs stay where they are as more are kept.
    ASSERT_NE(kept.find(1), nullptr);
    Calls again;
    EXPECT_TRUE(kept.decompose(*kept.find(1), kCalls, &again));
    EXPECT_EQ(again.steps, direct(slots[1]).steps);
    EXPECT_EQ(kept.find(9), nullptr);
    kept.clear();
    EXPECT_EQ(kept.find(1), nullptr);
}

// A broken outline (its second contour starts at a cubic's control point)
// fails to decompose after its first contour; its kept glyph fails the
// same way, after the same calls. A call that returns an error stops the
// replay.
TEST(KeptGlyphs, FailuresReplayAsFailures)
{
    Slot good({{0, 0}, {500, 0}, {500, 700}}, {kOn, kOn, kOn}, {2});
    Slot broken({{0, 0}, {500, 0}, {500, 700}, {100, 100}, {200, 200}, {300, 100}},
                {kOn, kOn, kOn, kCubic, kCubic, kOn}, {2, 5});
    int error = 0;
    const Calls expected = direct(broken, &error);
    ASSERT_NE(error, 0);
    EXPECT_EQ(expected.steps, "MLLL");
    KeptGlyphs kept;
    const KeptGlyphs::Glyph& glyph = kept.keep(7, &broken.record);
    Calls replayed;
    EXPECT_FALSE(kept.decompose(glyph, kCalls, &replayed));
    EXPECT_EQ(replayed.steps, expected.steps);

    Calls stopping;
    stopping.failAfter = 1;
    EXPECT_FALSE(kept.decompose(kept.keep(8, &good.record), kCalls, &stopping));
    EXPECT_EQ(stopping.steps, "M");
}

// Past the process's bound of points, stores keep glyphs' metrics but no
// more outlines, and a store that is cleared gives its points back; a
// glyph that is no outline keeps only its metrics.
TEST(KeptGlyphs, OutlinesStopBeingKeptPastTheBound)
{
    std::vector<FT_Vector> points(30000);
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = {FT_Pos(i % 1000), FT_Pos(i / 1000)};
    Slot large(points, std::vector<char>(points.size(), kOn), {short(points.size() - 1)});
    const int glyphs = int(KeptGlyphs::kMostPoints / points.size()) + 2;
    KeptGlyphs first, second;
    int keptOutlines = 0;
    for (int32_t glyph = 0; glyph < glyphs; ++glyph) {
        const KeptGlyphs::Glyph& entry = first.keep(glyph, &large.record);
        EXPECT_EQ(entry.metrics.horiAdvance, 600);
        keptOutlines += entry.outlineKept;
    }
    EXPECT_GT(keptOutlines, 0);
    EXPECT_LT(keptOutlines, glyphs);
    EXPECT_FALSE(second.keep(0, &large.record).outlineKept);
    first.clear();
    EXPECT_TRUE(second.keep(1, &large.record).outlineKept);

    Slot bitmap({}, {}, {});
    bitmap.record.format = FT_GLYPH_FORMAT_BITMAP;
    const KeptGlyphs::Glyph& entry = second.keep(100, &bitmap.record);
    EXPECT_FALSE(entry.isOutline);
    EXPECT_FALSE(entry.outlineKept);
    EXPECT_EQ(entry.metrics.horiAdvance, 600);
}

} // namespace
} // namespace fontane
