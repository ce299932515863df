// Text set in a document's own SVG font: glyphs found by character (later
// glyphs first, ligatures, Arabic forms), their metrics and kerning, and
// the fonts' answers when the font elements change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FontManagerTestSupport.h"
#include "SVGDrawTextContainerElement.h"
#include "SVGFontElementImpl.h"
#include "SVGGenericGlyphElementImpl.h"
#include "SVGSVGFont.h"
#include "SVGStructureElementMakers.h"
#include "SVGTextDrawRecord.h"
#include "SVGTextElementMakers.h"
#include "SVGTextRecord.h"
#include "TLGlyph.h"

namespace {

// Each test loads a small document with load, lays its text out with layOut and reads the result
// from the record: glyphIds maps the strikes back to glyph elements, secondGlyphAt measures the
// advance. Tests that change an element lay the same text out again and compare.
class SVGFontGlyphs : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The makers must be registered before a document is parsed, or its font and text elements
        // would not be made as the classes the tests cast to. They are unregistered in the reverse
        // order.
        SVGRegisterStructureElementMakers();
        SVGRegisterTextElementMakers();
    }
    static void TearDownTestSuite()
    {
        SVGUnregisterTextElementMakers();
        SVGUnregisterStructureElementMakers();
    }
    void TearDown() override
    {
        // The record goes before the document because it holds fonts made of the document's font
        // elements.
        record.reset();
        fonts.document.reset();
    }

    // A font MyFont of the glyphs (face attributes given) and a text in it.
    void load(const std::string& glyphs, const std::string& text,
              const std::string& textAttributes = "",
              const std::string& face = "units-per-em='1000'")
    {
        // The numbers most tests expect come from here: an advance of 500 units in an em of 1000,
        // at font size 100, is 50 user units.
        fonts.load("<defs><font id='f' horiz-adv-x='500'><font-face font-family='MyFont' " + face +
                   "/>" + glyphs + "</font></defs><text id='t' font-family='MyFont' font-size='100' " +
                   textAttributes + ">" + text + "</text>");
    }
    SVGFontElementImpl* font() const
    {
        return dynamic_cast<SVGFontElementImpl*>(fonts.document->getElementById(XPString("f")));
    }
    SVGDrawTextContainerElement* text() const
    {
        return dynamic_cast<SVGDrawTextContainerElement*>(
            fonts.document->getElementById(XPString("t")));
    }
    bool layOut()
    {
        // A fresh record and an emptied tree for every layout, so that a second layout after a
        // change shows nothing left over from the first.
        record = std::make_unique<SVGTextDrawRecord>();
        tree.freeTree();
        return text() && text()->doTextLineLayout(nullptr, record.get(), nullptr, tree);
    }
    // The distance from the first glyph to the second along the line.
    float secondGlyphAt() const { return record->extraGlyphInfo(1).x - record->extraGlyphInfo(0).x; }
    // The ids of the glyph elements the text was laid out with, in order;
    // "?" for a glyph without an element.
    std::vector<std::string> glyphIds()
    {
        std::vector<std::string> ids;
        // The marker equals no expected list of ids, so a failed layout shows up as a mismatch
        // instead of passing for a text without glyphs.
        if (!layOut())
            return {"<no layout>"};
        for (int32_t i = 0; i < record->glyphCount; ++i) {
            // The strike's identifier belongs to the glyph table that the layout used, so it is
            // looked up straight after the layout, before a change can replace that table.
            SVGGenericGlyphElementImpl* glyph = font()->getGlyphElement(record->strikes[i].glyphID);
            ids.push_back(glyph ? std::string(glyph->getAttribute(XPString("id")).c_str()) : "?");
        }
        return ids;
    }
    using Ids = std::vector<std::string>;

    fonttest::FontDocument fonts;
    std::unique_ptr<SVGTextDrawRecord> record;
    CTextParentTree tree;
};

