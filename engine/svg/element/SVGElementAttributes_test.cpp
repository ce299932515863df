// Attribute changes after construction: the id, event attributes, the
// element's own traits, conditional processing; and the computed font
// weight and stretch.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CParentLink.h"
#include "CSSSelectorModifiers.h"
#include "DOMTestSupport.h"
#include "LoadedDocumentTestSupport.h"
#include "SVGAttributeWalk.h"
#include "SVGDocumentAtoms.h"
#include "SVGElementTestSupport.h"
#include "SVGLength.h"
#include "XPAtom.h"
#include "XPNamedNodeMap.h"

using domtest::str;
using svgtest::LoadedDocumentTest;

namespace {

const char kXLinkNamespaceURI[] = "http://www.w3.org/1999/xlink";
// The same text is expected for kAtomExtensionNamespace3URI in the first test, so the two must
// change together. The event and condition tests also use it as the namespace that counts for some
// names and not for others.
const char kExtensionNamespaceURI[] = "http://ns.kelvo.com/KelvoVistaneExtensions/3.0/";

// Fixture of small helpers over a loaded document. They look elements up by id, change attributes
// through the public DOM calls and read back flags or base trait values, so the tests check the
// effect of a change and not the route it took.
class Attributes : public LoadedDocumentTest {
protected:
    // Clears the changed mark, so that a later elementChanged() answers for the step under test
    // and not for loading.
    static void settle(SVGElementImpl* element) { element->setElementChanged(false, false); }
    static void set(SVGElementImpl* element, const char* name, const char* value)
    {
        element->setAttribute(XPString(name), XPString(value));
    }
    // Keeps just the condition bits. Comparing the result for equality with one constant therefore
    // also proves that no other condition failed.
    unsigned int failed(const char* id) const
    {
        return byId(id)->getFlags() & SVGElementImpl::kDisabledMask;
    }
    // The cast is unchecked, so `name` has to be a trait stored as an SVGLength, such as a rect's
    // x. When the attribute is absent the reference is to the default value.
    static const SVGLength& length(const SVGElementImpl* element, const char* name)
    {
        return *static_cast<const SVGLength*>(element->getTraitList().getTraitValueOrDefault(
            kBaseValues, XPAtom::stringID(XPString(name)), false));
    }
};

TEST_F(Attributes, TheDocumentAtomsNameTheirTexts)
{
    svgtest::buildLibraryTables();
    // Pairs the constants with their texts. A constant that drifts from its place in the atom
    // table shows up here as another atom's text.
    const std::pair<int, const char*> named[] = {
        {kAtomClass, "class"},
        {kAtomExternalResourcesRequired, "externalResourcesRequired"},
        {kAtomRequiredExtensions, "requiredExtensions"},
        {kAtomRequiredFeatures, "requiredFeatures"},
        {kAtomStyle, "style"},
        {kAtomSvg, "svg"},
        {kAtomSymbol, "symbol"},
        {kAtomSystemLanguage, "systemLanguage"},
        {kAtomTitle, "title"},
        {kAtomExtensionNamespace3URI, kExtensionNamespaceURI},
    };
    for (const auto& atom : named)
        EXPECT_EQ(atom.second, svgtest::utf8(XPAtom::atom(atom.first)));
}

TEST_F(Attributes, TheIdFollowsItsAttribute)
{
    load("<rect id='a'/>");
    SVGElementImpl* rect = byId("a");
    settle(rect);
    // Setting the id the element already has must neither mark it changed nor lose its entry in
    // the document's lookup.
    rect->setId(XPString("a"));
    EXPECT_FALSE(rect->elementChanged());
    EXPECT_EQ(rect, byId("a"));

    set(rect, "id", "b");
    EXPECT_EQ("b", svgtest::utf8(rect->getId()));
    // The old id has to leave the lookup as the new one enters it; otherwise "a" would still find
    // an element now called "b".
    EXPECT_EQ(nullptr, byId("a"));
    EXPECT_EQ(rect, byId("b"));
    EXPECT_TRUE(rect->elementChanged());
    rect->removeAttribute(XPString("id"));
    EXPECT_EQ(nullptr, byId("b"));
    EXPECT_TRUE(rect->getId().empty());

    // Outside the document the id is only remembered.
    std::unique_ptr<XPNode> detached(rect->getXPParentNode()->removeChild(rect));
    set(rect, "id", "c");
    EXPECT_EQ(nullptr, byId("c"));
    // release() hands the element back to the tree. Insertion is the moment when the id set
    // outside, "c", becomes findable.
    document->getXPDocumentElement()->appendChild(detached.release());
    EXPECT_EQ(rect, byId("c"));
}

TEST_F(Attributes, EventAttributesBecomeTheHostsListeners)
{
    load("<g id='g' onclick='hit()' onbegin='go()' onkeydown='key()' onactivate=''/>"
         "<g id='k' xmlns:k='" + std::string(kExtensionNamespaceURI)
         + "' k:onkeyup='up()' k:onfocusin='in()' k:onclick='no()'/>");
    SVGElementImpl* group = byId("g");
    // Seven event attributes are written but five listeners made: click, begin and keydown on g,
    // keyup and DOMFocusIn on k. The empty onactivate makes none, and neither does onclick in the
    // extension namespace.
    EXPECT_EQ(5u, context.listenersMade.size());
    XPEventListener* click = group->getDefaultEventListener(XPString("click"));
    ASSERT_NE(nullptr, click);
    EXPECT_EQ("hit()", static_cast<svgtest::RecordedListener*>(click)->script);
    EXPECT_NE(nullptr, group->getDefaultEventListener(XPString("begin")));
    EXPECT_NE(nullptr, group->getDefaultEventListener(XPString("keydown")));
    // Listeners are filed under the event's type, which need not be the attribute name without
    // "on": onactivate belongs to DOMActivate, as onfocusin does to DOMFocusIn below.
    EXPECT_EQ(nullptr, group->getDefaultEventListener(XPString("DOMActivate")));
    SVGElementImpl* extension = byId("k");
    EXPECT_NE(nullptr, extension->getDefaultEventListener(XPString("keyup")));
    EXPECT_NE(nullptr, extension->getDefaultEventListener(XPString("DOMFocusIn")));
    EXPECT_EQ(nullptr, extension->getDefaultEventListener(XPString("click")));

    // A change replaces the listener; the empty script removes it.
    const int live = context.liveListeners;
    set(group, "onclick", "again()");
    XPEventListener* again = group->getDefaultEventListener(XPString("click"));
    ASSERT_NE(nullptr, again);
    EXPECT_EQ("again()", static_cast<svgtest::RecordedListener*>(again)->script);
    // An unchanged count means the listener for hit() was released when the one for again() took
    // its place.
    EXPECT_EQ(live, context.liveListeners);
    set(group, "onclick", "");
    EXPECT_EQ(nullptr, group->getDefaultEventListener(XPString("click")));
    EXPECT_EQ(live - 1, context.liveListeners);
    // A listener the host does not make changes nothing.
    set(group, "onmouseover", "over()");
    // From here the host declines to make listeners. Unlike an empty script, which removes the
    // listener, a refusal must leave the earlier over() in place.
    context.makeListeners = false;
    set(group, "onmouseover", "other()");
    EXPECT_EQ("over()", static_cast<svgtest::RecordedListener*>(
                            group->getDefaultEventListener(XPString("mouseover")))
                            ->script);
    // Turned back on before the timing checks, where an unchanged count would otherwise follow
    // from the host's refusal and say nothing about the element.
    context.makeListeners = true;

    // Timing events are taken only at construction.
    const size_t made = context.listenersMade.size();
    set(group, "onbegin", "later()");
    set(group, "onend", "later()");
    EXPECT_EQ(made, context.listenersMade.size());
    EXPECT_EQ(nullptr, group->getDefaultEventListener(XPString("end")));
}

TEST_F(Attributes, TheElementsOwnTraitsFollowTheirAttributes)
{
    load("<rect id='r' x='1'/><use id='u' xlink:href='#r'/>");
    SVGElementImpl* rect = byId("r");
    settle(rect);
    set(rect, "x", "5");
    // The text "5" is parsed at once into the base value; after the removal below the same lookup
    // falls back to the default, 0.
    EXPECT_EQ(5, length(rect, "x").value);
    EXPECT_TRUE(rect->elementChanged());
    rect->removeAttribute(XPString("x"));
    EXPECT_EQ(0, length(rect, "x").value);

    // Attributes the element does not define change nothing.
    settle(rect);
    set(rect, "frobnicate", "1");
    set(rect, "stop-color", "red");
    EXPECT_FALSE(rect->elementChanged());
    // Equal counters show that each change announced to the host was also closed, over all the
    // steps so far. They do not by themselves show that no change was announced; the changed mark
    // does that.
    EXPECT_EQ(context.beforeChanges, context.afterChanges);

    // A removed attribute with a default text gets it back, in one step:
    // the values answer their own default attribute themselves.
    load("<animate id='a' restart='never'/>");
    SVGElementImpl* animate = byId("a");
    const int restart = XPAtom::stringID(XPString("restart"));
    // The restart keywords are stored as numbers: 'never' reads back as 1 here, and the default
    // 'always' as 0 after the removal.
    EXPECT_EQ(1, *static_cast<const int32_t*>(
                     animate->getTraitList().getTraitValueOrDefault(kBaseValues, restart, false)));
    const int brackets = context.beforeChanges;
    animate->removeAttribute(XPString("restart"));
    // Removing the attribute and restoring its default text must reach the host as a single
    // change. A count of two would mean that the default was set as a change of its own.
    EXPECT_EQ(brackets + 1, context.beforeChanges);
    EXPECT_EQ("always", svgtest::utf8(animate->getAttribute(XPString("restart"))));
    EXPECT_EQ(0, *static_cast<const int32_t*>(
                     animate->getTraitList().getTraitValueOrDefault(kBaseValues, restart, false)));

    // A namespaced trait is read in whichever version gives it.
    load("<rect id='r'/><use id='u' xlink:href='#r'/>");
    SVGElementImpl* use = byId("u");
    use->setAttributeNS(XPString(kXLinkNamespaceURI), XPString("xlink:href"), XPString("#s"));
    // The trait is looked up by its local name, although the attribute was set with a prefix and a
    // namespace.
    const int href = XPAtom::stringID(XPString("href"));
    EXPECT_EQ("#s", svgtest::utf8(*static_cast<const XPString*>(
                        use->getTraitList().getTraitValueOrDefault(kBaseValues, href, false))));
    // Removal takes the namespace and the local name, without the prefix used for setting. The
    // trait then reads as its default, the empty string.
    use->removeAttributeNS(XPString(kXLinkNamespaceURI), XPString("href"));
    EXPECT_EQ("", svgtest::utf8(*static_cast<const XPString*>(
                      use->getTraitList().getTraitValueOrDefault(kBaseValues, href, false))));
}

// A new element takes its id, style attribute and event attributes from
// its map: the parser's records in one pass, a map holding attribute nodes
// through the general lookup. Both must read what getAttribute and the
// full event search read.
TEST_F(Attributes, ABuiltElementReadsRecordsAsTheGeneralLookupDoes)
{
    // Declared on the host element around each case, so that the cases can use the k: prefix while
    // their own attributes stay exactly as written.
    const std::string extension = std::string(" xmlns:k='") + kExtensionNamespaceURI + "'";
    // Besides plain attributes, the cases hold near misses that a quick comparison of names could
    // take wrongly: 'on' with no event after it, 'one', 'onclickx', 'xonclick', and id, style and
    // onclick in other namespaces.
    const char* const cases[] = {
        "<rect/>",
        "<rect x='1' id='a' style='fill:red' onclick='hit()'/>",
        "<rect id='' style=''/>",
        "<rect style='stroke:blue' width='5' id='b' onmouseup='up()' onbegin='go()'/>",
        "<rect xlink:id='c' xlink:style='fill:red' xlink:onclick='no()'/>",
        "<rect k:onkeyup='up()' k:onclick='no()' k:id='d'/>",
        "<rect on='x' one='y' onclickx='z' xonclick='w' onclick=''/>",
        "<rect style='fill:' onfocusin='in()'/>",
    };
    // What the element took, as text: id, style, the listeners made (in the
    // order the walk met their attributes: nodes come last to first, so
    // sorted when `sorted`) and the number of status messages.
    const auto read = [this](const std::function<SVGElementImpl*()>& build, const char* text,
                             bool sorted) {
        // Both counts are taken before build() runs, so the reading covers what this one element
        // caused and not what earlier elements left in the context.
        const size_t listenersBefore = context.listenersMade.size();
        const size_t statusesBefore = context.statuses.size();
        SVGElementImpl* element = build();
        const XPString id = element->getId();
        // An element without an id must answer with an empty string that is not null.
        EXPECT_FALSE(id.isNull()) << text;
        EXPECT_EQ(str(element->getAttribute(XPString("id"))), str(id)) << text;
        std::vector<std::string> listeners;
        for (size_t i = listenersBefore; i < context.listenersMade.size(); ++i)
            listeners.push_back(context.listenersMade[i]->type + "="
                                + context.listenersMade[i]->script);
        if (sorted)
            std::sort(listeners.begin(), listeners.end());
        // Everything goes into one string, so a single comparison covers all of it and a failure
        // prints both readings in full.
        std::string reading = "id '" + str(id) + "' style '"
            + str(element->getStyle()->getCSSText()) + "' statuses "
            + std::to_string(context.statuses.size() - statusesBefore) + " listeners";
        for (const std::string& listener : listeners)
            reading += " " + listener;
        return reading;
    };
    for (const char* text : cases) {
        SVGElementImpl* parsed = nullptr;
        // Besides returning the element, this stores it in `parsed`, which the map copies below
        // are made from.
        const auto parse = [&] {
            load("<g id='host'" + extension + ">" + text + "</g>");
            parsed = SVGElementImpl::toSVGElementImpl(byId("host")->getXPFirstChild());
            return parsed;
        };
        // The case is parsed twice, once for a sorted reading and once in walk order. The second
        // load comes last, so `parsed` afterwards points into the document that is current when
        // the copies are made.
        const std::string sortedFromParse = read(parse, text, true);
        const std::string fromParse = read(parse, text, false);
        ASSERT_NE(nullptr, parsed) << text;
        for (const bool asNodes : {false, true}) {
            // Declared outside the lambda so that the element outlives build(), which returns a
            // bare pointer that read() goes on using.
            std::unique_ptr<SVGElementImpl> built;
            const std::string fromMap = read(
                [&] {
                    // A copy, so turning its attributes into nodes leaves the parsed element's map
                    // as it was. The map is handed to the new element and is not freed here.
                    auto* map = new XPNamedNodeMap(*parsed->getXPAttributes());
                    if (asNodes)
                        map->convertAllToXPNodes();
                    // Guards the setup: records must not have become nodes by themselves, and the
                    // conversion must have happened. `<rect/>` has an empty map, so even after
                    // converting there is no first node.
                    EXPECT_EQ(asNodes && map->getLength() > 0, map->getFirstAttr() != nullptr);
                    built.reset(new svgtest::TestElement(XPString("rect"), XPString(),
                                                         parsed->getNamespace(), map,
                                                         document.get(), nullptr));
                    return built.get();
                },
                text, asNodes);
            EXPECT_EQ(asNodes ? sortedFromParse : fromParse, fromMap)
                << text << (asNodes ? " as nodes" : " as records");
        }
    }
}

TEST_F(Attributes, ConditionsDisableTheElement)
{
    load("<g id='en' systemLanguage='en-US'/><g id='fr' systemLanguage='fr, de'/>"
         "<g id='f' requiredFeatures='org.w3c.svg.static org.w3c.svg.dynamic'/>"
         "<g id='x' requiredExtensions='" + std::string(kExtensionNamespaceURI) + "'/>"
         "<g id='n' requiredFeatures=''/>");
    EXPECT_FALSE(byId("en")->elementIsDisabled());
    // One passing language would be enough, but neither 'fr' nor 'de' is among the user's.
    EXPECT_EQ(SVGElementImpl::kFailedSystemLanguage, failed("fr"));
    EXPECT_FALSE(byId("f")->elementIsDisabled());
    EXPECT_FALSE(byId("x")->elementIsDisabled());
    // A condition attribute that is present but empty fails, whereas an element without the
    // attribute passes.
    EXPECT_EQ(SVGElementImpl::kFailedRequiredFeatures, failed("n"));

    SVGElementImpl* french = byId("fr");
    // The conditions are tested again at each change: removal enables the element, 'fr' disables
    // it and 'eng' enables it once more.
    french->removeAttribute(XPString("systemLanguage"));
    EXPECT_FALSE(french->elementIsDisabled());
    set(french, "systemLanguage", "fr");
    EXPECT_TRUE(french->elementIsDisabled());
    set(french, "systemLanguage", "eng");
    EXPECT_FALSE(french->elementIsDisabled());
    set(byId("f"), "requiredFeatures", "org.w3c.svg.static org.w3c.svg.frobnicate");
    EXPECT_EQ(SVGElementImpl::kFailedRequiredFeatures, failed("f"));
    set(byId("x"), "requiredExtensions", "http://example.com/other");
    EXPECT_EQ(SVGElementImpl::kFailedRequiredExtensions, failed("x"));

    // `user` is the host's comma-separated list and `value` the attribute's. A user language
    // passes if it equals an entry or is followed there by '-': "en" passes "en-US" but not
    // "english", and "en-us" does not pass "en". Case and spaces around entries are ignored, so
    // "en, fr " passes " de ,FR".
    struct Case {
        const char* user;
        const char* value;
        bool passes;
    } languages[] = {
        {"en,eng", "en-US", true},  {"en,eng", "eng", true},    {"en,eng", "fr", false},
        {"en,eng", "english", false}, {"en-us", "en", false},   {"en-us", "EN-US", true},
        {"en-us", "en-us-x", true}, {"en, fr ", " de ,FR", true}, {"en", "", false},
        {"", "en", false},
    };
    for (const Case& c : languages) {
        // Changed before each call, so the answer has to come from the host's current list. The
        // element serves merely as the way to that host.
        context.languages = c.user;
        EXPECT_EQ(c.passes, french->isSystemLanguageSupported(XPString(c.value)))
            << c.user << " / " << c.value;
    }
    // A blank list names no feature and fails, one unknown name fails the whole list, and feature
    // names are compared with their case.
    for (const char* features : {"", " \t\n", "org.w3c.svg.static x", "org.w3c.svg.Static"})
        EXPECT_FALSE(SVGElementImpl::isRequiredFeaturesSupported(XPString(features))) << features;
    EXPECT_TRUE(SVGElementImpl::isRequiredFeaturesSupported(
        XPString("\torg.w3c.svg org.w3c.svg.all\r\norg.w3c.svg.animation ")));

    // Without a host no language is the user's.
    SVGDrawDocument alone(nullptr);
    // Declared after `alone`, so the element is destroyed first, while its document still exists.
    std::unique_ptr<SVGElementImpl> orphan(SVGElementImpl::toSVGElementImpl(
        alone.createElementNS(XPString(svgtest::kSVGNamespaceURI), XPString("g"))));
    EXPECT_FALSE(orphan->isSystemLanguageSupported(XPString("en")));
}

// An element is tested on insertion whatever form its condition attribute
// has: a record, or a node a caller asked for; a condition's name in
// another namespace is no condition.
TEST_F(Attributes, ConditionsAreFoundOnInsertionAsRecordsOrNodes)
{
    load("<g id='host'/>");
    // Builds a g with its attributes set while it is outside the tree, then appends it, so that
    // insertion has to find the condition.
    const auto inserted = [this](bool asNode, bool plain) {
        SVGElementImpl* g = SVGElementImpl::toSVGElementImpl(document->createElementNS(
            XPString(svgtest::kSVGNamespaceURI), XPString("g")));
        g->setAttribute(XPString("x"), XPString("1"));
        if (plain)
            g->setAttribute(XPString("systemLanguage"), XPString("fr"));
        else
            g->setAttributeNS(XPString(kExtensionNamespaceURI), XPString("k:systemLanguage"),
                              XPString("fr"));
        // Called for its effect on the map; the returned node is not needed. It asks for x, not
        // for the condition, so the condition must be found beside an attribute that has been
        // asked for as a node.
        if (asNode)
            g->getAttributeNode(XPString("x"));
        byId("host")->appendChild(g);
        return g;
    };
    for (const bool asNode : {false, true}) {
        EXPECT_EQ(SVGElementImpl::kFailedSystemLanguage,
                  inserted(asNode, true)->getFlags() & SVGElementImpl::kDisabledMask)
            << asNode;
        EXPECT_FALSE(inserted(asNode, false)->elementIsDisabled()) << asNode;
    }
    SVGElementImpl* g = inserted(false, true);
    byId("host")->removeChild(g);
    g->getAttributeNode(XPString("systemLanguage"));
    // Clears the failure left from the first insertion. Without this the check below would pass on
    // the old flag even if the second insertion tested nothing.
    g->setFlags(SVGElementImpl::kDisabledMask, 0);
    byId("host")->appendChild(g);
    EXPECT_EQ(SVGElementImpl::kFailedSystemLanguage, g->getFlags() & SVGElementImpl::kDisabledMask)
        << "a node only";
}

// The walk over an element's attributes gives what the map's iterator
// gives, in its order, records and nodes alike.
TEST_F(Attributes, TheAttributeWalkFollowsTheMapsIterator)
{
    load("<g id='g' a='1' b='2' c='3' d='4'/>");
    SVGElementImpl* g = byId("g");
    // Asking for b and d as nodes, but not for the others, gives the walk both forms to deal with.
    g->getAttributeNode(XPString("b"));
    g->getAttributeNode(XPString("d"));
    std::vector<std::pair<std::string, std::string>> walked;
    SVGVisitAttributes(*g, [&walked](ENamespaceType, const XPNameValuePair& entry) {
        // Value and atom number are joined with '@', so comparing the pairs checks name, value and
        // atom at once.
        walked.emplace_back(str(entry.m_name),
                            str(entry.m_value) + "@" + std::to_string(entry.m_atomID));
    });
    std::vector<std::pair<std::string, std::string>> iterated;
    XPNamedNodeMapIterator iterator(g->getXPAttributes());
    for (XPNodeOrNameValuePair entry; iterator.nextNodeOrNameValuePair(entry);
         entry = XPNodeOrNameValuePair()) {
        // An entry may hold a node instead of a name and value; this fills in the pair so that
        // both forms can be read alike.
        entry.fillNameValuePair(false);
        iterated.emplace_back(str(entry.m_name),
                              str(entry.m_value) + "@" + std::to_string(entry.m_atomID));
    }
    EXPECT_EQ(iterated, walked);
    // The id and a to d make five. Without this check, two empty lists would also count as equal.
    EXPECT_EQ(5u, walked.size());
}

TEST_F(Attributes, RelativeFontWeightsAndStretchesFollowTheParent)
{
    load("<g font-weight='700' font-stretch='ultra-expanded'>"
         "  <text id='a' font-weight='bolder' font-stretch='wider'/></g>"
         "<g font-weight='400' font-stretch='ultra-condensed'>"
         "  <text id='b' font-weight='lighter' font-stretch='narrower'/>"
         "  <g font-weight='bolder'><g><text id='c' font-weight='bolder'/></g></g></g>"
         "<text id='d' font-weight='lighter' font-stretch='wider'/>"
         "<g font-weight='bold'><text id='e'/></g>");
    // Bolder than 700 is 900. The stretch is already at the widest step, so 'wider' stays there.
    EXPECT_EQ(kSVGFontWeight900, byId("a")->getFontWeight(nullptr));
    EXPECT_EQ(kSVGFontStretchUltraExpanded, byId("a")->getFontStretch(nullptr));
    // Lighter than 400 is 100, and 'narrower' stays at the narrowest step.
    EXPECT_EQ(kSVGFontWeight100, byId("b")->getFontWeight(nullptr));
    EXPECT_EQ(kSVGFontStretchUltraCondensed, byId("b")->getFontStretch(nullptr));
    // 400, then 700, then 900.
    EXPECT_EQ(kSVGFontWeight900, byId("c")->getFontWeight(nullptr));
    // No font property is set around d, so it starts from the initial values: lighter than 400 is
    // 100, and one step wider than normal is semi-expanded.
    EXPECT_EQ(kSVGFontWeight100, byId("d")->getFontWeight(nullptr));
    EXPECT_EQ(kSVGFontStretchSemiExpanded, byId("d")->getFontStretch(nullptr));
    EXPECT_EQ(kSVGFontWeight700, byId("e")->getFontWeight(nullptr));

    // Along the links of a use instance the link's parent counts.
    CParentLink link{byId("a")->getParentSVGElementImpl(), nullptr, nullptr};
    // The link names the parent of a, with weight 700 and the widest stretch. Lighter than 700 is
    // 400, where d's own parent gave 100; 'wider' likewise starts from ultra-expanded and stays
    // there.
    EXPECT_EQ(kSVGFontWeight400, byId("d")->getFontWeight(&link));
    EXPECT_EQ(kSVGFontStretchUltraExpanded, byId("d")->getFontStretch(&link));
}

} // namespace

