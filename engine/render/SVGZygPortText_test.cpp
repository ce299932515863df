// Text shown by the graphics-manager port over host pixels with glyphs of
// our own font engine: fills, runs placed far out, text clips mixing
// fonts, and the bounds of stroked text.
#include "SVGAbstractFont.h"
#include "SVGTextFillAndStroke.h"
#include "SVGTextRecord.h"
#include "ZygPortTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

using rendertest::rgba;

// The host image is this many pixels on each side; every position the tests expect to see drawn
// lies within it.
constexpr int kSize = 100;

// What the port does not ask of a font answers nothing; a test font lives
// as long as its scope.
class TestFont : public SVGAbstractFont {
public:
    TestFont() : SVGAbstractFont("Test", kSVGDefaultFontProperties, false) {}
    ~TestFont() override = default;
    float getAscent() const override { return 0; }
    float getDescent() const override { return 0; }
    float getLineSpacing() const override { return 0; }
    float getXHeight() const override { return 0; }
    float getMWidth() const override { return 0; }
    float getUnderlinePos() const override { return 0; }
    float getUnderlineWidth() const override { return 0; }
    void getBBox(SVGRectangle2*) const override {}
    bool isEmbedded() const override { return false; }
    float getBaselineOffset(bool, SVGGlyphOrientation, SVGBaselineIdentifier) const override { return 0; }
    void translateToGlyphs(SVGPort*, TLSpanList*, TLSpan*, unsigned short*, int, bool, bool, float, float,
                           SVGContext*) override
    {
    }
    bool getGlyphInfo(bool, const XPString&, float, float, TLGlyph*) override { return false; }
    float kern(const TLGlyph&, const TLGlyph&, bool) const override { return 0; }
};

// A font of the font engine.
class EngineFont : public TestFont {
public:
    explicit EngineFont(WynFontDict* font) : m_font(font) {}
    // The design axis outputs are left unwritten. The port zeroes its text records before asking,
    // so they stay at no axes and no vector.
    WynFontDict* getWynFont(int32_t*, const int32_t**, const float**) const override
    {
        return m_font;
    }

private:
    WynFontDict* m_font;
};

// A font of glyph elements: as a clip, its run is a rectangle.
class RectangleFont : public TestFont {
public:
    // The port calls this in place of its own text records because this class supplies no
    // font-engine font.
    void render(SVGPort* port, const _SVGFloatTextRecord*, const CTextParentTree&,
                const SVGTextFillAndStroke* policy) const override
    {
        // With a policy the call is for painting, which no test asks of this font; a null policy
        // asks for a clip.
        if (policy)
            return;
        port->NewPath();
        // The rectangle covers 20 by 20 pixels, 400 in all, and stays clear of the letter the clip
        // test puts at x = 30.
        port->RectPath(70, 10, 90, 30);
        port->Clip();
        // The path is emptied so that the rectangle does not become part of whatever is drawn
        // next.
        port->NewPath();
    }
};

// Fills in black, or strokes 2 units wide.
class BlackPaint : public SVGTextFillAndStroke {
public:
    // One paint either fills or strokes, never both, so each test takes one branch of the port's
    // fill and stroke.
    explicit BlackPaint(bool stroke) : m_stroke(stroke) {}
    bool isFill(SVGPort*, const _SVGFloatTextRecord*, const CParentLink*) const override
    {
        return !m_stroke;
    }
    bool isStroke(SVGPort*, const _SVGFloatTextRecord*, const CParentLink*) const override
    {
        return m_stroke;
    }
    bool setFill(SVGPort* port, const CTextParentTree&, const _SVGFloatTextRecord*) const override
    {
        port->SetDeviceRGBColor(0, 0, 0);
        return true;
    }
    bool setStroke(SVGPort* port, const CTextParentTree&,
                   const _SVGFloatTextRecord*) const override
    {
        port->SetDeviceRGBColor(0, 0, 0);
        // The width goes through the port, so when text is drawn from moved positions it is set
        // while the port's pen scale is lowered.
        port->SetLineWidth(2);
        ++strokesSet;
        return true;
    }
    // Mutable because setStroke is const; it lets a test count how often the port set the pen.
    mutable int strokesSet = 0;

private:
    bool m_stroke;
};

