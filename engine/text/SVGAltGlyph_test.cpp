// altGlyph with an altGlyphDef: the glyph its glyphRef names by glyph name
// in the font the definition's style finds, or as a glyph element in that
// glyph's own font; any other definition leaves the characters. Also the
// classes of the alternate-glyph and font-face source elements.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FontManagerTestSupport.h"
#include "SVGAltGlyphDefElementImpl.h"
#include "SVGDrawTextContainerElement.h"
#include "SVGFontElementImpl.h"
#include "SVGFontFaceReferenceElementImpl.h"
#include "SVGGenericGlyphElementImpl.h"
#include "SVGGlyphRefElementImpl.h"
#include "SVGSVGFont.h"
#include "SVGStructureElementMakers.h"
#include "SVGTextDrawRecord.h"
#include "SVGTextElementMakers.h"
#include "SVGTextRecord.h"

namespace {

// Declares the prefix on the very element it is spliced into; the trailing space separates it from
// the attribute that follows.
const char kXLink[] = "xmlns:xlink='http://www.w3.org/1999/xlink' ";

// MyFont: x (named "star") and y. Other: star and ring, without text.
// Bare: a glyph in a font without a font-face.
const std::string kFonts =
    "<font id='f' horiz-adv-x='500'><font-face font-family='MyFont' units-per-em='1000'/>"
    "<glyph id='x' unicode='x' glyph-name='star'/><glyph id='y' unicode='y'/></font>"
    "<font id='o' horiz-adv-x='800'><font-face font-family='Other' units-per-em='1000'/>"
    "<glyph id='star' glyph-name='star' horiz-adv-x='300'/><glyph id='ring' horiz-adv-x='200'/>"
    "</font>"
    "<font id='bare' horiz-adv-x='900'><glyph id='lone' glyph-name='lone'/></font>";

// Loads a document, lays out its text "t" and reads back the ids of the glyph elements shown, so
// that a test can tell both the glyph and the font it came from. The order is load, then glyphIds,
// then afterAltGlyph, which reads the record the layout filled.
class AltGlyphTest : public ::testing::Test {
protected:
    // The makers are registered once for the suite, before a document is parsed, and are
    // unregistered in reverse order.
    static void SetUpTestSuite()
    {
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
        // The record goes before the document: its font records point to fonts whose font elements
        // belong to that document.
        record.reset();
        fonts.document.reset();
    }

    // The definitions (with the altGlyphDef "d") and a text whose altGlyph
    // names "d"; `altGlyph` adds attributes to the altGlyph.
    void load(const std::string& definitions, const std::string& altGlyph = "")
    {
        // The altGlyph holds two characters so that the count tells the outcome: a replaced
        // altGlyph gives three glyphs (y, the alternate, y), one left alone gives four (y, x, y,
        // y).
        fonts.load("<defs>" + kFonts + definitions + "</defs>"
                   "<text id='t' font-family='MyFont' font-size='100'>y<altGlyph " + kXLink +
                   "xlink:href='#d' " + altGlyph + ">xy</altGlyph>y</text>");
    }
    XPElement* byId(const char* id) const
    {
        // Needs a loaded document. An id that is not found gives null, as the cast of a null
        // pointer does.
        return dynamic_cast<XPElement*>(fonts.document->getElementById(XPString(id)));
    }
    SVGDrawTextContainerElement* text() const
    {
        return dynamic_cast<SVGDrawTextContainerElement*>(byId("t"));
    }
    // The glyph elements the text shows, by id, each looked up in the font
    // of its run; "?" for a glyph no SVG font element has.
    std::vector<std::string> glyphIds()
    {
        // Each call starts with a fresh record and an emptied tree, so a second call after a
        // change shows nothing left over from the layout before.
        record = std::make_unique<SVGTextDrawRecord>();
        tree.freeTree();
        // One id that no glyph has makes the comparison in the test fail with a readable message
        // instead of reading an unfilled record.
        if (!text() || !text()->doTextLineLayout(nullptr, record.get(), nullptr, tree))
            return {"<no layout>"};
        std::vector<std::string> ids;
        for (int32_t r = 0; r < record->spanRecords.count(); ++r) {
            const SVGTextSpanRecord& run = record->spanRecords[r];
            // Glyph identifiers mean something only within their own font, so the font is taken
            // anew for each run. A font that is no SVG font leaves the element null, and its
            // glyphs are listed as "?".
            auto* font = dynamic_cast<SVGSVGFont*>(record->fontRecords[run.fontRecordIndex].font);
            auto* element =
                dynamic_cast<SVGFontElementImpl*>(font ? font->getFontElement() : nullptr);
            // The range is half open: endGlyph is the first glyph after the run.
            for (int32_t g = run.firstGlyph; g < run.endGlyph; ++g) {
                SVGGenericGlyphElementImpl* glyph =
                    element ? element->getGlyphElement(record->strikes[g].glyphID) : nullptr;
                ids.push_back(glyph ? std::string(glyph->getAttribute(XPString("id")).c_str())
                                    : "?");
            }
        }
        return ids;
    }
    // Where the glyph after the altGlyph's starts.
    float afterAltGlyph() const { return record->extraGlyphInfo(2).x - record->extraGlyphInfo(1).x; }
    using Ids = std::vector<std::string>;

