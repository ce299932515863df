// A font-engine font over a font engine of the test's own making, whose
// answers (and silences) the test chooses: missing values, construction
// sizes, glyph names and numbers, kerning, baselines, hinting and failed
// requests.
#include "FontTestSupport.h"
#include "SVGRectangle.h"
#include "SVGWynFont.h"
#include "SVGZygPortStatics.h"
#include "TLSpanList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>

namespace {

using fonttest::AnomalyHost;
using fonttest::TestSpan;

// The engine's values are 16.16 fixed point, so 65536 is one em, pixel or design unit, whichever
// the value counts.
constexpr int32_t kOne = 65536;
// It lies well beyond the numbers 1 to 26 of the letters, so a missing character cannot be
// mistaken for a found one.
constexpr int32_t kNotdef = 99;

// What a font of the fake engine answers.
struct FakeFont {
    // Raw bytes by key, in the layout the engine would write them. A key left out stands for a
    // value the engine does not have.
    std::map<std::string, std::vector<unsigned char>> values;
    bool kerns = true;
    // The return value of the kerning call. With 0 the pair counts as not kerned, although kernX
    // and kernY are still written.
    int32_t kernAnswer = 1;
    // Fixed point at the construction size, not in ems: -50 * kOne is 0.05 em for an instance of
    // size 1000 but 5 em for one of size 10.
    int32_t kernX = 0;
    int32_t kernY = 0;
    // No glyphs for Latin letters.
    bool noLatin = false;
    // Returned only after the strikes and the count have been filled in, so a failed request still
    // leaves believable glyphs behind.
    uint8_t glyphStatus = kWynStatusOK;
    // Added to the glyph count the engine answers.
    int32_t extraGlyphs = 0;

