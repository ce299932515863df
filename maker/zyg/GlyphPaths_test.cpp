// The outlines of a text record's glyphs as one path: a glyph that lies
// wholly outside the box asked for adds nothing to it, so that a line of
// many characters reaching far beyond the pixels drawn holds only the
// outlines of those that can show.
#include "GlyphPaths.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using zyg::Box;
using zyg::Matrix;

// Every glyph is the em square: a move, three lines and a close.
constexpr size_t kVerbsPerGlyph = 5;

int32_t squareOutline(WynFontDict*, const float*, int32_t, int32_t, const _t_ZygGlyphPathSink* sink)
{
    sink->moveTo(sink->client, 0, 0);
    sink->lineTo(sink->client, 1, 0);
    sink->lineTo(sink->client, 1, 1);
    sink->lineTo(sink->client, 0, 1);
    sink->closePath(sink->client);
    return 1;
}

ZygFontServer gSquares = {kZygFontServerVersion, &squareOutline};

// A line of glyphs 10 units wide every 10 units from x = 0 along y.
struct Line {
    explicit Line(int count, float y)
    {
        for (int i = 0; i < count; ++i)
            positions.push_back({10.0f * float(i), y, 1, 0});
        record.fontServer = &gSquares;
        record.positions = positions.data();
        record.positionBytes = int32_t(positions.size() * sizeof(_t_ZygFloatTextPosition));
        record.a = record.d = 10;
    }
    std::vector<_t_ZygFloatTextPosition> positions;
    _t_ZygFloatTextRecord record = {};
};

TEST(GlyphPaths, GlyphsWhollyOutsideTheBoxAddNothing)
{
    const Box view{0, 0, 100, 100};
    struct Case {
        const char* what;
        int glyphs;
        float baseline;
        const Box* within;
        size_t kept;
    } cases[] = {
        // Glyphs 0 to 10 reach the box (the eleventh touches its right
        // edge); the 9,989 beyond it add nothing.
        {"a long line", 10000, 50, &view, 11},
        {"a line above the box", 10000, -20, &view, 0},
        // A glyph standing on the top edge still touches it.
        {"a line standing on the box", 5, 0, &view, 5},
        {"no box: every glyph", 100, 50, nullptr, 100},
    };
    for (const Case& c : cases) {
        const Line line(c.glyphs, c.baseline);
        const zyg::Ref<zyg::PathData> path = zyg::glyphPath(&line.record, Matrix(), c.within);
        ASSERT_TRUE(path) << c.what;
        EXPECT_EQ(path->verbs().size(), c.kept * kVerbsPerGlyph) << c.what;
        EXPECT_EQ(path->points().size(), c.kept * 4) << c.what;
    }
}

TEST(GlyphPaths, AGlyphAfterALeftOutOneStartsItsOwnOutline)
{
    // Outside, inside, outside, inside: the two kept squares are whole.
    Line line(4, 50);
    line.positions[0].x = -500;
    line.positions[1].x = 10;
    line.positions[2].x = 500;
    line.positions[3].x = 30;
    const Box view{0, 0, 100, 100};
    const zyg::Ref<zyg::PathData> path = zyg::glyphPath(&line.record, Matrix(), &view);
    ASSERT_EQ(path->verbs().size(), 2 * kVerbsPerGlyph);
    const Box bounds = path->bounds();
    EXPECT_DOUBLE_EQ(bounds.left, 10);
    EXPECT_DOUBLE_EQ(bounds.right, 40);
    EXPECT_DOUBLE_EQ(bounds.top, 40);
    EXPECT_DOUBLE_EQ(bounds.bottom, 50);
}

} // namespace
