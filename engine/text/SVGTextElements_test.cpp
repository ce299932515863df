// The text content elements in documents: their types and classes, the
// span role (text element, enabling, span children), the character walk,
// find, setText, change propagation, font subscriptions, the draw record
// and the parent tree of its elements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutTestSupport.h"
#include "LoadedDocumentTestSupport.h"
#include "SVGDrawTextContainerElement.h"
#include "SVGDrawTextNode.h"
#include "SVGLeftOutContent.h"
#include "SVGStructureElementMakers.h"
#include "SVGTextAccumulator.h"
#include "SVGTextDrawRecord.h"
#include "SVGTextElementMakers.h"
#include "SVGTextSelectionData.h"
#include "SVGTextUDirectoryEntry.h"
#include "SVGZygPort.h"
#include "Subject.h"
#include "XPUString.h"

namespace {

// A null span gives "(none)", so an event without a span still prints readably. The std::string is
// built before the temporary behind c_str() goes away.
std::string idOf(const SVGGenericTextSpan* span)
{
    return span ? span->getSVGElementImpl()->getId().c_str() : "(none)";
}

// The ids along a parent-link chain: "s<t" for s's link under t's.
std::string chainOf(const CParentLink* link)
{
    // The chain runs from the innermost link outwards, so u inside s inside t reads "u<s<t". The
    // cast needs every parent to be an SVGElementImpl; a null parent shows as "?".
    std::string chain;
    for (; link; link = link->next) {
        // The separator goes before every id once something has been written. An outermost element
        // with an empty id therefore leaves a trailing "<", as in "u<s<t<", while an empty id at
        // the innermost end leaves no trace.
        if (!chain.empty())
            chain += "<";
        const auto* element = static_cast<const SVGElementImpl*>(link->parent);
        chain += element ? element->getId().c_str() : "?";
    }
    return chain;
}

// Writes down what the walk hands over; keeps every character.
class RecordingAccumulator : public SVGTextAccumulator {
public:
    void start(SVGPort* port, SVGGenericTextSpan* span, const CParentLink* link) override
    {
        events.push_back("start " + chainOf(link));
        // A mismatch goes into the event list as an entry of its own, so comparing or counting the
        // events catches it. Walks without a port skip the check.
        if (port && port->getDrawTreeParentLink() != link)
            events.push_back("(the port's link is not the span's)");
    }
    int append(SVGGenericTextSpan* span, const CParentLink*, const XPUString& text,
               int offset) override
    {
        events.push_back(idOf(span) + " '" + text.utf8_str() + "' @" + std::to_string(offset));
        // The result tells the walk how many characters were taken, and later offsets build on it:
        // after 'a' @0 the next piece comes @1. Returning less than the full length would shift
        // every offset that the tests expect.
        return static_cast<int>(text.unicodeLength());
    }
    void finish(SVGGenericTextSpan* span, const CParentLink*) override
    {
        events.push_back("finish " + idOf(span));
    }

    std::vector<std::string> events;
};

// Fixture for documents with text in them. The makers must be registered before a test calls
// load(), because the factories decide then which class an element gets, so this happens in the
// constructor.
class TextElements : public svgtest::LoadedDocumentTest {
protected:
    TextElements()
    {
        SVGRegisterStructureElementMakers();
        SVGRegisterTextElementMakers();
    }
    ~TextElements() override
    {
        // The base class would destroy the document only after this body has run. Resetting it
        // here lets the elements go while their makers are still registered.
        document.reset();
        // The makers go in the reverse order of their registration. Taking out the text makers
        // registers SVGDrawAElement for the a element again, so this step is more than a removal.
        SVGUnregisterTextElementMakers();
        SVGUnregisterStructureElementMakers();
    }

    SVGDrawTextContainerElement* text(const char* id) const
    {
        // Gives null for an unknown id as well as for an element of another class. Callers that
        // dereference the result rely on the id naming one of the text content elements in the
        // body they loaded.
        return dynamic_cast<SVGDrawTextContainerElement*>(byId(id));
    }
    // Unlike text(), this also finds the span role of an a element, which is why tests that mix
    // links and spans go through it.
    SVGGenericTextSpan* span(const char* id) const { return SVGGenericTextSpan::fromNode(byId(id)); }