// Where several glyphs match at a position, the last in document order wins, whatever its length.
// For "fi" the ligature is therefore taken only when it stands after the glyph for f; placed
// before it, the single f wins and i follows. Letter or word spacing turns the ligature off even
// when it stands last, since spaced letters have to stay apart.
TEST_F(SVGFontGlyphs, GlyphsAreFoundByCharacterLaterGlyphsAndLigaturesFirst)
{
    const std::string f = "<glyph id='f' unicode='f'/>";
    const std::string i = "<glyph id='i' unicode='i'/>";
    const std::string fi = "<glyph id='fi' unicode='fi'/>";
    const struct {
        const char* what;
        std::string glyphs;
        std::string textAttributes;
        Ids expected;
    } cases[] = {
        {"ligature after f", f + i + fi, "", {"fi"}},
        {"ligature before f", fi + f + i, "", {"f", "i"}},
        {"letter-spacing", f + i + fi, "letter-spacing='1'", {"f", "i"}},
        {"word-spacing", f + i + fi, "word-spacing='1'", {"f", "i"}},
        {"the later of two", "<glyph id='first' unicode='f'/><glyph id='second' unicode='f'/>" + i,
         "", {"second", "i"}},
        {"no glyph: the missing glyph", "<missing-glyph id='missing'/>" + i, "", {"missing", "i"}},
    };
    for (const auto& c : cases) {
        load(c.glyphs, "fi", c.textAttributes);
        EXPECT_EQ(glyphIds(), c.expected) << c.what;
    }
    // A ligature inside a text splits it around itself.
    load(f + i + fi + "<glyph id='x' unicode='x'/>", "xfixfi");
    // Six characters become four glyphs: the span is split at both ligatures, and the x between
    // them must still get its own glyph.
    EXPECT_EQ(glyphIds(), (Ids{"x", "fi", "x", "fi"}));
}

TEST_F(SVGFontGlyphs, ACharacterBeyondTheBasicPlaneIsOneGlyph)
{
    // U+1D49C and U+1D49E, each two UTF-16 units: the glyph of the first,
    // or the missing glyph, then the second unit's strike of no glyph.
    // The character is spaced once: the i follows one advance (and one
    // letter spacing) on.
    const std::string glyphs = "<missing-glyph id='missing'/><glyph id='script-a' unicode='\xF0\x9D\x92\x9C'/>"
                               "<glyph id='i' unicode='i'/>";
    // The last column is the distance from the first glyph to the i. With letter-spacing it is 50
    // + 1 = 51; spacing the second UTF-16 unit as well would give 52.
    const struct {
        const char* text;
        const char* textAttributes;
        Ids expected;
        float iAt;
    } cases[] = {
        {"\xF0\x9D\x92\x9C" "i", "", {"script-a", "?", "i"}, 50},
        {"\xF0\x9D\x92\x9C" "i", "letter-spacing='1'", {"script-a", "?", "i"}, 51},
        {"\xF0\x9D\x92\x9E" "i", "", {"missing", "?", "i"}, 50},
    };
    for (const auto& c : cases) {
        load(glyphs, c.text, c.textAttributes);
        EXPECT_EQ(glyphIds(), c.expected) << c.text << " " << c.textAttributes;
        // Three strikes must exist before index 2 is read. That index is the i, because index 1 is
        // the second unit's strike without a glyph.
        ASSERT_EQ(record->glyphCount, 3);
        EXPECT_FLOAT_EQ(record->extraGlyphInfo(2).x - record->extraGlyphInfo(0).x, c.iAt) << c.textAttributes;
    }
}