    // Callers name T explicitly because its size decides the stored byte count. Setting a key
    // again replaces its bytes. With const char* only the pointers are stored, so the strings have
    // to outlive the font; the tests use literals.
    template <class T>
    void set(const char* key, std::vector<T> items)
    {
        const auto* first = reinterpret_cast<const unsigned char*>(items.data());
        values[key].assign(first, first + items.size() * sizeof(T));
    }
    // The address of the FakeFont itself serves as the engine's handle. It must therefore stay in
    // place and outlive each SVGWynFont made from it, and a later change to its fields is seen by
    // those fonts at their next call.
    WynFontDict* dict() { return reinterpret_cast<WynFontDict*>(this); }
};

// One made instance. The handle given to the font points to a heap object of this type, while the
// engine keeps a separate copy as its record.
struct FakeInstance {
    FakeFont* font;
    int32_t size;
    bool vertical;
    std::vector<int32_t> design;
};

// The arguments of one baseline request, kept so that a test can check the matrix and the starting
// baseline as well as the result.
struct BaselineCall {
    int32_t matrix[4];
    WynBaseline from;
    WynBaseline to;
    int32_t across;
};

// The engine's state: what it made and was asked.
struct FakeEngine {
    // Copies in the order of creation. They stay after the instances are deleted, so a test that
    // makes several fonts clears the list in between.
    std::vector<FakeInstance> made;
    // Raised on creation and lowered on deletion; 0 after the last release means that nothing
    // leaked.
    int liveInstances = 0;
    int glyphRequests = 0;
    // 0 plays an engine that cannot place the baseline. The point is filled in all the same, so
    // only the return value tells.
    int32_t baselineAnswer = 1;
    std::vector<BaselineCall> baselineCalls;
    // How far the second hinted glyph lies from the first, in fixed-point pixels.
    int32_t hintedDistance = 0;
    int32_t hintedMatrix[4] = {};
};

// The table holds plain function pointers, so its lambdas cannot capture anything and reach the
// running test's state through this pointer. It is null between tests, which is why fonts have to
// be released before TearDown.
FakeEngine* g_engine = nullptr;
// Only its address is used, as an encoding handle that is not null.
int g_encoding = 0;

// Undoes the cast of FakeFont::dict(), so it is valid only for handles that came from there.
FakeFont* fontOf(WynFontDict* font)
{
    return reinterpret_cast<FakeFont*>(font);
}

// Valid only for handles from the fake's WynCreateFontInstance, which allocates a FakeInstance for
// each.
FakeInstance* instanceOf(WynFontInst* instance)
{
    return reinterpret_cast<FakeInstance*>(instance);
}

// Builds the table a test registers. Value initialization leaves each entry not assigned below
// null, and the hinted locations are among those unless asked for.
_SVGVelmarFunctionTable fakeTable(bool hinted)
{
    _SVGVelmarFunctionTable table{};
    table.WynGetPreDefinedEncoding = [](int32_t) { return reinterpret_cast<WynEncodingObj*>(&g_encoding); };
    table.WynGetVal = [](WynFontDict* font, const char* key, void* buffer, uint32_t size) -> int32_t {
        // Gives the number of bytes copied, or 0 with the buffer untouched when the key is missing
        // or the buffer too small. A value shorter than the buffer is copied with its own length,
        // so a caller has to compare the length to notice a short table.
        const auto found = fontOf(font)->values.find(key);
        if (found == fontOf(font)->values.end() || size < found->second.size())
            return 0;
        std::memcpy(buffer, found->second.data(), found->second.size());
        return static_cast<int32_t>(found->second.size());
    };
    table.WynCreateFontInstance = [](WynFontDict* font, int32_t* matrix, int32_t* design, WynEncodingObj*,
                                     int32_t vertical) {
        // The call passes no length for the design vector, so the number of axes is looked up in
        // the font's own values, as a real engine would know it.
        std::vector<int32_t> vector;
        int32_t axes = 0;
        const auto found = fontOf(font)->values.find("numdesignaxes");
        if (design && found != fontOf(font)->values.end())
            std::memcpy(&axes, found->second.data(), sizeof axes);
        // A null design adds 0 to a null pointer, which gives an empty range and so an empty
        // vector.
        vector.assign(design, design + (design ? axes : 0));
        // The record is a copy because the list may move its elements as it grows, while the
        // handle returned below must keep its address.
        g_engine->made.push_back({fontOf(font), matrix[0], vertical != 0, vector});
        ++g_engine->liveInstances;
        return reinterpret_cast<WynFontInst*>(new FakeInstance{fontOf(font), matrix[0], vertical != 0, vector});
    };
    table.WynDeleteFontInstance = [](WynFontInst* instance) {
        delete instanceOf(instance);
        --g_engine->liveInstances;
    };
    // Answers for the font, so the vertical and the horizontal instance agree about having
    // kerning.
    table.WynHasKerningTable = [](WynFontInst* instance) -> int32_t { return instanceOf(instance)->font->kerns; };
    table.WynGet1Kern = [](WynFontInst* instance, int32_t*, int32_t count, int32_t* x, int32_t* y) -> int32_t {
        *x = instanceOf(instance)->font->kernX;
        *y = instanceOf(instance)->font->kernY;
        // Only a request for exactly two glyphs can succeed, since kerning belongs to a pair.
        return count == 2 ? instanceOf(instance)->font->kernAnswer : 0;
    };
    // Glyph 7 is "x", 12 is "M".
    table.WynGet1GlyphID = [](WynFontInst* instance, const char* bytes, int32_t, int32_t* glyph) -> int32_t {
        // The bytes are one UTF-16 unit. They are copied out because a char pointer promises no
        // alignment for char16_t.
        char16_t character;
        std::memcpy(&character, bytes, sizeof character);
        if (instanceOf(instance)->font->noLatin)
            return 0;
        *glyph = character == u'x' ? 7 : character == u'M' ? 12 : 0;
        // Glyph 0 doubles as "not found", so characters other than "x" and "M" fail here.
        return *glyph != 0;
    };
    // Horizontally, glyph g advances (g + 1) / 4 em within the box (0.1,
    // -(g + 1) / 10, 0.5, 0.05) em, but "x" in (0.1, -0.6, 0.5, 0);
    // vertically every glyph advances 1 em within (-0.25, 0, 0.25, 1).
    table.WynGet1GlyphMetrics = [](WynFontInst* instance, int32_t glyph, int32_t* advanceX, int32_t* advanceY,
                                   int32_t* box, int32_t*, int32_t*) -> int32_t {
        // The construction size in fixed point. Taking each metric as a fraction of it makes the
        // answers the same in ems at size 10 and at size 1000.
        const int32_t m = instanceOf(instance)->size;
        if (instanceOf(instance)->vertical) {
            *advanceX = 0;
            *advanceY = m;
            // In fixed point, left, top, right and bottom. The x advance of 0 above matters: a
            // font that took its horizontal advance from the vertical instance would get nothing.
            const int32_t values[4] = {-m / 4, 0, m / 4, m};
            std::memcpy(box, values, sizeof values);
        } else {
            *advanceX = (glyph + 1) * (m / 4);
            *advanceY = 0;
            // The height above the baseline: glyph 2 reaches 3 / 10 em and "x" 6 / 10 em. It is
            // negated below because y runs down the page.
            const int32_t height = glyph == 7 ? m / 10 * 6 : (glyph + 1) * (m / 10);
            const int32_t values[4] = {m / 10, -height, m / 2, glyph == 7 ? 0 : m / 20};
            std::memcpy(box, values, sizeof values);
        }
        return 1;
    };
    // Glyph c - 'a' + 1 for each letter; "?" is the font's notdef, "~" the
    // second unit of a surrogate pair.
    table.WynGetGlyphIDs = [](WynFontDict* font, const char* text, int32_t length, WynEncodingObj*, int32_t,
                              _t_WynStrike* strikes, int32_t* count) -> uint8_t {
        // Counted before anything can fail, so a test can tell a request that failed from one that
        // was not made.
        ++g_engine->glyphRequests;
        // The length is in bytes and a character takes two: "abc" arrives as 6 and gives three
        // strikes.
        for (int32_t i = 0; i < length / 2; ++i) {
            char16_t character;
            std::memcpy(&character, text + 2 * i, sizeof character);
            const int32_t glyph = character == u'?'   ? kNotdef
                                  : character == u'~' ? kWynNoGlyph
                                                      : character - u'a' + 1;
            strikes[i] = {0, 0, glyph, 0};
        }
        *count = length / 2 + fontOf(font)->extraGlyphs;
        // The status comes last, after strikes and count are written, so a caller that ignored it
        // would show glyphs.
        return fontOf(font)->glyphStatus;
    };
    // Baseline b lies b / 10 em along the line and b / 100 em across it.
    table.WynTranslateBaseline = [](WynFontDict*, _t_WynStrike*, int32_t, int32_t* point, int32_t, int32_t* matrix,
                                    WynBaseline from, WynBaseline to, int32_t across) -> int32_t {
        // Recorded whatever the answer will be, including when baselineAnswer is 0.
        g_engine->baselineCalls.push_back({{matrix[0], matrix[1], matrix[2], matrix[3]}, from, to, across});
        // At size 10 matrix[0] is 655360, so baseline 2 gives 13107, about 0.2 units or 0.02 em
        // across. Along the line it gives 131072, which is 2 units or 0.2 em. The factor of ten
        // between them shows which coordinate the font read.
        point[0] = to * matrix[0] / 100;
        point[1] = to * matrix[3] / 10;
        return g_engine->baselineAnswer;
    };
    // Without this entry hintedKern is expected to answer with the plain kerning scaled to the
    // size.
    if (hinted) {
        table.WynGetHintedGlyphLocations = [](WynFontDict*, _t_WynStrike* strikes, int32_t, int32_t* matrix,
                                              int32_t*, int32_t*, int32_t, int32_t) -> int32_t {
            // Keeps the matrix so that a test can check that the requested pixel size was passed
            // in fixed point.
            std::memcpy(g_engine->hintedMatrix, matrix, sizeof g_engine->hintedMatrix);
            // The first glyph starts at 3 pixels rather than 0, so only the difference of the two
            // positions gives the right distance.
            strikes[0].x = 3 * kOne;
            strikes[1].x = 3 * kOne + g_engine->hintedDistance;
            return 1;
        };
    }
    return table;
}

// Releases a font at the end of a scope.
struct FontReleaser {
    void operator()(SVGAbstractFont* font) const { font->release(); }
};
using FontHolder = std::unique_ptr<SVGWynFont, FontReleaser>;

// Puts a fresh fake engine behind the port for each test. SetUp must run before a font is made,
// because making one already asks the engine, and fonts held in a test body are released before
// TearDown takes the engine away.
class FakeEngineFontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the table is registered, so no entry can run without its state.
        g_engine = &m_engine;
        SVGZygPortStatics::registerVelmarFunctions(fakeTable(false));
    }
    void TearDown() override
    {
        // An empty table replaces the fake one, since a registration is not tied to the fixture
        // and would otherwise reach the next test with g_engine null.
        SVGZygPortStatics::registerVelmarFunctions(_SVGVelmarFunctionTable{});
        g_engine = nullptr;
    }

    // The holder owns the SVGWynFont and releases it, as its destructor is protected. The FakeFont
    // is only borrowed and has to outlive the holder. The default face name carries no numbers, so
    // it changes no design axis.
    static FontHolder make(FakeFont& font, bool isDefault = false, const char* faceName = "Fake")
    {
        return FontHolder(
            new SVGWynFont("Fake Family", kSVGDefaultFontProperties, isDefault, font.dict(), false, faceName));
    }

    // A TrueType font of glyph count 3 with its names.
    static FakeFont namedFont(int32_t technology)
    {
        FakeFont font;
        font.set<int32_t>("technology", {technology});
        font.set<int32_t>("numglyphs", {3});
        // One entry more than numglyphs, with a null at the end: four pointers for three glyphs.
        font.set<const char*>("charstringnames", {".notdef", "A", "B", nullptr});
        return font;
    }

    // Translates the whole text horizontally at an em of 10 by 10. The glyphs are copied out
    // because they belong to the span, which dies here; a failed translation gives an empty
    // vector.
    std::vector<TLGlyph> glyphsOf(SVGWynFont& font, const std::u16string& text, SVGContext* context = nullptr)
    {
        std::vector<unsigned short> characters(text.begin(), text.end());
        TestSpan span(0, static_cast<int>(characters.size()));
        font.translateToGlyphs(nullptr, nullptr, &span, characters.data(), static_cast<int>(characters.size()),
                               false, false, 10, 10, context);
        return std::vector<TLGlyph>(span.getGlyphs(), span.getGlyphs() + span.getGlyphCount());
    }

    // A new fixture object is made for each test, so the records and counts start empty.
    FakeEngine m_engine;
};