    // The walk over the text element `id` from its own link.
    std::vector<std::string> walk(const char* id, SVGPort* port = nullptr)
    {
        SVGDrawTextContainerElement* element = text(id);
        EXPECT_NE(element, nullptr) << id;
        // ASSERT macros can only be used in functions returning void, so a missing element is
        // reported with EXPECT and the walk is left out by hand.
        if (!element)
            return {};
        // The link has no next, so every chain in the events ends at the text element itself:
        // "s<t", whatever elements lie above t in the document.
        const CParentLink own{element, port, nullptr};
        // The port starts out with the text's own link as both its draw tree link and its
        // inheritance link. The walk changes them span by span and has to bring back exactly this
        // pair.
        if (port)
            port->setParentLinks(&own, &own);
        RecordingAccumulator accumulator;
        int count = 0;
        accumulator.iterate(port, element, &own, element, true, count);
        if (port) {
            EXPECT_EQ(port->getDrawTreeParentLink(), &own);
            EXPECT_EQ(port->getCSSPropertyInheritParentLink(), &own);
            // The link is a local variable, so the port must not keep its address once this
            // function returns.
            port->setParentLinks(nullptr, nullptr);
        }
        return accumulator.events;
    }
    // Everything in the document counts as laid out.
    void markAllUnchanged()
    {
        // Building a document marks elements changed as well. Tests call this after load(), and
        // again between steps, so that a later elementChanged() can only come from the step they
        // look at.
        resetBranchBoundsDevAndMarkUnchanged(document->getDrawDocumentElement(), true);
    }
};

using Events = std::vector<std::string>;

TEST_F(TextElements, EachNameHasItsTypeAndObjectModelClass)
{
    // Each row is an element name, the text type the span role reports and the class number the
    // DOM object reports. The name serves as the id too, so one string makes the element and finds
    // it again.
    struct Case {
        const char* name;
        int32_t type;
        int classNumber;
    };
    const Case cases[] = {{"text", 0, 74},     {"tspan", 1, 75},    {"tref", 2, 76},
                          {"textPath", 3, 77}, {"altGlyph", 4, 78}, {"a", 5, 95}};
    std::string body;
    for (const Case& c : cases)
        body += std::string("<") + c.name + " id='" + c.name + "'/>";
    load(body);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SVGGenericTextSpan* role = span(c.name);
        ASSERT_NE(role, nullptr);
        EXPECT_EQ(role->getTextType(), c.type);
        EXPECT_EQ(byId(c.name)->getClass(), c.classNumber);
        // An index of -1 means that the element has no place in a layout; nothing has been laid
        // out at this point.
        EXPECT_EQ(role->getElementIndex(), -1);
    }
    SVGDrawTextContainerElement* element = text("tspan");
    EXPECT_EQ(element->getSVGElementType(), 1);
    EXPECT_EQ(element->getCursor(), kSVGCursorText);
    EXPECT_TRUE(element->canBeClippedViaUseElement());
    EXPECT_TRUE(element->canBeClippedViaClipPathElement());
    EXPECT_FALSE(element->isAllowedInsideTextElement());
    // A name outside the six of the table has no text type, even one that sounds like text.
    EXPECT_EQ(SVGDrawTextContainerElement::textTypeOfName(XPString("textArea")), kSVGTextTypeNone);
    // A copy keeps its type, not its place in a layout.
    element->setElementIndex(3);
    // The copy is not put into any tree, so nothing else deletes it and the test has to.
    auto* copy = static_cast<SVGDrawTextContainerElement*>(element->cloneNodeShallow());
    EXPECT_EQ(copy->getClass(), 75);
    EXPECT_EQ(copy->getElementIndex(), -1);
    delete copy;
}

TEST_F(TextElements, ASpanFindsItsTextElementThroughSpansOnly)
{
    // The search climbs only through parents with the span role. From u it passes l and s and
    // reaches t; from ingroup it passes ga and stops at the g. A text nested in a text finds none,
    // not even itself.
    load("<text id='t'><tspan id='s'><a id='l'><tspan id='u'/></a></tspan>"
         "<text id='inner'/></text><tspan id='lone'/><g><a id='ga'><tspan id='ingroup'/></a></g>");
    for (const char* id : {"t", "s", "l", "u"})
        EXPECT_EQ(span(id)->getTextElement(), text("t")) << id;
    for (const char* id : {"inner", "lone", "ga", "ingroup"})
        EXPECT_EQ(span(id)->getTextElement(), nullptr) << id;
}

TEST_F(TextElements, SpanChildrenAreTheSpansAmongTheChildNodes)
{
    // Character data, desc and title lie between the spans to show that the sibling steps pass
    // over them. The tspan below the tref shows that a tref reports no span children even when it
    // has some.
    load("<text id='t'>a<desc/><tspan id='s'/>b<title/><a id='l'/><tref id='r'>"
         "<tspan id='underTref'/></tref></text>");
    EXPECT_EQ(span("t")->getFirstTextSpanChild(), span("s"));
    EXPECT_EQ(span("s")->getNextTextSpanSibling(), span("l"));
    EXPECT_EQ(span("l")->getNextTextSpanSibling(), span("r"));
    EXPECT_EQ(span("r")->getNextTextSpanSibling(), nullptr);
    EXPECT_EQ(span("s")->getFirstTextSpanChild(), nullptr);
    // A tref's characters come from what it names.
    EXPECT_EQ(span("r")->getFirstTextSpanChild(), nullptr);
}

