/*
 * Exercises media lists, sheets, rule lists, single rules and the document and link style roles
 * through their public calls. Tests that turn text into rules or media first install a fake or
 * rejecting parser with ParserScope, which restores the previous one when its block ends. Objects
 * are mostly built with raw new, so each test either hands them to an owner or deletes them
 * itself. Expected texts depend on what the fake parser accepts, not on full CSS grammar.
 */
#include <gtest/gtest.h>

#include "CSSRuleList.h"
#include "CSSRules.h"
#include "CSSSelector.h"
#include "CSSStyleDeclaration.h"
#include "DocumentStyle.h"
#include "LinkStyle.h"
#include "MediaList.h"
#include "StyleSheet.h"
#include "StyleSheetList.h"
#include "StyleTestSupport.h"

using namespace styletest;

namespace {

MediaList* media(std::initializer_list<const char*> names)
{
    auto* list = new MediaList();
    for (const char* name : names)
        list->appendMedium(XPString(name));
    return list;
}

// Makes an enabled sheet without owner, parent, location or title. The caller owns the result, and
// the sheet owns both arguments; a null rule list becomes an empty one.
CSSStyleSheet* sheet(MediaList* mediaList = nullptr, CSSRuleList* rules = nullptr)
{
    return new CSSStyleSheet(false, nullptr, nullptr, nullptr, XPString(), XPString(), mediaList,
                             rules);
}

} // namespace

TEST(MediaListTest, AppendDeleteAndSerialise)
{
    MediaList list;
    EXPECT_EQ(str(list.getMediaText()), "");
    // An empty list must give an empty text that is still distinct from a null string.
    EXPECT_FALSE(list.getMediaText().isNull());

    list.appendMedium(XPString("screen"));
    list.appendMedium(XPString("print"));
    EXPECT_EQ(str(list.getMediaText()), "screen,print");
    list.appendMedium(XPString("aural"));
    list.appendMedium(XPString("print"));  // a present medium moves to the end
    EXPECT_EQ(str(list.getMediaText()), "screen,aural,print");
    EXPECT_EQ(list.getLength(), 3u);
    EXPECT_EQ(str(list.item(1)), "aural");
    // Index 3 equals the length; reading there gives an empty text and does not throw.
    EXPECT_EQ(str(list.item(3)), "");

    list.deleteMedium(XPString("Screen"));  // exact comparison: absent
    list.deleteMedium(XPString("aural"));
    EXPECT_EQ(str(list.getMediaText()), "screen,print");
}

TEST(MediaListTest, SetMediaTextReplacesTheListOnlyWhenTheTextParses)
{
    MediaList list;
    list.appendMedium(XPString("screen"));
    list.appendMedium(XPString("print"));
    list.appendMedium(XPString("aural"));

    {
        // The inner block puts the earlier parser back before the fake one is installed below.
        RejectingParser rejecting;
        ParserScope scope(&rejecting);
        list.setMediaText(XPString("tv"));  // no sheet comes back: unchanged
        EXPECT_EQ(str(list.getMediaText()), "screen,print,aural");
    }

    FakeParser parser;
    ParserScope scope(&parser);
    list.setMediaText(XPString("screen, print"));
    EXPECT_EQ(str(list.getMediaText()), "screen,print");
    // The fake parser returns no sheet for text containing "bogus", so the two media set just
    // before must survive.
    list.setMediaText(XPString("bogus media"));
    EXPECT_EQ(str(list.getMediaText()), "screen,print");
    list.setMediaText(XPString("tv,print,tv"));  // a repeat ends up once, in its last place
    EXPECT_EQ(str(list.getMediaText()), "print,tv");
}

