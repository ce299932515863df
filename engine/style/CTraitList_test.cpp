// Per-element value lists: slots and blocks, parsing attributes, default
// attributes, base and animated blocks, copies, and running out of memory.
#include "CTraitList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "TraitTestSupport.h"
#include "XPMemory.h"

using namespace traittest;

namespace {

const char kKelvoURI[] = "urn:test:kelvo";

class TraitListTest : public ::testing::Test {
protected:
    TraitListTest() : t(tables())
    {
        document.getNamespaceCatalog()->addFamiliarNamespace(XPString("k"), XPString(kKelvoURI),
                                                            kNamespaceTypeKelvo, 1);
    }
    ~TraitListTest() override { svgFailNthAllocation(0); }

    Tables& t;
    domtest::TestDocument document;

    std::unique_ptr<TraitElement> element() { return std::make_unique<TraitElement>(&document, "e", t.classList); }
};

std::string textAt(const void* value)
{
    return value ? std::string(static_cast<const XPString*>(value)->c_str()) : "<none>";
}

TEST_F(TraitListTest, AFreshListAnswersDefaults)
{
    auto e = element();
    CTraitList& list = e->getTraitList();
    EXPECT_EQ(0u, list.getSlotCount());
    EXPECT_EQ(12u, list.getBlockByteSize());
    EXPECT_FALSE(list.isAnimated());
    EXPECT_EQ(list.getValuesBlock(kBaseValues), list.getValuesBlock(kAnimatedValues));
    EXPECT_EQ(nullptr, list.getTraitValuePtr(kBaseValues, kAtomX, false));
    EXPECT_EQ(t.x.getDefaultValue(), list.getTraitValueOrDefault(kBaseValues, kAtomX, false));
    EXPECT_EQ(nullptr, list.getTraitValueOrDefault(kBaseValues, kAtomHeight, false))
        << "not a trait of the element";

    // Attributes come from the element type's list, then the global table;
    // properties from the global table only.
    EXPECT_EQ(&t.fillAttribute, list.getTraitContainer(kAtomFill, false));
    EXPECT_EQ(&t.fill, list.getTraitContainer(kAtomFill, true));
    EXPECT_EQ(&t.space, list.getTraitContainer(kAtomSpace, false));
    EXPECT_EQ(nullptr, list.getTraitContainer(kAtomSpace, true));
    EXPECT_EQ(nullptr, list.getTraitContainer(kAtomX, true));
    EXPECT_EQ(nullptr, list.getTraitContainer(-1, false));
    EXPECT_EQ(nullptr, list.getTraitContainer(5000, true));
    EXPECT_FALSE(list.hasTrait(kAtomStroke, true));
}

TEST_F(TraitListTest, PropertySlotsComeFirstAndOffsetsNeverMove)
{
    auto e = element();
    CTraitList& list = e->getTraitList();
    ASSERT_TRUE(list.setTraitValue(e.get(), kAtomX, false, XPString("3")));
    ASSERT_TRUE(list.setTraitValue(e.get(), kAtomY, false, XPString("why")));
    const unsigned int x = list.getTraitValueOffset(kAtomX, false);
    const unsigned int y = list.getTraitValueOffset(kAtomY, false);
    EXPECT_EQ(12u, x);
    EXPECT_EQ(16u, y) << "a text holds a pointer: aligned to 8";

    ASSERT_TRUE(list.setTraitValue(e.get(), kAtomFill, true, XPString("0.5")));
    ASSERT_EQ(3u, list.getSlotCount());
    EXPECT_EQ(1u, list.getCSSSlotCount());
    EXPECT_EQ(kAtomFill, list.getSlots()[0].atom);
    EXPECT_EQ(kAtomX, list.getSlots()[1].atom);
    EXPECT_EQ(x, list.getTraitValueOffset(kAtomX, false));
    EXPECT_EQ(y, list.getTraitValueOffset(kAtomY, false));
    EXPECT_EQ(0u, list.getTraitValueOffset(kAtomFill, false)) << "the attribute of that name is apart";

    // The same atom as an attribute gets a slot of its own.
    ASSERT_TRUE(list.setTraitValue(e.get(), kAtomFill, false, XPString("2")));
    EXPECT_EQ(0.5f, floatAt(list.getTraitValuePtr(kBaseValues, kAtomFill, true)));
    EXPECT_EQ(2, floatAt(list.getTraitValuePtr(kBaseValues, kAtomFill, false)));
    EXPECT_EQ(3, floatAt(list.getTraitValuePtr(kBaseValues, kAtomX, false)));
    EXPECT_EQ("why", textAt(list.getTraitValuePtr(kBaseValues, kAtomY, false)));
    EXPECT_FALSE(list.setTraitValue(e.get(), kAtomX, false, XPString("3"))) << "unchanged";
    EXPECT_FALSE(list.setTraitValue(e.get(), kAtomHeight, false, XPString("3"))) << "no such trait";
}

TEST_F(TraitListTest, ValuesSurviveTheBlockGrowing)
{
    // Texts own memory and hold pointers; growing the block moves them.
    auto e = element();
    CTraitList& list = e->getTraitList();
    list.setTraitValue(e.get(), kAtomY, false, XPString("a text long enough to own a block"));
    list.setTraitValue(e.get(), kAtomHref, false, XPString("#target"));
    list.setTraitValue(e.get(), kAtomSpace, false, XPString("preserve"));
    for (int atom : {kAtomX, kAtomWidth, kAtomKelvoAttributeNS})
        list.setTraitValue(e.get(), atom, false, XPString("1"));
    for (int atom : {kAtomFill, kAtomOpacity, kAtomFont})
        list.setTraitValue(e.get(), atom, true, XPString("1"));
    EXPECT_EQ("a text long enough to own a block", textAt(list.getTraitValuePtr(kBaseValues, kAtomY, false)));
    EXPECT_EQ("#target", textAt(list.getTraitValuePtr(kBaseValues, kAtomHref, false)));
    EXPECT_EQ("preserve", textAt(list.getTraitValuePtr(kBaseValues, kAtomSpace, false)));
}

TEST_F(TraitListTest, BlocksEndWhereSixteenBitOffsetsDo)
{
    CTraitContainer* blobs = nullptr;
    std::vector<std::unique_ptr<BlobContainer>> containers;
    for (int atom = 600; atom < 612; ++atom)
        containers.push_back(std::make_unique<BlobContainer>(blobs, atom));
    TraitElement e(&document, "blobs", blobs);
    CTraitList& list = e.getTraitList();
    int added = 0;
    for (int atom = 600; atom < 612; ++atom) {
        const unsigned int offset = list.addTraitValueSlot(&e, atom, false);
        if (!offset)
            break;
        EXPECT_LE(offset, 0xFFFFu);
        ++added;
    }
    EXPECT_EQ(9, added) << "offsets up to 64 KB";
    EXPECT_EQ(9u, list.getSlotCount());
    EXPECT_EQ(0u, list.addTraitValueSlot(&e, 611, false));
}

TEST_F(TraitListTest, ParsingAttributesOnInsertion)
{
    TraitElement* e = new TraitElement(&document, "e", t.classList);
    e->setAttribute(XPString("x"), XPString("4"));
    e->setAttribute(XPString("height"), XPString("9"));
    e->setAttributeNS(XPString(kXMLNamespaceURI), XPString("xml:space"), XPString("preserve"));
    e->setAttributeNS(XPString(kKelvoURI), XPString("k:attributeNS"), XPString("5"));
    document.appendChild(e);
    CTraitList& list = e->getTraitList();

    EXPECT_EQ(4, floatAt(list.getTraitValuePtr(kBaseValues, kAtomX, false)));
    EXPECT_EQ(5, floatAt(list.getTraitValuePtr(kBaseValues, kAtomKelvoAttributeNS, false)));
    EXPECT_EQ("preserve", textAt(list.getTraitValuePtr(kBaseValues, kAtomSpace, false)));
    EXPECT_EQ(nullptr, list.getTraitValuePtr(kBaseValues, kAtomHeight, false));
    // A missing attribute with a default text is carried as one.
    EXPECT_EQ("0", domtest::str(e->getAttribute(XPString("width"))));
    EXPECT_EQ(0, floatAt(list.getTraitValueOrDefault(kBaseValues, kAtomWidth, false)));
    ASSERT_FALSE(e->traitChanges.empty());
    EXPECT_EQ(std::make_pair(kBaseValues, -2), e->traitChanges.back());
    EXPECT_EQ(0, e->baseValueChanges);

    // More attributes than the parse keeps at hand without the heap: those
    // after the first dozen count as well.
    {
        TraitElement* many = new TraitElement(&document, "e", t.classList);
        for (int i = 0; i < 14; ++i)
            many->setAttribute(XPString(("other" + std::to_string(i)).c_str()), XPString("1"));
        many->setAttribute(XPString("x"), XPString("6"));
        document.appendChild(many);
        EXPECT_EQ(6, floatAt(many->getTraitList().getTraitValuePtr(kBaseValues, kAtomX, false)));
        document.removeChild(many);
        delete many;
    }

    // Removed and inserted again: reset, then the same values.
    document.removeChild(e);
    EXPECT_EQ(0, floatAt(list.getTraitValuePtr(kBaseValues, kAtomX, false)));
    EXPECT_EQ("default", textAt(list.getTraitValuePtr(kBaseValues, kAtomSpace, false)));
    document.appendChild(e);
    EXPECT_EQ(4, floatAt(list.getTraitValuePtr(kBaseValues, kAtomX, false)));
    EXPECT_EQ("preserve", textAt(list.getTraitValuePtr(kBaseValues, kAtomSpace, false)));

    // A removed attribute goes back to its default (and its default text).
    list.setTraitValue(e, kAtomWidth, false, XPString("8"));
    EXPECT_TRUE(list.traitRemoved(e, kAtomWidth, false));
    EXPECT_EQ(0, floatAt(list.getTraitValuePtr(kBaseValues, kAtomWidth, false)));
    EXPECT_FALSE(list.traitRemoved(e, kAtomHeight, false));
}

TEST_F(TraitListTest, TheNewestFormOfAnXLinkAttributeWins)
{
    for (bool draftFirst : {true, false}) {
        TraitElement* e = new TraitElement(&document, "e", t.classList);
        const std::pair<const char*, const char*> forms[] = {{kXLinkDraftNamespaceURI, "#old"},
                                                              {kXLinkNamespaceURI, "#new"}};
        for (int i = 0; i < 2; ++i) {
            const auto& form = forms[draftFirst ? i : 1 - i];
            e->setAttributeNS(XPString(form.first), XPString("xlink:href"), XPString(form.second));
        }
        document.appendChild(e);
        EXPECT_EQ("#new", textAt(e->getTraitList().getTraitValuePtr(kBaseValues, kAtomHref, false)))
            << (draftFirst ? "draft first" : "final first");
        document.removeChild(e);
        delete e;
    }
}

// Parsing gives an attribute the slot the list answers for its atom: an
// element type's own container before the global one of that atom, and
// none for a global attribute that is neither inheritable nor a property
// (the global table does not know it). Parsed into slots made at once,
// the values are those set one by one.
TEST_F(TraitListTest, ParsedAttributesGetTheSlotsTheListAnswersFor)
{
    CTraitContainer* globals = nullptr;
    CTraitContainer* classList = nullptr;
    FloatContainer unknownToTheTable{globals, kAtomCx, 0x02 | 0x08, 0.0f};
    FloatContainer globalX{globals, kAtomX, 0x02 | 0x08, 7.0f};
    FloatContainer ownX{classList, kAtomX, 0x02 | 0x08, 0.0f};
    FloatContainer ownY{classList, kAtomY, 0x02 | 0x08, 0.0f};
    BlobContainer wide{classList, kAtomWidth};
    CTraitContainer* const savedGlobals = SVGElementValues::m_pGlobalAttributeTraitContainerList;
    SVGElementValues::m_pGlobalAttributeTraitContainerList = globals;

    TraitElement* e = new TraitElement(&document, "e", classList);
    for (const char* name : {"cx", "x", "y", "width"})
        e->setAttribute(XPString(name), XPString("4"));
    document.appendChild(e);
    const CTraitList& list = e->getTraitList();
    EXPECT_EQ(nullptr, list.getTraitValuePtr(kBaseValues, kAtomCx, false));
    ASSERT_EQ(3u, list.getSlotCount()) << "width, x once, y";
    EXPECT_EQ(4, floatAt(list.getTraitValuePtr(kBaseValues, kAtomX, false)));
    EXPECT_EQ(4, floatAt(list.getTraitValuePtr(kBaseValues, kAtomY, false)));

    auto oneByOne = std::make_unique<TraitElement>(&document, "e", classList);
    CTraitList& reference = oneByOne->getTraitList();
    for (int atom : {kAtomWidth, kAtomX, kAtomY})
        reference.setTraitValue(oneByOne.get(), atom, false, XPString("4"));
    EXPECT_EQ(reference.getBlockByteSize(), list.getBlockByteSize());
    for (unsigned int i = 0; i < 3; ++i)
        EXPECT_EQ(reference.getSlots()[i].offset, list.getSlots()[i].offset) << i;

    document.removeChild(e);
    delete e;
    SVGElementValues::m_pGlobalAttributeTraitContainerList = savedGlobals;
}

// A value whose parse changes the element's blocks (here: gives it an
// animated block, sized to what the element holds then): room made at once
// for the attributes still to come is no longer there and is made again.
class AnimatesOnParse : public FloatContainer {
public:
    AnimatesOnParse(CTraitContainer*& list, int atom) : FloatContainer(list, atom, 0x02 | 0x08, 0.0f)
    {
    }
    bool setTraitValueString(SVGTraitElement* element, void* value,
                             const XPString& text) const override
    {
        element->getTraitList().prepareForAnimation(element);
        return FloatContainer::setTraitValueString(element, value, text);
    }
};

TEST_F(TraitListTest, RoomMadeForParsingIsNotTrustedOnceTheBlocksChanged)
{
    CTraitContainer* classList = nullptr;
    AnimatesOnParse first{classList, kAtomWidth};
    BlobContainer wide{classList, kAtomY};
    TraitElement* e = new TraitElement(&document, "e", classList);
    e->setAttribute(XPString("width"), XPString("4"));
    e->setAttribute(XPString("y"), XPString("1"));
    document.appendChild(e);
    CTraitList& list = e->getTraitList();
    EXPECT_TRUE(list.isAnimated());
    EXPECT_EQ(2u, list.getSlotCount());
    EXPECT_EQ(4, floatAt(list.getTraitValuePtr(kBaseValues, kAtomWidth, false)));
    const auto* blob = static_cast<const unsigned char*>(
        list.getTraitValuePtr(kAnimatedValues, kAtomY, false));
    ASSERT_NE(nullptr, blob);
    EXPECT_EQ(0, blob[BlobContainer::kSize - 1]) << "the whole value lies in the animated block";
    list.endAnimation(e);
    document.removeChild(e);
    delete e;
}

// A property whose store gives the element an animated block.
class AnimatesOnStore : public FloatContainer {
public:
    AnimatesOnStore(CTraitContainer*& list, int atom)
        : FloatContainer(list, atom, kCSSProperty | kAnimatedByAnimate, 1.0f)
    {
    }
    using FloatContainer::setValueOpaque;
    bool setValueOpaque(SVGTraitElement* element, void* destination,
                        const void* source) const override
    {
        // (Making the block copies this value too.)
        if (!m_preparing) {
            m_preparing = true;
            element->getTraitList().prepareForAnimation(element);
            m_preparing = false;
        }
        return FloatContainer::setValueOpaque(element, destination, source);
    }

private:
    mutable bool m_preparing = false;
};

// Stores each value through its container (as the cascade's winners are
// stored); the answers, and the list's slots, sizes, values and inherit
// bits afterwards, as one text to compare.
std::string storeAll(TraitElement& e, const std::vector<const CTraitContainer*>& containers,
                     bool withRoom)
{
    CTraitList& list = e.getTraitList();
    std::string state;
    {
        std::unique_ptr<CTraitList::SlotRoom> room;
        if (withRoom)
            room = std::make_unique<CTraitList::SlotRoom>(list, containers.data(),
                                                          containers.size());
        std::vector<unsigned char> value(BlobContainer::kSize, 0);
        float number = 0.25f;
        for (const CTraitContainer* c : containers) {
            if (!c || c->traitIsShorthand())
                continue;
            std::memcpy(value.data(), &number, sizeof number);
            value.back() = 7;
            state += c->setValueOpaque(&e, kBaseValues, value.data()) ? "changed " : "same ";
            number += 1;
        }
    }
    state += "| slots " + std::to_string(list.getSlotCount()) + " css "
        + std::to_string(list.getCSSSlotCount()) + " size "
        + std::to_string(list.getBlockByteSize()) + " animated "
        + std::to_string(list.isAnimated()) + " |";
    for (ValuesBlockSelector block : {kBaseValues, kAnimatedValues}) {
        const auto* values = reinterpret_cast<const unsigned char*>(list.getValuesBlock(block));
        for (unsigned int i = 0; i < list.getSlotCount(); ++i) {
            const CTraitSlot& slot = list.getSlots()[i];
            state += " " + std::to_string(slot.atom) + "@" + std::to_string(slot.offset) + "="
                + std::to_string(floatAt(values + slot.offset));
            if (slot.atom == kAtomHeight)
                state += "/" + std::to_string(values[slot.offset + BlobContainer::kSize - 1]);
        }
        const SVGElementValues* header = list.getValuesBlock(block);
        for (uint32_t word : header->m_inheritFlags)
            state += " bits " + std::to_string(word);
    }
    return state;
}

// The cascade makes room for its winners' slots at once: what it stores
// (values, answers, inherit bits, slot order and offsets) is what storing
// them one by one gives, also when a store gives the element an animated
// block midway and the room has to be made again.
TEST_F(TraitListTest, SlotsMadeAtOnceMatchSlotsAddedOneByOne)
{
    CTraitContainer* extra = nullptr;
    // A large property value, so that room made for it is easy to overrun.
    BlobContainer wide{extra, kAtomHeight,
                       CTraitContainer::kCSSProperty | CTraitContainer::kAnimatedByAnimate};
    AnimatesOnStore animates{extra, kAtomStroke};
    const std::vector<std::vector<const CTraitContainer*>> cases = {
        {&t.fill, &t.opacity, &t.color},
        {&t.opacity, &wide, &t.fill, &t.font, nullptr, &t.opacity},
        {&t.fill, &animates, &wide, &t.color},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        for (bool slotsFirst : {false, true}) {
            TraitElement oneByOne(&document, "e", t.classList);
            TraitElement atOnce(&document, "e", t.classList);
            for (TraitElement* e : {&oneByOne, &atOnce}) {
                e->getTraitList().setTraitValue(e, kAtomX, false, XPString("3"));
                if (slotsFirst)
                    e->getTraitList().setTraitValue(e, kAtomOpacity, true, XPString("0.5"));
            }
            const std::string expected = storeAll(oneByOne, cases[i], false);
            EXPECT_EQ(expected, storeAll(atOnce, cases[i], true)) << i << " " << slotsFirst;
            for (TraitElement* e : {&oneByOne, &atOnce})
                e->getTraitList().endAnimation(e);
        }
    }

    // Inside the room the blocks and the slot table stay where they are;
    // outside it each new slot grows them again.
    TraitElement e(&document, "e", t.classList);
    CTraitList& list = e.getTraitList();
    const float half = 0.5f;
    {
        const CTraitContainer* containers[] = {&t.fill, &t.opacity, &wide};
        CTraitList::SlotRoom room(list, containers, 3);
        const SVGElementValues* block = list.getValuesBlock(kBaseValues);
        const CTraitSlot* slots = list.getSlots();
        for (const CTraitContainer* c : containers) {
            const std::vector<unsigned char> value(BlobContainer::kSize, 1);
            const void* stored = c == &wide ? static_cast<const void*>(value.data()) : &half;
            c->setValueOpaque(&e, kBaseValues, stored);
        }
        EXPECT_EQ(block, list.getValuesBlock(kBaseValues));
        EXPECT_EQ(slots, list.getSlots());
        EXPECT_EQ(3u, list.getSlotCount());
    }
    svgFailNthAllocation(1);
    EXPECT_EQ(0u, list.addTraitValueSlot(&e, kAtomColor, true)) << "a single add allocates";
    EXPECT_EQ(3u, list.getSlotCount());
}

// Resetting every property puts a value that is there back to its default,
// and every inherit bit, with a value or without, back to its own default.
TEST_F(TraitListTest, ResettingEveryPropertyRestoresValuesAndInheritBits)
{
    auto e = element();
    CTraitList& list = e->getTraitList();
    list.setTraitValue(e.get(), kAtomOpacity, true, XPString("0.25"));
    SVGElementValues* base = list.getValuesBlock(kBaseValues);
    t.opacity.setInherited(base);
    t.fill.setNotInherited(base);
    t.color.setNotInherited(base);

    list.setAllPropertyDefaults(e.get());
    base = list.getValuesBlock(kBaseValues);
    EXPECT_EQ(1.0f, floatAt(list.getTraitValuePtr(kBaseValues, kAtomOpacity, true)));
    EXPECT_FALSE(t.opacity.isInherited(base));
    EXPECT_TRUE(t.fill.isInherited(base));
    EXPECT_TRUE(t.color.isInherited(base));
    EXPECT_EQ(nullptr, list.getTraitValuePtr(kBaseValues, kAtomFill, true)) << "no slot made";
}

// Without values of a list's kind the bits are put back in one pass: the
// result is what resetting each container's bit gives, with or without
// attribute values, and bits of traits of other lists stay as they were.
TEST_F(TraitListTest, ResettingWithoutValuesMatchesResettingEachBit)
{
    for (const bool withAttribute : {false, true}) {
        for (const bool everyList : {false, true}) {
            auto e = element();
            CTraitList& list = e->getTraitList();
            if (withAttribute)
                list.setTraitValue(e.get(), kAtomX, false, XPString("3"));
            SVGElementValues* base = list.getValuesBlock(kBaseValues);
            for (uint32_t pattern : {0u, 0xFFFFFFFFu, 0xA5A5A5A5u}) {
                for (uint32_t& word : base->m_inheritFlags)
                    word = pattern;
                SVGElementValues expected;
                std::memcpy(expected.m_inheritFlags, base->m_inheritFlags,
                            sizeof expected.m_inheritFlags);
                std::vector<const CTraitContainer*> lists = {
                    SVGElementValues::m_CSSPropertiesTraitContainerList};
                if (everyList)
                    lists.insert(lists.end(),
                                 {t.classList, SVGElementValues::m_pGlobalAttributeTraitContainerList});
                for (const CTraitContainer* each : lists) {
                    for (const CTraitContainer* c = each; c; c = c->getNext())
                        c->resetInheritBit(&expected);
                }

                if (everyList)
                    list.setAllDefaults(e.get(), kBaseValues);
                else
                    list.setAllPropertyDefaults(e.get());
                base = list.getValuesBlock(kBaseValues);
                EXPECT_EQ(0, std::memcmp(expected.m_inheritFlags, base->m_inheritFlags,
                                         sizeof expected.m_inheritFlags))
                    << "pattern " << pattern << (withAttribute ? " with an attribute" : "")
                    << (everyList ? " every list" : "");
                if (!everyList) {
                    EXPECT_EQ((pattern & t.space.getInheritMask()) != 0, t.space.isInherited(base))
                        << "not a property";
                }
            }
        }
    }
}

TEST_F(TraitListTest, AnimatedBlockIsACopyMadeOnce)
{
    auto e = element();
    CTraitList& list = e->getTraitList();
    list.setTraitValue(e.get(), kAtomY, false, XPString("base text"));
    list.setTraitValue(e.get(), kAtomOpacity, true, XPString("0.25"));
    t.fill.setNotInherited(list.getValuesBlock(kBaseValues));
    list.endAnimation(e.get());
    EXPECT_FALSE(list.isAnimated()) << "ending an unanimated list does nothing";

    SVGElementValues* animated = list.prepareForAnimation(e.get());
    EXPECT_TRUE(list.isAnimated());
    EXPECT_NE(list.getValuesBlock(kBaseValues), animated);
    EXPECT_EQ(animated, list.prepareForAnimation(e.get())) << "made once";
    EXPECT_EQ(std::vector<ValuesBlockSelector>{kAnimatedValues}, e->valuesChanges);
    EXPECT_EQ("base text", textAt(list.getTraitValuePtr(kAnimatedValues, kAtomY, false)));
    EXPECT_FALSE(t.fill.isInherited(animated));

    // Separate blocks: a new base value leaves the animated one, and is
    // reported while animated.
    EXPECT_TRUE(list.setTraitValue(e.get(), kAtomY, false, XPString("new base")));
    EXPECT_EQ("base text", textAt(list.getTraitValuePtr(kAnimatedValues, kAtomY, false)));
    EXPECT_EQ(1, e->baseValueChanges);
    list.copyAllBaseValues(e.get());
    EXPECT_EQ("new base", textAt(list.getTraitValuePtr(kAnimatedValues, kAtomY, false)));

    // A slot added while animated exists in both blocks.
    EXPECT_TRUE(list.setTraitValue(e.get(), kAtomX, false, XPString("7")));
    EXPECT_EQ(7, floatAt(list.getTraitValuePtr(kBaseValues, kAtomX, false)));
    EXPECT_EQ(0, floatAt(list.getTraitValuePtr(kAnimatedValues, kAtomX, false)));

    list.endAnimation(e.get());
    EXPECT_FALSE(list.isAnimated());
    EXPECT_EQ("new base", textAt(list.getTraitValuePtr(kAnimatedValues, kAtomY, false)));
}

TEST_F(TraitListTest, RemovalFromTheDocumentDropsAnimators)
{
    TraitElement* e = new TraitElement(&document, "e", t.classList);
    document.appendChild(e);
    document.removeChild(e);
    EXPECT_EQ(0, e->animatorRemovals) << "not animated";
    document.appendChild(e);
    e->getTraitList().prepareForAnimation(e);
    document.removeChild(e);
    EXPECT_EQ(1, e->animatorRemovals);
    delete e;
}

TEST_F(TraitListTest, AClonedElementCopiesItsBaseValues)
{
    auto e = element();
    CTraitList& list = e->getTraitList();
    list.setTraitValue(e.get(), kAtomY, false, XPString("copied text"));
    list.setTraitValue(e.get(), kAtomOpacity, true, XPString("0.5"));
    list.prepareForAnimation(e.get());
    const float animated = 0.75f;
    t.opacity.animateValueOpaque(e.get(), list.getTraitValueOffset(kAtomOpacity, true), &animated,
                                 false);

    std::unique_ptr<XPNode> clone(e->cloneNodeShallow());
    auto* copy = static_cast<TraitElement*>(clone.get());
    const CTraitList& copied = copy->getTraitList();
    EXPECT_FALSE(copied.isAnimated());
    EXPECT_EQ(list.getSlotCount(), copied.getSlotCount());
    EXPECT_EQ("copied text", textAt(copied.getTraitValuePtr(kBaseValues, kAtomY, false)));
    EXPECT_EQ(0.5f, floatAt(copied.getTraitValuePtr(kBaseValues, kAtomOpacity, true)));
    EXPECT_EQ(nullptr, copy->getParentTraitElement());
}

TEST_F(TraitListTest, ChoosingTheAnimatedTrait)
{
    auto e = element();
    CTraitList& list = e->getTraitList();
    const auto animatorFor = [&](int atom, SVGAttributeType& type, unsigned int mask) {
        return std::unique_ptr<CTraitAnimator>(list.getTraitAnimator(atom, type, mask, e.get(), nullptr));
    };

    // fill with attributeType XML on an element taking it as a
    // presentation attribute animates the property.
    SVGAttributeType type = kSVGAttributeTypeXML;
    auto animator = animatorFor(kAtomFill, type, 0x08);
    ASSERT_NE(nullptr, animator);
    EXPECT_EQ(kSVGAttributeTypeCSS, type);
    auto* recording = static_cast<RecordingAnimator*>(animator.get());
    EXPECT_EQ(&t.fill, recording->container());
    EXPECT_EQ(list.getTraitValueOffset(kAtomFill, true), recording->offset());

    // Without that group, the element's own attribute of the name.
    e->presentationFlags = 0x80;
    type = kSVGAttributeTypeXML;
    animator = animatorFor(kAtomFill, type, 0x08);
    ASSERT_NE(nullptr, animator);
    EXPECT_EQ(kSVGAttributeTypeXML, type);
    EXPECT_EQ(&t.fillAttribute, static_cast<RecordingAnimator*>(animator.get())->container());

    type = kSVGAttributeTypeAuto;
    animator = animatorFor(kAtomX, type, 0x08);
    ASSERT_NE(nullptr, animator);
    EXPECT_EQ(kSVGAttributeTypeXML, type);
    type = kSVGAttributeTypeCSS;
    EXPECT_EQ(nullptr, animatorFor(kAtomX, type, 0x08)) << "x is no property";

    // A shorthand holds no value: offset -1.
    type = kSVGAttributeTypeAuto;
    animator = animatorFor(kAtomFont, type, 0x08);
    ASSERT_NE(nullptr, animator);
    EXPECT_EQ(static_cast<unsigned int>(-1), static_cast<RecordingAnimator*>(animator.get())->offset());

    type = kSVGAttributeTypeAuto;
    EXPECT_EQ(nullptr, animatorFor(kAtomColor, type, 0x08)) << "not animatable";
    EXPECT_EQ(nullptr, animatorFor(kAtomX, type, 0x20)) << "not by animateColor";
    EXPECT_EQ(nullptr, animatorFor(0, type, 0xFF));
    EXPECT_EQ(nullptr, animatorFor(746, type, 0xFF));
    EXPECT_EQ(nullptr, list.getMotionAnimator(e.get(), nullptr, 0));
}

TEST_F(TraitListTest, RunningOutOfMemoryChangesNothing)
{
    auto e = element();
    CTraitList& list = e->getTraitList();
    list.setTraitValue(e.get(), kAtomY, false, XPString("kept"));
    const unsigned int size = list.getBlockByteSize();

    // Each allocation a new slot needs, failing in turn: the block, and the
    // slot table.
    for (unsigned long failing = 1; failing <= 2; ++failing) {
        svgFailNthAllocation(failing);
        EXPECT_EQ(0u, list.addTraitValueSlot(e.get(), kAtomX, false)) << failing;
        EXPECT_EQ(1u, list.getSlotCount()) << failing;
        EXPECT_EQ(size, list.getBlockByteSize()) << failing;
        EXPECT_EQ("kept", textAt(list.getTraitValuePtr(kBaseValues, kAtomY, false))) << failing;
    }
    const XPString three("3");
    svgFailNthAllocation(1);
    EXPECT_FALSE(list.setTraitValue(e.get(), kAtomX, false, three));
    svgFailNthAllocation(1);
    const float one = 1;
    EXPECT_FALSE(t.opacity.setValueOpaque(e.get(), kBaseValues, &one));

    // Animated, the second block may fail too.
    list.prepareForAnimation(e.get());
    svgFailNthAllocation(2);
    EXPECT_EQ(0u, list.addTraitValueSlot(e.get(), kAtomX, false));
    EXPECT_EQ(1u, list.getSlotCount());
    EXPECT_EQ("kept", textAt(list.getTraitValuePtr(kAnimatedValues, kAtomY, false)));
    list.endAnimation(e.get());

    // Without memory for its block the element simply stays unanimated.
    svgFailNthAllocation(1);
    EXPECT_EQ(list.getValuesBlock(kBaseValues), list.prepareForAnimation(e.get()));
    EXPECT_FALSE(list.isAnimated());

    // And everything works again afterwards.
    EXPECT_TRUE(list.setTraitValue(e.get(), kAtomX, false, three));
    EXPECT_EQ(3, floatAt(list.getTraitValuePtr(kBaseValues, kAtomX, false)));

    // A copy without memory for its slots or its block has no values, but
    // is sound; without even its empty block it is not made at all.
    for (unsigned long failing = 2; failing <= 3; ++failing) {
        svgFailNthAllocation(failing);
        CTraitList copy(list, e.get());
        EXPECT_EQ(0u, copy.getSlotCount()) << failing;
        EXPECT_EQ(nullptr, copy.getTraitValuePtr(kBaseValues, kAtomY, false)) << failing;
        EXPECT_NE(nullptr, copy.getValuesBlock(kBaseValues)) << failing;
    }
    svgFailNthAllocation(1);
    EXPECT_THROW(CTraitList(list, e.get()), std::bad_alloc);
}

} // namespace