TEST_F(TextElements, ASpanIsEnabledWhenEverythingUpToItsTextIsDisplayedAndPassesItsConditions)
{
    // Each span fails for a different reason: a hidden text, a hidden span in between, a condition
    // of its own, or no text element above it. inLink shows that a link on the way up does not
    // disable anything.
    load("<text id='hidden' display='none'><tspan id='inHidden'/></text>"
         "<text id='t'><tspan id='none' display='none'><tspan id='belowNone'/></tspan>"
         "<tspan id='failing' requiredFeatures='http://example.com/none'/>"
         "<a id='l'><tspan id='inLink'/></a></text><tspan id='lone'/>");
    EXPECT_FALSE(span("inHidden")->isEnabled(nullptr));
    EXPECT_FALSE(span("belowNone")->isEnabled(nullptr));
    EXPECT_FALSE(span("failing")->isEnabled(nullptr));
    EXPECT_FALSE(span("lone")->isEnabled(nullptr));
    EXPECT_TRUE(span("inLink")->isEnabled(nullptr));
    EXPECT_TRUE(span("t")->isEnabled(nullptr));
}

TEST_F(TextElements, TheWalkHandsOverCharacterDataOfSpansInDocumentOrder)
{
    struct Case {
        const char* what;
        const char* body;
        Events events;
    };
    // Adjoining character data arrives as one piece, even across comments and skipped elements;
    // only the start or the end of a span cuts it. Offsets run on through the whole text: in the
    // tref case x, y and z take 1 to 3, so b comes @4. The tref's own content, "no", is never
    // used.
    const Case cases[] = {
        {"comments, desc and unknown or foreign elements add nothing; CDATA adds its characters",
         "<text id='t'>a<!--no-->b<desc>no</desc>c<unknownThing>no</unknownThing>"
         "<x:foo xmlns:x='urn:x'>no</x:foo><title>no</title><![CDATA[d<e>]]></text>",
         {"start t", "t 'abcd<e>' @0", "finish t"}},
        {"nested spans are bracketed with their own links",
         "<text id='t'>a<tspan id='s'>b<tspan id='u'>c</tspan></tspan>d</text>",
         {"start t", "t 'a' @0", "start s<t", "s 'b' @1", "start u<s<t", "u 'c' @2", "finish u",
          "finish s", "t 'd' @3", "finish t"}},
        {"a tref collects its target's nested text, whose spans are no spans of the text",
         "<defs><g id='src'>x<tspan id='inSrc'>y</tspan><g>z</g></g></defs>"
         "<text id='t'>a<tref id='r' xlink:href='#src'>no</tref>b</text>",
         {"start t", "t 'a' @0", "start r<t", "r 'x' @1", "r 'y' @2", "r 'z' @3", "finish r",
          "t 'b' @4", "finish t"}},
        {"an unresolved tref collects nothing",
         "<text id='t'>a<tref id='r' xlink:href='#none'>no</tref><tref id='e'/>b</text>",
         {"start t", "t 'a' @0", "start r<t", "finish r", "start e<t", "finish e", "t 'b' @1",
          "finish t"}},
        {"a tref naming its own text takes in the text's data once",
         "<text id='t'>a<tref id='r' xlink:href='#t'/></text>",
         {"start t", "t 'a' @0", "start r<t", "r 'a' @1", "finish r", "finish t"}},
        {"a link inside text is a span",
         "<text id='t'><a id='l'>x<tspan id='s'>y</tspan></a></text>",
         {"start t", "start l<t", "l 'x' @0", "start s<l<t", "s 'y' @1", "finish s", "finish l",
          "finish t"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.body);
        EXPECT_EQ(walk("t"), c.events);
    }
}

TEST_F(TextElements, TheWalkMakesEachSpansLinkCurrentOnThePortAndRestoresIt)
{
    load("<text id='t'>a<tspan id='s'>b<tspan id='u'>c</tspan></tspan></text>");
    SVGZygPort port;
    const Events events = walk("t", &port);
    EXPECT_EQ(std::count(events.begin(), events.end(), "(the port's link is not the span's)"), 0);
    // Three spans give three starts, three appends and three finishes. The count also shows that
    // the walk did take place, since an empty list would pass the check above.
    EXPECT_EQ(events.size(), 9u);
}

TEST_F(TextElements, SpansBelowTheNestingLimitAddNothing)
{
    // More levels than the limit allows, with one character in each, so that starts and appends
    // can both be compared with the limit directly.
    const int levels = 300;
    std::string body = "<text id='t'>t";
    for (int i = 1; i <= levels; ++i)
        body += "<tspan id='s" + std::to_string(i) + "'>x";
    for (int i = 1; i <= levels; ++i)
        body += "</tspan>";
    load(body + "</text>");

    const Events events = walk("t");
    // rfind with position 0 can only match at the beginning, so this is a test for the prefix
    // "start".
    const auto starts = std::count_if(events.begin(), events.end(),
                                      [](const std::string& e) { return e.rfind("start", 0) == 0; });
    // Only append events have a quote after a space, which tells them from starts and finishes.
    const auto appends = std::count_if(events.begin(), events.end(), [](const std::string& e) {
        return e.find(" '") != std::string::npos;
    });
    // The text and 255 levels of spans below it.
    EXPECT_EQ(starts, SVGGenericTextSpan::kMaxSpanDepth);
    EXPECT_EQ(appends, SVGGenericTextSpan::kMaxSpanDepth);
    EXPECT_EQ(events.back(), "finish t");
    // The limit holds for lookups from below as well as for the walk. With the text as level 1,
    // s255 is level 256 and still belongs to t; s256 is one too deep and finds no text element.
    EXPECT_TRUE(span("s10")->isEnabled(nullptr));
    EXPECT_TRUE(span("s255")->isEnabled(nullptr));
    EXPECT_FALSE(span("s256")->isEnabled(nullptr));
    EXPECT_FALSE(span("s300")->isEnabled(nullptr));
    EXPECT_EQ(span("s255")->getTextElement(), text("t"));
    EXPECT_EQ(span("s256")->getTextElement(), nullptr);
}

// Counts what the walk hands over.
class CountingAccumulator : public SVGTextAccumulator {
public:
    void start(SVGPort*, SVGGenericTextSpan*, const CParentLink*) override { ++starts; }
    int append(SVGGenericTextSpan*, const CParentLink*, const XPUString& text, int) override
    {
        units += static_cast<long>(text.unicodeLength());
        return static_cast<int>(text.unicodeLength());
    }
    void finish(SVGGenericTextSpan*, const CParentLink*) override { ++finishes; }

    int starts = 0;
    int finishes = 0;
    long units = 0;
};

TEST_F(TextElements, TrefsTakeInNoMoreThanTheBudgetOfOneWalk)
{
    // 3000 references to 2000 characters would be 6 million characters.
    std::string body = "<defs><g id='big'>" + std::string(2000, 'x') + "</g></defs><text id='t'>";
    for (int i = 0; i < 3000; ++i)
        body += "<tref xlink:href='#big'/>";
    load(body + "</text>");

    // The scope has to be open during the walk, since its kinds() are read afterwards to see that
    // leaving out text was noted.
    SVGLeftOutContent::Scope scope(nullptr);
    CountingAccumulator accumulator;
    int count = 0;
    const CParentLink own{byId("t"), nullptr, nullptr};
    // The total comes back through count, which must equal what append() was given. The text has
    // no port here, so the link is built without one.
    accumulator.iterate(nullptr, text("t"), &own, byId("t"), true, count);
    // Every node visited costs a unit too.
    EXPECT_GT(accumulator.units, SVGTextAccumulator::kMaxWalkUnits - 10000);
    EXPECT_LE(accumulator.units, SVGTextAccumulator::kMaxWalkUnits);
    EXPECT_EQ(count, accumulator.units);
    // Running out of budget must not leave a span open: each start still gets its finish.
    EXPECT_EQ(accumulator.starts, accumulator.finishes);
    EXPECT_NE(scope.kinds() & (1u << SVGLeftOutContent::kLongText), 0u);
}

TEST_F(TextElements, FindSearchesTheLaidOutCharacters)
{
    struct Case {
        const char* text;
        const char* pattern;
        // A set of bits, as the groups below explain: 1 searches backwards, 2 matches case, 4
        // takes whole words. 4 | 1 looks backwards for whole words.
        unsigned int flags;
        int from;
        int expected; // -1: not found
    };
    // In "concat cat" the match at 3 has a letter before it, so the whole word search goes on to
    // 7. Backwards in "cat concat" from 9, the match at 7 is refused in the same way and the one
    // at 0 is found. Backwards in "cat cat" from 3, the match at 4 begins too late, which leaves
    // 0.
    const Case cases[] = {
        // Whole words (4).
        {"concatenate", "cat", 4, 0, -1},
        {"a cat.", "cat", 4, 0, 2},
        {"concat cat", "cat", 4, 0, 7},
        {"cat concat", "cat", 4 | 1, 9, 0},
        // Parts of words without it.
        {"concatenate", "cat", 0, 0, 3},
        // Case is folded unless matched (2); the pattern comes folded.
        {"A CAT", "cat", 0, 0, 2},
        {"A CAT", "cat", 2, 0, -1},
        // Backwards (1) from the position; the first character counts.
        {"cat cat", "cat", 1, 6, 4},
        {"cat cat", "cat", 1, 3, 0},
        {"cat cat", "cat", 1, 0, 0},
        {"cat cat", "cat", 0, 5, -1},
        {"cat", "cat", 0, 3, -1},
    };
    load("<text id='t'>x</text>");
    SVGDrawTextContainerElement* element = text("t");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.pattern + " flags " + std::to_string(c.flags)
                     + " from " + std::to_string(c.from));
        // The characters to search are set directly, so the case does not depend on layout or on
        // the "x" in the document.
        element->setLayoutText(XPUString(c.text, -1));
        // The position goes in as the starting point and comes out as the match, so it needs a
        // fresh value for each case.
        int position = c.from;
        const bool found = element->findNext(nullptr, XPUString(c.pattern, -1), c.flags, &position);
        EXPECT_EQ(found, c.expected >= 0);
        if (found) {
            EXPECT_EQ(position, c.expected);
        }
    }
}