// Strokes 2 units wide in dashes 2.7 on, 1.9 off (no end of a dash on a
// corner of the glyph, where rounding would decide between a join and
// caps).
class DashedPaint : public BlackPaint {
public:
    DashedPaint() : BlackPaint(true) {}
    bool setStroke(SVGPort* port, const CTextParentTree& tree,
                   const _SVGFloatTextRecord* record) const override
    {
        const float dashes[] = {2.7f, 1.9f};
        // The dashes stay on the port after the text is drawn, as nothing here takes them off, so
        // a test that uses several paints must use this one last.
        port->SetLineDash(0.3f, 2, dashes);
        return BlackPaint::setStroke(port, tree, record);
    }
};

class TextTest : public rendertest::ColorMgrTest {
protected:
    TextTest() : ColorMgrTest("fontane/") {}

    // The variable has to be set before the first font context is made, hence once for the suite
    // and not in SetUp.
    static void SetUpTestSuite() { setenv("FONTCONFIG_FILE", TEST_FONTS_CONF, 1); }

    void SetUp() override
    {
        ColorMgrTest::SetUp();
        m_context = SVGZygPortStatics::WynCreateFontContext();
        ASSERT_NE(m_context, nullptr);
        m_wynFont =
            SVGZygPortStatics::WynFindOrFauxFont(m_context, "DejaVuSans", nullptr, nullptr, nullptr);
        ASSERT_NE(m_wynFont, nullptr);
        // The font only borrows m_wynFont, which comes from the context, so the context must
        // outlive it.
        m_font = new EngineFont(m_wynFont);
        int32_t count = 0;
        _t_WynStrike strike{};
        const char16_t letter = u'I';
        // The letter is passed as UTF-16 bytes, hence a length of 2 for one character.
        ASSERT_EQ(SVGZygPortStatics::WynGetGlyphIDs(m_wynFont, reinterpret_cast<const char*>(&letter),
                                                    2, nullptr, 0, &strike, &count),
                  kWynStatusOK);
        m_glyph = strike.glyphID;
        m_port = new SVGZygPort(m_pixels.port(), false, SVGPort::kPortTypeColor, 1.0f);
    }

    void TearDown() override
    {
        // Taken down in reverse: the port draws into m_pixels and uses the font, and the font
        // points into the context.
        delete m_port;
        m_font->release();
        SVGZygPortStatics::WynDeleteFontContext(m_context);
        ColorMgrTest::TearDown();
    }

    // One "I" at (x, y), 40 units high.
    _SVGFloatTextRecord letterAt(_SVGStrike& strike, float x, float y, float size = 40) const
    {
        // The record keeps a pointer to the caller's strike, so the strike must outlive it.
        // Changing the strike afterwards changes the run, and calling again with the same strike
        // moves every record made from it.
        strike = {x, y, m_glyph, 0};
        _SVGFloatTextRecord record;
        record.font = m_font;
        record.strikes = &strike;
        record.glyphCount = 1;
        // The size is the scale on both axes; a size of 0 gives a matrix with no inverse.
        record.a = record.d = size;
        return record;
    }