TEST(StyleSheetTest, SheetFieldsAndLazyMedia)
{
    // The test holds this sheet by raw pointer: it lends it to the list below, takes it back and
    // deletes it itself.
    CSSStyleSheet* s = sheet();
    EXPECT_EQ(str(s->getType()), "text/css");
    EXPECT_EQ(s->getClass(), 44);
    ASSERT_NE(s->getCSSRules(), nullptr);
    MediaList* first = s->getMedia();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getLength(), 0u);
    // The second request must return the list made by the first, not another new one.
    EXPECT_EQ(s->getMedia(), first);
    EXPECT_FALSE(s->getDisabled());
    s->setDisabled(true);
    EXPECT_TRUE(s->getDisabled());

    StyleSheetList list;
    list.appendStyleSheet(s);
    CSSStyleSheet* other = sheet();
    // Inserting at 0 pushes the first sheet to index 1, where the removal below finds it.
    list.insertStyleSheet(other, 0);
    EXPECT_EQ(list.item(0), other);
    EXPECT_TRUE(list.containsStyleSheet(s));
    // Removal by index returns the sheet and gives ownership back to the test.
    EXPECT_EQ(list.removeStyleSheet(1ul), s);
    // Only one sheet is left, so index 5 is out of range. The failed insert must not keep the
    // sheet, because the test deletes it next and the list later deletes what it still holds.
    EXPECT_THROW(list.insertStyleSheet(s, 5), CSSListIndexError);
    delete s;
    EXPECT_EQ(list.getLength(), 1u);
}

TEST(StyleSheetTest, InsertAndDeleteRules)
{
    CSSStyleSheet* s = sheet();
    {
        RejectingParser rejecting;
        ParserScope scope(&rejecting);
        // The refused text adds nothing, which is why "a" can go in at index 0 of an empty list
        // below.
        EXPECT_EQ(s->insertRule(XPString("rect{}"), 0), CSSRuleList::kNoIndex);
    }

    FakeParser parser;
    ParserScope scope(&parser);
    EXPECT_EQ(s->insertRule(XPString("a"), 0), 0u);
    EXPECT_EQ(s->insertRule(XPString("b"), 1), 1u);  // at the length: appends
    // The rules are now c, a, b. Index 4 is past the length of 3 and throws, while index 3 would
    // still append.
    EXPECT_EQ(s->insertRule(XPString("c"), 0), 0u);
    EXPECT_THROW(s->insertRule(XPString("d"), 4), CSSListIndexError);  // the rule is not leaked
    EXPECT_EQ(s->insertRule(XPString("bogus"), 0), CSSRuleList::kNoIndex);
    CSSRuleList* rules = s->getCSSRules();
    ASSERT_EQ(rules->getLength(), 3u);
    EXPECT_EQ(str(rules->item(0)->getCSSText()), "c");
    EXPECT_EQ(str(rules->item(2)->getCSSText()), "b");

    s->deleteRule(0);
    EXPECT_EQ(str(rules->item(0)->getCSSText()), "a");
    // Deleting c leaves a, b. Index 2 equals the length, which insertion accepts as an append but
    // deletion refuses.
    EXPECT_THROW(s->deleteRule(2), CSSListIndexError);
    EXPECT_EQ(rules->getLength(), 2u);
    delete s;
}

TEST(StyleSheetTest, MergingRuleListsMovesEveryRule)
{
    auto* target = new CSSRuleList();
    target->appendRule(new CSSUnknownRule(XPString("1"), nullptr, nullptr));
    auto* source = new CSSRuleList();
    source->appendRule(new CSSUnknownRule(XPString("2"), nullptr, nullptr));
    source->appendRule(new CSSUnknownRule(XPString("3"), nullptr, nullptr));
    // Taking the addresses of both pointers lets the merge null them, so neither can be used or
    // deleted afterwards. The target's rule comes first, giving 1, 2, 3, and only the merged list
    // is left to delete.
    CSSRuleList* merged = CSSRuleList::MergeAndDeleteCSSRuleLists(&target, &source);
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(source, nullptr);
    ASSERT_EQ(merged->getLength(), 3u);
    EXPECT_EQ(str(merged->item(2)->getCSSText()), "3");
    delete merged;
}