TEST_F(TextElements, FindLaysOutTextThatWasNeverDrawn)
{
    // No layout text is set here, so findNext() has to produce it. Leading spaces collapse and the
    // comment adds nothing, giving "a cat." with the word at 2. The second text reads
    // "concatenate" across its spans, so the span borders do not count as word borders.
    load("<text id='t'>  a <tspan>cat</tspan>.<!-- cat --></text>"
         "<text id='u'>con<tspan>cat</tspan>enate</text>");
    int position = 0;
    EXPECT_TRUE(text("t")->findNext(nullptr, XPUString("cat", -1), 4, &position));
    EXPECT_EQ(position, 2);
    EXPECT_EQ(text("t")->getLayoutText().getXPString(), XPString("a cat."));
    position = 0;
    EXPECT_FALSE(text("u")->findNext(nullptr, XPUString("cat", -1), 4, &position));
    EXPECT_TRUE(text("u")->findNext(nullptr, XPUString("cat", -1), 0, &position));
    EXPECT_EQ(position, 3);
}

TEST_F(TextElements, FindNeedsDisplayedVisibleText)
{
    load("<text id='none' display='none'>x</text><text id='hidden' visibility='hidden'>x</text>"
         "<text id='t'><tspan id='s'>cat</tspan></text>");
    // All three get the same characters, so only display and visibility can make the results
    // differ.
    for (const char* id : {"none", "hidden", "t"})
        text(id)->setLayoutText(XPUString("cat", -1));
    int position = 0;
    EXPECT_FALSE(text("none")->findNext(nullptr, XPUString("cat", -1), 0, &position));
    EXPECT_FALSE(text("hidden")->findNext(nullptr, XPUString("cat", -1), 0, &position));
    EXPECT_TRUE(text("t")->findNext(nullptr, XPUString("cat", -1), 0, &position));
    // A span searches nothing of its own: its characters are its text's.
    EXPECT_FALSE(text("s")->findNext(nullptr, XPUString("cat", -1), 0, &position));
}