TEST_F(FakeEngineFontTest, MissingValuesGiveTheDefaultMetrics)
{
    FakeFont bare;
    // Without "x" and "M" there is no box to measure, which forces the defaults of half an em and
    // one em.
    bare.noLatin = true;
    {
        FontHolder font = make(bare);
        EXPECT_EQ(font->getAscent(), 1);
        EXPECT_EQ(font->getDescent(), 0);
        EXPECT_EQ(font->getLineSpacing(), 1);
        EXPECT_FLOAT_EQ(font->getUnderlinePos(), -0.1f);
        EXPECT_FLOAT_EQ(font->getUnderlineWidth(), 0.05f);
        EXPECT_FLOAT_EQ(font->getXHeight(), 0.5f);
        EXPECT_FLOAT_EQ(font->getMWidth(), 1);
        SVGRectangle2 box{};
        font->getBBox(&box);
        EXPECT_EQ(box.minX, 0);
        // y runs down the page, so the top of a box one em above the baseline is -1.
        EXPECT_EQ(box.minY, -1);
        EXPECT_EQ(box.maxX, 1);
        EXPECT_EQ(box.maxY, 0);
        // Values the font would not give by itself: finding 0 and null afterwards proves that both
        // were written, not merely left alone. The third argument shows that an output may be
        // omitted.
        int32_t axes = 9;
        const int32_t* fixed = reinterpret_cast<const int32_t*>(1);
        EXPECT_EQ(font->getWynFont(&axes, &fixed, nullptr), bare.dict());
        EXPECT_EQ(axes, 0);
        EXPECT_EQ(fixed, nullptr);
        EXPECT_EQ(m_engine.liveInstances, 2);
    }
    EXPECT_EQ(m_engine.liveInstances, 0) << "the last release deletes both instances";

    // Without an underline the overline lies 0.1 em above the ascent.
    FakeFont measured;
    // Ascent, descent and line spacing with y down, so the first two change sign: -0.75 becomes an
    // ascent of 0.75 and 0.25 a descent of -0.25.
    measured.set<int32_t>("horizontalmetrics", {-3 * kOne / 4, kOne / 4, kOne * 5 / 4});
    measured.set<int32_t>("fontbbox", {-kOne / 2, -kOne, kOne, kOne / 4});
    FontHolder font = make(measured);
    EXPECT_FLOAT_EQ(font->getAscent(), 0.75f);
    EXPECT_FLOAT_EQ(font->getDescent(), -0.25f);
    EXPECT_FLOAT_EQ(font->getLineSpacing(), 1.25f);
    // The default underline lies at -0.1, mirrored above the ascent: 0.75 + 0.1 = 0.85.
    EXPECT_FLOAT_EQ(font->getOverlinePos(), 0.85f);
    EXPECT_FLOAT_EQ(font->getOverlineWidth(), 0.05f);
    EXPECT_FLOAT_EQ(font->getStrikethroughPos(), 0.375f);
    EXPECT_FLOAT_EQ(font->getStrikethroughWidth(), 0.05f);
    EXPECT_FLOAT_EQ(font->getXHeight(), 0.6f);
    // The box of "M" runs from 0.1 to 0.5 em, so its width is 0.4, although its advance is far
    // larger.
    EXPECT_FLOAT_EQ(font->getMWidth(), 0.4f);
    SVGRectangle2 box{};
    font->getBBox(&box);
    EXPECT_EQ(box.minX, -0.5f);
    EXPECT_EQ(box.maxY, 0.25f);

    measured.set<int32_t>("underlineposition", {kOne / 8, kOne / 16});
    // A second font is made so that the new underline is read. Its position of 1 / 8 em below
    // gives -0.125, and the overline follows to 0.75 + 0.125 = 0.875.
    FontHolder underlined = make(measured);
    EXPECT_FLOAT_EQ(underlined->getUnderlinePos(), -0.125f);
    EXPECT_FLOAT_EQ(underlined->getUnderlineWidth(), 0.0625f);
    EXPECT_FLOAT_EQ(underlined->getOverlinePos(), 0.875f);
}