    // The device pixels the glyph's metric box touches at (x, y).
    void expectMarksOnlyInsideTheBox(float x, float y)
    {
        // The font engine takes its matrix in 16.16 fixed point, so a size of 40 is 2621440, and
        // it gives the box back in the same units.
        int32_t matrix[4] = {40 * 65536, 0, 0, 40 * 65536};
        WynFontInst* instance =
            SVGZygPortStatics::WynCreateFontInstance(m_wynFont, matrix, nullptr, nullptr, 0);
        int32_t advanceX = 0, advanceY = 0, box[4] = {};
        ASSERT_EQ(SVGZygPortStatics::WynGet1GlyphMetrics(instance, m_glyph, &advanceX, &advanceY,
                                                         box, nullptr, nullptr),
                  1);
        SVGZygPortStatics::WynDeleteFontInstance(instance);
        // The box is rounded outwards, so that a pixel the glyph covers in part still counts as
        // inside.
        const int left = int(std::floor(x + box[0] / 65536.0));
        const int top = int(std::floor(y + box[1] / 65536.0));
        const int right = int(std::ceil(x + box[2] / 65536.0));
        const int bottom = int(std::ceil(y + box[3] / 65536.0));
        int marked = 0;
        for (int py = 0; py < kSize; ++py) {
            for (int px = 0; px < kSize; ++px) {
                // The background is white and the paint black, so a red value below 255 is enough
                // to tell a touched pixel.
                if (rgba(m_pixels, px, py)[0] == 255)
                    continue;
                ++marked;
                EXPECT_TRUE(px >= left && px < right && py >= top && py < bottom)
                    << "(" << px << ", " << py << ") lies outside the glyph's box";
            }
        }
        // Without this a port that draws nothing would pass, as the loop would find no pixel to
        // object to.
        EXPECT_GT(marked, 40);
    }

    int markedPixels() const
    {
        int marked = 0;
        for (int py = 0; py < kSize; ++py)
            for (int px = 0; px < kSize; ++px)
                marked += rgba(const_cast<graphicstest::HostPixels&>(m_pixels), px, py)[0] != 255;
        // The cast is there because rgba takes the pixels by non-const reference; they are only
        // read.
        return marked;
    }

    // Every byte starts at 0xFF, which is opaque white.
    graphicstest::HostPixels m_pixels{graphicstest::kARGB, kSize, kSize, 0xFF};
    SVGZygPort* m_port = nullptr;
    void* m_context = nullptr;
    WynFontDict* m_wynFont = nullptr;
    SVGAbstractFont* m_font = nullptr;
    int32_t m_glyph = 0;
    const CTextParentTree m_tree{nullptr, 0};
    const BlackPaint m_fill{false};
};

TEST_F(TextTest, AFilledLetterMarksPixelsOnlyInsideItsBox)
{
    _SVGStrike strike;
    const _SVGFloatTextRecord record = letterAt(strike, 30, 70);
    m_port->Show(&record, m_tree, &m_fill);
    expectMarksOnlyInsideTheBox(30, 70);
}

// Filled, stroked and dashed alike: the pen keeps its width and dashes in
// the text's user space.
TEST_F(TextTest, TextFarOutIsDrawnAsTextNearTheOrigin)
{
    const BlackPaint stroke(true);
    const DashedPaint dashed;
    // The dashed paint comes last because its dashes stay on the port. The cast gives the list a
    // single element type.
    for (const BlackPaint* paint : {&m_fill, &stroke, static_cast<const BlackPaint*>(&dashed)}) {
        SCOPED_TRACE(paint == &m_fill ? "fill" : paint == &stroke ? "stroke" : "dashed stroke");
        m_pixels.setAll({255, 255, 255, 255});
        _SVGStrike strike;
        _SVGFloatTextRecord record = letterAt(strike, 30, 70);
        m_port->Show(&record, m_tree, paint);
        const std::vector<uint8_t> near = m_pixels.bytes();

        // Both distances go past the port's limit of 20000 in user space, the first just barely:
        // the letter then stands at 20030. So each is drawn from moved positions, at scale 40 for
        // this matrix.
        for (float far : {20000.0f, 1000000.0f}) {
            SCOPED_TRACE(far);
            m_pixels.setAll({255, 255, 255, 255});
            m_port->GSave();
            // The translation cancels the distance, so the letter should land on the same pixels
            // as the one drawn at (30, 70).
            m_port->Translate(-far, 0);
            record = letterAt(strike, far + 30, 70);
            m_port->Show(&record, m_tree, paint);
            m_port->GRestore();
            int differing = 0;
            // A difference of 1 in a byte is let pass as rounding, since the two drawings reach
            // the device through different matrices.
            for (size_t i = 0; i < near.size(); ++i)
                differing += std::abs(int(near[i]) - int(m_pixels.bytes()[i])) > 1;
            EXPECT_EQ(differing, 0);
            // Two blank images would be equal as well, so the letter must also be there.
            EXPECT_GT(markedPixels(), 40);
        }
    }
}