TEST_F(TextElements, SetTextReplacesTheChildrenOfAnyTextElementButATref)
{
    load("<text id='t'><tspan id='s'>a<tspan>b</tspan><!--c-->d</tspan>"
         "<tref id='r' xlink:href='#s'>kept</tref></text>");
    markAllUnchanged();
    // A tref shows what it refers to, so setText() leaves its children alone and does not mark the
    // text changed either.
    text("r")->setText(XPUString("ignored", -1));
    ASSERT_NE(byId("r")->getFirstChild(), nullptr);
    EXPECT_EQ(byId("r")->getFirstChild()->getNodeValue(), XPString("kept"));
    EXPECT_EQ(byId("r")->getFirstChild()->getNextSibling(), nullptr);
    EXPECT_FALSE(byId("t")->elementChanged());

    // One text node replaces the characters, the nested tspan and the comment together. As r
    // refers to s, the walk below then meets "new" twice, at 0 and at 3.
    text("s")->setText(XPUString("new", -1));
    XPNode* only = byId("s")->getFirstChild();
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(only->getNodeType(), TEXT_NODE);
    EXPECT_EQ(only->getNodeValue(), XPString("new"));
    EXPECT_EQ(only->getNextSibling(), nullptr);
    EXPECT_TRUE(byId("t")->elementChanged());
    EXPECT_EQ(walk("t"), (Events{"start t", "start s<t", "s 'new' @0", "finish s", "start r<t",
                                 "r 'new' @3", "finish r", "finish t"}));
}

TEST_F(TextElements, AChangedSpanMarksItsTextWhichDropsItsRecordAndMarksItsSpans)
{
    load("<g id='g'><text id='t'><tspan id='s'><tspan id='u'/></tspan>"
         "<tspan id='v'><tspan id='w'/></tspan></text></g>");
    markAllUnchanged();
    // The element takes over the record, which the test therefore never deletes. Its disappearance
    // is the sign that the text will be laid out anew.
    text("t")->setDrawRecord(new SVGTextDrawRecord);

    // The second argument asks for propagation. The change climbs from u to t, which drops its
    // record and marks all spans below it, v and w included, and goes on up to g.
    text("u")->setElementChanged(true, true);
    EXPECT_EQ(text("t")->getDrawRecord(), nullptr);
    for (const char* id : {"u", "t", "s", "v", "w", "g"})
        EXPECT_TRUE(byId(id)->elementChanged()) << id;

    // Without propagation only the element and what is below it change.
    markAllUnchanged();
    text("t")->setDrawRecord(new SVGTextDrawRecord);
    text("v")->setElementChanged(true, false);
    EXPECT_TRUE(byId("v")->elementChanged());
    EXPECT_TRUE(byId("w")->elementChanged());
    EXPECT_FALSE(byId("t")->elementChanged());
    EXPECT_FALSE(byId("s")->elementChanged());
    EXPECT_NE(text("t")->getDrawRecord(), nullptr);

    // A child's change reaches the text, whatever kind of child it is.
    markAllUnchanged();
    // This takes no child, only a rectangle, so the text cannot tell what kind of child changed
    // and has to drop its record in any case.
    text("t")->childElementChanged(SVGInt16Rect::emptyRect);
    EXPECT_EQ(text("t")->getDrawRecord(), nullptr);
    EXPECT_TRUE(byId("g")->elementChanged());
}