TEST_F(SVGFontGlyphs, ArabicLettersAskForTheirForms)
{
    // Beh, teh and theh in every form; alef only without a form.
    std::string glyphs = "<missing-glyph id='missing'/><glyph id='alef' unicode='&#x627;'/>";
    // Twelve glyphs, three letters in four forms, with ids such as 628-initial, so that an id
    // tells both which letter was matched and which form was asked for.
    for (const char* letter : {"628", "62A", "62B"}) {
        for (const char* form : {"initial", "medial", "terminal", "isolated"})
            glyphs += std::string("<glyph id='") + letter + "-" + form + "' unicode='&#x" + letter +
                ";' arabic='" + form + "'/>";
    }
    load(glyphs, "&#x628;&#x62A;&#x62B;");
    // In logical order: the first letter of the right-to-left word is
    // initial, the one between two medial, the last terminal.
    const Ids word = glyphIds();
    ASSERT_EQ(word.size(), 3u);
    // Sorting leaves the order of the strikes out of the comparison: the test is about which form
    // each letter gets, not about where a right-to-left word puts it.
    std::vector<std::string> sorted = word;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (Ids{"628-initial", "62A-medial", "62B-terminal"}));

    // A letter with no neighbour to join takes its isolated form.
    load(glyphs, "&#x62A;");
    EXPECT_EQ(glyphIds(), Ids{"62A-isolated"});
    // A letter with forms finds no glyph that has none.
    load(glyphs, "&#x627;");
    EXPECT_EQ(glyphIds(), Ids{"missing"});
    // No glyph in this font has the text a, so an ordinary Latin letter ends at the missing glyph
    // too.
    load(glyphs, "a");
    EXPECT_EQ(glyphIds(), Ids{"missing"});
}

TEST_F(SVGFontGlyphs, KerningAndMetricsAreInEms)
{
    // The first pair does not fit because of its B. Two later ones fit A and V, with 50 and 70,
    // and the first of them counts, the opposite of the rule for glyphs, where the later one wins.
    // The vkern is for vertical text only.
    load("<glyph id='A' unicode='A' glyph-name='capA'/><glyph id='V' unicode='V'/>"
         "<hkern u1='B' u2='V' k='20'/><hkern u1='A' u2='V' k='50'/><hkern u1='A' u2='V' k='70'/>"
         "<vkern u1='A' u2='V' k='90'/>",
         "AV");
    SVGSVGFont* svgFont = font()->getSVGFont();
    ASSERT_NE(svgFont, nullptr);
    TLGlyph a, v;
    // A lookup by glyph name tells by its result whether the name exists. For the unknown name no
    // glyph is passed to be filled.
    ASSERT_TRUE(svgFont->getGlyphInfo(false, XPString("capA"), 100, 100, &a));
    EXPECT_FALSE(svgFont->getGlyphInfo(false, XPString("nothing"), 100, 100, nullptr));
    // Kerning goes by identifier, so both glyphs need one from the same table: A has a name to
    // look up, while V has none and takes its identifier from the laid-out strike.
    a.glyphID = font()->getGlyphByName(XPString("capA"));
    ASSERT_TRUE(layOut());
    ASSERT_EQ(record->glyphCount, 2);
    v.glyphID = record->strikes[1].glyphID;
    // Font units become ems: 50 / 1000 = 0.05 along the line and 90 / 1000 = 0.09 for vertical
    // text. The pair is ordered, so V before A has no kerning.
    EXPECT_FLOAT_EQ(svgFont->kern(a, v, false), 0.05f);
    EXPECT_FLOAT_EQ(svgFont->kern(v, a, false), 0);
    EXPECT_FLOAT_EQ(svgFont->kern(a, v, true), 0.09f);
    // Kerned closer by 5 user units at size 100; advances from the font.
    EXPECT_NEAR(secondGlyphAt(), 50 - 5, 0.01);
    // Gives back the extra reference that getSVGFont added; every test that gets a font does the
    // same.
    svgFont->release();
}