TEST_F(FakeEngineFontTest, TheTechnologyChoosesTheConstructionSize)
{
    struct Case {
        int32_t technology;  // -1: not readable
        int32_t size;
    } const cases[] = {{-1, 10}, {3, 10}, {0, 1000}, {1, 1000}, {2, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.technology);
        FakeFont fake;
        if (c.technology >= 0)
            fake.set<int32_t>("technology", {c.technology});
        // The same raw kerning for each size, so that only the division by the construction size
        // makes the results differ.
        fake.kernX = -50 * kOne;
        m_engine.made.clear();
        FontHolder font = make(fake);
        ASSERT_EQ(m_engine.made.size(), 2u);
        // The vertical instance is made first; other tests rely on this order when they index the
        // list.
        EXPECT_TRUE(m_engine.made[0].vertical);
        EXPECT_FALSE(m_engine.made[1].vertical);
        for (const FakeInstance& made : m_engine.made)
            EXPECT_EQ(made.size, c.size * kOne);
        // Everything measured comes back in ems whatever the size.
        EXPECT_FLOAT_EQ(font->getXHeight(), 0.6f);
        // The engine's -50 means closer together, which the font reports as a positive number: 50
        // / 10 = 5 em or 50 / 1000 = 0.05 em.
        EXPECT_FLOAT_EQ(font->kern(TLGlyph{}, TLGlyph{}, false), 50.0f / static_cast<float>(c.size));
        TLGlyph glyph;
        glyph.glyphID = 2;
        font->getGlyphMetrics(false, glyph, 10, 10);
        EXPECT_FLOAT_EQ(glyph.advanceX, 7.5f);
    }
}