TEST_F(TextElements, ADeepTreeOfSpansIsMarkedChangedWithoutANestedCallPerLevel)
{
    // Inside and outside a text element; building the tree costs a change
    // per element too.
    const int levels = 5000;
    std::string body = "<text id='t'>";
    for (int i = 0; i < levels; ++i)
        body += "<tspan>";
    body += "<tspan id='deepest'/>";
    for (int i = 0; i < levels; ++i)
        body += "</tspan>";
    body += "</text><g id='g'>";
    for (int i = 0; i < levels; ++i)
        body += "<tspan>";
    body += "<tspan id='deepestOutside'/>";
    for (int i = 0; i < levels; ++i)
        body += "</tspan>";
    load(body + "</g>");
    markAllUnchanged();
    // Far less stack than one frame per level would need.
    ASSERT_TRUE(svgtest::runOnStackOf(256 * 1024, [&] {
        text("t")->setElementChanged(true, true);
        text("deepestOutside")->setElementChanged(true, true);
    }));
    EXPECT_TRUE(byId("deepest")->elementChanged());
    EXPECT_TRUE(byId("g")->elementChanged());
}

TEST_F(TextElements, AnEditedTextNodeMarksItsTextChangedBetweenTheHostsChangeCalls)
{
    load("<text id='t'>a<tspan id='s'>b</tspan></text>");
    auto* node = dynamic_cast<SVGDrawTextNode*>(byId("s")->getFirstChild());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getParentElement(), byId("s"));
    markAllUnchanged();
    text("t")->setDrawRecord(new SVGTextDrawRecord);
    // The host counts the calls before and after a change. One edit must add exactly one of each,
    // and equal counts mean that no bracket is still open.
    const int before = context.beforeChanges;
    node->appendData(XPString("c"));
    EXPECT_EQ(context.beforeChanges, before + 1);
    EXPECT_EQ(context.afterChanges, context.beforeChanges);
    EXPECT_TRUE(byId("t")->elementChanged());
    EXPECT_EQ(text("t")->getDrawRecord(), nullptr);
    EXPECT_EQ(walk("t"), (Events{"start t", "t 'a' @0", "start s<t", "s 'bc' @1", "finish s",
                                 "finish t"}));

    // An edit the DOM refuses changes nothing, and the bracket closes.
    markAllUnchanged();
    // The node holds "bc" by now, so offset 10 lies past its end and the DOM throws. The closing
    // call must come all the same.
    EXPECT_ANY_THROW(node->insertData(10, XPString("x")));
    EXPECT_EQ(context.afterChanges, context.beforeChanges);
    EXPECT_FALSE(byId("t")->elementChanged());

    // The feature name is compared without regard to case, and an empty version accepts the
    // feature. For any version but the one known here the answer is that of the base class.
    EXPECT_TRUE(node->supports(XPString("com.kelvo.svg.extensions"), XPString()));
    EXPECT_TRUE(node->supports(XPString("Com.Kelvo.Svg.Extensions"), XPString("1.0")));
    EXPECT_EQ(node->supports(XPString("com.kelvo.svg.extensions"), XPString("2.0")),
              node->XPText::supports(XPString("com.kelvo.svg.extensions"), XPString("2.0")));

    // A node made for a whole text takes all of it.
    SVGDrawTextNode whole(document.get(), XPString("abc"), 1, -1);
    EXPECT_EQ(whole.getData(), XPString("bc"));
    EXPECT_EQ(whole.getParentElement(), nullptr);
    whole.setData(XPString("free"));
    EXPECT_EQ(whole.getData(), XPString("free"));
}

TEST_F(TextElements, EachFontSubscriptionIsAnEntryAndGoesWithTheElement)
{
    load("<text id='t'>x</text>");
    SVGDrawTextContainerElement* element = text("t");
    Subject font;
    Subject other;
    element->addObservedSubject(&font);
    element->addObservedSubject(&font);
    element->addObservedSubject(&other);
    EXPECT_EQ(element->observedSubjectCount(), 3);
    // Adding the same font twice made two entries, and one removal takes out both: 3 becomes 1,
    // with only the other font left.
    element->removeObservedSubject(&font);
    EXPECT_EQ(element->observedSubjectCount(), 1);

    // The element lets go of the fonts it still waits for when it goes,
    // also of a font that does not take it off the element's list.
    font.Attach(element);
    element->addObservedSubject(&font);
    other.Attach(element);
    // removeChild() hands the node to the caller, so it can be deleted here, while both fonts
    // still exist to be detached from.
    delete byId("t")->getParentNode()->removeChild(element);
    EXPECT_EQ(font.GetObservers()->Count(), 0);
    EXPECT_EQ(other.GetObservers()->Count(), 0);
}

