// The cascade over presentation attributes, author and user sheets and the
// style attribute; presentation attributes that try to carry more than
// their own value; script changes of attributes and of the style
// declaration; recascading deep trees.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CSSCascadeRecords.h"
#include "CSSPropertyDeclaration.h"
#include "CSSStyleDeclaration.h"
#include "CSSValue.h"
#include "CTraitList.h"
#include "LoadedDocumentTestSupport.h"
#include "SVGElementValues.h"
#include "TraitAtoms.h"
#include "XPAtom.h"

using svgtest::LoadedDocumentTest;
using svgtest::runOnStackOf;

namespace {

const char kBadDeclaration[] = "bad CSS property or descriptor declaration";

class Cascade : public LoadedDocumentTest {
protected:
    // Marks the element as laid out, so that a later change shows.
    static void settle(SVGElementImpl* element) { element->setElementChanged(false, false); }
};

TEST_F(Cascade, SourcesWeighInTheirOrder)
{
    struct Case {
        const char* body;
        std::vector<std::string> sheets;
        const char* userSheet;
        const char* fill;
    } cases[] = {
        {"<rect id='r' fill='red' style='fill:blue'/>", {"rect{fill:green}"}, "", "#0000ff"},
        {"<rect id='r' fill='red'/>", {"rect{fill:green}"}, "", "#008000"},
        {"<rect id='r' fill='red'/>", {}, "", "#ff0000"},
        // A rule of specificity 0 still comes after the attributes.
        {"<rect id='r' fill='red'/>", {"*{fill:green}"}, "", "#008000"},
        {"<rect id='r' fill='red !important'/>", {"rect{fill:green}"}, "", "#ff0000"},
        {"<rect id='r' fill='red !important'/>", {"rect{fill:green}"},
         "rect{fill:yellow !important}", "#ffff00"},
        // An ordinary user rule loses to the author's.
        {"<rect id='r'/>", {"rect{fill:green}"}, "rect{fill:yellow}", "#008000"},
        {"<rect id='r'/>", {}, "rect{fill:yellow}", "#ffff00"},
        {"<rect id='r' style='fill:blue'/>", {"rect{fill:green !important}"}, "", "#008000"},
        // Later rules win ties; an empty attribute is no attribute.
        {"<rect id='r' fill=''/>", {"rect{fill:green}", "rect{fill:blue}"}, "", "#0000ff"},
        {"<rect id='r' fill=''/>", {}, "", "#000000"},
        // Property names are not case-sensitive, in sheets or in the style
        // attribute.
        {"<rect id='r' fill='red'/>", {"rect{FILL:green}"}, "", "#008000"},
        {"<rect id='r' style='Fill:blue'/>", {"rect{fill:green}"}, "", "#0000ff"},
    };
    for (const Case& c : cases) {
        load(c.body, c.sheets, c.userSheet);
        EXPECT_EQ(c.fill, value("r", "fill")) << c.body << " " << c.userSheet;
    }
}

// An element with no declaration of its own in a document without sheets
// skips the cascade: it must be one that finds no winner, and the element
// keeps the defaults and what it inherits; a declaration or sheet that
// comes later takes part again.
TEST_F(Cascade, AnElementNothingSelectsKeepsItsDefaults)
{
    load("<rect id='a'/><rect id='b' fill=''/><rect id='c' x='1' onclick=''/>"
         "<g id='g' fill='red'><rect id='d'/></g>");
    const auto winners = [this](const char* id) {
        CSSExtendedPropertyDeclarationList result;
        byId(id)->getCascadedPropertyDeclarations(&result, nullptr);
        return result.getLength();
    };
    for (const char* id : {"a", "b", "c", "d"}) {
        EXPECT_EQ(nullptr, byId(id)->getPresentationStyle()) << id;
        EXPECT_EQ(0u, winners(id)) << id;
    }
    EXPECT_EQ(1u, winners("g"));
    EXPECT_EQ("#000000", value("a", "fill"));
    EXPECT_EQ("#000000", value("b", "fill"));
    EXPECT_EQ("#ff0000", value("d", "fill"));

    byId("g")->removeAttribute(XPString("fill"));
    EXPECT_EQ("#000000", value("d", "fill"));
    byId("d")->setAttribute(XPString("fill"), XPString("blue"));
    EXPECT_EQ("#0000ff", value("d", "fill"));
    document->appendStyleSheet(sheet("#a{fill:green}"), false);
    EXPECT_EQ("#008000", value("a", "fill"));
    EXPECT_EQ("#000000", value("b", "fill"));
    EXPECT_EQ("#0000ff", value("d", "fill"));
}

TEST_F(Cascade, PresentationAttributesOfOtherGroupsAndShorthands)
{
    load("<rect id='r' stop-color='red' fill=''/><rect id='plain'/><stop id='s' stop-color='red'/>"
         "<g id='g' font-size='20'/><g id='h' font-size='20'/>",
         {"#g{font:10px serif}"});
    // A rectangle takes no stop colour; a stop does.
    EXPECT_EQ(nullptr, byId("r")->getPresentationStyle());
    EXPECT_EQ(value("plain", "stop-color"), value("r", "stop-color"));
    EXPECT_EQ("#ff0000", value("s", "stop-color"));
    // A font rule beats a font-size attribute; without it the attribute
    // holds.
    EXPECT_EQ("10px", value("g", "font-size"));
    EXPECT_EQ("[serif]", value("g", "font-family"));
    EXPECT_EQ("20", value("h", "font-size"));
    EXPECT_TRUE(context.statuses.empty());

    // The extension properties are attributes of the extension namespace.
    load("<g id='g' xmlns:k='http://ns.kelvo.com/KelvoVistaneExtensions/3.0/'"
         " k:kelvo-opacity-share='0.25' kelvo-fill-opacity-share='0.5'/>");
    EXPECT_EQ("0.25", value("g", "kelvo-opacity-share"));
    EXPECT_EQ("1", value("g", "kelvo-fill-opacity-share"));
    byId("g")->setAttributeNS(XPString("http://ns.kelvo.com/KelvoVistaneExtensions/3.0/"),
                              XPString("k:kelvo-opacity-share"), XPString("0.75"));
    EXPECT_EQ("0.75", value("g", "kelvo-opacity-share"));
}

TEST_F(Cascade, APresentationAttributeCarriesOneValueOnly)
{
    struct Case {
        const char* attributes;
        const char* property;
        const char* expected;
        bool refused;
    } cases[] = {
        {"fill='red; display:none'", "fill", "#000000", true},
        {"fill='red; display:none'", "display", "1", true},
        {"fill='red;'", "fill", "#000000", true},
        {"fill='red} g{display:none'", "display", "1", true},
        {"fill='url(#p;q) red'", "fill", "url(#p;q) #ff0000", false},
        {"font-family=\"'a;b'\"", "font-family", "[a;b]", false},
        {"font-family='\"x}y\", serif'", "font-family", "[x}y,serif]", false},
        {"fill='rgb(' stroke='blue'", "stroke", "#0000ff", true},
    };
    for (const Case& c : cases) {
        load(std::string("<g id='g' ") + c.attributes + "/>");
        EXPECT_EQ(c.expected, value("g", c.property)) << c.attributes;
        if (c.refused) {
            ASSERT_EQ(1u, context.statuses.size()) << c.attributes;
            EXPECT_EQ(10u, context.statuses[0].priority);
        } else {
            EXPECT_TRUE(context.statuses.empty()) << c.attributes;
        }
        context.statuses.clear();
    }
    load("<g id='g' fill='red;'/>");
    ASSERT_EQ(1u, context.statuses.size());
    EXPECT_EQ(kBadDeclaration, context.statuses[0].text);

    // A script setting the attribute is held to the same rule, and the
    // refused value counts as no attribute.
    load("<g id='g' fill='green'/>");
    context.statuses.clear();
    byId("g")->setAttribute(XPString("fill"), XPString("red; display:none"));
    EXPECT_EQ("#000000", value("g", "fill"));
    EXPECT_EQ("1", value("g", "display"));
    ASSERT_EQ(1u, context.statuses.size());
    EXPECT_EQ(kBadDeclaration, context.statuses[0].text);
}

// Hex colours, numbers and keywords in presentation attributes are read
// without the CSS parser; each gives the value and messages the same text
// gives in the style attribute, which the parser reads. Unknown properties
// and shorthands in the same cascade change nothing.
TEST_F(Cascade, PlainAttributeValuesAgreeWithTheStyleAttribute)
{
    const std::string sheet = "rect{foo:1;font:10px serif}";
    for (const char* property : {"stroke", "stroke-width", "display"}) {
        for (const char* text : {"#0a0b0c", "#ABCDEF", "#fff", "#F0a", "#12", "#1234", "#ggg",
                                 "#12345g", "#", " #fff", "#fff ", "#fff !important", "#-ab",
                                 "blue", "Blue", "none", "currentColor", "inherit", "INHERIT",
                                 "bluish", "0", "1.5", ".5", "-1", "1e3", "url", "a-b"}) {
            const std::string trace = std::string(property) + ":" + text;
            load(std::string("<rect id='r' ") + property + "='" + text + "'/>", {sheet});
            const std::string fromAttribute = value("r", property);
            const std::string fontFromAttribute = value("r", "font-size");
            const std::vector<std::string> attributeStatuses = context.statusTexts();
            context.statuses.clear();
            load(std::string("<rect id='r' style='") + property + ":" + text + "'/>", {sheet});
            EXPECT_EQ(fromAttribute, value("r", property)) << trace;
            EXPECT_EQ(fontFromAttribute, value("r", "font-size")) << trace;
            EXPECT_EQ(attributeStatuses, context.statusTexts()) << trace;
            context.statuses.clear();
        }
    }
}

// A property's id is remembered by the string it was asked with; a string
// whose text changes in place, or a copy, still gets the id of its text.
TEST_F(Cascade, PropertyIdsFollowTheTextNotTheString)
{
    const auto lookedUp = [](const XPString& name) {
        const long plain = XPAtom::stringID(name);
        if (SVGElementImpl::getPropertyDescriptor(plain))
            return plain;
        const long extension = XPAtom::kelvoNSStringID(name);
        if (SVGElementImpl::getPropertyDescriptor(extension))
            return extension;
        return plain != XPAtom::kNotAnAtom ? plain : extension;
    };
    // Each text is written over the previous one in one string block.
    const std::vector<std::string> texts = {
        "fill", "fill", "font", "FILL", "fooo", "mask", "clip", "fill", std::string("x\0yz", 4),
        "fill", "kelvo-knockout", "kelvo-opacity-share", "stroke-width", "stroke-widtH",
        "stroke-width"};
    XPString name(std::string(24, ' ').c_str());
    const char* const block = name.c_str();
    for (const std::string& wanted : texts) {
        name.resize(wanted.size());
        for (size_t i = 0; i < wanted.size(); ++i)
            name[XPString::size_type(i)] = wanted[i];
        ASSERT_EQ(wanted, std::string(name.c_str(), name.length()));
        ASSERT_EQ(block, name.c_str()) << "the same string block each time";
        EXPECT_EQ(lookedUp(name), SVGElementImpl::getPropertyStringID(name)) << wanted;
        EXPECT_EQ(lookedUp(name), SVGElementImpl::getPropertyStringID(name)) << wanted;
        const XPString copy(name);
        EXPECT_EQ(lookedUp(name), SVGElementImpl::getPropertyStringID(copy)) << wanted;
    }
}

// A style text that comes again is copied from its first parse: each
// element still gets its values, and a text with an error still reports
// it on every element that carries it.
TEST_F(Cascade, RepeatedStyleTextsGiveTheSameValuesAndMessages)
{
    std::string body;
    for (int i = 0; i < 4; ++i) {
        body += "<rect id='c" + std::to_string(i) + "' style='fill:#0a0b0c;stroke-width:3'/>";
        body += "<rect id='e" + std::to_string(i) + "' style='fill:blue;;stroke'/>";
    }
    load(body);
    EXPECT_EQ(std::vector<std::string>(4, kBadDeclaration), context.statusTexts());
    for (int i = 0; i < 4; ++i) {
        const std::string clean = "c" + std::to_string(i);
        const std::string faulty = "e" + std::to_string(i);
        EXPECT_EQ("#0a0b0c", value(clean.c_str(), "fill")) << i;
        EXPECT_EQ("3", value(clean.c_str(), "stroke-width")) << i;
        EXPECT_EQ("#0000ff", value(faulty.c_str(), "fill")) << i;
        if (i > 0) {
            EXPECT_NE(byId(clean.c_str())->getStyle(), byId("c0")->getStyle()) << "each its own";
        }
    }
}

// The cascade stores its winners into room made for all of them at once;
// the element ends with the values, inherit bits and slots (order and
// offsets) that storing the same winners one by one gives.
TEST_F(Cascade, WinnersStoredAtOnceMatchStoringThemOneByOne)
{
    const char* const properties[] = {"fill", "stroke", "opacity", "stroke-width", "fill-opacity",
                                      "font-size", "font-style", "stroke-dasharray", "color",
                                      "visibility", "kelvo-knockout"};
    load("<rect id='r' fill='#123456' stroke='blue' opacity='0.5' stroke-width='inherit' "
         "visibility='bogus' style='fill-opacity:0.8;font:italic 12px serif;"
         "stroke-dasharray:1 2;kelvo-knockout:auto;foo:1'/><rect id='ref'/>",
         {"#r{color:red}"});
    SVGElementImpl* styled = byId("r");
    SVGElementImpl* reference = byId("ref");
    ASSERT_EQ(0u, reference->getTraitList().getCSSSlotCount());
    CSSExtendedPropertyDeclarationList result;
    styled->getCascadedPropertyDeclarations(&result, nullptr);
    ASSERT_GE(result.getLength(), 10u);
    for (unsigned long i = 0; i < result.getLength(); ++i) {
        const CSSExtendedPropertyDeclaration* entry = result.item(i);
        const CSSPropertyDeclaration* declaration = entry->getDeclaration();
        if (!declaration || !declaration->getCSSValue())
            continue;
        if (entry->getPropertyId() >= 0)
            reference->setInternalProperty(entry->getPropertyId(), *declaration->getCSSValue());
        else
            reference->setInternalProperty(declaration->getProperty(), *declaration->getCSSValue());
    }

    const CTraitList& atOnce = styled->getTraitList();
    const CTraitList& oneByOne = reference->getTraitList();
    ASSERT_EQ(oneByOne.getCSSSlotCount(), atOnce.getCSSSlotCount());
    for (unsigned int i = 0; i < atOnce.getCSSSlotCount(); ++i) {
        EXPECT_EQ(oneByOne.getSlots()[i].atom, atOnce.getSlots()[i].atom) << i;
        EXPECT_EQ(oneByOne.getSlots()[i].offset,
                  atOnce.getSlots()[i].offset - atOnce.getSlots()[0].offset
                      + oneByOne.getSlots()[0].offset)
            << i << ": the same layout after the attributes' slots";
    }
    for (const char* property : properties)
        EXPECT_EQ(value(reference, property), value(styled, property)) << property;
    const SVGElementValues* a = atOnce.getValuesBlock(kBaseValues);
    const SVGElementValues* b = oneByOne.getValuesBlock(kBaseValues);
    for (unsigned int word = 0; word < SVGElementValues::kInheritWordCount; ++word)
        EXPECT_EQ(b->m_inheritFlags[word], a->m_inheritFlags[word]) << word;
}

TEST_F(Cascade, ScriptsSetAndRemovePresentationAttributes)
{
    load("<rect id='r'/><rect id='s' fill='red !important'/>", {"#s{fill:green}"});
    SVGElementImpl* rect = byId("r");
    settle(rect);
    const int brackets = context.beforeChanges;
    rect->setAttribute(XPString("fill"), XPString("red"));
    EXPECT_EQ("#ff0000", value(rect, "fill"));
    EXPECT_TRUE(rect->elementChanged());
    EXPECT_LT(brackets, context.beforeChanges);
    EXPECT_EQ(context.beforeChanges, context.afterChanges);
    settle(rect);
    rect->removeAttribute(XPString("fill"));
    EXPECT_EQ("#000000", value(rect, "fill"));
    EXPECT_TRUE(rect->elementChanged());

    // Removed, the attribute leaves what the rest of the cascade gives.
    SVGElementImpl* other = byId("s");
    EXPECT_EQ("#ff0000", value(other, "fill"));
    other->removeAttribute(XPString("fill"));
    EXPECT_EQ("#008000", value(other, "fill"));
}

TEST_F(Cascade, TheStyleDeclarationRewritesTheAttributeWithoutParsingIt)
{
    load("<rect id='r' style='stroke:blue'/>");
    SVGElementImpl* rect = byId("r");
    CSSStyleDeclaration* style = rect->getStyle();
    const CSSPropertyDeclaration* stroke = style->getPropertyDeclaration(0ul);
    settle(rect);
    style->setProperty(XPString("fill"), XPString("red"), XPString());
    EXPECT_EQ("stroke:blue;fill:red;", svgtest::utf8(rect->getAttribute(XPString("style"))));
    // Parsing the text again would have made new declarations.
    EXPECT_EQ(style, rect->getStyle());
    EXPECT_EQ(stroke, style->getPropertyDeclaration(0ul));
    EXPECT_EQ("#ff0000", value(rect, "fill"));
    EXPECT_TRUE(rect->elementChanged());

    style->removeProperty(XPString("stroke"));
    EXPECT_EQ("fill:red;", svgtest::utf8(rect->getAttribute(XPString("style"))));
    EXPECT_EQ("none", value(rect, "stroke"));

    // Setting the attribute itself parses it and recascades everything.
    rect->setAttribute(XPString("style"), XPString("stroke:green"));
    EXPECT_EQ("#008000", value(rect, "stroke"));
    EXPECT_EQ("#000000", value(rect, "fill"));

    // A whole new text through the declaration takes effect too.
    rect->getStyle()->setCSSText(XPString("fill:blue"));
    EXPECT_EQ("fill:blue", svgtest::utf8(rect->getAttribute(XPString("style"))));
    EXPECT_EQ("#0000ff", value(rect, "fill"));
    EXPECT_EQ("none", value(rect, "stroke"));
}

TEST_F(Cascade, InheritChangesTheElementOnce)
{
    load("<g fill='red'><rect id='r' fill='blue'/></g>");
    SVGElementImpl* rect = byId("r");
    std::unique_ptr<CSSValue> inherit(CSSParser::parseCSSValue(XPString("inherit")));
    ASSERT_NE(nullptr, inherit);
    settle(rect);
    EXPECT_TRUE(rect->setInternalProperty(kTraitAtomFill, *inherit));
    EXPECT_TRUE(rect->elementChanged());
    EXPECT_EQ("#ff0000", value(rect, "fill"));
    settle(rect);
    EXPECT_TRUE(rect->setInternalProperty(kTraitAtomFill, *inherit));
    EXPECT_FALSE(rect->elementChanged());
    EXPECT_FALSE(rect->setPropertyToBeInherited(kTraitAtomFill));
}

TEST_F(Cascade, SelectorChangesReachTheDescendants)
{
    load("<g id='g'><g><rect id='r'/></g></g>",
         {".on rect{fill:blue}", "#x rect{stroke:red}", "g[style] rect{opacity:0.5}"});
    SVGElementImpl* group = byId("g");
    group->setAttribute(XPString("class"), XPString("on"));
    EXPECT_EQ("#0000ff", value("r", "fill"));
    group->setAttribute(XPString("id"), XPString("x"));
    EXPECT_EQ("#ff0000", value("r", "stroke"));
    group->setAttribute(XPString("style"), XPString("display:inline"));
    EXPECT_EQ("0.5", value("r", "opacity"));
    group->removeAttribute(XPString("class"));
    EXPECT_EQ("#000000", value("r", "fill"));
}

TEST_F(Cascade, MediaAndSheetChangesRecascadeTheDocument)
{
    load("<rect id='r'/>", {"@media print{rect{fill:blue}}"});
    EXPECT_EQ("#000000", value("r", "fill"));
    StyleSheet* green = sheet("rect{fill:green}");
    document->appendStyleSheet(green, false);
    EXPECT_EQ("#008000", value("r", "fill"));
    document->removeStyleSheet(green, false);
    EXPECT_EQ("#000000", value("r", "fill"));

    svgtest::RecordingSVGContext printer;
    printer.mediaType = "print";
    document->setSVGContext(&printer, false);
    EXPECT_EQ("#0000ff", value("r", "fill"));
    document->setSVGContext(&context, false);
}

// While cascading, the host is asked for its medium only when a sheet or
// @media rule depends on it; which sheets and rules apply is unchanged.
TEST_F(Cascade, TheMediumIsAskedForOnlyWhenASheetDependsOnIt)
{
    struct Case {
        const char* styleElement;
        std::vector<std::string> sheets;
        const char* medium;
        const char* fill;
        bool asked;
    };
    const char* const print = "<style type='text/css' media='print'>rect{fill:red}</style>";
    const Case cases[] = {
        {"", {"rect{fill:green}"}, "screen", "#008000", false},
        {"", {}, "screen", "#000000", false},
        {"<style type='text/css'>rect{fill:green}</style>", {}, "screen", "#008000", false},
        {"", {"rect{fill:green}", "@media print{rect{fill:blue}}"}, "screen", "#008000", true},
        {"", {"rect{fill:green}", "@media print{rect{fill:blue}}"}, "print", "#0000ff", true},
        {"", {"@media screen, print{rect{fill:blue}}"}, "screen", "#0000ff", true},
        {print, {}, "screen", "#000000", true},
        {print, {}, "print", "#ff0000", true},
        {"<style type='text/css' media='all'>rect{fill:red}</style>", {}, "screen", "#ff0000",
         true},
    };
    for (const Case& c : cases) {
        context.mediaType = c.medium;
        load(std::string(c.styleElement) + "<rect id='r'/><rect id='s' x='1'/>", c.sheets);
        EXPECT_EQ(c.fill, value("r", "fill")) << c.styleElement << " " << c.medium;
        EXPECT_EQ(c.fill, value("s", "fill")) << c.styleElement << " " << c.medium;
        context.mediaTypeAsks = 0;
        document->recascadeEntireDocument();
        EXPECT_EQ(c.fill, value("r", "fill")) << c.styleElement << " " << c.medium;
        if (c.asked) {
            EXPECT_GE(context.mediaTypeAsks, 2) << c.styleElement << " once for each element";
        } else {
            EXPECT_EQ(0, context.mediaTypeAsks) << c.styleElement;
        }
    }
    context.mediaType = "screen";
}

TEST_F(Cascade, DeepTreesRecascadeWithinAFixedStack)
{
    load("<g id='top'/>");
    XPNode* parent = byId("top");
    const int depth = 30000;
    for (int i = 0; i < depth; ++i)
        parent = parent->appendChild(create("g"));
    // A call per level would need far more than this stack.
    StyleSheet* red = sheet("g{fill:red}");
    ASSERT_TRUE(runOnStackOf(256 * 1024, [&] { document->appendStyleSheet(red, false); }));
    EXPECT_EQ("#ff0000", value(SVGElementImpl::toSVGElementImpl(parent), "fill"));
}

} // namespace
