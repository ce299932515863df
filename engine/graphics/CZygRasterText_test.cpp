// Text drawn by our own libZyg with glyphs from our own libFontane: fills,
// text clips and the stroke bounds of text, placed by the record's matrix
// and then the port's.
#include "FontaneTestSupport.h"
#include "ZygRasterTestSupport.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using graphicstest::HostPixels;
using graphicstest::kGray;
using graphicstest::PortCalls;
using Zyg = SVGZygPortStatics;

constexpr int kSize = 100;
constexpr uint8_t kPaper = 255;
// The port option that antialiases text.
constexpr uint32_t kTextAntialias = 0x1;

// A rectangle of whole device pixels.
struct PixelBox {
    int left, top, right, bottom;
};

class ZygTextTest : public graphicstest::StartedFontaneTest {
protected:
    void SetUp() override
    {
        StartedFontaneTest::SetUp();
        m_font = font("DejaVuSans");
        ASSERT_NE(m_font, nullptr);
        int32_t count = 0;
        _t_WynStrike strike{};
        const char16_t letter = u'I';
        ASSERT_EQ(Zyg::WynGetGlyphIDs(m_font, reinterpret_cast<const char*>(&letter), 2, nullptr, 0, &strike, &count),
                  kWynStatusOK);
        m_glyph = strike.glyphID;
        ASSERT_NE(m_glyph, 0);
    }

    // A record of one glyph of the letter at (x, y) under the record matrix.
    _t_ZygFloatTextRecord record(const _t_ZygFloatTextPosition& position, float a, float b, float c, float d) const
    {
        _t_ZygFloatTextRecord r = {};
        r.font = m_font;
        r.encoding = Zyg::WynGetPreDefinedEncoding(kWynEncodingUTF16HostOrder);
        r.fontServer = Zyg::WynGetZygFontServer();
        r.positions = &position;
        r.positionBytes = sizeof position;
        r.a = a, r.b = b, r.c = c, r.d = d;
        r.flags = 97;
        return r;
    }

    _t_ZygFloatTextPosition at(float x, float y) const { return {x, y, m_glyph, 0}; }

    // The device pixels the glyph's metric box touches, from the font
    // engine at the matrix (a, b, c, d), for the glyph at (x, y).
    PixelBox metricBox(float x, float y, float a, float b, float c, float d) const
    {
        int32_t matrix[4] = {int32_t(a * 65536), int32_t(b * 65536), int32_t(c * 65536), int32_t(d * 65536)};
        WynFontInst* instance = Zyg::WynCreateFontInstance(m_font, matrix, nullptr, nullptr, 0);
        int32_t advanceX = 0, advanceY = 0, box[4] = {};
        EXPECT_EQ(Zyg::WynGet1GlyphMetrics(instance, m_glyph, &advanceX, &advanceY, box, nullptr, nullptr), 1);
        Zyg::WynDeleteFontInstance(instance);
        return {int(std::floor(x + box[0] / 65536.0)), int(std::floor(y + box[1] / 65536.0)),
                int(std::ceil(x + box[2] / 65536.0)), int(std::ceil(y + box[3] / 65536.0))};
    }

    static int marked(HostPixels& pixels, PixelBox* outside = nullptr)
    {
        int count = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                if (pixels.pixel(x, y)[0] == kPaper)
                    continue;
                ++count;
                if (outside && (x < outside->left || x >= outside->right || y < outside->top || y >= outside->bottom))
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") lies outside the glyph's box";
            }
        }
        return count;
    }

    WynFontDict* m_font = nullptr;
    int32_t m_glyph = 0;
};

// The same glyph on the device, placed by the record alone or by the
// record and the port's matrix together.
struct Placement {
    const char* what;
    float scale;             // of the port's matrix
    float x, y;              // the glyph's position in user space
    float a, b, c, d;        // the record's matrix
    float deviceA, deviceB, deviceC, deviceD;
};

const Placement kPlacements[] = {
    {"upright at 40 px", 1, 30, 70, 40, 0, 0, 40, 40, 0, 0, 40},
    {"at 20 user units under a port scaled 2", 2, 15, 35, 20, 0, 0, 20, 40, 0, 0, 40},
    // Ems' up (v) becomes device right, ems' right (u) device down.
    {"turned a quarter", 1, 30, 20, 0, 40, -40, 0, 0, 40, -40, 0},
};