TEST_F(TextElements, AFontThatArrivesMarksTheTextChangedAndEndsItsSubscription)
{
    load("<text id='t'><tspan id='s'>x</tspan></text>");
    markAllUnchanged();
    SVGDrawTextContainerElement* element = text("s");
    Subject font;
    font.Attach(element);
    element->addObservedSubject(&font);
    // The notification goes to the span, but it is the text around it that has to be laid out
    // again, so t is checked. With the entry gone, the element no longer refers to the local font,
    // which ends before the document does.
    font.Notify(true);
    EXPECT_EQ(element->observedSubjectCount(), 0);
    EXPECT_TRUE(byId("t")->elementChanged());
}

TEST_F(TextElements, ALaidOutRecordIndexesEverySpanElementInDocumentOrder)
{
    load("<text id='t'>ab<tspan id='s'>c<a id='l'>d</a></tspan><tref id='r' xlink:href='#s'/>"
         "</text>");
    bool made = false;
    // made tells who owns the result: true means that the record was created for this call and the
    // caller deletes it, as is done at the end.
    SVGTextDrawRecord* record = text("t")->createTemporaryDrawRecord(made);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(made);
    EXPECT_EQ(record->owner, text("t"));
    // "ab", "c" and "d" come from the text and its spans, and the tref adds "cd" from s. The link
    // inside s is not counted again for the tref, so there are four element records, not five.
    EXPECT_EQ(text("t")->getLayoutText().getXPString(), XPString("abcdcd"));
    ASSERT_EQ(record->elementRecords.count(), 4);
    const char* ids[] = {"t", "s", "l", "r"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(span(ids[i])->getElementIndex(), i) << ids[i];
        EXPECT_EQ(record->elementRecords[i].span, span(ids[i])) << ids[i];
    }
    EXPECT_FALSE(text("t")->isInLayout());
    delete record;
}

TEST_F(TextElements, ARecordIsMadeOnlyForTextThatLaysOutToCharacters)
{
    // A single space collapses to nothing, so there are no characters to lay out. The result is
    // then null, with the parent tree left empty and the element not stuck in its layout state.
    load("<text id='t'> </text>");
    SVGDrawTextContainerElement* element = text("t");
    SVGZygPort port;
    CTextParentTree tree;
    EXPECT_EQ(element->createDrawRecord(&port, tree, nullptr), nullptr);
    EXPECT_FALSE(element->isInLayout());
    EXPECT_EQ(element->getLayoutText().unicodeLength(), 0u);
    EXPECT_EQ(tree.count(), 0);

    // Starts as true to show that the call itself sets it to false.
    bool made = true;
    EXPECT_EQ(element->createTemporaryDrawRecord(made), nullptr);
    EXPECT_FALSE(made);
    // The element's own record is the answer when it has one.
    auto* record = new SVGTextDrawRecord;
    element->setDrawRecord(record);
    // Here the result still belongs to the element, so made stays false and the caller must not
    // delete it.
    EXPECT_EQ(element->createTemporaryDrawRecord(made), record);
    EXPECT_FALSE(made);
}

TEST_F(TextElements, AnInstanceEntryKeepsItsRecordUntilChangedAndTakesItsSelectionAlong)
{
    load("<text id='t'>abc</text>");
    UDirectoryEntry* made = text("t")->createUDirectoryEntry(nullptr);
    auto* entry = dynamic_cast<SVGTextUDirectoryEntry*>(made);
    ASSERT_NE(entry, nullptr);
    entry->setDrawRecord(new SVGTextDrawRecord);
    entry->markAsChanged();
    EXPECT_EQ(entry->getDrawRecord(), nullptr);
    EXPECT_TRUE(entry->isChanged());

    // The selection data refers to the entry, so it cannot outlive it: deleting the entry has to
    // clear both the selected node and its data in the document.
    document->setSelection(byId("t"), new SVGTextSelectionData(entry, nullptr, 0, 2));
    entry->setDrawRecord(new SVGTextDrawRecord);
    delete entry;
    EXPECT_EQ(document->getSelection(), nullptr);
    EXPECT_EQ(document->getSelectionData(), nullptr);
}

TEST_F(TextElements, ASpanReadsItsRangeFromItsElementRecord)
{
    load("<text id='t'><tspan id='s'/></text>");
    SVGTextDrawRecord record;
    // Values other than 0 show that a failing call resets both instead of leaving them as they
    // were.
    int32_t first = 5;
    int32_t stop = 5;
    EXPECT_FALSE(span("s")->initStartAndStopSpan(&record, first, stop));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(stop, 0);
    // The first two numbers are the range that is read back: the record at index 1 gives 1 and 2.
    // With two records, index 2 is the first one out of range.
    ASSERT_TRUE(record.elementRecords.append({0, 3, 0, span("t"), 0}));
    ASSERT_TRUE(record.elementRecords.append({1, 2, 0, span("s"), 0}));
    span("s")->setElementIndex(1);
    EXPECT_TRUE(span("s")->initStartAndStopSpan(&record, first, stop));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(stop, 2);
    // An index the record does not have reads nothing.
    span("s")->setElementIndex(2);
    EXPECT_FALSE(span("s")->initStartAndStopSpan(&record, first, stop));
}