TEST_F(FakeEngineFontTest, KerningAsksTheInstanceOfTheDirection)
{
    FakeFont fake;
    fake.set<int32_t>("technology", {1});
    fake.kernX = -50 * kOne;
    fake.kernY = 20 * kOne;
    FontHolder font = make(fake);
    const TLGlyph a{}, b{};
    // Horizontal kerning takes x and vertical takes y, each over 1000 and with its sign turned:
    // -50 gives 0.05 and 20 gives -0.02.
    EXPECT_FLOAT_EQ(font->kern(a, b, false), 0.05f);
    EXPECT_FLOAT_EQ(font->kern(a, b, true), -0.02f);
    // 0.05 em at size 20 is 1 pixel.
    EXPECT_FLOAT_EQ(font->hintedKern(a, b, false, 20), 1.0f) << "unhinted: the kerning at the size";

    // The font holds a pointer to this object, so the change takes effect without making it again.
    fake.kernAnswer = 0;
    EXPECT_EQ(font->kern(a, b, false), 0) << "a pair the engine does not kern";

    FakeFont plain = fake;
    plain.kerns = false;
    // Set back to 1, since the copy took over the 0 from above; now only the missing table can
    // make the result 0.
    plain.kernAnswer = 1;
    EXPECT_EQ(make(plain)->kern(a, b, false), 0) << "no kerning table";
}

TEST_F(FakeEngineFontTest, HintedKerningIsTheAdvanceLessTheHintedDistance)
{
    SVGZygPortStatics::registerVelmarFunctions(fakeTable(true));
    FakeFont fake;
    fake.set<int32_t>("technology", {1});
    fake.kernX = -50 * kOne;
    FontHolder font = make(fake);
    TLGlyph first;
    first.glyphID = 2;
    // 15 pixels of plain advance less 14 hinted ones leave a kerning of 1.
    m_engine.hintedDistance = 14 * kOne;
    // Glyph 2 advances 3/4 em: 15 pixels at 20.
    EXPECT_NEAR(font->hintedKern(first, TLGlyph{}, false, 20), 1.0f, 1e-5);
    EXPECT_EQ(m_engine.hintedMatrix[0], 20 * kOne);
    EXPECT_EQ(m_engine.hintedMatrix[3], 20 * kOne);
    // Vertical text, and sizes the matrix cannot hold, kern unhinted.
    EXPECT_FLOAT_EQ(font->hintedKern(first, TLGlyph{}, true, 20), 0);
    // A million in 16.16 does not fit 32 bits, so the plain kerning answers: 0.05 em times 1e6 is
    // 5e4.
    EXPECT_FLOAT_EQ(font->hintedKern(first, TLGlyph{}, false, 1e6f), 5e4f);
}