    fonttest::FontDocument fonts;
    // Made by glyphIds and kept after it returns, because afterAltGlyph reads glyph positions from
    // it.
    std::unique_ptr<SVGTextDrawRecord> record;
    CTextParentTree tree;
};

// The name "star" is in two fonts, as glyph x of MyFont and as glyph star of Other, so the id
// shown tells which font was searched. In the last case "ring" is no glyph name in Other, so only
// the altGlyph's own glyphRef, looked up in MyFont, can give x.
TEST_F(AltGlyphTest, TheDefinitionsGlyphRefNamesTheGlyph)
{
    const struct {
        const char* what;
        std::string definitions;
        std::string altGlyph;
        const char* glyph;
        // The width of the alternate glyph at font size 100 with 1000 units per em: star has 300
        // units, so 30; ring has 200, so 20; x has no width of its own and takes MyFont's 500, so
        // 50.
        float advance;
    } cases[] = {
        {"a name in the definition's font",
         "<altGlyphDef id='d' font-family='Other'><glyphRef glyphRef='star'/></altGlyphDef>", "",
         "star", 30},
        {"the definition's font inherited from its parent",
         "<g font-family='Other'><altGlyphDef id='d'><glyphRef glyphRef='star'/></altGlyphDef></g>",
         "", "star", 30},
        {"a glyph element, in its own font whatever the style finds",
         std::string("<altGlyphDef id='d'><glyphRef ") + kXLink + "xlink:href='#ring'/></altGlyphDef>",
         "", "ring", 20},
        {"a name before an element",
         std::string("<altGlyphDef id='d' font-family='Other'><glyphRef glyphRef='star' ") + kXLink +
             "xlink:href='#ring'/></altGlyphDef>",
         "", "star", 30},
        {"the altGlyph's own glyphRef before its definition",
         "<altGlyphDef id='d' font-family='Other'><glyphRef glyphRef='ring'/></altGlyphDef>",
         "glyphRef='star'", "x", 50},
    };
    for (const auto& c : cases) {
        load(c.definitions, c.altGlyph);
        EXPECT_EQ(glyphIds(), (Ids{"y", c.glyph, "y"})) << c.what;
        // Must follow glyphIds, which makes the record. With three glyphs, number 1 is the
        // alternate and number 2 the y after it, so the difference of their x is the alternate's
        // advance.
        EXPECT_NEAR(afterAltGlyph(), c.advance, 0.01) << c.what;
    }
}

TEST_F(AltGlyphTest, TextAfterAGlyphOfAnotherFontKeepsItsOwnFont)
{
    // The altGlyph's record has MyFont's family and size and the weight of
    // Heavy's face: the normal text after it, which asks for that family,
    // size and weight, finds a record of its own and shows MyFont's y, not
    // Heavy's missing glyph. A face that says bolder weighs nothing a
    // request carries.
    for (const char* weight : {"", "font-weight='bolder'", "font-weight='normal'"}) {
        // The text is bold and the tspan normal, so the first y and the last one ask for different
        // weights. The glyph "heavy" has neither a character nor a name and is reached only
        // through the reference.
        fonts.load("<defs>" + kFonts + "<font id='h' horiz-adv-x='700'><font-face font-family='Heavy' "
                   + weight + " units-per-em='1000'/><glyph id='heavy'/></font>"
                   "<altGlyphDef id='d'><glyphRef " + kXLink + "xlink:href='#heavy'/></altGlyphDef>"
                   "</defs><text id='t' font-family='MyFont' font-size='100' font-weight='bold'>y"
                   "<altGlyph " + kXLink + "xlink:href='#d'>x</altGlyph>"
                   "<tspan font-weight='normal'>y</tspan></text>");
        // If the last y were set with Heavy's record, its glyph would not be found as MyFont's y
        // and the third id would differ.
        EXPECT_EQ(glyphIds(), (Ids{"y", "heavy", "y"})) << weight;
    }
}

// Each definition fails at another point: its content, the name lookup, the reference, or the
// element the altGlyph points to. "ring" is an id in Other but not a glyph name, so a lookup by
// name misses it, while "lone" has a name but its font has no font-face.
TEST_F(AltGlyphTest, AnyOtherDefinitionLeavesTheCharacters)
{
    // Left open on purpose: each case appends its own xlink:href and closes the tag.
    const std::string ref = std::string("<glyphRef ") + kXLink;
    const struct {
        const char* what;
        std::string definitions;
    } cases[] = {
        {"no definition", ""},
        {"an empty definition", "<altGlyphDef id='d' font-family='Other'/>"},
        {"two glyphRefs",
         "<altGlyphDef id='d' font-family='Other'><glyphRef glyphRef='star'/>"
         "<glyphRef glyphRef='star'/></altGlyphDef>"},
        {"another element beside it",
         "<altGlyphDef id='d' font-family='Other'><glyphRef glyphRef='star'/><desc/></altGlyphDef>"},
        {"a glyphRef naming nothing", "<altGlyphDef id='d' font-family='Other'><glyphRef/></altGlyphDef>"},
        {"a name the font lacks",
         "<altGlyphDef id='d' font-family='Other'><glyphRef glyphRef='ring'/></altGlyphDef>"},
        {"an element that is no glyph", "<altGlyphDef id='d'>" + ref + "xlink:href='#o'/></altGlyphDef>"},
        {"an element that is nowhere", "<altGlyphDef id='d'>" + ref + "xlink:href='#no'/></altGlyphDef>"},
        {"a glyph of a font without a face",
         "<altGlyphDef id='d'>" + ref + "xlink:href='#lone'/></altGlyphDef>"},
        {"a glyphRef that is not the definition's",
         "<altGlyphDef id='other'/><g id='d'><glyphRef glyphRef='star'/></g>"},
    };
    for (const auto& c : cases) {
        load(c.definitions);
        // The altGlyph's own x and y stand between the outer two, all from MyFont.
        EXPECT_EQ(glyphIds(), (Ids{"y", "x", "y", "y"})) << c.what;
    }
}

TEST_F(AltGlyphTest, ChangingTheDefinitionLaysTheTextOutAgain)
{
    load("<altGlyphDef id='d' font-family='Other'><glyphRef id='r' glyphRef='star'/></altGlyphDef>");
    ASSERT_EQ(glyphIds(), (Ids{"y", "star", "y"}));
    // Clears the text's changed mark, runs the change and tells whether the mark came back.
    // Without the clearing, a mark left by loading or by an earlier change would make the
    // expectation hold for nothing.
    const auto changedBy = [this](const std::function<void()>& change) {
        text()->setElementChanged(false, false);
        change();
        return text()->elementChanged();
    };
    // Other has no glyph called "nope", so the next layout falls back to the characters.
    EXPECT_TRUE(changedBy([this] { byId("r")->setAttribute(XPString("glyphRef"), XPString("nope")); }));
    EXPECT_EQ(glyphIds(), (Ids{"y", "x", "y", "y"}));
    // The name is still "nope" here, so this checks that a change of the definition's own style
    // marks the text, apart from the change to its child.
    EXPECT_TRUE(changedBy([this] { byId("d")->setAttribute(XPString("font-family"), XPString("MyFont")); }));
    EXPECT_TRUE(changedBy([this] { byId("r")->setAttribute(XPString("glyphRef"), XPString("star")); }));
    // Now named in MyFont.
    EXPECT_EQ(glyphIds(), (Ids{"y", "x", "y"}));
    EXPECT_TRUE(changedBy([this] {
        XPNode* ref = byId("r");
        // removeChild gives back the detached node, which is then the caller's to delete. The
        // definition is left empty, so the characters return.
        delete ref->getParentNode()->removeChild(ref);
    }));
    EXPECT_EQ(glyphIds(), (Ids{"y", "x", "y", "y"}));
}

TEST_F(AltGlyphTest, GetFontAndGlyphHandsOutTheFontWithItsNameAndReference)
{
    // A relative stretch has nothing to be relative to: it counts as
    // normal.
    load(std::string("<altGlyphDef id='d' font-family='Other' font-stretch='wider'>"
                     "<glyphRef glyphRef='star' ") + kXLink +
         "xlink:href='#ring'/></altGlyphDef>");
    auto* definition = dynamic_cast<SVGAltGlyphDefElementImpl*>(byId("d"));
    ASSERT_NE(definition, nullptr);
    SVGAbstractFont* font = nullptr;
    XPString name;
    XPString reference;
    // The definition is given both a name and a reference to show that neither suppresses the
    // other in the answer.
    ASSERT_TRUE(definition->getFontAndGlyph(text(), nullptr, &font, &name, &reference));
    auto* svgFont = dynamic_cast<SVGSVGFont*>(font);
    ASSERT_NE(svgFont, nullptr);
    // The font must be Other, the family of the definition, and not MyFont, the family of the text
    // passed in.
    EXPECT_EQ(svgFont->getFontElement(), dynamic_cast<SVGElementImpl*>(byId("o")));
    EXPECT_STREQ(name.c_str(), "star");
    // The reference comes back as written, with its "#", and is not resolved to an element.
    EXPECT_STREQ(reference.c_str(), "#ring");
    // Gives up the one reference that getFontAndGlyph handed to its caller.
    font->release();
}

TEST_F(AltGlyphTest, TheElementsHaveTheirClasses)
{
    const struct {
        const char* name;
        int classNumber;
        // The lambdas return the cast pointer, which becomes a bool here: null, for an element of
        // another class, counts as false.
        std::function<bool(XPNode*)> isOfClass;
    } cases[] = {
        {"altGlyphDef", 79, [](XPNode* n) { return dynamic_cast<SVGAltGlyphDefElementImpl*>(n); }},
        {"glyphRef", 80, [](XPNode* n) { return dynamic_cast<SVGGlyphRefElementImpl*>(n); }},
        {"font-face-src", 46,
         [](XPNode* n) { return dynamic_cast<SVGFontFaceReferenceElementImpl*>(n); }},
        {"font-face-uri", 46,
         [](XPNode* n) { return dynamic_cast<SVGFontFaceReferenceElementImpl*>(n); }},
        {"font-face-name", 46,
         [](XPNode* n) { return dynamic_cast<SVGFontFaceReferenceElementImpl*>(n); }},
        {"font-face-format", 46,
         [](XPNode* n) { return dynamic_cast<SVGFontFaceReferenceElementImpl*>(n); }},
        {"definition-src", 46,
         [](XPNode* n) { return dynamic_cast<SVGFontFaceReferenceElementImpl*>(n); }},
    };
    // No definitions are needed; the document only serves to create elements by name.
    fonts.load("");
    for (const auto& c : cases) {
        // The new element is never put into the tree, so the test owns it and deletes it at the
        // end of the round, while the document still exists.
        std::unique_ptr<XPNode> element(fonts.document->createElementNS(
            XPString("http://www.w3.org/2000/svg"), XPString(c.name)));
        ASSERT_NE(element, nullptr) << c.name;
        EXPECT_TRUE(c.isOfClass(element.get())) << c.name;
        EXPECT_EQ(element->getClass(), c.classNumber) << c.name;
        // A shallow clone must keep the dynamic type and not shrink to a base class.
        std::unique_ptr<XPNode> copy(element->cloneNode(false));
        EXPECT_TRUE(c.isOfClass(copy.get())) << c.name;
        // Five of the elements share one class and number, so the node name is what tells their
        // copies apart.
        EXPECT_STREQ(copy->getNodeName().c_str(), c.name);
    }
}

} // namespace