TEST_F(TextTest, RunsThatCannotBePlacedDrawNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    _SVGStrike strike;
    _SVGFloatTextRecord record = letterAt(strike, 30, 70);
    // The record already points at this strike, so the run now holds a position that is not a
    // number.
    strike.x = nan;
    m_port->Show(&record, m_tree, &m_fill);
    record = letterAt(strike, 30, 70);
    record.b = std::numeric_limits<float>::infinity();
    m_port->Show(&record, m_tree, &m_fill);
    // No matrix and a single glyph far out: a scale of 0.
    record = letterAt(strike, 30000, 70, 0);
    // The position is past 20000, so the port has to work out a scale: the determinant is 0 and
    // one glyph has no extent, which gives 0, and the port returns without drawing.
    m_port->Show(&record, m_tree, &m_fill);
    EXPECT_EQ(markedPixels(), 0);
}

TEST_F(TextTest, AMixedTextClipIsTheUnionOfTheRuns)
{
    _SVGStrike strike;
    _SVGFloatTextRecord letter = letterAt(strike, 30, 70);
    RectangleFont glyphElements;
    _SVGFloatTextRecord rectangle;
    rectangle.font = &glyphElements;
    // The chain mixes both kinds of font, which makes the port clip to each run apart and unite
    // the results.
    letter.next = &rectangle;

    m_port->GSave();
    m_port->Show(&letter, m_tree, nullptr);
    m_port->SetDeviceRGBColor(0, 0, 0);
    // The whole image is filled, so the pixels that turn black are the clip itself.
    m_port->RectPath(0, 0, kSize, kSize);
    m_port->Fill();
    m_port->GRestore();
    EXPECT_EQ(rgba(m_pixels, 80, 20)[0], 0) << "inside the rectangle";
    EXPECT_EQ(rgba(m_pixels, 50, 50)[0], 255) << "outside both";
    const int both = markedPixels();
    // The rectangle gives 400 pixels and the letter must add more than 40. The two do not overlap,
    // so an intersection would leave nothing marked.
    EXPECT_GT(both, 400 + 40);
}

TEST_F(TextTest, StrokedTextIsMeasuredOutsideMarkersOnly)
{
    const BlackPaint stroke(true);
    _SVGStrike strike;
    const _SVGFloatTextRecord record = letterAt(strike, 30, 70);
    // Odd values that no measurement here should give, so that an untouched rectangle can be told
    // from a measured one.
    const SVGInt16Rect unset(1, 2, 3, 4);
    SVGInt16Rect bounds = unset;
    m_port->beginMarker();
    m_port->UnionWithIrregularShowBounds(&record, m_tree, &stroke, &bounds);
    m_port->endMarker();
    EXPECT_EQ(bounds, unset);

    m_port->UnionWithIrregularShowBounds(&record, m_tree, &stroke, &bounds);
    EXPECT_FALSE(bounds.isEmpty());
    // A stroke 2 wide reaches 1 past the outline; the limits leave a little more for rounding to
    // whole pixels.
    EXPECT_GE(bounds.left, 30 - 2);
    EXPECT_LE(bounds.right, 30 + 20);
    EXPECT_LE(bounds.bottom, 70 + 2);
    EXPECT_GE(bounds.top, 70 - 32);
    // Once for each call: the port sets the pen before it finds that it is inside a marker.
    EXPECT_EQ(stroke.strokesSet, 2);

    // Positions far beyond 16.16 fixed point saturate.
    _SVGStrike far;
    const _SVGFloatTextRecord outside = letterAt(far, 1e12f, -1e12f);
    // The saturated position is about 32768 units out, far off the 100-pixel image, so cutting the
    // stroke to the clip leaves nothing. The bounds measured before are replaced by an empty
    // rectangle.
    m_port->UnionWithIrregularShowBounds(&outside, m_tree, &stroke, &bounds);
    EXPECT_TRUE(bounds.isEmpty());
}

} // namespace