TEST_F(FakeEngineFontTest, GlyphsAreNamedByNumberOrByTheirOutlineNames)
{
    FakeFont trueType = namedFont(1);
    FontHolder font = make(trueType);
    struct Case {
        const char* name;
        int32_t glyph;  // -1: not found
    } const cases[] = {
        {"$$2", 2}, {"$$0", 0}, {"$$5", -1}, {"$$3", -1}, {"$$99999999999999999999", -1},
        {"B", 2},   {"A", 1},   {"C", -1},   {"", -1},    {"$$", -1},
        {"$A", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLGlyph glyph;
        // A number no lookup gives, so a failed one can be seen to leave the glyph untouched.
        glyph.glyphID = -7;
        EXPECT_EQ(font->getGlyphInfo(false, c.name, 10, 10, &glyph), c.glyph >= 0);
        EXPECT_EQ(glyph.glyphID, c.glyph >= 0 ? c.glyph : -7);
        // Without a glyph to fill in, the call only tells whether the name exists.
        EXPECT_EQ(font->getGlyphInfo(false, c.name, 10, 10, nullptr), c.glyph >= 0);
    }
    // The found glyph is measured as the direction asks.
    TLGlyph glyph;
    ASSERT_TRUE(font->getGlyphInfo(true, "B", 10, 10, &glyph));
    // The vertical instance answers 0 for x, so 7.5 must come from the horizontal one: each
    // advance is taken from its own instance, and the box alone follows the direction.
    EXPECT_FLOAT_EQ(glyph.advanceX, 7.5f);
    EXPECT_FLOAT_EQ(glyph.advanceY, 10);
    EXPECT_FLOAT_EQ(glyph.xMin, -2.5f);
    EXPECT_FLOAT_EQ(glyph.yMax, 10);
    ASSERT_TRUE(font->getGlyphInfo(false, "B", 10, 10, &glyph));
    EXPECT_FLOAT_EQ(glyph.xMin, 1);
    EXPECT_FLOAT_EQ(glyph.yMin, -3);
    EXPECT_FLOAT_EQ(glyph.yMax, 0.5f);

    // Technology 2 keeps no names; numbers still work.
    FakeFont other = namedFont(2);
    FontHolder otherFont = make(other);
    EXPECT_FALSE(otherFont->getGlyphInfo(false, "B", 1, 1, nullptr));
    EXPECT_TRUE(otherFont->getGlyphInfo(false, "$$1", 1, 1, nullptr));

    // The default font has no glyphs by name at all.
    FontHolder fallback = make(trueType, true);
    EXPECT_FALSE(fallback->getGlyphInfo(false, "B", 1, 1, nullptr));
    EXPECT_FALSE(fallback->getGlyphInfo(false, "$$1", 1, 1, nullptr));

    // A name table shorter than the glyph count is no name table.
    FakeFont shortNames = namedFont(0);
    // Two pointers where numglyphs asks for four. The fake reports the shorter length, and even
    // "A", which is in the table, must not be found.
    shortNames.set<const char*>("charstringnames", {".notdef", "A"});
    EXPECT_FALSE(make(shortNames)->getGlyphInfo(false, "A", 1, 1, nullptr));
}

TEST_F(FakeEngineFontTest, EachCharacterOfTheSpanBecomesOneGlyph)
{
    FakeFont fake;
    fake.set<int32_t>("technology", {1});
    fake.set<int32_t>("notdefglyphid", {kNotdef});
    FontHolder font = make(fake);
    AnomalyHost host;
    // The text holds three "?" that map to the notdef glyph, yet the host is told once for the
    // whole span, under the family name and not the face name.
    const std::vector<TLGlyph> glyphs = glyphsOf(*font, u"ab?c??", &host);
    ASSERT_EQ(glyphs.size(), 6u);
    EXPECT_EQ(glyphs[1].glyphID, 2);
    EXPECT_FLOAT_EQ(glyphs[1].advanceX, 7.5f);
    EXPECT_EQ(glyphs[2].glyphID, kNotdef);
    ASSERT_EQ(host.anomalies.size(), 1u);
    EXPECT_EQ(host.anomalies[0].type, 4);
    EXPECT_EQ(host.anomalies[0].line, 3);
    EXPECT_EQ(host.anomalies[0].text, "Fake Family");

    // The second unit of a surrogate pair is neither measured nor missing,
    // whatever the font calls its notdef.
    for (bool withNotdef : {true, false}) {
        FakeFont pairs;
        if (withNotdef)
            pairs.set<int32_t>("notdefglyphid", {kNotdef});
        // The host lives through both rounds, so what it heard before has to be cleared first.
        host.anomalies.clear();
        const std::vector<TLGlyph> pair = glyphsOf(*make(pairs), u"a~", &host);
        ASSERT_EQ(pair.size(), 2u);
        EXPECT_EQ(pair[1].glyphID, kWynNoGlyph);
        EXPECT_EQ(pair[1].advanceX, 0);
        EXPECT_EQ(pair[1].xMax, 0);
        EXPECT_TRUE(host.anomalies.empty());
    }

    // Only the span's own characters, and nothing reported without a host.
    std::vector<unsigned short> characters = {'a', 'b', 'c', 'd'};
    // The end is exclusive: characters 1 and 2 are "b" and "c", glyphs 2 and 3.
    TestSpan middle(1, 3);
    font->translateToGlyphs(nullptr, nullptr, &middle, characters.data(), 4, false, false, 10, 10, nullptr);
    ASSERT_EQ(middle.getGlyphCount(), 2);
    EXPECT_EQ(middle.getGlyphs()[0].glyphID, 2);
    EXPECT_EQ(middle.getGlyphs()[1].glyphID, 3);
}

TEST_F(FakeEngineFontTest, AFailedGlyphRequestLeavesTheSpanWithoutGlyphs)
{
    FakeFont failing;
    failing.glyphStatus = kWynStatusUnknown;
    EXPECT_TRUE(glyphsOf(*make(failing), u"abc").empty());
    FakeFont miscounting;
    // The engine claims two glyphs for three characters. As each character must have its own
    // glyph, the whole answer is dropped.
    miscounting.extraGlyphs = -1;
    EXPECT_TRUE(glyphsOf(*make(miscounting), u"abc").empty());

    // Spans that do not lie inside the characters are not asked for.
    FakeFont fake;
    FontHolder font = make(fake);
    std::vector<unsigned short> characters = {'a', 'b'};
    const int requests = m_engine.glyphRequests;
    // With two characters these end too late, start too early, are empty and run backwards.
    for (auto range : {std::pair<int, int>{1, 3}, {-1, 1}, {2, 2}, {2, 1}}) {
        TestSpan span(range.first, range.second);
        font->translateToGlyphs(nullptr, nullptr, &span, characters.data(), 2, false, false, 10, 10, nullptr);
        EXPECT_FALSE(span.hasGlyphs());
    }
    EXPECT_EQ(m_engine.glyphRequests, requests);
}

TEST_F(FakeEngineFontTest, BaselinesTurnWithTheGlyphs)
{
    FakeFont fake;
    fake.set<int32_t>("technology", {1});
    // Supplies the ascent of 0.75 that the middle baseline of upturned glyphs needs.
    fake.set<int32_t>("horizontalmetrics", {-kOne * 3 / 4, kOne / 4, kOne});
    FontHolder font = make(fake);
    const bool H = false, V = true;
    const SVGGlyphOrientation up = kSVGGlyphOrientation0, quarter = kSVGGlyphOrientation90,
                              half = kSVGGlyphOrientation180, threeQuarters = kSVGGlyphOrientation270;
    // The engine puts baseline b at b / 10 em along and b / 100 em across;
    // top is 2, bottom 3, centre 4, roman 1. The x-height is 0.6 em, the
    // ascent 0.75.
    struct Case {
        bool vertical;
        SVGGlyphOrientation orientation;
        SVGBaselineIdentifier baseline;
        float offset;
    } const cases[] = {
        {H, up, kSVGBaselineTop, 0.2f},
        {H, up, kSVGBaselineHanging, 0.2f},
        {H, up, kSVGBaselineTextBeforeEdge, 0.2f},
        {H, up, kSVGBaselineBottom, 0.3f},
        {H, up, kSVGBaselineIdeographic, 0.3f},
        {H, up, kSVGBaselineCentral, 0.4f},
        {H, up, kSVGBaselineMathematical, 0.4f},
        {H, up, kSVGBaselineAlphabetic, 0.1f},
        {H, up, kSVGBaselineMiddle, 0.3f},
        {H, half, kSVGBaselineTop, -0.3f},
        {H, half, kSVGBaselineBottom, -0.2f},
        {H, half, kSVGBaselineAlphabetic, -0.7f},
        {H, half, kSVGBaselineMiddle, 0.3f - 0.75f},
        {H, quarter, kSVGBaselineTop, -0.03f},
        {H, quarter, kSVGBaselineMiddle, 0},
        {H, threeQuarters, kSVGBaselineTop, 0.02f},
        // Across a vertical line the position lies along the page's x:
        // the offset that brings it onto the line is its opposite.
        {V, up, kSVGBaselineTop, -0.02f},
        {V, half, kSVGBaselineTop, 0.03f},
        {V, up, kSVGBaselineMiddle, 0},
        {V, quarter, kSVGBaselineTop, -0.2f},
        {V, threeQuarters, kSVGBaselineTop, 0.3f},
        {V, threeQuarters, kSVGBaselineAlphabetic, 0.7f},
        {H, up, static_cast<SVGBaselineIdentifier>(14), 0},
    };
    // Half a turn swaps top and bottom, so top asks for baseline 3 and gives -0.3. Its alphabetic
    // baseline is 0.4 * -2 + 0.1 = -0.7. A quarter turn switches between along and across, so the
    // horizontal one gives -0.03. The identifier 14 matches no case and falls through to 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vertical << " " << c.orientation << " " << c.baseline);
        // Compared with a tolerance because the fake's integer division drops a fraction: 13107
        // instead of 13107.2.
        EXPECT_NEAR(font->getBaselineOffset(c.vertical, c.orientation, c.baseline), c.offset, 1e-5);
    }
    ASSERT_FALSE(m_engine.baselineCalls.empty());
    const BaselineCall& call = m_engine.baselineCalls.front();
    EXPECT_EQ(call.matrix[0], 10 * kOne);
    EXPECT_EQ(call.matrix[1], 0);
    EXPECT_EQ(call.matrix[3], 10 * kOne);
    EXPECT_EQ(call.from, 0);

    // The fake still writes its point, which would give 0.2, so a result of 0 shows that the
    // return value is checked.
    m_engine.baselineAnswer = 0;
    EXPECT_EQ(font->getBaselineOffset(H, up, kSVGBaselineTop), 0) << "the engine cannot say";
}