TEST_F(SVGFontGlyphs, FontFaceDefaultsAndUnitsPerEmThatAreNoNumber)
{
    // Zero, negative and absent units per em all fall back to 1000, which gives an ascent of 1 em
    // and an advance of 50. With 2000 units the ascent is 1500 / 2000 = 0.75 and the advance 500 /
    // 2000 * 100 = 25.
    const struct {
        const char* face;
        float ascent;
        float advance;
    } cases[] = {
        {"units-per-em='1000'", 1, 50},
        {"units-per-em='2000' ascent='1500'", 0.75f, 25},
        {"units-per-em='0'", 1, 50},
        {"units-per-em='-5'", 1, 50},
        {"", 1, 50},
    };
    for (const auto& c : cases) {
        load("<glyph id='A' unicode='A' d='M0 0H500V700H0z'/>", "AA", "", c.face);
        SVGSVGFont* svgFont = font()->getSVGFont();
        ASSERT_NE(svgFont, nullptr) << c.face;
        EXPECT_FLOAT_EQ(svgFont->getAscent(), c.ascent) << c.face;
        // These are divided by the units per em as well, so a zero let through would make them
        // infinite or NaN.
        for (const float value : {svgFont->getDescent(), svgFont->getXHeight(), svgFont->getUnderlinePos(),
                                  svgFont->getOverlineWidth(),
                                  svgFont->getBaselineOffset(false, kSVGGlyphOrientation0, kSVGBaselineCentral)})
            EXPECT_TRUE(std::isfinite(value)) << c.face;
        ASSERT_TRUE(layOut()) << c.face;
        ASSERT_EQ(record->glyphCount, 2);
        EXPECT_NEAR(secondGlyphAt(), c.advance, 0.01) << c.face;
        svgFont->release();
    }
    // Without a font-face the font element makes no font.
    fonts.load("<font id='f'><glyph unicode='A'/></font>");
    // This document is written out in full because load always adds a font-face. With a null
    // result there is no reference to release.
    EXPECT_EQ(font()->getSVGFont(), nullptr);
}

TEST_F(SVGFontGlyphs, AFacesWeightIsAbsoluteAndARelativeOneIsNone)
{
    // In the engine's codes: 7 for 400, 10 for 700; bolder and lighter
    // name no weight a face can have.
    const struct {
        // Each hundred is one code: 400 is 7, 600 is 9 and 700 is 10. A face without the attribute
        // counts as 400.
        const char* weight;
        int expected;
    } cases[] = {
        {"", 7},
        {"font-weight='normal'", 7},
        {"font-weight='bold'", 10},
        {"font-weight='600'", 9},
        {"font-weight='bolder'", 0},
        {"font-weight='lighter'", 0},
    };
    for (const auto& c : cases) {
        load("<glyph unicode='A'/>", "A", "", std::string("units-per-em='1000' ") + c.weight);
        SVGSVGFont* svgFont = font()->getSVGFont();
        ASSERT_NE(svgFont, nullptr) << c.weight;
        EXPECT_EQ(int(svgFont->getWeight()), c.expected) << c.weight;
        svgFont->release();
    }
}