TEST(CSSRuleTest, RulesKeepTheirTextAndBlocks)
{
    // Builds the selector list for "rect" by hand, so no parser is needed here.
    auto* selectors = new CSSSelectorList();
    auto* selector = new CSSSelector();
    selector->appendSimpleSelector(' ', new CSSSimpleSelector(XPString("rect"), nullptr));
    selectors->append(selector);
    auto* style = new CSSStyleDeclaration();
    auto* rule = new CSSStyleRule(selectors, style, XPString("rect{}"), nullptr, nullptr);
    EXPECT_EQ(style->getParentRule(), rule);
    EXPECT_EQ(rule->getType(), CSSRule::STYLE_RULE);
    EXPECT_EQ(rule->getClass(), 33);

    // Setting the selector text of a style rule changes nothing, and setting its CSS text replaces
    // only the stored text: the selectors still read "rect" after both calls.
    rule->setSelectorText(XPString("circle"));
    EXPECT_EQ(str(rule->getSelectorText()), "rect");
    rule->setCSSText(XPString("circle{}"));
    EXPECT_EQ(str(rule->getCSSText()), "circle{}");
    EXPECT_EQ(str(rule->getSelectorText()), "rect");

    // The block handed on no longer names the deleted rule as its parent.
    CSSStyleDeclaration* kept = CSSStyleRule::deleteAndReturnStyle(rule);
    // The same block comes back rather than a copy, and the test must now delete it.
    EXPECT_EQ(kept, style);
    EXPECT_EQ(kept->getParentRule(), nullptr);
    delete kept;

    CSSPageRule page(XPString(":first"), new CSSStyleDeclaration(), XPString("@page"), nullptr,
                     nullptr);
    // A page rule, unlike the style rule above, does take a new selector text.
    page.setSelectorText(XPString(":left"));
    EXPECT_EQ(str(page.getSelectorText()), ":left");
    EXPECT_EQ(page.getStyle()->getParentRule(), &page);

    CSSColorProfileRule profile(new CSSStyleDeclaration(), XPString(), nullptr, nullptr);
    EXPECT_EQ(profile.getType(), CSSRule::COLOR_PROFILE_RULE);
    EXPECT_EQ(profile.getClass(), 32);

    // Constructing an import rule does not load anything, so its sheet starts out null.
    CSSImportRule import(XPString("a.css"), media({"screen"}), XPString(), nullptr, nullptr);
    EXPECT_EQ(import.getStyleSheet(), nullptr);
}

TEST(CSSRuleTest, MediaRulesApplyToTheirMediaOrAll)
{
    // Names are compared exactly, so "Screen" does not match "screen". One match in the list is
    // enough, "all" matches a medium it does not name, and an empty list matches nothing.
    struct Case {
        std::initializer_list<const char*> media;
        const char* asked;
        bool applies;
    } cases[] = {
        {{"print"}, "screen", false},
        {{"print", "screen"}, "screen", true},
        {{"all"}, "print", true},
        {{}, "screen", false},
        {{"Screen"}, "screen", false},
    };
    for (const Case& c : cases) {
        CSSMediaRule rule(media(c.media), nullptr, XPString(), nullptr, nullptr);
        EXPECT_EQ(rule.AppliesToMedia(XPString(c.asked)), c.applies) << c.asked;
    }
    // A null media list behaves like the empty one: the rule does not apply.
    CSSMediaRule noMedia(nullptr, nullptr, XPString(), nullptr, nullptr);
    EXPECT_FALSE(noMedia.AppliesToMedia(XPString("screen")));
}

TEST(StyleRolesTest, DocumentAndLinkStyle)
{
    class Document : public DocumentStyle {
    public:
        void setPeer(int, void*, SOMPeerType) override {}
        void* getPeer(int) const override { return nullptr; }
        void* getThis() override { return this; }
        void cleanup() override {}
    };
    // The using declaration makes setStyleSheet public here so that the test can call it directly.
    class StyleElement : public LinkStyle {
    public:
        void setPeer(int, void*, SOMPeerType) override {}
        void* getPeer(int) const override { return nullptr; }
        void* getThis() override { return this; }
        void cleanup() override {}
        using LinkStyle::setStyleSheet;
    };
    // Declared before the element, the document is destroyed after it, so the sheet the element
    // points to outlives the element.
    Document document;
    EXPECT_EQ(document.getClass(), 30);
    document.getStyleSheetList()->appendStyleSheet(sheet());  // dies with the document
    StyleElement element;
    EXPECT_EQ(element.getClass(), 29);
    EXPECT_EQ(element.getStyleSheet(), nullptr);
    element.setStyleSheet(document.getStyleSheetList()->item(0));
    EXPECT_EQ(element.getStyleSheet(), document.getStyleSheetList()->item(0));
}
