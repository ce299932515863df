/*
 * Tests how declarations are weighed against each other, which style sheets take part, in what
 * order matching blocks are collected, and how the record lists find entries by name. Small
 * helpers build sheets, rules and "fill" declarations, so each test can state its case as a table
 * of inputs and expected results. The cascade's records borrow the blocks they refer to, so the
 * tests keep blocks and sheets alive until the last check that reads them.
 */
#include <gtest/gtest.h>

#include "CSSCascade.h"
#include "CSSPropertyDeclaration.h"
#include "CSSRuleList.h"
#include "CSSRules.h"
#include "CSSSelector.h"
#include "CSSSelectorModifiers.h"
#include "CSSStyleDeclaration.h"
#include "MediaList.h"
#include "StyleSheet.h"
#include "StyleSheetList.h"
#include "StyleTestSupport.h"

using namespace styletest;

namespace {

typedef CSSStyleDeclarationContainer Container;

// An empty list of names still gives a MediaList object, which is a different case from passing a
// null list to sheet().
MediaList* media(std::initializer_list<const char*> names)
{
    auto* list = new MediaList();
    for (const char* name : names)
        list->appendMedium(XPString(name));
    return list;
}

CSSStyleSheet* sheet(MediaList* mediaList, CSSRuleList* rules)
{
    return new CSSStyleSheet(false, nullptr, nullptr, nullptr, XPString(), XPString(), mediaList,
                             rules);
}

// A rule "name{}" or "#id{}" whose block is `style`.
CSSStyleRule* rule(const char* name, const char* id, CSSStyleDeclaration* style)
{
    // Without an id the selector gets a null modifier list, not an empty one. An empty name with
    // an id stands for "#id", which the collecting test expects to have specificity 65536.
    CSSSimpleSelectorModifierList* modifiers = nullptr;
    if (id != nullptr) {
        modifiers = new CSSSimpleSelectorModifierList();
        modifiers->appendModifier(new CSSIDSelector(XPString(id)));
    }
    auto* selector = new CSSSelector();
    selector->appendSimpleSelector(' ', new CSSSimpleSelector(XPString(name), modifiers));
    auto* selectors = new CSSSelectorList();
    selectors->append(selector);
    return new CSSStyleRule(selectors, style, XPString(), nullptr, nullptr);
}

CSSPropertyDeclaration* fill(const char* value, const char* priority = "")
{
    return new CSSPropertyDeclaration(XPString("fill"), new CSSValue(CSS_IDENT, XPString(value)),
                                      XPString(priority));
}

} // namespace