TEST_F(TextElements, TheParentTreeGivesEachElementTheNodeOfItsParent)
{
    load("<text id='t'><tspan id='s'><tspan id='u'/></tspan><tspan id='v'/></text>");
    SVGTextDrawRecord record;
    for (const char* id : {"t", "s", "u", "v"})
        ASSERT_TRUE(record.elementRecords.append({0, 0, 0, span(id), 0}));
    // Stands for the link above the text. The tree keeps its address instead of copying it, as the
    // comparison with elementLink(0) shows, so it must live as long as the tree is used.
    const CParentLink above{byId("t")->getParentSVGElementImpl(), nullptr, nullptr};
    CTextParentTree tree;
    ASSERT_TRUE(tree.buildTree(record.elementRecords, &above));
    ASSERT_EQ(tree.count(), 4);
    // elementLink(i) is the link of the parent of element i, and node(i) the link for i itself. So
    // u, at 2, hangs below node 1, while v, at 3, goes back to node 0.
    EXPECT_EQ(tree.elementLink(0), &above);
    EXPECT_EQ(tree.elementLink(1), tree.node(0));
    EXPECT_EQ(tree.elementLink(2), tree.node(1));
    EXPECT_EQ(tree.elementLink(3), tree.node(0));
    EXPECT_EQ(chainOf(tree.node(2)), "u<s<t<"); // the root has no id
    EXPECT_EQ(tree.elementLink(4), nullptr);
    EXPECT_EQ(tree.elementLink(-1), nullptr);
}

// A font that counts its destruction.
class CountedFont : public layouttest::FakeFont {
public:
    // The counter belongs to the test and is written in the destructor, so it has to outlive the
    // font.
    explicit CountedFont(int* destroyed) : m_destroyed(destroyed) {}

protected:
    ~CountedFont() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

TEST_F(TextElements, TheDrawRecordOwnsItsGlyphsFontsAndGraphicsRecords)
{
    // Declared outside the inner block, because the record and its font end with that block and
    // the count is read after it.
    int destroyed = 0;
    {
        SVGTextDrawRecord record;
        EXPECT_EQ(record.fontRecords.count(), 0);
        EXPECT_EQ(record.spanRecords.count(), 0);
        EXPECT_EQ(record.elementRecords.count(), 0);
        const int32_t index = record.fontRecords.append();
        ASSERT_EQ(index, 0);
        const SVGFontProperties& properties = record.fontRecords[index].properties;
        EXPECT_EQ(properties, kSVGDefaultFontProperties);
        EXPECT_EQ(properties.weight, 7);
        EXPECT_EQ(properties.stretch, 6);
        // The record takes over the font; the test never releases it, and its destruction is
        // counted only when the record goes.
        record.fontRecords[index].setFont(new CountedFont(&destroyed));

        // The last glyph is read to show that the arrays are zeroed to their end. Offsets are not
        // allocated along with the others. Asking for 0 drops the arrays, and the final 2 gives
        // the record something to free when it ends.
        ASSERT_TRUE(record.allocateGlyphs(3));
        EXPECT_EQ(record.glyphCount, 3);
        EXPECT_EQ(record.glyphAdvances[2].advanceX, 0);
        EXPECT_EQ(record.glyphOffsets, nullptr);
        EXPECT_EQ(record.glyphInkBoxes[2].maxY, 0);
        EXPECT_EQ(record.strikes[2].glyphID, 0);
        ASSERT_TRUE(record.allocateGlyphs(0));
        EXPECT_EQ(record.strikes, nullptr);
        ASSERT_TRUE(record.allocateGlyphs(2));

        SVGTextSpanRecord spanRecord;
        spanRecord.graphicsRecord = SVGNewFloatTextRecord();
        ASSERT_NE(spanRecord.graphicsRecord, nullptr);
        // Allocated with svg_malloc because the graphics record frees it along with itself. After
        // the append below, the record answers for this memory, not the local spanRecord.
        spanRecord.graphicsRecord->characters = static_cast<unsigned short*>(svg_malloc(8));
        ASSERT_TRUE(record.spanRecords.append(spanRecord));
        EXPECT_EQ(destroyed, 0);
    }
    // The leak checker sees the rest go.
    EXPECT_EQ(destroyed, 1);
}

TEST_F(TextElements, GlyphArraysThatCannotBeHadLeaveNone)
{
    SVGTextDrawRecord record;
    ASSERT_TRUE(record.allocateGlyphs(4));
    // The second allocation fails, so one new array already exists at that moment. It has to be
    // given back, and the four glyphs from before go as well, leaving a count of 0 and no arrays.
    svgFailNthAllocation(2);
    EXPECT_FALSE(record.allocateGlyphs(5));
    // Ends the forced failures before anything else allocates.
    svgFailNthAllocation(0);
    EXPECT_EQ(record.glyphCount, 0);
    EXPECT_EQ(record.strikes, nullptr);
    EXPECT_EQ(record.glyphAdvances, nullptr);
    EXPECT_EQ(record.glyphInkBoxes, nullptr);
}

} // namespace