TEST_F(SVGFontGlyphs, FaceMetricsAndBaselinesAreInEms)
{
    load("<glyph unicode='A'/>", "A", "",
         "units-per-em='1000' ascent='800' descent='200' x-height='400' ideographic='-120' "
         "v-hanging='300'");
    SVGSVGFont* svgFont = font()->getSVGFont();
    ASSERT_NE(svgFont, nullptr);
    // The descent is kept negated; the line metrics follow the ascent.
    const struct {
        // Only ascent, descent and x-height are given; the rest derive from the ascent of 800. The
        // underline lies at -0.1 * 800 = -80 units, or -0.08 em, the overline at 1.1 * 800 = 880,
        // or 0.88 em, and each line is 0.05 * 800 = 40 units thick, or 0.04 em.
        const char* what;
        float value;
        float expected;
    } metrics[] = {
        {"ascent", svgFont->getAscent(), 0.8f},
        {"descent", svgFont->getDescent(), -0.2f},
        {"x-height", svgFont->getXHeight(), 0.4f},
        {"underline", svgFont->getUnderlinePos(), -0.08f},
        {"underline width", svgFont->getUnderlineWidth(), 0.04f},
        {"strikethrough", svgFont->getStrikethroughPos(), 0.4f},
        {"strikethrough width", svgFont->getStrikethroughWidth(), 0.04f},
        {"overline", svgFont->getOverlinePos(), 0.88f},
        {"overline width", svgFont->getOverlineWidth(), 0.04f},
    };
    for (const auto& m : metrics)
        EXPECT_NEAR(m.value, m.expected, 1e-6) << m.what;

    // Top is the full em and text top the ascent, hence 1 against 0.8. Middle is half the
    // x-height, 0.2, while central is half the em, 0.5. In vertical text the hanging baseline is
    // the given 300 units and the ideographic one defaults to minus half the ascent, -0.4. Upside
    // down the ascent is taken off: top is 1 - 0.8 = 0.2, alphabetic 0 - 0.8 = -0.8.
    const struct {
        bool vertical;
        SVGGlyphOrientation orientation;
        SVGBaselineIdentifier baseline;
        float expected;
    } baselines[] = {
        {false, kSVGGlyphOrientation0, kSVGBaselineTop, 1},
        {false, kSVGGlyphOrientation0, kSVGBaselineTextTop, 0.8f},
        {false, kSVGGlyphOrientation0, kSVGBaselineBottom, 0},
        {false, kSVGGlyphOrientation0, kSVGBaselineMiddle, 0.2f},
        {false, kSVGGlyphOrientation0, kSVGBaselineCentral, 0.5f},
        {false, kSVGGlyphOrientation0, kSVGBaselineIdeographic, -0.12f},
        {false, kSVGGlyphOrientation0, kSVGBaselineHanging, 0.8f},
        {false, kSVGGlyphOrientation0, kSVGBaselineMathematical, 0.4f},
        // Across the line: half ems from the centre, and the "v-" values.
        {true, kSVGGlyphOrientation0, kSVGBaselineTop, 0.5f},
        {true, kSVGGlyphOrientation0, kSVGBaselineTextTop, 0.4f},
        {true, kSVGGlyphOrientation0, kSVGBaselineBottom, -0.5f},
        {true, kSVGGlyphOrientation0, kSVGBaselineCentral, 0},
        {true, kSVGGlyphOrientation0, kSVGBaselineHanging, 0.3f},
        {true, kSVGGlyphOrientation0, kSVGBaselineIdeographic, -0.4f},
        // Upside down: measured from the ascent.
        {false, kSVGGlyphOrientation180, kSVGBaselineTop, 0.2f},
        {false, kSVGGlyphOrientation180, kSVGBaselineAlphabetic, -0.8f},
        // Turned into the line and flipped.
        {false, kSVGGlyphOrientation90, kSVGBaselineTop, 0.5f},
        {false, kSVGGlyphOrientation90, kSVGBaselineBottom, -0.5f},
        {false, kSVGGlyphOrientation0, static_cast<SVGBaselineIdentifier>(14), 0},
    };
    for (const auto& b : baselines)
        EXPECT_NEAR(svgFont->getBaselineOffset(b.vertical, b.orientation, b.baseline), b.expected,
                    1e-6)
            << b.vertical << " " << b.orientation << " " << b.baseline;
    svgFont->release();
}

TEST_F(SVGFontGlyphs, IdentifiersOfAnOldTableNameNoGlyphOfANewOne)
{
    load("<glyph id='A' unicode='A' glyph-name='a'/><glyph id='B' unicode='B' glyph-name='b'/>", "A");
    // Both identifiers are taken from the first table and kept across the resets below.
    const int32_t oldA = font()->getGlyphByName(XPString("a"));
    const int32_t oldB = font()->getGlyphByName(XPString("b"));
    ASSERT_NE(font()->getGlyphElement(oldA), nullptr);
    // Several rounds, because an old identifier has to stay dead for every later table and not
    // just for the next one.
    for (int round = 0; round < 3; ++round) {
        font()->resetGlyphTable();
        const int32_t newA = font()->getGlyphByName(XPString("a"));
        EXPECT_NE(font()->getGlyphElement(newA), nullptr);
        for (const int32_t old : {oldA, oldB})
            EXPECT_EQ(font()->getGlyphElement(old), nullptr) << round;
        // A is the first glyph of the new table and B was the last of the first one, so the
        // comparison shows that the two ranges do not overlap.
        EXPECT_GT(newA, oldB);
    }
}