// Covers both origins with and without importance. The last two rows show that the case of the
// priority is ignored and that an unknown priority counts as none.
TEST(CSSCascadeTest, WeightsByOriginAndPriority)
{
    struct Case {
        unsigned long origin;
        const char* priority;
        unsigned long weight;
    } cases[] = {
        {Container::kUserOrigin, "", 2},
        {Container::kDocumentOrigin, "", 3},
        {Container::kDocumentOrigin, "important", 7},
        {Container::kUserOrigin, "important", 10},
        {Container::kDocumentOrigin, "IMPORTANT", 7},
        {Container::kDocumentOrigin, "urgent", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Container::WeightCalculationFromOriginAndPriority(c.origin, XPString(c.priority)),
                  c.weight)
            << c.origin << " " << c.priority;
}

// Feeds declarations of one property into the cascade step by step and checks the value in force
// after each. In the first scenario the weights run 2, 3, 7, 10, 7: the last step loses to the
// important user declaration although it comes later and has specificity 65536 against 0. In the
// second the weight stays at 3, so specificity decides, and the second declaration with 257
// replaces the first.
TEST(CSSCascadeTest, HighestWeightWinsAndLaterDeclarationsWinTies)
{
    struct Step {
        Container::OriginType origin;
        unsigned long specificity;
        const char* value;
        const char* priority;
        const char* winner;  // the value in force afterwards
    };
    const std::vector<std::vector<Step>> scenarios = {
        // A document declaration beats a user one; an important user one beats both.
        {{Container::kUserOrigin, 1, "user", "", "user"},
         {Container::kDocumentOrigin, 0, "doc", "", "doc"},
         {Container::kDocumentOrigin, 65536, "doc-important", "important", "doc-important"},
         {Container::kUserOrigin, 0, "user-important", "important", "user-important"},
         {Container::kDocumentOrigin, 65536, "late-important", "important", "user-important"}},
        // Equal weight: specificity decides, and the later of equals wins.
        {{Container::kDocumentOrigin, 257, "specific", "", "specific"},
         {Container::kDocumentOrigin, 1, "general", "", "specific"},
         {Container::kDocumentOrigin, 257, "later", "", "later"}},
    };
    // Entering a declaration with the id of its property weighs it the
    // same, and the entry keeps the id through every replacement.
    for (const long id : {-1L, 42L}) {
        for (const std::vector<Step>& steps : scenarios) {
            // Starts empty for each scenario, so no winner carries over from the one before.
            CSSExtendedPropertyDeclarationList result;
            std::vector<CSSStyleDeclaration*> blocks;
            for (const Step& step : steps) {
                // Each step gets its own block, kept until the scenario ends, because the entry in
                // result may still point at a declaration from an earlier step.
                auto* block = new CSSStyleDeclaration();
                block->appendPropertyDeclaration(fill(step.value, step.priority));
                blocks.push_back(block);
                // Lives for this step only, while result goes on. The entry holds its own
                // specificity and origin, so later steps can still compare against them.
                Container container(block, step.specificity, step.origin);
                // A negative id stands for the call without one, where the entry must report the
                // default of -1.
                if (id < 0)
                    CSSCascade::cascadeDeclaration(result, container, block->getPropertyDeclaration(0ul));
                else
                    CSSCascade::cascadeDeclaration(result, container, block->getPropertyDeclaration(0ul), id);
                // Every step sets "fill", so a replacement must reuse the entry and not add a
                // second. The assertion also guards the lookups below, which dereference the
                // result.
                ASSERT_EQ(result.getLength(), 1u);
                EXPECT_EQ(str(result.item(XPString("fill"))->getDeclaration()->getValue()), step.winner)
                    << "after " << step.value;
                EXPECT_EQ(result.item(0ul)->getPropertyId(), id);
            }
            // The entries do not own their declarations, so the blocks can go while result still
            // exists, as long as it is not read again.
            for (CSSStyleDeclaration* block : blocks)
                delete block;
        }
    }
}

// A sheet takes part if any of its media is the wanted one or "all", or if it names no media.
// Being disabled overrides a matching medium.
TEST(CSSCascadeTest, SheetsTakePartByAnyOfTheirMediaUnlessDisabled)
{
    struct Case {
        std::initializer_list<const char*> media;
        bool disabled;
        bool takesPart;
    } cases[] = {
        {{}, false, true},
        {{"screen"}, false, true},
        {{"print", "screen"}, false, true},  // not only the first medium counts
        {{"print", "all"}, false, true},
        {{"print", "aural"}, false, false},
        {{"screen"}, true, false},
    };
    for (const Case& c : cases) {
        CSSStyleSheet* s = sheet(media(c.media), nullptr);
        s->setDisabled(c.disabled);
        EXPECT_EQ(CSSCascade::sheetTakesPart(s, XPString("screen")), c.takesPart)
            << str(s->getMedia()->getMediaText()) << (c.disabled ? " disabled" : "");
        delete s;
    }
    // A sheet with no media list at all is treated like one whose list is empty.
    CSSStyleSheet* withoutMedia = sheet(nullptr, nullptr);
    EXPECT_TRUE(CSSCascade::sheetTakesPart(withoutMedia, XPString("screen")));
    delete withoutMedia;
}

// Builds one sheet of matching and non-matching rules, a disabled sheet, a user sheet and two
// blocks passed directly, then checks which blocks are collected for a rect with id "a", and in
// what order.
TEST(CSSCascadeTest, CollectsMatchingBlocksInCascadeOrder)
{
    SVGTestDocument document;
    XPElement* svg = document.element("svg", &document);
    XPElement* target = document.element("rect", svg);
    target->setAttribute(XPString("id"), XPString("a"));

    auto* byName = new CSSStyleDeclaration();
    auto* inScreenRule = new CSSStyleDeclaration();
    auto* inPrintRule = new CSSStyleDeclaration();
    auto* other = new CSSStyleDeclaration();
    auto* rules = new CSSRuleList();
    rules->appendRule(rule("rect", nullptr, byName));
    // Does not match the rect, so this block must not show up in the result.
    rules->appendRule(rule("circle", nullptr, other));
    auto* screenRules = new CSSRuleList();
    screenRules->appendRule(rule("", "a", inScreenRule));
    // Counts for "screen" although "print" comes first; the rule for print alone, added next, must
    // be left out.
    rules->appendRule(new CSSMediaRule(media({"print", "screen"}), screenRules, XPString(),
                                       nullptr, nullptr));
    auto* printRules = new CSSRuleList();
    printRules->appendRule(rule("rect", nullptr, inPrintRule));
    rules->appendRule(
        new CSSMediaRule(media({"print"}), printRules, XPString(), nullptr, nullptr));
    // Contributes no block, so the collection has to pass over it without disturbing the rules
    // around it.
    rules->appendRule(new CSSImportRule(XPString("x.css"), nullptr, XPString(), nullptr, nullptr));

    auto* disabledBlock = new CSSStyleDeclaration();
    auto* disabledRules = new CSSRuleList();
    disabledRules->appendRule(rule("rect", nullptr, disabledBlock));
    CSSStyleSheet* disabled = sheet(nullptr, disabledRules);
    disabled->setDisabled(true);

    StyleSheetList sheets;
    sheets.appendStyleSheet(sheet(media({"print", "screen"}), rules));
    sheets.appendStyleSheet(disabled);

    auto* userBlock = new CSSStyleDeclaration();
    auto* userRules = new CSSRuleList();
    userRules->appendRule(rule("", "a", userBlock));
    CSSStyleSheet* user = sheet(nullptr, userRules);

    // The list deletes its containers but not the blocks, so blocks on the stack can be passed.
    CSSStyleDeclaration styleAttribute;
    CSSStyleDeclaration presentation;
    CSSStyleDeclarationContainerList list;
    CSSCascade::appendSelectingDeclarations(list, target, &styleAttribute, &presentation, &sheets,
                                            user, XPString("screen"));

    // Presentation attributes come first, then the sheet's rules, the user sheet and the style
    // attribute. The last three share specificity 65536. Since the later of equals wins, the style
    // attribute beats the "#a" rule of the same origin by coming after it.
    struct Expected {
        CSSStyleDeclaration* block;
        unsigned long specificity;
        Container::OriginType origin;
    } expected[] = {
        {&presentation, 0, Container::kDocumentOrigin},
        {byName, 1, Container::kDocumentOrigin},
        {inScreenRule, 65536, Container::kDocumentOrigin},
        {userBlock, 65536, Container::kUserOrigin},
        {&styleAttribute, 65536, Container::kDocumentOrigin},
    };
    // The loop uses the same index for both sequences, so their lengths must agree before it runs.
    ASSERT_EQ(list.getLength(), sizeof expected / sizeof expected[0]);
    for (unsigned long i = 0; i < list.getLength(); ++i) {
        EXPECT_EQ(list.item(i)->getDeclaration(), expected[i].block) << i;
        EXPECT_EQ(list.item(i)->getSpecificity(), expected[i].specificity) << i;
        EXPECT_EQ(list.item(i)->getOrigin(), expected[i].origin) << i;
    }

    // Re-enabling the sheet brings its rules back.
    disabled->setDisabled(false);
    CSSStyleDeclarationContainerList again;
    // Null for both blocks and the user sheet leaves only the rules of the listed sheets.
    CSSCascade::appendSelectingDeclarations(again, target, nullptr, nullptr, &sheets, nullptr,
                                            XPString("screen"));
    // The blocks follow sheet order and are not sorted by specificity: the re-enabled "rect" rule,
    // with specificity 1, stands last, after the "#a" rule with 65536.
    ASSERT_EQ(again.getLength(), 3u);
    EXPECT_EQ(again.item(2)->getDeclaration(), disabledBlock);
    // The user sheet was never put into sheets, so it is deleted here. Both lists still hold
    // containers, but destroying those does not touch the blocks.
    delete user;
}

// Checks lookup by name in both record lists, including that a name differing only in case finds
// nothing.
TEST(CSSCascadeTest, RecordListsFindByExactPropertyName)
{
    auto* expansion = new CSSShorthandExpansionList();
    expansion->append(new CSSPropertyDeclaration(XPString("marker-start"), nullptr, XPString()));
    expansion->append(new CSSPropertyDeclaration(XPString("marker-end"), nullptr, XPString()));
    EXPECT_EQ(expansion->item(XPString("marker-end")), expansion->item(1ul));
    EXPECT_EQ(expansion->item(XPString("Marker-end")), nullptr);

    CSSExtendedPropertyDeclarationList result;
    result.appendExpansion(expansion);  // kept alive for the entries that point into it
    // The entry borrows a declaration that the expansion owns, and result deletes its entries
    // before its expansions.
    result.append(new CSSExtendedPropertyDeclaration(expansion->item(0ul), 3, 3));
    EXPECT_EQ(result.item(XPString("marker-start"))->getSpecificity(), 3u);
    // The expansion holds "marker-end", but the search covers only entries, and none was appended
    // for it.
    EXPECT_EQ(result.item(XPString("marker-end")), nullptr);
}
