// The font and marker shorthands: how their declarations expand into the
// longhands, and which properties they cover.
#include <gtest/gtest.h>

#include "CSSCascadeRecords.h"
#include "CSSPropertyDeclaration.h"
#include "TraitFamilyTestSupport.h"

using namespace familytest;

namespace {

// Turns an expansion into lines of text, so a test can compare names, values, priorities and their
// order in one expectation.
class Shorthands : public FamilyTest {
protected:
    // The expansion of a declaration as "name:value!priority" lines; empty
    // when it does not expand.
    std::vector<std::string> expand(const CTraitContainer& container, const char* declaration)
    {
        // Owns the parsed declaration until the function returns, which outlasts the expansion
        // made from it.
        std::unique_ptr<CSSPropertyDeclaration> parsed(
            CSSParser::parsePropertyDeclaration(XPString(declaration)));
        EXPECT_NE(nullptr, parsed) << declaration;
        // May be null: a shorthand that cannot expand gives no list, and the loop below then adds
        // nothing.
        std::unique_ptr<CSSShorthandExpansionList> list(container.expandShorthand(parsed.get()));
        std::vector<std::string> out;
        for (unsigned long i = 0; list && i < list->getLength(); ++i) {
            const CSSPropertyDeclaration* longhand = list->item(i);
            std::string line = str(longhand->getProperty()) + ":" + str(longhand->getValue());
            // The mark is added only when there is a priority, so lines without "!" also show that
            // none was made up.
            if (!longhand->getPriority().empty())
                line += "!" + str(longhand->getPriority());
            out.push_back(line);
        }
        return out;
    }
};

// The seven longhands come in a fixed order, and those the text leaves out are set to their
// initial values, so an earlier declaration cannot show through.
TEST_F(Shorthands, FontExpandsIntoItsSevenLonghands)
{
    // The line height of 14px is accepted but appears in none of the longhands.
    EXPECT_EQ((std::vector<std::string>{"font-style:normal", "font-variant:normal",
                                        "font-weight:normal", "font-size:12px",
                                        "font-family:serif", "font-stretch:normal",
                                        "font-size-adjust:none"}),
              expand(t.font, "font: 12px/14px serif"));
    // The priority is carried to each of the seven, also to the two the text does not mention.
    // Everything after the size is one family value, with its blanks and comma.
    EXPECT_EQ((std::vector<std::string>{
                  "font-style:italic!important", "font-variant:small-caps!important",
                  "font-weight:bold!important", "font-size:large!important",
                  "font-family:Arial Black, serif!important", "font-stretch:normal!important",
                  "font-size-adjust:none!important"}),
              expand(t.font, "font: italic small-caps bold large Arial Black, serif !important"));
    // "Bold" is recognised as a weight but keeps its capital, and the single quotes around the
    // family come back as double quotes.
    EXPECT_EQ((std::vector<std::string>{"font-style:normal", "font-variant:normal",
                                        "font-weight:Bold", "font-size:10pt",
                                        "font-family:\"Times New Roman\"", "font-stretch:normal",
                                        "font-size-adjust:none"}),
              expand(t.font, "font: Bold 10pt 'Times New Roman'"));
    // "inherit" goes to the five longhands the syntax can set. Stretch and size-adjust still get
    // their initial values.
    EXPECT_EQ((std::vector<std::string>{"font-style:inherit", "font-variant:inherit",
                                        "font-weight:inherit", "font-size:inherit",
                                        "font-family:inherit", "font-stretch:normal",
                                        "font-size-adjust:none"}),
              expand(t.font, "font: inherit"));
    // No size, no family, a system font, or the family first: no expansion.
    for (const char* text : {"font: bold", "font: caption", "font: 12px", "font: serif 12px",
                             "font: caption 12px serif", "font: 12px 14px serif"})
        EXPECT_TRUE(expand(t.font, text).empty()) << text;
}

TEST_F(Shorthands, MarkerExpandsIntoStartMidAndEnd)
{
    // The value is the same for all three, and the url is written back with quotes.
    EXPECT_EQ((std::vector<std::string>{"marker-start:url(\"#m\")", "marker-mid:url(\"#m\")",
                                        "marker-end:url(\"#m\")"}),
              expand(t.marker, "marker: url(#m)"));
    // As with font, the priority goes to each longhand.
    EXPECT_EQ((std::vector<std::string>{"marker-start:none!important",
                                        "marker-mid:none!important",
                                        "marker-end:none!important"}),
              expand(t.marker, "marker: none !important"));
}

// The relation holds in both directions: a shorthand affects its longhands and itself, and a
// longhand is affected by its shorthand, but not by its siblings.
TEST_F(Shorthands, ShorthandsCoverTheirLonghands)
{
    EXPECT_TRUE(t.font.affectsPropertyCascade(kTraitAtomFontSizeAdjust));
    EXPECT_TRUE(t.font.affectsPropertyCascade(kTraitAtomFont));
    EXPECT_FALSE(t.font.affectsPropertyCascade(kTraitAtomFill));
    EXPECT_TRUE(t.fontSize.affectsPropertyCascade(kTraitAtomFont));
    // Size and style share the font shorthand, yet setting one must not disturb the other.
    EXPECT_FALSE(t.fontSize.affectsPropertyCascade(kTraitAtomFontStyle));
    EXPECT_TRUE(t.marker.affectsPropertyCascade(kTraitAtomMarkerEnd));
    EXPECT_TRUE(t.markerMid.affectsPropertyCascade(kTraitAtomMarker));
    EXPECT_FALSE(t.markerMid.affectsPropertyCascade(kTraitAtomMarkerEnd));

    SVGElementImpl* text = make("text");
    set(text, kTraitAtomFontSize, "20", true);
    set(text, kTraitAtomFontStyle, "italic", true);
    // True because at least one longhand changed: the size goes from 20 to 12 and the style from
    // italic to 0.
    EXPECT_TRUE(t.font.setAllToDefault(text, kBaseValues));
    EXPECT_EQ(12, get<SVGLength>(text, kTraitAtomFontSize, true).value);
    EXPECT_EQ(0, get<int32_t>(text, kTraitAtomFontStyle, true));
    // Now everything is at its default, so there is nothing to change.
    EXPECT_FALSE(t.font.setAllToDefault(text, kBaseValues));

    SVGElementImpl* path = make("path");
    set(path, kTraitAtomMarkerStart, "url(#m)", true);
    EXPECT_TRUE(t.marker.setAllToDefault(path, kBaseValues));
    // The default of a marker is the empty text, so the reference to #m is gone.
    EXPECT_EQ("", str(get<XPString>(path, kTraitAtomMarkerStart, true)));
}

} // namespace
