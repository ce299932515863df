/*
 * Exercises the declaration block against a fake parser and a parent element that records what it
 * is told. The fixture starts each test with fill:red and an important stroke-width:2, appended
 * directly so that no notice is recorded during setup. Tests then compare the serialised text with
 * the recorded property names and style texts, which shows both that a change happened and that
 * the element heard of it in the right form. The last test stands apart from the fixture, because
 * it needs a real document and context to watch a block being deleted.
 */
#include <gtest/gtest.h>

#include "CSSPropertyDeclaration.h"
#include "CSSStyleDeclaration.h"
#include "CSSValue.h"
#include "StyleTestSupport.h"

using namespace styletest;

namespace {

// The block that receives the result by appendPropertyDeclaration becomes its owner.
CSSPropertyDeclaration* declaration(const char* property, CSSValue* value,
                                    const char* priority = "")
{
    return new CSSPropertyDeclaration(XPString(property), value, XPString(priority));
}

class StyleDeclarationTest : public ::testing::Test {
protected:
    StyleDeclarationTest() : scope(&parser)
    {
        block.appendPropertyDeclaration(
            declaration("fill", new CSSValue(CSS_IDENT, XPString("red"))));
        block.appendPropertyDeclaration(
            declaration("stroke-width", new CSSValue(CSS_NUMBER, XPString("2")), "important"));
        block.setStyleParentElement(&parent);
    }

    // The order of the members matters: the parser has to exist before the scope takes its
    // address, and the block, declared last, is destroyed before the parent it points to.
    FakeParser parser;
    ParserScope scope;
    RecordingStyleParent parent;
    CSSStyleDeclaration block;
};

} // namespace

TEST_F(StyleDeclarationTest, SerialisesAndReportsPriorities)
{
    EXPECT_EQ(str(block.getCSSText()), "fill:red;stroke-width:2 !important;");
    EXPECT_EQ(block.getLength(), 2u);
    EXPECT_EQ(str(block.item(1)), "stroke-width");
    // Index 2 is one past the end. The answer must be empty yet not null, and the same goes for
    // the priority of a declaration without one and of a property that is absent.
    EXPECT_FALSE(block.item(2).isNull());
    EXPECT_TRUE(block.item(2).empty());

    EXPECT_EQ(str(block.getPropertyPriority(XPString("stroke-width"))), "important");
    EXPECT_FALSE(block.getPropertyPriority(XPString("fill")).isNull());
    EXPECT_TRUE(block.getPropertyPriority(XPString("fill")).empty());
    EXPECT_FALSE(block.getPropertyPriority(XPString("opacity")).isNull());

    CSSStyleDeclaration empty;
    EXPECT_FALSE(empty.getCSSText().isNull());
    EXPECT_TRUE(empty.getCSSText().empty());

    CSSStyleDeclaration plain;
    plain.appendPropertyDeclaration(declaration("fill", new CSSValue(CSS_IDENT, XPString("red"))));
    plain.appendPropertyDeclaration(
        declaration("stroke-width", new CSSValue(CSS_NUMBER, XPString("2"))));
    EXPECT_EQ(str(plain.getCSSText()), "fill:red;stroke-width:2;");
}

TEST_F(StyleDeclarationTest, ScriptLookupsFoldCaseEngineLookupsDoNot)
{
    EXPECT_EQ(str(block.getPropertyValue(XPString("FILL"))), "red");
    EXPECT_NE(block.getPropertyCSSValue(XPString("Fill")), nullptr);
    // The engine's lookup compares exactly, so the capitals that getPropertyValue accepts above
    // find nothing here.
    EXPECT_EQ(block.getPropertyDeclarationIndex(XPString("FILL")), -1);
    EXPECT_EQ(block.getPropertyDeclarationIndex(XPString("stroke-width")), 1);

    const XPString missing = block.getPropertyValue(XPString("opacity"));
    EXPECT_FALSE(missing.isNull());
    EXPECT_TRUE(missing.empty());
    EXPECT_EQ(block.getPropertyCSSValue(XPString("opacity")), nullptr);
}

TEST_F(StyleDeclarationTest, SetPropertyReplacesInPlaceOrAppendsAndTellsTheElement)
{
    block.setProperty(XPString("FILL"), XPString("blue"), XPString());
    block.setProperty(XPString("opacity"), XPString("0.5"), XPString("important"));
    // fill keeps index 0 although it was set as "FILL", and opacity, being new, goes to the end.
    // The parent hears the lower-case names in the order of the calls.
    EXPECT_EQ(str(block.getCSSText()), "fill:blue;stroke-width:2 !important;opacity:0.5 !important;");
    EXPECT_EQ(parent.recomputed, (std::vector<std::string>{"fill", "opacity"}));
    // Value and priority reach the parser joined into one declaration text.
    EXPECT_EQ(parser.requests.back(), "opacity:0.5 !important");

    block.setPropertyWithValueAndPriorityInSingleString(XPString("Stroke-Width"),
                                                       XPString("3 !important"));
    // Only the value 3 comes back, so the priority was split off, and the declaration still stands
    // at index 1.
    EXPECT_EQ(str(block.getPropertyValue(XPString("stroke-width"))), "3");
    EXPECT_EQ(block.getPropertyDeclarationIndex(XPString("stroke-width")), 1);
}