TEST_F(ZygTextTest, AFilledGlyphMarksPixelsOnlyInsideItsMetricBox)
{
    for (bool antialias : {false, true}) {
        for (const Placement& p : kPlacements) {
            SCOPED_TRACE(std::string(p.what) + (antialias ? ", antialiased" : ""));
            HostPixels pixels(kGray, kSize, kSize, kPaper);
            const CZygRasterPort port = pixels.port();
            PortCalls calls(port);
            calls.m.PortOptions(calls.object, 1, antialias ? kTextAntialias : 0);
            calls.m.Scale(calls.object, p.scale, p.scale);
            calls.color(0, 0, 0);
            const _t_ZygFloatTextPosition position = at(p.x, p.y);
            const _t_ZygFloatTextRecord text = record(position, p.a, p.b, p.c, p.d);
            ASSERT_EQ(calls.m.ShowFloat(calls.object, &text, kZygTextFill, 0), nullptr);

            PixelBox box = metricBox(p.x * p.scale, p.y * p.scale, p.deviceA, p.deviceB, p.deviceC, p.deviceD);
            // The stem is solid: its middle pixel is fully painted.
            EXPECT_EQ(pixels.pixel((box.left + box.right) / 2, (box.top + box.bottom) / 2)[0], 0);
            EXPECT_GT(marked(pixels, &box), 40);
            EXPECT_TRUE(pixels.paddingIntact());
        }
    }
}

TEST_F(ZygTextTest, ATextClipLetAFullFillPaintOnlyTheGlyph)
{
    for (bool antialias : {false, true}) {
        SCOPED_TRACE(antialias ? "antialiased" : "aliased");
        const _t_ZygFloatTextPosition position = at(30, 70);
        const _t_ZygFloatTextRecord text = record(position, 40, 0, 0, 40);
        HostPixels shown(kGray, kSize, kSize, kPaper);
        HostPixels clipped(kGray, kSize, kSize, kPaper);
        for (HostPixels* pixels : {&shown, &clipped}) {
            const CZygRasterPort port = pixels->port();
            PortCalls calls(port);
            calls.m.PortOptions(calls.object, 1, antialias ? kTextAntialias : 0);
            calls.color(0, 0, 0);
            if (pixels == &shown) {
                ASSERT_EQ(calls.m.ShowFloat(calls.object, &text, kZygTextFill, 0), nullptr);
                continue;
            }
            ASSERT_EQ(calls.m.ShowFloat(calls.object, &text, kZygTextClip, 0), nullptr);
            calls.fillRect(0, 0, kSize, kSize);
        }
        EXPECT_GT(marked(clipped), 40);
        EXPECT_EQ(clipped.bytes(), shown.bytes());
    }
}

TEST_F(ZygTextTest, AfterAStrokeTestTheStrokeBoundsAreTheGlyphBoxWidenedByHalfTheLineWidth)
{
    HostPixels pixels(kGray, kSize, kSize, kPaper);
    const CZygRasterPort port = pixels.port();
    PortCalls calls(port);
    calls.m.SetLineWidth(calls.object, 4);

    // The fixed record the engine builds for the test: 16.16 everywhere.
    const _t_ZygFixedTextPosition position = {30 * 65536, 70 * 65536, m_glyph, 0};
    _t_ZygFixedTextRecord text = {};
    text.font = m_font;
    text.fontServer = Zyg::WynGetZygFontServer();
    text.positions = &position;
    text.positionBytes = sizeof position;
    text.a = text.d = 40 * 65536;
    text.flags = 33;
    const _t_VLMInt16Rect corner = {0, 0, 1, 1};
    EXPECT_EQ(calls.raster.InShow(calls.object, &corner, &text, kZygTextStroke), 0);

    const _t_VLMInt16Rect* bounds = calls.raster.CurrentStrokeRunBounds(calls.object, 0);
    ASSERT_NE(bounds, nullptr);
    // The I of DejaVu Sans is one rectangle: mitred corners reach no
    // further than half the width.
    const PixelBox box = metricBox(30, 70, 40, 0, 0, 40);
    EXPECT_NEAR(bounds->left, box.left - 2, 1);
    EXPECT_NEAR(bounds->top, box.top - 2, 1);
    EXPECT_NEAR(bounds->right, box.right + 2, 1);
    EXPECT_NEAR(bounds->bottom, box.bottom + 2, 1);

    // A thin antialiased stroke touches the pixel of the outline's edge,
    // not the one in the stem's middle, which the fill does.
    calls.m.SetLineWidth(calls.object, 0.5f);
    calls.m.PortOptions(calls.object, 1, kTextAntialias);
    const int16_t row = int16_t((box.top + box.bottom) / 2), middle = int16_t((box.left + box.right) / 2);
    const _t_VLMInt16Rect inside = {middle, row, int16_t(middle + 1), int16_t(row + 1)};
    EXPECT_EQ(calls.raster.InShow(calls.object, &inside, &text, kZygTextFill), 1);
    EXPECT_EQ(calls.raster.InShow(calls.object, &inside, &text, kZygTextStroke), 0);
    const _t_VLMInt16Rect edge = {int16_t(box.left), row, int16_t(box.left + 1), int16_t(row + 1)};
    EXPECT_EQ(calls.raster.InShow(calls.object, &edge, &text, kZygTextStroke), 1);
}

