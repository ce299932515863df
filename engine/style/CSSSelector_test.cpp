/*
 * Checks selectors against small SVG trees: specificity, text, combinators and each kind of
 * condition. Short helpers build a selector from names and modifiers, and matches() runs it
 * against one element and then deletes it. Most tests share a fixture tree whose text and comment
 * nodes lie between elements, so that sibling steps have something to skip. The later tests
 * compare the matcher with a plain recursive search over thousands of generated selectors, then
 * bound the work it does on deep trees and run it on a chain too long for recursion.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CSSSelector.h"
#include "CSSSelectorModifiers.h"
#include "StyleTestSupport.h"
#include "XPBranchWalk.h"
#include "XPComment.h"
#include "XPText.h"

using namespace styletest;

namespace {


// Builds simple selectors: name plus conditions.
struct Simple {
    // Both constructors are implicit so that nested braces such as {{"g"}, {"rect"}} turn into
    // parts without naming the type.
    Simple(const char* n) : name(n) {}
    Simple(const char* n, std::vector<CSSSimpleSelectorModifier*> m) : name(n), modifiers(m) {}

    // Only the pointer is kept, so the characters must outlive this object; the callers pass
    // string literals.
    const char* name;
    // Raw pointers whose ownership moves to the modifier list in simple(). A Simple with modifiers
    // may be turned into a selector only once, or two lists would delete the same objects.
    std::vector<CSSSimpleSelectorModifier*> modifiers;
};

CSSSimpleSelector* simple(const Simple& s)
{
    CSSSimpleSelectorModifierList* list = nullptr;
    // Without conditions the list stays null, which the simple selector accepts, so both the null
    // and the filled case get exercised.
    if (!s.modifiers.empty()) {
        list = new CSSSimpleSelectorModifierList();
        for (CSSSimpleSelectorModifier* m : s.modifiers)
            list->appendModifier(m);
    }
    return new CSSSimpleSelector(XPString(s.name), list);
}

// A selector from simple selectors and the combinators between them:
// chain({{"g"}, {"rect"}}, " ") reads "g rect".
CSSSelector* chain(const std::vector<Simple>& parts, const char* combinators = "")
{
    // The first part has no combinator of its own, so a space is passed and dropped. combinators[i
    // - 1] joins part i to the one before it, so the string needs at least one character fewer
    // than there are parts: three parts need two, as in "> ".
    auto* selector = new CSSSelector();
    for (size_t i = 0; i < parts.size(); ++i)
        selector->appendSimpleSelector(i == 0 ? ' ' : combinators[i - 1], simple(parts[i]));
    return selector;
}

CSSSimpleSelectorModifier* cls(const char* name)
{
    return new CSSClassSelector(XPString(name));
}

CSSSimpleSelectorModifier* id(const char* name)
{
    return new CSSIDSelector(XPString(name));
}

CSSSimpleSelectorModifier* attr(const char* name, const char* op, const char* value)
{
    return new CSSAttributeSelector(XPString(name), XPString(op), XPString(value));
}

CSSSimpleSelectorModifier* pseudo(unsigned long kind, const char* name, const char* param = "")
{
    // The three-argument constructor is used for every kind; for kinds other than the function
    // ones the parameter is neither printed nor compared.
    return new CSSPsuedoClassSelector(kind, XPString(name), XPString(param));
}

bool matches(CSSSelector* selector, const XPElement* element)
{
    // The selector is deleted here, so each call needs a freshly built one. The result is taken
    // first because the selector is gone by the return.
    const bool result = selector->elementIsSubject(element, CSSSelector::kLastPosition);
    delete selector;
    return result;
}

// <svg id="root"><g><g class="inner"><rect/>text<!--c--><circle/></g></g><rect/></svg>
class SelectorTest : public ::testing::Test {
protected:
    SelectorTest()
    {
        svg = document.element("svg", &document);
        svg->setAttribute(XPString("id"), XPString("root"));
        outer = document.element("g", svg);
        inner = document.element("g", outer);
        inner->setAttribute(XPString("class"), XPString("inner"));
        deepRect = document.element("rect", inner);
        // The text and the comment stand between the rect and the circle, so "rect + circle" holds
        // only if the matcher skips both.
        inner->appendXPChild(document.createTextNode(XPString("text")));
        inner->appendXPChild(document.createComment(XPString("c")));
        circle = document.element("circle", inner);
        topRect = document.element("rect", svg);
    }

    SVGTestDocument document;
    XPElement* svg;
    XPElement* outer;
    XPElement* inner;
    XPElement* deepRect;
    XPElement* circle;
    XPElement* topRect;
};

} // namespace

TEST_F(SelectorTest, Specificity)
{
    // Expected weights are sums: rect.red is 1 + 256 = 257, "g rect:first-child" is 1 + 1 + 256 =
    // 258, and the last case is one id, two conditions of 256 and one name. "*" and the empty name
    // add nothing.
    struct Case {
        CSSSelector* selector;
        unsigned long specificity;
    } cases[] = {
        {chain({{"*"}}), 0},
        {chain({{""}}), 0},
        {chain({{"rect"}}), 1},
        {chain({{"", {id("a")}}}), 65536},
        {chain({{"rect", {cls("red")}}}), 257},
        {chain({{"g"}, {"rect", {pseudo(CSSPsuedoClassSelector::kFirstChild, "first-child")}}},
               " "),
         258},
        {chain({{"rect", {attr("x", "=", "1"), cls("a"), id("b")}}}), 65536 + 512 + 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.selector->getSpecificity(), c.specificity) << str(c.selector->getText());
        delete c.selector;
    }
}

TEST_F(SelectorTest, SelectorListReportsTheBestMatchingSpecificity)
{
    CSSSelectorList list;
    list.append(chain({{"rect"}}));
    list.append(chain({{"", {id("root")}}}));
    list.append(chain({{"rect", {cls("nope")}}}));
    EXPECT_EQ(str(list.getText()), "rect , #root , rect.nope");

    svg->setAttribute(XPString("class"), XPString("x"));
    topRect->setAttribute(XPString("id"), XPString("root"));
    // 99 is no possible answer here, so a call that failed to write the result would show.
    unsigned long specificity = 99;
    // The element meets both "rect" (1) and "#root" (65536), and the larger must win even though
    // it is not the first match. deepRect meets only "rect", and the circle none, which must reset
    // the value to 0.
    EXPECT_TRUE(list.elementIsSubject(topRect, &specificity));
    EXPECT_EQ(specificity, 65536u);
    EXPECT_TRUE(list.elementIsSubject(deepRect, &specificity));
    EXPECT_EQ(specificity, 1u);
    EXPECT_FALSE(list.elementIsSubject(circle, &specificity));
    EXPECT_EQ(specificity, 0u);
}

TEST_F(SelectorTest, Combinators)
{
    // Descendant: any depth, every ancestor tried.
    EXPECT_TRUE(matches(chain({{"svg"}, {"rect"}}, " "), deepRect));
    // The two g parts must land on two different ancestors, the inner and the outer g.
    EXPECT_TRUE(matches(chain({{"g"}, {"g"}, {"rect"}}, "  "), deepRect));
    EXPECT_TRUE(matches(chain({{"svg"}, {"g"}, {"rect"}}, "  "), deepRect));
    // The only element above topRect is the svg; the g beside it is a sibling and must not count.
    EXPECT_FALSE(matches(chain({{"g"}, {"rect"}}, " "), topRect));
    EXPECT_FALSE(matches(chain({{"circle"}, {"rect"}}, " "), deepRect));
    // Backtracking: the nearest g's parent is not the svg, the outer g's is.
    EXPECT_TRUE(matches(chain({{"svg"}, {"g"}, {"rect"}}, "> "), deepRect));

    // Child: only the parent element counts; the root's parent is the document.
    EXPECT_TRUE(matches(chain({{"g"}, {"rect"}}, ">"), deepRect));
    // The svg is an ancestor of deepRect but not its parent, which is where child and descendant
    // part ways.
    EXPECT_FALSE(matches(chain({{"svg"}, {"rect"}}, ">"), deepRect));
    EXPECT_TRUE(matches(chain({{"svg"}, {"rect"}}, ">"), topRect));
    EXPECT_FALSE(matches(chain({{"svg"}, {"svg"}}, ">"), svg));
    // Even "*" must not match the document node above the root.
    EXPECT_FALSE(matches(chain({{"*"}, {"svg"}}, " "), svg));
    EXPECT_TRUE(matches(chain({{"svg"}}), svg));

    // Adjacent sibling: the nearest preceding element, text and comments skipped.
    EXPECT_TRUE(matches(chain({{"rect"}, {"circle"}}, "+"), circle));
    // A g encloses the circle, but the element just before it is the rect, so the sibling step
    // must fail.
    EXPECT_FALSE(matches(chain({{"g"}, {"circle"}}, "+"), circle));
    EXPECT_TRUE(matches(chain({{"g"}, {"rect"}}, "+"), topRect));
    EXPECT_FALSE(matches(chain({{"rect"}, {"rect"}}, "+"), deepRect));

    // An unknown combinator never matches.
    EXPECT_FALSE(matches(chain({{"g"}, {"rect"}}, "~"), deepRect));
    // A selector without any simple selector has no subject and matches nothing.
    EXPECT_FALSE(matches(new CSSSelector(), deepRect));
}

TEST_F(SelectorTest, NamesAreExactAndFirstChildSkipsNonElements)
{
    EXPECT_FALSE(matches(chain({{"RECT"}}), deepRect));
    EXPECT_TRUE(matches(chain({{"*"}}), deepRect));

    // A lambda rather than one shared selector, because matches() deletes what it is given.
    auto firstChild = [] {
        return chain({{"", {pseudo(CSSPsuedoClassSelector::kFirstChild, "first-child")}}});
    };
    EXPECT_TRUE(matches(firstChild(), deepRect));
    EXPECT_TRUE(matches(firstChild(), svg));  // the root is its document's first child
    EXPECT_FALSE(matches(firstChild(), circle));  // only text and a comment between, but a rect before
    EXPECT_FALSE(matches(firstChild(), topRect));

    // The tree is built apart from the fixture: text comes first inside the rect, yet the circle
    // is still its first element.
    XPElement* lone = document.element("rect");
    lone->appendXPChild(document.createTextNode(XPString("t")));
    XPElement* afterText = document.element("circle", lone);
    EXPECT_TRUE(matches(firstChild(), afterText));
}

TEST_F(SelectorTest, AttributeConditions)
{
    struct Case {
        const char* op;
        const char* wanted;
        const char* actual;  // null: attribute absent
        bool match;
    } cases[] = {
        {"", "", "anything", true},
        {"", "", nullptr, false},
        {"=", "a", "a", true},
        {"=", "a", "A", false},
        {"~=", "red", "red blue", true},
        {"~=", "blue", "  red   blue ", true},
        {"~=", "red", "red\tblue", false},  // only the space separates words
        {"~=", "re", "red", false},
        {"|=", "en", "en", true},
        {"|=", "en", "en-US", true},
        {"|=", "en-US", "en-US", true},
        {"|=", "en-US", "en-US-x", true},
        {"|=", "en", "english", false},
        {"|=", "en-US", "en", false},
        {"^=", "a", "a", false},  // no usable operator
    };
    for (const Case& c : cases) {
        // Each case gets its own element, so an attribute from an earlier case cannot leak into
        // the one that expects it absent.
        XPElement* e = document.element("rect", svg);
        if (c.actual != nullptr)
            e->setAttribute(XPString("lang"), XPString(c.actual));
        EXPECT_EQ(matches(chain({{"", {attr("lang", c.op, c.wanted)}}}), e), c.match)
            << "[lang" << c.op << c.wanted << "] on " << (c.actual ? c.actual : "(none)");
    }

    inner->setAttribute(XPString("class"), XPString("red blue"));
    EXPECT_TRUE(matches(chain({{"g", {cls("red"), cls("blue")}}}), inner));
    // All conditions must hold: "red" is there, "green" is not, and one failure is enough.
    EXPECT_FALSE(matches(chain({{"g", {cls("red"), cls("green")}}}), inner));
    EXPECT_TRUE(matches(chain({{"", {id("root")}}}), svg));
    EXPECT_FALSE(matches(chain({{"", {id("root")}}}), outer));

    // Attributes in a namespace do not take part.
    XPElement* e = document.element("rect", svg);
    // The name ends in "space", so the quick look at the records cannot rule it out. This reaches
    // the namespace lookup, which must say no.
    e->setAttributeNS(XPString(kXMLNamespaceURI), XPString("xml:space"), XPString("keep"));
    EXPECT_FALSE(matches(chain({{"", {attr("space", "", "")}}}), e));
}

TEST_F(SelectorTest, PseudoClasses)
{
    auto lang = [] {
        return chain({{"", {pseudo(CSSPsuedoClassSelector::kLang, "lang", "en")}}});
    };
    const XPString xmlLang("xml:lang");
    const XPString xmlNS(kXMLNamespaceURI);
    svg->setAttributeNS(xmlNS, xmlLang, XPString("en"));
    inner->setAttributeNS(xmlNS, xmlLang, XPString("fr"));
    EXPECT_TRUE(matches(lang(), deepRect));  // fr nearer, en further up
    // The whole value is compared, so "en-GB" does not answer to "en" here, unlike the "|="
    // operator. With "fr" nearer, no ancestor is left to match.
    svg->setAttributeNS(xmlNS, xmlLang, XPString("en-GB"));
    EXPECT_FALSE(matches(lang(), deepRect));
    XPElement* detached = document.element("rect");
    // An element without a parent must end the walk up the tree and give false.
    EXPECT_FALSE(matches(lang(), detached));

    XPElement* link = document.element("a", svg);
    EXPECT_TRUE(matches(chain({{"", {pseudo(CSSPsuedoClassSelector::kLink, "link")}}}), link));
    EXPECT_FALSE(matches(chain({{"", {pseudo(CSSPsuedoClassSelector::kLink, "link")}}}), topRect));
    // These are the kinds other than first-child, link and lang. They are tried on an element that
    // does match as a link, so a kind falling into the wrong case would show up.
    for (unsigned long kind : {0ul, 1ul, 4ul, 5ul, 6ul, 7ul})
        EXPECT_FALSE(matches(chain({{"", {pseudo(kind, "hover")}}}), link)) << kind;
}

TEST_F(SelectorTest, Texts)
{
    struct Case {
        CSSSelector* selector;
        const char* text;
    } cases[] = {
        {chain({{"g"}, {"rect"}}, " "), "g rect"},
        {chain({{"g"}, {"rect"}}, ">"), "g > rect"},
        {chain({{"g"}, {"rect"}}, "+"), "g + rect"},
        {chain({{"", {cls("red")}}}), ".red"},
        {chain({{"", {id("a")}}}), "#a"},
        {chain({{"rect",
                 {attr("x", "", ""), attr("x", "=", "1"), attr("x", "~=", "2"),
                  attr("x", "|=", "3")}}}),
         "rect[x][x=\"1\"][x~=\"2\"][x|=\"3\"]"},
        {chain({{"", {pseudo(CSSPsuedoClassSelector::kFirstChild, "first-child")}}}),
         ":first-child"},
        {chain({{"", {pseudo(CSSPsuedoClassSelector::kLang, "lang", "en")}}}), ":lang(en)"},
        {new CSSSelector(), ""},
    };
    // The selectors in the table are plain pointers, so the loop deletes each one after comparing
    // its text.
    for (const Case& c : cases) {
        EXPECT_EQ(str(c.selector->getText()), c.text);
        delete c.selector;
    }
    CSSSelector* s = chain({{"g"}, {"rect"}}, ">");
    // The length counts combinators too: g, ">" and rect make 3.
    EXPECT_EQ(s->getListLength(), 3u);
    delete s;
}

namespace {

// The matching rule written out as the plain recursive search over every
// ancestor, to compare the real matcher with.
bool referenceMatch(const std::vector<std::string>& names, const std::string& combinators,
                    const XPElement* e, size_t k)
{
    // Null stands for "no such element", so the steps below can pass on whatever they find without
    // testing it. names[k] is tested against e itself before anything to its left.
    if (e == nullptr || (names[k] != "*" && str(e->getLocalName()) != names[k]))
        return false;
    if (k == 0)
        return true;
    auto element = [](const XPNode* n) {
        return n && n->getNodeType() == ELEMENT_NODE ? static_cast<const XPElement*>(n) : nullptr;
    };
    // combinators[k - 1] lies between names[k - 1] and names[k]. For "svg > g rect" on deepRect,
    // the inner g is tried first and fails because its parent is the outer g; the loop goes on to
    // the outer g, whose parent is the svg, and succeeds.
    switch (combinators[k - 1]) {
    case ' ':
        // Trying every ancestor, not just the nearest that fits, makes this a full search. Its
        // cost can grow steeply with depth, which the small fixture keeps in check.
        for (const XPNode* a = e->getParentNode(); a && a != e->getXPOwnerDocument();
             a = a->getParentNode()) {
            if (referenceMatch(names, combinators, element(a), k - 1))
                return true;
        }
        return false;
    case '>':
        return referenceMatch(names, combinators, element(e->getParentNode()), k - 1);
    default: {
        const XPNode* s = e->getPreviousSibling();
        // Only the nearest preceding element is a candidate, so there is no second try if it
        // fails.
        while (s && s->getNodeType() != ELEMENT_NODE)
            s = s->getPreviousSibling();
        return referenceMatch(names, combinators, element(s), k - 1);
    }
    }
}

// Counts how often matching looks at a simple selector that carries it;
// it matches every element, so it changes no answer.
class CountingModifier : public CSSSimpleSelectorModifier {
public:
    // The counter is held by reference, so several modifiers can add to one total; it must outlive
    // the selectors that carry them.
    explicit CountingModifier(unsigned long& count) : m_count(count) {}
    unsigned long getType() const override { return kPsuedoClassModifier; }
    XPString getText() const override { return XPString(); }
    bool elementIsSubject(const XPElement*) const override
    {
        ++m_count;
        return true;
    }
    // No weight and no text, so apart from counting the modifier leaves the selector as it was.
    unsigned long getSpecificity() const override { return 0; }

private:
    unsigned long& m_count;
};

} // namespace

// Every selector of up to four simple selectors over a few names, with
// every mix of combinators, answers for every element of the fixture as
// the full backtracking search does.
TEST_F(SelectorTest, CombinatorsAnswerAsTheFullSearchDoes)
{
    // More branches and repeated names than the fixture has, so that the
    // nearest candidate often is not the one that works.
    XPElement* side = document.element("g", svg);
    XPElement* sideRect = document.element("rect", side);
    document.element("circle", side);
    // A g inside a rect inside a g gives chains such as "g > rect g rect", which the fixture alone
    // cannot satisfy.
    XPElement* nested = document.element("g", sideRect);
    document.element("rect", nested);

    std::vector<const XPElement*> elements;
    // The walk starts at the document so that the root is included; the type test keeps the
    // document itself, text and comments out of the list.
    for (XPNode* n = &document; n; n = XPNextInBranch(n, &document, true)) {
        if (n->getNodeType() == ELEMENT_NODE)
            elements.push_back(static_cast<const XPElement*>(n));
    }
    const char* const names[] = {"g", "rect", "svg", "*", "circle"};
    const char kinds[] = {' ', '>', '+'};
    unsigned matched = 0;
    for (size_t count = 1; count <= 4; ++count) {
        // There are 5^count names times 3^(count - 1) combinators: 5, 75, 1125 and 16875 selectors
        // for counts 1 to 4.
        size_t combinations = 1;
        for (size_t i = 0; i < count; ++i)
            combinations *= 5;
        for (size_t i = 1; i < count; ++i)
            combinations *= 3;
        for (size_t code = 0; code < combinations; ++code) {
            // The code is read as digits, names in base 5 first and then combinators in base 3, so
            // each number gives a different selector. With count 2, code 32 gives 32 % 5 = 2
            // (svg), then 6 % 5 = 1 (rect), then 1 % 3 = 1 (">"): "svg > rect".
            size_t rest = code;
            std::vector<std::string> parts;
            std::string combinators;
            std::vector<Simple> simples;
            for (size_t i = 0; i < count; ++i) {
                const char* name = names[rest % 5];
                rest /= 5;
                parts.push_back(name);
                simples.push_back(Simple(name));
            }
            for (size_t i = 1; i < count; ++i) {
                combinators += kinds[rest % 3];
                rest /= 3;
            }
            // Held by a smart pointer because ASSERT_EQ returns from the test on failure, which
            // would skip a plain delete.
            std::unique_ptr<CSSSelector> selector(chain(simples, combinators.c_str()));
            for (const XPElement* e : elements) {
                const bool expected = referenceMatch(parts, combinators, e, count - 1);
                ASSERT_EQ(expected, selector->elementIsSubject(e, CSSSelector::kLastPosition))
                    << str(selector->getText()) << " on " << str(e->getLocalName());
                matched += expected ? 1 : 0;
            }
        }
    }
    // Agreement alone would prove little if both sides nearly always said no, so a good share of
    // real matches is required.
    EXPECT_GT(matched, 1000u);
}

// A selector of many descendant combinators against a deep chain of the
// names it asks for: each simple selector is looked at a bounded number of
// times, whether the selector matches or fails at its far end.
TEST(SelectorMatching, DescendantChainsLookAtEachAncestorOnce)
{
    // Ten g parts can be placed on 20 nested g elements in 184756 ways, and 15 on 30 in over 155
    // million, so a search that retried placements would far exceed the bound below.
    struct Case {
        int depth;
        int gs;
    } const cases[] = {{20, 10}, {30, 15}};
    for (const Case& c : cases) {
        SVGTestDocument document;
        XPElement* g = document.element("svg", &document);
        for (int i = 0; i < c.depth; ++i)
            g = document.element("g", g);
        XPElement* rect = document.element("rect", g);

        // No element is named "x", so that selector fails only after all the g parts have found a
        // place, the costliest case for a backtracking search. "svg" succeeds at the root.
        for (const char* first : {"x", "svg"}) {
            unsigned long looks = 0;
            std::unique_ptr<CSSSelector> selector(new CSSSelector());
            selector->appendSimpleSelector(' ', simple(Simple(first)));
            for (int i = 0; i < c.gs; ++i)
                selector->appendSimpleSelector(' ', simple(Simple("g", {new CountingModifier(looks)})));
            selector->appendSimpleSelector(' ', simple(Simple("rect")));
            EXPECT_EQ(std::string(first) == "svg",
                      selector->elementIsSubject(rect, CSSSelector::kLastPosition));
            // The rect has depth g elements and the svg above it, so depth + 1 is one look per
            // ancestor: 21 and 31. The counter is shared by all g parts, so this bounds their
            // total, not each one.
            EXPECT_LE(looks, static_cast<unsigned long>(c.depth + 1)) << first << " " << c.depth;
        }
    }
}

// Deeper than the stack could take one call per combinator or per level.
TEST(SelectorMatching, HugeSelectorsAgainstHugeTreesFinish)
{
    const int depth = 200000;
    SVGTestDocument document;
    XPElement* deepest = document.element("g", &document);
    // Counting starts at 1 because the root is already one g, which gives exactly depth nested
    // elements.
    for (int i = 1; i < depth; ++i)
        deepest = document.element("g", deepest);

    struct Case {
        const char* first;
        char combinator;
        bool expected;
    } const cases[] = {{"g", ' ', true}, {"x", ' ', false}, {"g", '>', true}, {"x", '>', false}};
    for (const Case& c : cases) {
        std::unique_ptr<CSSSelector> selector(new CSSSelector());
        selector->appendSimpleSelector(' ', simple(Simple(c.first)));
        // The selector has as many parts as the tree has levels, so each part must take its own
        // level and the first one can only land on the root. With "g" there it just fits; with "x"
        // it fails at the very last step.
        for (int i = 1; i < depth; ++i)
            selector->appendSimpleSelector(c.combinator, simple(Simple("g")));
        EXPECT_EQ(c.expected, selector->elementIsSubject(deepest, CSSSelector::kLastPosition))
            << c.first << " '" << c.combinator << "'";
    }
}