TEST_F(StyleDeclarationTest, RejectedSetPropertyChangesNothing)
{
    const std::string before = str(block.getCSSText());
    // The fake parser refuses this value, so applyParsedDeclaration gets null and returns before
    // touching the list.
    block.setProperty(XPString("fill"), XPString("bogus"), XPString());  // value rejected
    block.setProperty(XPString(), XPString("blue"), XPString());         // no name
    // A name that smuggles in a declaration of another property.
    block.setProperty(XPString("fill:green;stroke"), XPString("blue"), XPString());
    EXPECT_EQ(str(block.getCSSText()), before);
    EXPECT_TRUE(parent.recomputed.empty());

    {
        // For this inner scope a parser that rejects everything takes over, so even "blue",
        // accepted in other tests, must leave the block as it was.
        RejectingParser rejecting;
        ParserScope scope(&rejecting);
        block.setProperty(XPString("fill"), XPString("blue"), XPString());
    }
    EXPECT_EQ(str(block.getCSSText()), before);
}

TEST_F(StyleDeclarationTest, RemoveProperty)
{
    // Null, not merely empty, tells the caller that nothing was removed, and the element must not
    // be bothered either.
    EXPECT_TRUE(block.removeProperty(XPString("opacity")).isNull());
    EXPECT_TRUE(parent.recomputed.empty());

    EXPECT_EQ(str(block.removeProperty(XPString("FILL"))), "red");
    EXPECT_EQ(parent.recomputed, std::vector<std::string>{"fill"});
    EXPECT_EQ(str(block.getCSSText()), "stroke-width:2 !important;");

    // The engine's exact removal notifies only when asked.
    EXPECT_FALSE(block.deletePropertyDeclaration(XPString("Stroke-width"), true));
    EXPECT_TRUE(block.deletePropertyDeclaration(XPString("stroke-width"), false));
    // Still the single notice from removing fill: the first deletion found no such name, and the
    // second was asked to stay silent.
    EXPECT_EQ(parent.recomputed.size(), 1u);
    EXPECT_EQ(block.getLength(), 0u);
}

TEST_F(StyleDeclarationTest, SetCSSTextReplacesTheBlockAndPassesTheTextOn)
{
    block.setCSSText(XPString("fill:red; stroke:blue"));
    EXPECT_EQ(str(block.getCSSText()), "fill:red;stroke:blue;");
    // The parent gets the text as it was passed in, with its space and without the final semicolon
    // that getCSSText writes.
    EXPECT_EQ(parent.styleTexts, std::vector<std::string>{"fill:red; stroke:blue"});

    block.setCSSText(XPString("fill:bogus"));
    // A text that does not parse still clears the block, and the parent is told of it all the
    // same.
    EXPECT_EQ(block.getLength(), 0u);
    EXPECT_EQ(parent.styleTexts.back(), "fill:bogus");
    // Setting the whole text goes through setStyleAttribute alone; no property is recomputed one
    // by one.
    EXPECT_TRUE(parent.recomputed.empty());
}

TEST_F(StyleDeclarationTest, CopiesAndTakenDeclarations)
{
    // Any non-null pointer will do, since it only has to be seen missing from the copy. It is
    // taken off again below, before the block is destroyed.
    block.setExternalContextData(&block);
    CSSStyleDeclaration copy(block);
    EXPECT_EQ(str(copy.getCSSText()), str(block.getCSSText()));
    EXPECT_EQ(copy.getStyleParentElement(), nullptr);
    EXPECT_EQ(copy.getExternalContextData(), nullptr);
    // Different pointers show that the copy has values of its own, so deleting one block leaves
    // the other's intact.
    EXPECT_NE(copy.getPropertyCSSValue(XPString("fill")), block.getPropertyCSSValue(XPString("fill")));
    block.setExternalContextData(nullptr);

    // With remove set, the declaration leaves the list and now belongs to the test, which gives it
    // up in the next step and keeps only the value to delete.
    CSSPropertyDeclaration* taken = block.getPropertyDeclaration(XPString("fill"), true);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(block.getLength(), 1u);
    CSSValue* value = CSSPropertyDeclaration::deleteAndRemoveCSSValue(taken);
    EXPECT_EQ(str(value->getCSSText()), "red");
    delete value;

    // A declaration without a value must still serialise, as its name and the colon.
    CSSPropertyDeclaration withoutValue(XPString("fill"), nullptr, XPString());
    EXPECT_EQ(str(withoutValue.getCSSText()), "fill:");
}

TEST(StyleDeclarationLifetimeTest, DeletionTellsTheOwnerDocumentsContextOnce)
{
    RecordingContext context;
    int data = 0;
    {
        // The document lives in an inner block so that it is gone before the context it was given,
        // and the final check also covers its destruction.
        SVGTestDocument document(&context);
        XPElement* owner = document.element("rect");

        auto* unowned = new CSSStyleDeclaration();  // data but no owner: nothing to tell
        unowned->setExternalContextData(&data);
        delete unowned;

        auto* block = new CSSStyleDeclaration();
        block->setXPOwnerElement(owner);
        block->setExternalContextData(&data);
        delete block;

        auto* withoutData = new CSSStyleDeclaration();
        withoutData->setXPOwnerElement(owner);
        delete withoutData;
    }
    // Exactly one entry: of the three blocks only the one with both an owner and data is reported.
    EXPECT_EQ(context.deletedDeclarationData, std::vector<void*>{&data});
}