TEST_F(ZygTextTest, RecordsChainAndTheirGlyphsAllShow)
{
    HostPixels pixels(kGray, kSize, kSize, kPaper);
    const CZygRasterPort port = pixels.port();
    PortCalls calls(port);
    calls.color(0, 0, 0);
    const _t_ZygFloatTextPosition first = at(10, 60), second = at(60, 60);
    _t_ZygFloatTextRecord tail = record(second, 40, 0, 0, 40);
    _t_ZygFloatTextRecord head = record(first, 40, 0, 0, 40);
    head.next = &tail;
    ASSERT_EQ(calls.m.ShowFloat(calls.object, &head, kZygTextFill, 0), nullptr);
    const PixelBox left = metricBox(10, 60, 40, 0, 0, 40), right = metricBox(60, 60, 40, 0, 0, 40);
    EXPECT_EQ(pixels.pixel((left.left + left.right) / 2, 50)[0], 0);
    EXPECT_EQ(pixels.pixel((right.left + right.right) / 2, 50)[0], 0);

    // Without a font server there is nothing to draw; an unknown mode is
    // refused.
    HostPixels untouched(kGray, kSize, kSize, kPaper);
    const CZygRasterPort other = untouched.port();
    PortCalls otherCalls(other);
    otherCalls.color(0, 0, 0);
    _t_ZygFloatTextRecord serverless = record(first, 40, 0, 0, 40);
    serverless.fontServer = nullptr;
    EXPECT_EQ(otherCalls.m.ShowFloat(otherCalls.object, &serverless, kZygTextFill, 0), nullptr);
    BrixError* error = otherCalls.m.ShowFloat(otherCalls.object, &head, 3, 0);
    EXPECT_NE(error, nullptr);
    BrixCallHandleError(error);
    EXPECT_EQ(marked(untouched), 0);
}

} // namespace

namespace {

TEST_F(ZygTextTest, AGlyphBeyondThePortShowsOnlyWhereItsStrokeReachesIn)
{
    // The I stands 5 pixels left of the port: its fill shows nothing, a
    // stroke 30 wide reaches 15 pixels around it, 10 of them inside.
    const PixelBox box = metricBox(0, 70, 40, 0, 0, 40);
    const float x = float(-box.right - 5);
    struct Case {
        int32_t mode;
        float width;
        bool shows;
    } cases[] = {{kZygTextFill, 0, false}, {kZygTextStroke, 4, false}, {kZygTextStroke, 30, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.width));
        HostPixels pixels(kGray, kSize, kSize, kPaper);
        const CZygRasterPort port = pixels.port();
        PortCalls calls(port);
        calls.m.PortOptions(calls.object, 1, kTextAntialias);
        calls.m.SetLineWidth(calls.object, c.width);
        calls.color(0, 0, 0);
        const _t_ZygFloatTextPosition position = at(x, 70);
        const _t_ZygFloatTextRecord text = record(position, 40, 0, 0, 40);
        ASSERT_EQ(calls.m.ShowFloat(calls.object, &text, c.mode, 0), nullptr);
        if (c.shows) {
            EXPECT_GT(marked(pixels), 40);
            // The stroke's edge lies 10 pixels in.
            EXPECT_EQ(pixels.pixel(5, (box.top + box.bottom) / 2)[0], 0);
            EXPECT_EQ(pixels.pixel(12, (box.top + box.bottom) / 2)[0], kPaper);
        } else {
            EXPECT_EQ(marked(pixels), 0);
        }
    }
}

// Glyphs a billion pixels off leave the rest of the line as it is drawn
// without them: filled, stroked (solid or dashed, whose dashes start again
// with every outline) and clipped to.
TEST_F(ZygTextTest, GlyphsFarAwayLeaveTheRestOfTheLineDrawn)
{
    struct Case {
        const char* name;
        int32_t mode;
        std::vector<float> dashes;
    } cases[] = {{"fill", kZygTextFill, {}},
                 {"stroke", kZygTextStroke, {}},
                 {"dashed stroke", kZygTextStroke, {3, 2}},
                 {"clip", kZygTextClip, {}}};
    const _t_ZygFloatTextPosition line[] = {at(30, 70), at(1e9f, 70), at(-1e9f, -1e9f)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto draw = [&](HostPixels& pixels, int32_t glyphs) {
            const CZygRasterPort port = pixels.port();
            PortCalls calls(port);
            calls.m.PortOptions(calls.object, 1, kTextAntialias);
            calls.m.SetLineWidth(calls.object, 2);
            calls.m.SetLineDash(calls.object, 0, int32_t(c.dashes.size()), c.dashes.data());
            calls.color(0, 0, 0);
            _t_ZygFloatTextRecord text = record(line[0], 40, 0, 0, 40);
            text.positionBytes = glyphs * int32_t(sizeof line[0]);
            EXPECT_EQ(calls.m.ShowFloat(calls.object, &text, c.mode, 0), nullptr);
            if (c.mode == kZygTextClip)
                calls.fillRect(0, 0, kSize, kSize);
        };
        HostPixels alone(kGray, kSize, kSize, kPaper);
        HostPixels withFar(kGray, kSize, kSize, kPaper);
        draw(alone, 1);
        draw(withFar, 3);
        EXPECT_GT(marked(alone), 40);
        EXPECT_EQ(withFar.bytes(), alone.bytes());
    }
}

} // namespace