TEST_F(FakeEngineFontTest, DesignAxesGoToTheInstancesAndToTheCaller)
{
    FakeFont fake;
    fake.set<int32_t>("technology", {0});
    fake.set<int32_t>("numdesignaxes", {2});
    fake.set<int32_t>("defaultdesignvector", {100 * kOne, 200 * kOne});
    FontHolder font = make(fake);
    int32_t axes = 0;
    const int32_t* fixed = nullptr;
    const float* floats = nullptr;
    font->getWynFont(&axes, &fixed, &floats);
    ASSERT_EQ(axes, 2);
    // The fixed and the float vector carry the same axis values in two forms: 200 * kOne in one is
    // 200 in the other.
    EXPECT_EQ(fixed[1], 200 * kOne);
    EXPECT_FLOAT_EQ(floats[0], 100);
    ASSERT_EQ(m_engine.made.size(), 2u);
    EXPECT_EQ(m_engine.made[1].design, (std::vector<int32_t>{100 * kOne, 200 * kOne}));

    // The numbers of an instance's name replace the default values, 0
    // keeping its axis's.
    m_engine.made.clear();
    // The name's numbers are 0 and 350, in axis order. The 0 leaves the first axis at its default
    // of 100, and 350 replaces the default of 200.
    FontHolder instance = make(fake, false, "FakeMM_0_wt_350_wd");
    instance->getWynFont(&axes, &fixed, &floats);
    ASSERT_EQ(axes, 2);
    EXPECT_EQ(fixed[0], 100 * kOne);
    EXPECT_EQ(fixed[1], 350 * kOne);
    EXPECT_FLOAT_EQ(floats[1], 350);
    EXPECT_EQ(instance->getFaceName(), XPString("FakeMM_0_wt_350_wd"));
    ASSERT_EQ(m_engine.made.size(), 2u);
    // Together with the check of the horizontal instance above, this covers the design vector on
    // both instances.
    EXPECT_EQ(m_engine.made[0].design, (std::vector<int32_t>{100 * kOne, 350 * kOne}));

    // Without its default vector a font is measured without axes.
    fake.values.erase("defaultdesignvector");
    make(fake)->getWynFont(&axes, nullptr, nullptr);
    EXPECT_EQ(axes, 0);
}