// Attribute conditions first rule out, from the element's attribute
// records' names alone, elements that cannot have the attribute; the answer
// must stay the one the element's namespace-aware lookup gives, for records
// and nodes alike.
TEST_F(Attributes, AttributeConditionsAgreeWithTheElementsLookup)
{
    load("<g id='host'/>");
    const XPString none;
    const XPString otherNS(kExtensionNamespaceURI);
    // Hides the fixture's set() inside this test, because the setups work on XPElement and not on
    // SVGElementImpl.
    const auto set = [](XPElement* e, const char* name, const char* value) {
        e->setAttribute(XPString(name), XPString(value));
    };
    const auto setInOther = [&otherNS](XPElement* e, const char* name, const char* value) {
        e->setAttributeNS(otherNS, XPString(name), XPString(value));
    };
    // A failed ASSERT_NE returns from this lambda alone; the setup and the comparisons after it
    // still run.
    const auto asNode = [](XPElement* e, const char* name) {
        ASSERT_NE(e->getAttributeNode(XPString(name)), nullptr) << name;
    };
    const std::vector<std::pair<const char*, std::function<void(XPElement*)>>> setups = {
        {"no attributes", [](XPElement*) {}},
        {"other attributes", [&](XPElement* e) { set(e, "x", "1"), set(e, "style", "fill:red"); }},
        {"a longer name ending in the name", [&](XPElement* e) { set(e, "subclass", "a"); }},
        {"the name in a namespace", [&](XPElement* e) { setInOther(e, "k:class", "a"); }},
        {"the name in a namespace and without one",
         [&](XPElement* e) { setInOther(e, "k:class", "b"), set(e, "class", "c a"); }},
        {"the name without a namespace", [&](XPElement* e) { set(e, "class", "a b"); }},
        {"a value without the word", [&](XPElement* e) { set(e, "class", "ab"); }},
        {"an empty value", [&](XPElement* e) { set(e, "class", ""); }},
        {"as attribute nodes",
         [&](XPElement* e) {
             set(e, "class", "a"), set(e, "x", "1"), setInOther(e, "k:id", "a");
             // Asked for after all three attributes are set, so they exist before any node is
             // requested.
             asNode(e, "class");
         }},
        {"a node for another attribute",
         [&](XPElement* e) { set(e, "class", "a"), set(e, "x", "1"), asNode(e, "x"); }},
        {"a node, the name in a namespace only",
         [&](XPElement* e) { setInOther(e, "k:class", "a"), set(e, "x", "1"), asNode(e, "x"); }},
        {"removed again", [&](XPElement* e) {
             set(e, "class", "a");
             e->removeAttribute(XPString("class"));
         }},
    };
    // An empty `op` asks for presence, "~=" for a word in the value and "=" for the whole value.
    // The names "ss" and "" are both endings of "class", so a comparison of name endings alone
    // would wrongly accept them.
    struct Condition {
        const char* name;
        const char* op;
        const char* value;
    } conditions[] = {{"class", "", ""}, {"class", "~=", "a"}, {"class", "=", "a b"},
                      {"id", "", ""},    {"", "", ""},         {"ss", "", ""}};
    // Padding both sides with spaces makes the search match whole words: " a b " contains " a ",
    // while " ab " does not.
    const auto hasWord = [](const XPString& text, const char* word) {
        return (XPString(" ") + text + XPString(" "))
                   .find(XPString(" ") + XPString(word) + XPString(" "))
            != XPString::npos;
    };
    for (const auto& setup : setups) {
        XPElement* e =
            document->createElementNS(XPString(svgtest::kSVGNamespaceURI), XPString("g"));
        // Inserted before its setup runs, so the attributes change on an element already in the
        // document. Each setup gets a new element, so nothing carries over from the one before.
        byId("host")->appendChild(e);
        setup.second(e);
        for (const Condition& c : conditions) {
            const XPString name(c.name);
            const XPString value = e->getAttributeNS(none, name);
            // Presence is asked separately from the value, since an empty class attribute still
            // satisfies [class]. For an empty `op` neither branch below applies and this answer
            // stands.
            bool wanted = e->hasAttributeNS(none, name);
            if (wanted && *c.op == '~')
                wanted = hasWord(value, c.value);
            else if (wanted && *c.op == '=')
                wanted = value == XPString(c.value);
            const CSSAttributeSelector condition(name, XPString(c.op), XPString(c.value));
            EXPECT_EQ(condition.elementIsSubject(e), wanted)
                << setup.first << ": [" << c.name << c.op << c.value << "]";
        }
        // The class selector has to agree with [class~="a"] on an attribute without a namespace,
        // so k:class='a' alone must not match.
        const bool classA = e->hasAttributeNS(none, XPString("class"))
            && hasWord(e->getAttributeNS(none, XPString("class")), "a");
        EXPECT_EQ(CSSClassSelector(XPString("a")).elementIsSubject(e), classA)
            << setup.first << ": .a";
    }
}
