// The element trait tables as the library builds them: inherit bits and
// what a new block inherits, the global table, the lists of the value
// classes, defaults and default attributes, keyword matching, and a second
// build after a release giving the same tables.
#include "SVGElementTraitTables.h"

#include <gtest/gtest.h>

#include <set>
#include <typeinfo>

#include "CColorTraitAnimators.h"
#include "CEnumTraitContainers.h"
#include "CLengthTraitContainers.h"
#include "SVGColorPropertySource.h"
#include "SVGElementValues.h"
#include "SVGRGBAQuad.h"
#include "TraitAtoms.h"
#include "TraitTablesTestSupport.h"

using namespace tabletest;

namespace {

// Where a container's inherit bit sits: bit n is in word n / 32 under mask 1 << (n % 32), so bit
// 37 is word 1, mask 0x20.
struct InheritBit {
    unsigned int word;
    uint32_t mask;
};

InheritBit bitOf(const CTraitContainer* c)
{
    return {c->getInheritWordIndex(), c->getInheritMask()};
}

class TraitTablesTest : public TableTest {};

TEST_F(TraitTablesTest, InheritBitsFollowThePropertyOrderThenXmlSpace)
{
    // Fixed positions spread over both words: an inheriting property added or dropped before one
    // of these moves its bit and fails its case.
    const struct {
        const char* name;
        unsigned int word;
        uint32_t mask;
    } cases[] = {
        {"fill-opacity", 0, 0x1},
        {"opacity", 0, 0x4},
        {"overflow", 1, 0x20},          // bit 37
        {">:kelvo-knockout", 1, 0x40},  // bit 38, after enable-background, which takes none
        {"clip", 1, 0x40000000},        // bit 62
    };
    for (const auto& c : cases) {
        ASSERT_NE(nullptr, property(c.name)) << c.name;
        EXPECT_EQ(c.word, bitOf(property(c.name)).word) << c.name;
        EXPECT_EQ(c.mask, bitOf(property(c.name)).mask) << c.name;
    }
    // The global attribute list holds one container. Its bit is 63 (word 1, mask 0x80000000), the
    // one right after clip's 62, so it is numbered behind the properties.
    const CTraitContainer* space = SVGElementValues::m_pGlobalAttributeTraitContainerList;
    ASSERT_NE(nullptr, space);
    EXPECT_EQ(nullptr, space->getNext());
    EXPECT_EQ(atom("space"), space->getTraitAtomID());
    EXPECT_EQ(kNamespaceTypeXML, space->getNamespaceType());
    EXPECT_EQ(1u, bitOf(space).word);
    EXPECT_EQ(0x80000000u, bitOf(space).mask);
    EXPECT_EQ(space, CTraitContainer::m_pGlobalTraitContainers[atom("space")]);

    // A zero mask means the property has no inherit bit, and it uses up no index either.
    EXPECT_EQ(0u, property("enable-background")->getInheritMask());
    EXPECT_EQ(0u, property("lighting-color")->getInheritMask());
    // Bits 0 to 63 fill words 0 and 1 exactly, so no default may show up in the third word.
    EXPECT_EQ(64u, CTraitContainer::m_uNextInheritedBitIndex);
    EXPECT_EQ(0u, SVGElementValues::m_uDefaultInheritValueFlags[2]);
}

TEST_F(TraitTablesTest, ANewBlockInheritsWhatIsInheritedUnlessGiven)
{
    // Nothing is set on the block after its construction, so what isInherited answers below comes
    // from the defaults alone.
    const SVGElementValues block;
    EXPECT_EQ(0u, block.m_inheritFlags[2]);
    for (const char* name :
         {"visibility", "fill", "stroke", "font-style", "font-variant", "font-weight", "font-size",
          "font-family", "font-stretch", "font-size-adjust", "color", "writing-mode",
          "glyph-orientation-vertical", "marker-start", "space"}) {
        EXPECT_TRUE(property(name)->isInherited(&block)) << name;
    }
    // The shorthands font and marker are not inherited themselves, although font-size and
    // marker-start in the list above are.
    for (const char* name : {"opacity", "display", "filter", "clip-path", "mask", "stop-color",
                             "flood-color", "text-decoration", "clip", "dominant-baseline",
                             "alignment-baseline", "baseline-shift", "marker", "font"}) {
        EXPECT_FALSE(property(name)->isInherited(&block)) << name;
    }
}

TEST_F(TraitTablesTest, TheGlobalTableHoldsThePropertiesAndXmlSpace)
{
    unsigned int global = 0;
    for (const CTraitContainer* c : CTraitContainer::m_pGlobalTraitContainers)
        global += c ? 1 : 0;
    // The 65 properties counted below plus xml:space; the slots of all other atoms are null.
    EXPECT_EQ(66u, global);

    unsigned int properties = 0;
    // Atoms index the global table, so -1 lies below the first of them. Strict growth from there
    // rules out duplicates as well as a wrong order.
    int previous = -1;
    for (const CTraitContainer* c = SVGElementValues::m_CSSPropertiesTraitContainerList; c;
         c = c->getNext(), ++properties) {
        EXPECT_LT(previous, c->getTraitAtomID());
        previous = c->getTraitAtomID();
        EXPECT_TRUE(c->traitIsCSSProperty());
        // The same object, not an equal one: a lookup by atom and a walk along the list must reach
        // one container.
        EXPECT_EQ(c, CTraitContainer::m_pGlobalTraitContainers[c->getTraitAtomID()]);
    }
    EXPECT_EQ(65u, properties);

    // The maker's extension properties by their prefixed names.
    for (const char* name : {">:kelvo-knockout", ">:kelvo-opacity-share",
                             ">:kelvo-fill-opacity-share", ">:kelvo-stroke-opacity-share",
                             ">:kelvo-blending-mode"}) {
        // Stops the test before the null pointer would be used in the two lines below.
        ASSERT_NE(nullptr, property(name)) << name;
        EXPECT_EQ(kNamespaceTypeKelvo, property(name)->getNamespaceType()) << name;
        EXPECT_EQ(0x80u, property(name)->getPresentationAttributeMask()) << name;
    }
    EXPECT_EQ(1, property("fill")->getNamespaceType());
    EXPECT_EQ(0x8u, property("fill")->getPresentationAttributeMask());
    EXPECT_EQ(0u, property("font")->getPresentationAttributeMask());
    EXPECT_EQ(0x1000u, property("writing-mode")->getPresentationAttributeMask());
}

TEST_F(TraitTablesTest, EveryClassListIsSortedOnePerAtomWithATransform)
{
    // Collected during the walk and compared as a whole at the end, so a class that loses its
    // transform and one that gains it both show up.
    std::set<std::string> withoutTransform;
    unsigned int built = 0;
    for (const SVGElementValueClass& valueClass : gSVGElementValueClasses) {
        // traitList holds the address of the class's list head, so it is followed once to get the
        // first container.
        const CTraitContainer* list = *valueClass.traitList;
        ASSERT_NE(nullptr, list) << valueClass.name;
        ++built;
        unsigned int count = 0;
        bool transform = false;
        int previous = -1;
        for (const CTraitContainer* c = list; c; c = c->getNext(), ++count) {
            EXPECT_LT(previous, c->getTraitAtomID()) << valueClass.name;
            EXPECT_NE(int(CTraitContainer::kNoAtom), c->getTraitAtomID()) << valueClass.name;
            EXPECT_TRUE(c->traitIsAttribute()) << valueClass.name;
            // Properties and inheritable traits belong to the global lists, so neither flag may
            // appear on a container of a class.
            EXPECT_FALSE(c->getFlags()
                         & (CTraitContainer::kCSSProperty | CTraitContainer::kInheritable))
                << valueClass.name;
            previous = c->getTraitAtomID();
            transform = transform || c->getTraitAtomID() == kTraitAtomTransform;
        }
        EXPECT_LE(count, 24u) << valueClass.name;
        if (!transform)
            withoutTransform.insert(valueClass.name);
    }
    // Counts the classes visited, so one that drops out of the table is noticed even though every
    // remaining list is in order.
    EXPECT_EQ(67u, built);
    EXPECT_EQ((std::set<std::string>{"SVGGlyphRefElementValues", "SVGSVGElementValues"}),
              withoutTransform);
}

// A global attribute that is not a property parses into the slot its atom
// has on the element; were a class list to hold a container of that atom
// too, the slot would carry that container's value type instead.
TEST_F(TraitTablesTest, NoClassListHoldsTheAtomOfAGlobalAttribute)
{
    unsigned int globalAttributes = 0;
    for (const CTraitContainer* g = SVGElementValues::m_pGlobalAttributeTraitContainerList; g;
         g = g->getNext()) {
        // Properties are left out because a class list may share an atom with one: font-style is
        // an attribute of font-face and also a property.
        if (g->traitIsCSSProperty())
            continue;
        ++globalAttributes;
        for (const SVGElementValueClass& valueClass : gSVGElementValueClasses) {
            for (const CTraitContainer* c = *valueClass.traitList; c; c = c->getNext())
                EXPECT_NE(c->getTraitAtomID(), g->getTraitAtomID()) << valueClass.name;
        }
    }
    // Without this the test would pass on an empty list, having compared nothing.
    EXPECT_GT(globalAttributes, 0u);
}

TEST_F(TraitTablesTest, KeywordsOfPropertiesAndAttributes)
{
    // The downcast relies on writing-mode being built as an enum container; parseValue is called
    // on that type directly.
    const auto* writingMode = static_cast<const CEnumTraitContainer*>(property("writing-mode"));
    // "tb" is also the start of "tb-rl". Each has to match over its full length, giving 5 and 2,
    // and not stop at the shorter keyword.
    EXPECT_EQ(5, writingMode->parseValue(nullptr, XPString("tb")));
    EXPECT_EQ(2, writingMode->parseValue(nullptr, XPString("tb-rl")));

    // font-style on font-face is an attribute, matched exactly; the property
    // lower-cases a CSS identifier first.
    SVGElementImpl* face = make("font-face", SVGFontFaceElementValues::m_pClassTraitList,
                                {{"font-style", "Italic"}, {"font-weight", "bold"}});
    // The unmatched "Italic" leaves 0, while "bold" beside it gives 1, which shows that the given
    // attributes were read at all.
    EXPECT_EQ(0, value<int32_t>(face, "font-style"));
    EXPECT_EQ(1, value<int32_t>(face, "font-weight"));
    // The false picks the attribute and not the property of the same atom; the last read of this
    // test passes true for the property.
    EXPECT_TRUE(face->getTraitList().setTraitValue(face, atom("font-style"), false,
                                                   XPString("italic")));
    EXPECT_EQ(1, value<int32_t>(face, "font-style"));
    // The parsed value is owned here and only lent to setTraitValueCSS through the raw pointer.
    std::unique_ptr<CSSValue> italic(CSSParser::parseCSSValue(XPString("Italic")));
    ASSERT_NE(nullptr, italic);
    SVGElementImpl* text = make("text", SVGTextElementValues::m_pClassTraitList);
    EXPECT_TRUE(property("font-style")->setTraitValueCSS(text, kBaseValues, italic.get()));
    EXPECT_EQ(1, value<int32_t>(text, "font-style", true));
}

TEST_F(TraitTablesTest, DefaultsAndDefaultAttributes)
{
    SVGElementImpl* circle = make("circle", SVGCircleElementValues::m_pClassTraitList);
    // No cx was given, yet the attribute reads as "0", and the parsed slot holds 0 user units with
    // isDefault set to 1.
    EXPECT_EQ("0", str(circle->getAttribute(XPString("cx"))));
    const SVGLength& cx = value<SVGLength>(circle, "cx");
    EXPECT_EQ(0.0f, cx.value);
    EXPECT_EQ(kSVGLengthUserUnits, cx.unit);
    EXPECT_EQ(1, cx.isDefault);

    // The default of calcMode depends on the class: paced (2) for animateMotion, linear (0) for
    // animate. Each is checked as stored value and as attribute text, since the two must agree.
    SVGElementImpl* motion = make("animateMotion",
                                  SVGAnimateMotionElementValues::m_pClassTraitList);
    EXPECT_EQ(2, value<int32_t>(motion, "calcMode"));
    EXPECT_EQ("paced", str(motion->getAttribute(XPString("calcMode"))));
    SVGElementImpl* animate = make("animate", SVGAnimateElementValues::m_pClassTraitList);
    EXPECT_EQ(0, value<int32_t>(animate, "calcMode"));
    EXPECT_EQ("linear", str(animate->getAttribute(XPString("calcMode"))));

    SVGElementImpl* marker = make("marker", SVGMarkerElementValues::m_pClassTraitList);
    for (const char* side : {"markerWidth", "markerHeight"}) {
        EXPECT_EQ(3.0f, value<SVGLength>(marker, side).value) << side;
        EXPECT_EQ(kSVGLengthUserUnits, value<SVGLength>(marker, side).unit) << side;
    }

    // An absent attribute reads as 0 and a written one here as 1. SVG treats a missing
    // spreadMethod as pad, but the stored values still tell "absent" from a written "pad".
    SVGElementImpl* gradient =
        make("linearGradient", SVGLinearGradientElementValues::m_pClassTraitList);
    EXPECT_EQ(0, value<int32_t>(gradient, "gradientUnits"));
    EXPECT_EQ(0, value<int32_t>(gradient, "spreadMethod"));
    SVGElementImpl* given = make("linearGradient",
                                 SVGLinearGradientElementValues::m_pClassTraitList,
                                 {{"gradientUnits", "userSpaceOnUse"}, {"spreadMethod", "pad"}});
    EXPECT_EQ(1, value<int32_t>(given, "gradientUnits"));
    EXPECT_EQ(1, value<int32_t>(given, "spreadMethod"));

    // The namespace declaration is a default attribute too, found under the XMLNS namespace
    // although the element was made without attributes.
    SVGElementImpl* svg = make("svg", SVGSVGElementValues::m_pClassTraitList);
    EXPECT_EQ("http://www.w3.org/2000/svg",
              str(svg->getAttributeNS(kNamespaceTypeXMLNS, 0, XPString("xmlns"), nullptr)));
    EXPECT_EQ(5, value<int32_t>(svg, "preserveAspectRatio"));
    EXPECT_EQ("xMidYMid meet", str(svg->getAttribute(XPString("preserveAspectRatio"))));
}

TEST_F(TraitTablesTest, GlyphRefAndSvgStoreNoTransform)
{
    // These are the two classes that the walk over all lists finds without a transform container.
    for (CTraitContainer* list :
         {SVGGlyphRefElementValues::m_pClassTraitList, SVGSVGElementValues::m_pClassTraitList}) {
        SVGElementImpl* e = make("e", list, {{"transform", "scale(2)"}});
        // With no container there is no slot: the given text is not stored, the value pointer is
        // null, and setting the value later fails as well.
        EXPECT_FALSE(e->getTraitList().hasTrait(kTraitAtomTransform, false));
        EXPECT_EQ(nullptr,
                  e->getTraitList().getTraitValuePtr(kBaseValues, kTraitAtomTransform, false));
        EXPECT_FALSE(e->getTraitList().setTraitValue(e, kTraitAtomTransform, false,
                                                     XPString("scale(3)")));
    }
    // The counter-check: the same text on a group is parsed to a = 2, so the results above come
    // from the class lists and not from the text.
    SVGElementImpl* g = make("g", SVGGroupElementValues::m_pClassTraitList,
                             {{"transform", "scale(2)"}});
    EXPECT_EQ(2.0f, value<SVGMatrix>(g, "transform").a);
}

// A given xml:space is the element's own, whatever its parent says; an
// element without one takes its parent's.
TEST_F(TraitTablesTest, AGivenXmlSpaceWinsOverTheParents)
{
    // The keywords read back as 1 for "preserve" and 0 for "default".
    SVGElementImpl* preserving = make("g", SVGGroupElementValues::m_pClassTraitList);
    ASSERT_TRUE(preserving->getTraitList().setTraitValue(preserving, atom("space"), false,
                                                         XPString("preserve")));
    SVGElementImpl* plain = make("text", SVGTextElementValues::m_pClassTraitList, {}, preserving);
    // Under a preserving parent, a result of 0 can only come from the element's own value.
    auto* defaulting = make("text", SVGTextElementValues::m_pClassTraitList, {}, preserving);
    ASSERT_TRUE(defaulting->getTraitList().setTraitValue(defaulting, atom("space"), false,
                                                         XPString("default")));
    const CTraitContainer* space = SVGElementValues::m_pGlobalAttributeTraitContainerList;
    // Asks for the computed value and not the stored slot, because the element without an
    // xml:space has to resolve to its parent's.
    const auto spaceOf = [&](const SVGElementImpl* e) {
        return *static_cast<const int32_t*>(
            space->getComputedTraitValue(e, kBaseValues, false, false, nullptr, nullptr));
    };
    EXPECT_EQ(1, spaceOf(preserving));
    EXPECT_EQ(1, spaceOf(plain));
    EXPECT_EQ(0, spaceOf(defaulting));

    // Parsed from the attribute when the element enters the document.
    auto* parsed = make("text", SVGTextElementValues::m_pClassTraitList, {}, preserving);
    // Made outside the tree so that the attribute is already there when appendChild brings the
    // element in.
    auto written = detached("tspan", SVGTextContainerElementValues::m_pClassTraitList);
    written->setAttributeNS(XPString("http://www.w3.org/XML/1998/namespace"),
                            XPString("xml:space"), XPString("default"));
    parsed->appendChild(written.get());
    // The node now hangs in the tree, so the holder lets go of it here and does not delete it a
    // second time.
    EXPECT_EQ(0, spaceOf(written.release()));

    // Removing the attribute inherits again.
    EXPECT_TRUE(defaulting->getTraitList().traitRemoved(defaulting, atom("space"), false));
    EXPECT_EQ(1, spaceOf(defaulting));
}

TEST_F(TraitTablesTest, AnimatingAPresentationAttributeAsXMLAnimatesTheProperty)
{
    SVGElementImpl* rect = make("rect", SVGRectElementValues::m_pClassTraitList);
    // Passed in as XML and changed by the call: fill on a rect is found as a property, so the type
    // comes back as CSS.
    SVGAttributeType type = kSVGAttributeTypeXML;
    std::unique_ptr<CTraitAnimator> animator(rect->getTraitList().getTraitAnimator(
        kTraitAtomFill, type, CTraitContainer::kAnimatedByAnimate, rect, nullptr));
    ASSERT_NE(nullptr, animator);
    EXPECT_EQ(kSVGAttributeTypeCSS, type);
    // Compares the exact dynamic type, so an animator of a base or derived class would not pass.
    EXPECT_EQ(typeid(CSVGPaintTraitAnimator), typeid(*animator));
    // The animator must work on the property's slot, which the true asks for.
    EXPECT_EQ(rect->getTraitList().getTraitValueOffset(kTraitAtomFill, true),
              animator->getValueOffset());
}

// Colours resolve opacity and currentColor through the property tables.
TEST_F(TraitTablesTest, ColoursFindOpacityAndColorThroughTheTables)
{
    // The source is there while the tables are built; after a release get() gives null.
    SVGColorPropertySource* source = SVGColorPropertySource::get();
    ASSERT_NE(nullptr, source);
    SVGElementImpl* group = make("g", SVGGroupElementValues::m_pClassTraitList);
    store(group, "opacity", "0.25");
    store(group, "color", "rgb(1, 2, 3)");
    SVGElementImpl* rect = make("rect", SVGRectElementValues::m_pClassTraitList, {}, group);
    float opacity = 0;
    ASSERT_TRUE(source->getOpacity(group, nullptr, &opacity));
    EXPECT_EQ(0.25f, opacity);
    // opacity is not inherited unless asked; color is.
    ASSERT_TRUE(source->getOpacity(rect, nullptr, &opacity));
    // The rect has no opacity of its own and gets 1, not the group's 0.25.
    EXPECT_EQ(1.0f, opacity);
    SVGRGBAQuad color = {0, 0, 0, 0};
    // The group's rgb(1, 2, 3) reaches the rect by inheritance. Its alpha is 255, so the group's
    // opacity of 0.25 is not mixed into the colour.
    ASSERT_TRUE(source->getColor(rect, nullptr, &color));
    EXPECT_EQ((SVGRGBAQuad{1, 2, 3, 255}), color);
}

TEST_F(TraitTablesTest, ReleasingAndBuildingAgainGivesTheSameTables)
{
    // Taken from the first build, as the measure for each later one.
    const unsigned int containers = SVGElementTraitTables::getContainerCount();
    const uint32_t word0 = SVGElementValues::m_uDefaultInheritValueFlags[0];
    const uint32_t word1 = SVGElementValues::m_uDefaultInheritValueFlags[1];
    // Elements point into the tables, so none may outlive them.
    document.removeChild(root);
    // removeChild only unlinks the root, so it is deleted here; the fixture's pointer is then
    // cleared so that it does not dangle.
    delete root;
    root = nullptr;
    // The second round releases tables that were themselves the product of a rebuild.
    for (int round = 0; round < 2; ++round) {
        SVGElementTraitTables::release();
        EXPECT_FALSE(SVGElementTraitTables::isBuilt());
        EXPECT_EQ(nullptr, SVGCircleElementValues::m_pClassTraitList);
        EXPECT_EQ(nullptr, SVGElementValues::m_CSSPropertiesTraitContainerList);
        EXPECT_EQ(nullptr, property("fill"));
        // The bit counter has to start over. Left at 64, it would number the next build's bits
        // from there, and clip would not get back bit 62, mask 0x40000000.
        EXPECT_EQ(0u, CTraitContainer::m_uNextInheritedBitIndex);
        EXPECT_EQ(0u, SVGElementValues::m_uDefaultInheritValueFlags[0]);
        EXPECT_EQ(nullptr, SVGColorPropertySource::get());

        SVGElementTraitTables::build();
        EXPECT_EQ(containers, SVGElementTraitTables::getContainerCount());
        EXPECT_EQ(word0, SVGElementValues::m_uDefaultInheritValueFlags[0]);
        EXPECT_EQ(word1, SVGElementValues::m_uDefaultInheritValueFlags[1]);
        EXPECT_EQ(0x40000000u, property("clip")->getInheritMask());
        // A second build while built builds nothing.
        SVGElementTraitTables::build();
        EXPECT_EQ(containers, SVGElementTraitTables::getContainerCount());
        // Called directly while the circle's list exists, the class's own builder gives null and
        // no second list.
        EXPECT_EQ(nullptr, SVGCircleElementValues::BuildTraitList());
    }
}

} // namespace