TEST_F(SVGFontGlyphs, ChangingAFontLaysItsTextOutAgain)
{
    load("<glyph id='A' unicode='A'/>", "AA");
    ASSERT_TRUE(layOut());
    const auto changedBy = [this](const std::function<void()>& change) {
        // The flag is cleared first, so that a true result can only come from the change itself.
        text()->setElementChanged(false, false);
        change();
        return text()->elementChanged();
    };
    EXPECT_TRUE(changedBy([this] { font()->setAttribute(XPString("horiz-adv-x"), XPString("700")); }));
    ASSERT_TRUE(layOut());
    // 700 / 1000 * 100 = 70: the glyph has no advance of its own and follows the font's new one.
    EXPECT_NEAR(secondGlyphAt(), 70, 0.01);
    EXPECT_TRUE(changedBy([this] {
        XPNode* glyph = fonts.document->createElementNS(XPString("http://www.w3.org/2000/svg"),
                                                        XPString("glyph"));
        static_cast<XPElement*>(glyph)->setAttribute(XPString("unicode"), XPString("A"));
        static_cast<XPElement*>(glyph)->setAttribute(XPString("horiz-adv-x"), XPString("300"));
        // Appended last, the new glyph takes the letter A from the existing one, and its own
        // advance of 300 goes before the font's 700, so the distance becomes 30.
        font()->appendChild(glyph);
    }));
    ASSERT_TRUE(layOut());
    EXPECT_NEAR(secondGlyphAt(), 30, 0.01);
    EXPECT_TRUE(changedBy([this] {
        XPNode* parent = font()->getParentNode();
        // removeChild hands the node back and the delete destroys it, so the element is really
        // gone when the text is laid out again.
        delete parent->removeChild(font());
    }));
    // The font is gone: the text takes the default font.
    ASSERT_TRUE(layOut());
    ASSERT_GT(record->fontRecords.count(), 0);
    EXPECT_EQ(dynamic_cast<SVGSVGFont*>(record->fontRecords[0].font)->getFontElement(), nullptr);
}

TEST_F(SVGFontGlyphs, ChangingTheFontFaceLaysTheTextOutWithItsNewValues)
{
    // Unlike load, this gives the font no horiz-adv-x, so the glyph's advance has to come from the
    // face, and it gives the face an id by which the test can change it.
    const auto loadFace = [this](const char* textFamily) {
        fonts.load(std::string("<defs><font id='f'><font-face id='face' font-family='MyFont' "
                               "units-per-em='1000'/><glyph id='A' unicode='A'/></font></defs>"
                               "<text id='t' font-size='100' font-family='") +
                   textFamily + "'>AA</text>");
    };
    const auto face = [this] {
        return dynamic_cast<XPElement*>(fonts.document->getElementById(XPString("face")));
    };
    // A glyph without advances is one em wide, whatever the em is made of.
    loadFace("MyFont");
    ASSERT_EQ(glyphIds(), (Ids{"A", "A"}));
    EXPECT_NEAR(secondGlyphAt(), 100, 0.01);
    text()->setElementChanged(false, false);
    face()->setAttribute(XPString("units-per-em"), XPString("2000"));
    EXPECT_TRUE(text()->elementChanged());
    ASSERT_EQ(glyphIds(), (Ids{"A", "A"}));
    // The advance is now 2000 / 2000 of an em, still 100. An old advance of 1000 units left in the
    // glyph table would give 50.
    EXPECT_NEAR(secondGlyphAt(), 100, 0.01);

    // The face takes the family the text asks for.
    loadFace("Renamed");
    // No font has the family Renamed yet, so the text cannot be laid out with glyph A. Renaming
    // the face makes the same text find it, without any change to the text element.
    ASSERT_NE(glyphIds(), (Ids{"A", "A"}));
    face()->setAttribute(XPString("font-family"), XPString("Renamed"));
    EXPECT_EQ(glyphIds(), (Ids{"A", "A"}));
}