TEST(TLSpanList, SpansAreLinkedBeforeAndAfterOthers)
{
    // The spans live on the stack and are linked through their own pointers, so the test takes
    // them all out of the lists before it ends.
    TestSpan a(0, 1), b(1, 2), c(2, 3), d(3, 4);
    TLSpanList list;
    // A null position in an empty list makes the span both head and tail.
    list.insertBefore(nullptr, &b);
    list.insertBefore(&b, &a);
    list.insertAfter(&b, &d);
    // Goes between "b" and "d", so the links on both sides have to be joined again while the tail
    // stays "d".
    list.insertAfter(&b, &c);
    std::vector<TLSpan*> order;
    for (TLSpan* span = list.getHead(); span; span = span->getNext())
        order.push_back(span);
    EXPECT_EQ(order, (std::vector<TLSpan*>{&a, &b, &c, &d}));
    EXPECT_EQ(list.getTail(), &d);
    EXPECT_EQ(d.getPrevious(), &c);

    list.remove(&a);
    list.remove(&d);
    EXPECT_EQ(list.getHead(), &b);
    EXPECT_EQ(list.getTail(), &c);
    // A removed span forgets its neighbours, which lets it be put into another list.
    EXPECT_EQ(a.getNext(), nullptr);
    EXPECT_EQ(b.getPrevious(), nullptr);

    TLSpanList other;
    // Moves the spans themselves, not copies, and leaves the source empty.
    other.transferListFrom(list);
    EXPECT_EQ(list.getHead(), nullptr);
    EXPECT_EQ(other.getHead(), &b);
    other.remove(&b);
    other.remove(&c);
    EXPECT_EQ(other.getHead(), nullptr);
    EXPECT_EQ(other.getTail(), nullptr);
}

TEST(TLSpan, ACopyKeepsTheSettingsButNotTheTextOrTheGlyphs)
{
    TestSpan span(2, 5);
    span.m_letterSpacing = 3;
    span.m_wordSpacing = 4;
    span.m_rotationCode = 1;
    span.m_bidiLevel = 2;
    span.m_atomic = true;
    // Gives the source glyphs, so that their absence from the copy means something.
    ASSERT_TRUE(span.allocateGlyphs(3));
    std::unique_ptr<TLSpan> copy(span.newTLSpan());
    EXPECT_EQ(copy->getSpanType(), TLSpan::kTextSpan);
    EXPECT_EQ(copy->m_letterSpacing, 3);
    EXPECT_EQ(copy->m_wordSpacing, 4);
    EXPECT_EQ(copy->m_rotationCode, 1);
    EXPECT_EQ(copy->m_bidiLevel, 2);
    // The atomic mark was set on the source but is not carried over, unlike the spacing, rotation
    // and bidi level.
    EXPECT_FALSE(copy->m_atomic);
    // -1 marks a span without text; the caller has to give the copy its own range.
    EXPECT_EQ(copy->m_start, -1);
    EXPECT_EQ(copy->m_end, -1);
    EXPECT_FALSE(copy->hasGlyphs());
    // Asking for no glyphs fails and also drops the three allocated before.
    EXPECT_FALSE(span.allocateGlyphs(0));
    EXPECT_FALSE(span.hasGlyphs());
}

} // namespace