TEST_F(SVGFontGlyphs, ChangingAGlyphOrAKernLaysTheTextOutWithTheNewValues)
{
    // Before each change the V stands at 50 - 5 = 45, the kern being 50 / 1000 * 100. An advance
    // of 600 gives 60 - 5 = 55 and a kern of 20 gives 50 - 2 = 48. Where the pair no longer fits,
    // the full 50 remains: g1 goes by glyph name, so renaming the glyph is enough to end the
    // kerning.
    const struct {
        const char* what;
        const char* element;
        const char* attribute;
        const char* value;
        Ids expected;
        float advance;
    } cases[] = {
        {"an advance", "A", "horiz-adv-x", "600", {"A", "V"}, 55},
        {"a glyph takes another's text", "V", "unicode", "A", {"V", "?"}, 50},
        {"a glyph loses its text", "A", "unicode", "B", {"?", "V"}, 0},
        {"a glyph's name takes it out of kerning", "A", "glyph-name", "b", {"A", "V"}, 50},
        {"an Arabic form keeps a Latin letter from the glyph", "A", "arabic", "initial",
         {"?", "V"}, 0},
        {"a kern's amount", "kern", "k", "20", {"A", "V"}, 48},
        {"a kern's pair", "kern", "u2", "W", {"A", "V"}, 50},
    };
    for (const auto& c : cases) {
        // The document is loaded anew for each case, so that changes do not add up.
        load("<glyph id='A' unicode='A' glyph-name='a'/><glyph id='V' unicode='V'/>"
             "<hkern id='kern' g1='a' u2='V' k='50'/>",
             "AV");
        ASSERT_TRUE(layOut());
        ASSERT_EQ(glyphIds(), (Ids{"A", "V"}));
        text()->setElementChanged(false, false);
        auto* element = dynamic_cast<XPElement*>(fonts.document->getElementById(XPString(c.element)));
        ASSERT_NE(element, nullptr) << c.what;
        element->setAttribute(XPString(c.attribute), XPString(c.value));
        EXPECT_TRUE(text()->elementChanged()) << c.what;
        EXPECT_EQ(glyphIds(), c.expected) << c.what;
        // An advance of 0 in the table means that the distance is not checked: in those cases the
        // first letter has no glyph of this font.
        if (c.advance > 0) {
            EXPECT_NEAR(secondGlyphAt(), c.advance, 0.01) << c.what;
        }
    }
}

TEST_F(SVGFontGlyphs, FontElementsOutsideAFontChangeWithoutEnd)
{
    // The document's reset marks them changed; they must not answer with
    // another reset.
    fonts.load("<defs><glyph id='g' unicode='A'/><missing-glyph/><hkern id='k' u1='A' u2='B' k='1'/>"
               "<font-face id='face' font-family='X'/><altGlyphDef id='d'/><glyphRef id='r'/>"
               "<font-face-src/></defs><g><glyph/></g><text id='t'>A</text>");
    // That this call returns at all is part of the test: elements that answered a reset with
    // another one would never come to an end.
    fonts.document->resetDevInfo();
    for (const char* id : {"g", "k", "face", "d", "r"}) {
        text()->setElementChanged(false, false);
        auto* element = dynamic_cast<XPElement*>(fonts.document->getElementById(XPString(id)));
        ASSERT_NE(element, nullptr) << id;
        // Both attributes are set on every element, whether or not it has a use for them, since
        // any attribute change reports the element as changed.
        element->setAttribute(XPString("font-family"), XPString("Y"));
        element->setAttribute(XPString("unicode"), XPString("B"));
        fonts.document->resetDevInfo();
        // The text was marked unchanged at the start of the round, so it must have been reached
        // again by the change or the reset.
        EXPECT_TRUE(text()->elementChanged()) << id;
    }
}

TEST_F(SVGFontGlyphs, AFontOutlivingItsElementHasNoGlyphs)
{
    load("<glyph id='A' unicode='A' glyph-name='a'/>", "AA");
    // The reference held here keeps the font alive after its element is deleted.
    SVGSVGFont* svgFont = font()->getSVGFont();
    ASSERT_NE(svgFont, nullptr);
    ASSERT_TRUE(layOut());
    XPNode* parent = font()->getParentNode();
    delete parent->removeChild(font());
    // The element makes its fonts forget it when it goes, so the font is left with a null element
    // and not a dangling pointer.
    EXPECT_EQ(svgFont->getFontElement(), nullptr);
    EXPECT_FALSE(svgFont->getGlyphInfo(false, XPString("a"), 100, 100, nullptr));
    // An ascent can still be read without the element. The face gave none, so 1 em was its value
    // before as well.
    EXPECT_FLOAT_EQ(svgFont->getAscent(), 1);
    // Nothing is checked afterwards: without an element there is nothing to draw, and the call
    // must return without touching its null arguments.
    svgFont->render(nullptr, nullptr, tree, nullptr);
    svgFont->release();
    // The text's record still holds the document's font of it.
    record.reset();
}

} // namespace
