// Trait containers: registration and lists, inherit bits, the inherited
// value walk, the value setters and keyword lookup.
#include "CTraitContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CColorTraitContainers.h"
#include "CParentLink.h"
#include "SVGTraitDocument.h"
#include "TraitTestSupport.h"

using namespace traittest;

namespace {

// The tables come by reference from tables(), while the document is new for each test. Elements
// put into the document are left to it; the tests delete the ones that stay outside.
class TraitContainerTest : public ::testing::Test {
protected:
    TraitContainerTest() : t(tables()) {}
    Tables& t;
    domtest::TestDocument document;

    TraitElement* element(const char* name = "e")
    {
        // The element starts without a parent, so the caller has to append it somewhere or delete
        // it.
        return new TraitElement(&document, name, t.classList);
    }

    // Elements each the child of the one before, the first in the document.
    std::vector<TraitElement*> chainInDocument(int depth)
    {
        // The front is the document's child and the back is the deepest element, so nodes[i] is
        // the parent of nodes[i + 1].
        std::vector<TraitElement*> chain;
        XPNode* parent = &document;
        for (int i = 0; i < depth; ++i) {
            chain.push_back(element());
            parent->appendChild(chain.back());
            parent = chain.back();
        }
        return chain;
    }
};

TEST_F(TraitContainerTest, ListsAreSortedAndTheLaterOfTwoEqualAtomsComesFirst)
{
    std::vector<int> atoms;
    for (const CTraitContainer* c = t.classList; c; c = c->getNext())
        atoms.push_back(c->getTraitAtomID());
    EXPECT_EQ((std::vector<int>{kAtomKelvoAttributeNS, kAtomFill, kAtomHref, kAtomWidth, kAtomX,
                                kAtomY}),
              atoms);

    // Traced through: x gives [first], width sorts before it to give [other, first], and the
    // second x goes ahead of its equal to give [other, second, first]. The container without an
    // atom leaves the list as it is.
    CTraitContainer* list = nullptr;
    FloatContainer first(list, kAtomX, CTraitContainer::kAttribute, 1);
    FloatContainer other(list, kAtomWidth, CTraitContainer::kAttribute, 2);
    FloatContainer second(list, kAtomX, CTraitContainer::kAttribute, 3);
    FloatContainer hidden(list, CTraitContainer::kNoAtom, CTraitContainer::kAttribute, 4);
    EXPECT_EQ(&other, list);
    EXPECT_EQ(&second, other.getNext());
    EXPECT_EQ(&first, second.getNext());
    EXPECT_EQ(nullptr, first.getNext()) << "a hidden container is in no list";
}

TEST_F(TraitContainerTest, GlobalTableAndInheritBits)
{
    EXPECT_EQ(&t.fill, CTraitContainer::m_pGlobalTraitContainers[kAtomFill]);
    EXPECT_EQ(&t.space, CTraitContainer::m_pGlobalTraitContainers[kAtomSpace]);
    EXPECT_EQ(nullptr, CTraitContainer::m_pGlobalTraitContainers[kAtomX]);
    // Inheritable means that a trait has an inherit bit, not that it starts out inheriting:
    // opacity passes here, yet a new block below does not inherit it.
    EXPECT_FALSE(t.font.traitIsInheritable());
    EXPECT_TRUE(t.opacity.traitIsInheritable());
    // Bits in construction order: fill, opacity, color, xml:space.
    EXPECT_EQ(1u, t.fill.getInheritMask());
    EXPECT_EQ(2u, t.opacity.getInheritMask());
    EXPECT_EQ(4u, t.color.getInheritMask());
    EXPECT_EQ(8u, t.space.getInheritMask());
    // New blocks start inheriting the 0x40 traits only.
    const SVGElementValues block;
    // In the first word of a new block, fill (1) and color (4) are set, while opacity (2) and
    // xml:space (8) are clear.
    EXPECT_TRUE(t.fill.isInherited(&block));
    EXPECT_TRUE(t.color.isInherited(&block));
    EXPECT_FALSE(t.opacity.isInherited(&block));
    EXPECT_FALSE(t.space.isInherited(&block));
    EXPECT_EQ(0u, block.m_inheritFlags[1]);
    EXPECT_EQ(0u, block.m_inheritFlags[2]);
}

TEST_F(TraitContainerTest, InheritBitsRunOutAfterNinetySixWithoutOverflowing)
{
    // The counter is static and shared by every container, so it is put back as soon as the two
    // are built; otherwise containers made later in the process would get no bit.
    const unsigned int saved = CTraitContainer::m_uNextInheritedBitIndex;
    // Bit 95 is the last of three 32-bit words: 95 / 32 gives word 2 and 95 % 32 gives bit 31,
    // which is the mask 0x80000000.
    CTraitContainer::m_uNextInheritedBitIndex = 95;
    CTraitContainer* list = nullptr;
    FloatContainer last(list, CTraitContainer::kNoAtom, CTraitContainer::kInheritable, 0);
    FloatContainer beyond(list, CTraitContainer::kNoAtom, CTraitContainer::kInheritable, 0);
    CTraitContainer::m_uNextInheritedBitIndex = saved;
    EXPECT_EQ(2u, last.getInheritWordIndex());
    EXPECT_EQ(0x80000000u, last.getInheritMask());
    EXPECT_EQ(0u, beyond.getInheritMask());
    SVGElementValues block;
    // With a mask of 0, setting the bit changes nothing and reading it gives false, so a trait
    // past the limit acts as never inherited and writes to no word outside the block.
    beyond.setInherited(&block);
    EXPECT_FALSE(beyond.isInherited(&block));
    EXPECT_EQ(0u, block.m_inheritFlags[2]);
}

TEST_F(TraitContainerTest, InheritedValuesWalkTheParentChainOrTheLinks)
{
    // A deep chain: the value set at the top reaches the bottom, in a
    // loop rather than one call per level.
    const int depth = 100000;
    TraitElement* top = element("top");
    const float red = 7;
    // Storing a value clears fill's inherit bit on top, and that is what ends the walk there. The
    // elements below keep the bit that a new block starts with.
    ASSERT_TRUE(t.fill.setValueOpaque(top, kBaseValues, &red));
    TraitElement* bottom = element("bottom");
    XPElement* chain = bottom;
    // The chain grows from the bottom upwards, and chain is its topmost element so far. With top
    // added, the walk from bottom takes 100001 steps.
    for (int i = 0; i < depth; ++i) {
        XPElement* parent = element();
        parent->appendChild(chain);
        chain = parent;
    }
    top->appendChild(chain);
    document.appendChild(top);

    const SVGTraitElement* foundOn = nullptr;
    EXPECT_EQ(7, floatAt(t.fill.getComputedTraitValue(bottom, kBaseValues, true, false, nullptr,
                                                      &foundOn)));
    EXPECT_EQ(top, foundOn);

    // Along links, one per step, instead of the DOM parents.
    TraitElement* stranger = element("stranger");
    const float blue = 3;
    t.fill.setValueOpaque(stranger, kBaseValues, &blue);
    std::vector<TraitElement*> hops;
    // Sized once before the loop, because the links point at each other and a vector that grew
    // would move them.
    std::vector<CParentLink> links(depth);
    for (int i = 0; i < depth; ++i) {
        hops.push_back(element());
        // Each link names an element that inherits fill, except the last, which names stranger and
        // has no next link. The walk therefore has to follow all of them to find a value.
        links[i] = {i + 1 < depth ? static_cast<SVGTraitElement*>(hops.back()) : stranger, nullptr,
                    i + 1 < depth ? &links[i + 1] : nullptr};
    }
    // The start is the same bottom element as before, so getting 3 instead of 7 shows that links
    // replace the DOM parents.
    EXPECT_EQ(3, floatAt(t.fill.getComputedTraitValue(bottom, kBaseValues, true, false, &links[0],
                                                      &foundOn)));
    EXPECT_EQ(stranger, foundOn);
    for (TraitElement* hop : hops)
        delete hop;
    delete stranger;

    // Past the top: the default, and no element.
    EXPECT_EQ(1, floatAt(t.fill.getComputedTraitValue(nullptr, kBaseValues, true, false, nullptr,
                                                      &foundOn)));
    EXPECT_EQ(nullptr, foundOn);
}

// Where a walk along the parents ends, found the slow way.
const SVGTraitElement* plainWalkEnd(const CTraitContainer& trait, const SVGTraitElement* from,
                                    ValuesBlockSelector block)
{
    // Reads the inherit bit afresh at every step and remembers nothing, which makes it a fair
    // reference for the remembered walks. It returns null when even the topmost element inherits.
    while (from && trait.isInherited(from->getTraitList().getValuesBlock(block)))
        from = from->getParentTraitElement();
    return from;
}

TEST_F(TraitContainerTest, RememberedWalkEndsFollowEveryChangeOfADeepTree)
{
    // Deep enough that walks remember where they end; every kind of change
    // that moves an end, in a fixed random order, each followed by walks
    // from every element of the tree compared with walks taken step by step.
    std::vector<TraitElement*> nodes = chainInDocument(40);
    TraitElement* root = nodes.front();
    // Branches taken out of the tree and not put back, deleted at the end.
    std::vector<TraitElement*> detached;
    // The seed is fixed, so a failing step number stands for the same sequence of changes on the
    // next run.
    unsigned seed = 12345;
    const auto next = [&seed](size_t below) {
        // The low 8 bits are dropped because in a generator of this kind they repeat after very
        // few draws. The result lies in 0 to below - 1, so below must not be 0.
        seed = seed * 1103515245u + 12345u;
        return size_t((seed >> 8) % below);
    };
    for (int step = 0; step < 600; ++step) {
        TraitElement* node = nodes[next(nodes.size())];
        // Each step has a number of its own, so no store is skipped for being equal to one from an
        // earlier step.
        const float value = float(step);
        switch (next(7)) {
        case 0:
            // The store clears the inherit bit, so walks that used to pass through this element
            // now end at it.
            t.fill.setValueOpaque(node, kBaseValues, &value);
            break;
        case 1:
            // The reset brings back the bit of a new block, which for fill means inheriting, so
            // walks go past this element again.
            t.fill.setDefault(node, kBaseValues);
            break;
        case 2:
            // This sets the bit on the block alone, without going through the element, and
            // remembered ends must notice it all the same.
            t.fill.setInherited(node->getTraitList().getValuesBlock(kBaseValues));
            break;
        case 3:
            // Moved under another element outside its own branch.
            if (node != root && node->getParentNode()) {
                // The branch is taken out before its new parent is drawn. The target may lie
                // inside the branch, and appending there would make a cycle, so in that case the
                // branch stays out and only its top goes into detached.
                node->getParentNode()->removeChild(node);
                TraitElement* to = nodes[next(nodes.size())];
                bool inside = false;
                for (const SVGTraitElement* up = to; up && !inside; up = up->getParentTraitElement())
                    inside = up == node;
                if (inside)
                    detached.push_back(node);
                else
                    to->appendChild(node);
            }
            break;
        case 4:
            // A leaf goes and a new element takes its place, quite likely
            // at the same address.
            if (node != root && !node->getFirstChild() && node->getParentNode()) {
                XPNode* above = node->getParentNode();
                above->removeChild(node);
                // The pointer leaves the list before the element is deleted, since every later
                // step draws from nodes and walks from all of them.
                nodes.erase(std::find(nodes.begin(), nodes.end(), node));
                detached.erase(std::remove(detached.begin(), detached.end(), node), detached.end());
                // Deleting before the replacement is made is what lets the allocator hand out the
                // same address again, so an end remembered for the old element would show up as a
                // wrong answer for the new one.
                delete node;
                nodes.push_back(element());
                above->appendChild(nodes.back());
            }
            break;
        case 5:
            // Preparing comes first so that the element has animated values to write to. The base
            // values keep their own bit, so walks over the two blocks can end at different
            // elements.
            node->getTraitList().prepareForAnimation(node);
            t.fill.setValueOpaque(node, kAnimatedValues, &value);
            break;
        case 6:
            // The element is drawn at random, so this also runs on elements that were never
            // prepared.
            node->getTraitList().endAnimation(node);
            break;
        }
        // The list stays at 40 elements, because a deleted leaf is replaced and a detached one is
        // kept. That makes 40 x 2 walks after each of 600 steps, 48000 comparisons in all,
        // including walks inside detached branches.
        for (TraitElement* from : nodes) {
            for (ValuesBlockSelector block : {kBaseValues, kAnimatedValues}) {
                const SVGTraitElement* foundOn = nullptr;
                t.fill.getComputedTraitValue(from, block, true, false, nullptr, &foundOn);
                ASSERT_EQ(plainWalkEnd(t.fill, from, block), foundOn) << "step " << step;
            }
        }
    }
    // Only the tops of branches are in here, and deleting a top takes its descendants with it. A
    // detached top is never appended again, so none is deleted twice.
    for (TraitElement* node : detached)
        delete node;
}

TEST_F(TraitContainerTest, LinksThatFollowTheTreeWalkAsTheParentsDo)
{
    // Links naming each element's own parent, marked as following the
    // tree, end where the parents end; one that names another element
    // (an instance's use element) leads away from the tree.
    std::vector<TraitElement*> nodes = chainInDocument(30);
    const float top = 4, away = 6;
    t.fill.setValueOpaque(nodes[0], kBaseValues, &top);
    std::vector<CParentLink> links(nodes.size() - 1);
    // For 30 nodes there are 29 links: the first names nodes[28], the parent of the starting
    // element, and the last names nodes[0] and has no next link.
    for (size_t i = 0; i + 1 < nodes.size(); ++i)
        links[i] = {nodes[nodes.size() - 2 - i], nullptr, i + 2 < nodes.size() ? &links[i + 1] : nullptr, true};
    const SVGTraitElement* foundOn = nullptr;
    // The second round repeats the walk after the first may have left a remembered end behind, and
    // has to give the same answer.
    for (int twice = 0; twice < 2; ++twice) {
        EXPECT_EQ(4, floatAt(t.fill.getComputedTraitValue(nodes.back(), kBaseValues, true, false, &links[0],
                                                          &foundOn)));
        EXPECT_EQ(nodes[0], foundOn);
    }
    TraitElement* use = element("use");
    t.fill.setValueOpaque(use, kBaseValues, &away);
    const CParentLink useLink{use, nullptr, nullptr, true};
    // The walk from nodes[6] goes to its real parent nodes[5] and then to use instead of nodes[4].
    // Following the parents by mistake would end at nodes[0] and give 4, not 6.
    const CParentLink instanceRoot{nodes[5], nullptr, &useLink, false};
    EXPECT_EQ(6, floatAt(t.fill.getComputedTraitValue(nodes[6], kBaseValues, true, false, &instanceRoot,
                                                      &foundOn)));
    EXPECT_EQ(use, foundOn);
    delete use;
}

TEST_F(TraitContainerTest, AClearBitWithoutAValueGivesTheDefaultNotTheParents)
{
    TraitElement* parent = element("parent");
    TraitElement* child = element("child");
    parent->appendChild(child);
    const float half = 0.5f;
    t.opacity.setValueOpaque(parent, kBaseValues, &half);
    const SVGTraitElement* foundOn = nullptr;
    // Opacity is not inherited unless asked: the child's own default.
    EXPECT_EQ(1, floatAt(t.opacity.getComputedTraitValue(child, kBaseValues, true, false, nullptr,
                                                         &foundOn)));
    EXPECT_EQ(child, foundOn);
    // With the bit set by hand, the same lookup that just gave the default 1 goes on to the
    // parent's 0.5.
    t.opacity.setInherited(child->getTraitList().getValuesBlock(kBaseValues));
    EXPECT_EQ(0.5f, floatAt(t.opacity.getComputedTraitValue(child, kBaseValues, true, false,
                                                            nullptr, nullptr)));
    // Fill is inherited by default, so the child follows the parent until
    // it has a value of its own.
    const float own = 9;
    t.fill.setValueOpaque(parent, kBaseValues, &half);
    EXPECT_EQ(0.5f, floatAt(t.fill.getComputedTraitValue(child, kBaseValues, true, false, nullptr,
                                                         nullptr)));
    t.fill.setValueOpaque(child, kBaseValues, &own);
    EXPECT_EQ(9, floatAt(t.fill.getComputedTraitValue(child, kBaseValues, true, false, nullptr,
                                                      nullptr)));
    // These elements were never in the document, and the child is deleted along with its parent.
    delete parent;
}

TEST_F(TraitContainerTest, StoringResettingAndTheInheritBit)
{
    std::unique_ptr<TraitElement> e(element());
    SVGElementValues* base = e->getTraitList().getValuesBlock(kBaseValues);
    const float value = 4;
    EXPECT_TRUE(t.fill.isInherited(base));
    EXPECT_TRUE(t.fill.setValueOpaque(e.get(), kBaseValues, &value));
    // The block is fetched again after the store, so the test does not depend on it staying in
    // place when a value is added.
    EXPECT_FALSE(t.fill.isInherited(base = e->getTraitList().getValuesBlock(kBaseValues)));
    EXPECT_FALSE(t.fill.setValueOpaque(e.get(), kBaseValues, &value)) << "unchanged";
    t.fill.setInherited(base);
    // The value is still 4, but the store counts as a change because the bit went from inherited
    // to clear. Only when both value and bit are as wanted does it return false, as above.
    EXPECT_TRUE(t.fill.setValueOpaque(e.get(), kBaseValues, &value)) << "the bit was cleared";

    // A null value is a reset: the default, and the bit as a new block has it.
    EXPECT_TRUE(t.fill.setValueOpaque(e.get(), kBaseValues, nullptr));
    EXPECT_EQ(1, floatAt(e->getTraitList().getTraitValuePtr(kBaseValues, kAtomFill, true)));
    EXPECT_TRUE(t.fill.isInherited(base));
    // Value and bit are already those of a new block, so a second reset reports no change.
    EXPECT_FALSE(t.fill.setDefault(e.get(), kBaseValues));
    EXPECT_TRUE(t.opacity.setValueOpaque(e.get(), kBaseValues, &value));
    EXPECT_TRUE(t.opacity.setDefault(e.get(), kBaseValues));
    // Resetting means the bit of a new block, not a set bit: fill goes back to inheriting, opacity
    // does not.
    EXPECT_FALSE(t.opacity.isInherited(e->getTraitList().getValuesBlock(kBaseValues)));
}

TEST_F(TraitContainerTest, AnimationWritersTellTheElement)
{
    std::unique_ptr<TraitElement> e(element());
    CTraitList& list = e->getTraitList();
    const float base = 2, animated = 5;
    t.opacity.setValueOpaque(e.get(), kBaseValues, &base);
    list.prepareForAnimation(e.get());
    const unsigned int offset = list.getTraitValueOffset(kAtomOpacity, true);
    // An offset of 0 means that there is no value, and the writes below would be refused, so the
    // test stops here in that case.
    ASSERT_NE(0u, offset);

    // The write goes to the animated block only: it now reads 5 while the base value stays 2.
    EXPECT_TRUE(t.opacity.animateValueOpaque(e.get(), offset, &animated, false));
    EXPECT_EQ(5, floatAt(list.getTraitValuePtr(kAnimatedValues, kAtomOpacity, true)));
    EXPECT_EQ(2, floatAt(list.getTraitValuePtr(kBaseValues, kAtomOpacity, true)));
    ASSERT_EQ(1u, e->elementChanges.size());
    EXPECT_EQ(std::make_pair(true, true), e->elementChanges[0]);
    // Writing 5 again changes nothing and must not tell the element.
    EXPECT_FALSE(t.opacity.animateValueOpaque(e.get(), offset, &animated, false));

    // "inherit": the bit, once.
    EXPECT_TRUE(t.opacity.animateValueOpaque(e.get(), offset, nullptr, true));
    EXPECT_TRUE(t.opacity.isInherited(list.getValuesBlock(kAnimatedValues)));
    EXPECT_FALSE(t.opacity.isInherited(list.getValuesBlock(kBaseValues)));
    EXPECT_FALSE(t.opacity.animateValueOpaque(e.get(), offset, nullptr, true));
    // Two changes from four calls: the value 5 and the inherit bit counted once each, and their
    // repeats added none.
    EXPECT_EQ(2u, e->elementChanges.size());

    EXPECT_TRUE(t.opacity.animateValueString(e.get(), offset, XPString("8")));
    EXPECT_EQ(8, floatAt(list.getTraitValuePtr(kAnimatedValues, kAtomOpacity, true)));
    // Back to the base value and its bit.
    EXPECT_TRUE(t.opacity.copyBaseValue(e.get()));
    EXPECT_EQ(2, floatAt(list.getTraitValuePtr(kAnimatedValues, kAtomOpacity, true)));
    EXPECT_FALSE(t.opacity.isInherited(list.getValuesBlock(kAnimatedValues)));
    // Offsets that are no value are refused.
    EXPECT_FALSE(t.opacity.animateValueOpaque(e.get(), 0, &animated, false));
    EXPECT_FALSE(t.opacity.animateValueOpaque(e.get(), 60000, &animated, false));
}

TEST_F(TraitContainerTest, KeywordsMatchTrimmedAndCaseAsAsked)
{
    // Bold is listed twice, with 7 and 8; the cases expect 7, so the first match wins.
    const CTraitContainer::EnumValue table[] = {{kAtomNormal, 4}, {kAtomBold, 7}, {kAtomBold, 8}};
    struct Case {
        const char* text;
        bool caseSensitive;
        bool found;
        ProxyEnum value;
    } const cases[] = {
        {" Bold ", false, true, 7},  {" Bold ", true, false, -1}, {"bold", true, true, 7},
        {"\tnormal\r\n", true, true, 4}, {"   ", false, false, -1}, {"", false, false, -1},
        {"italic", false, false, -1}, {"notanatom", false, false, -1},
    };
    for (const Case& c : cases) {
        // Preset to -1, which the failing cases expect back: a keyword that is not found leaves
        // the result untouched.
        ProxyEnum result = -1;
        EXPECT_EQ(c.found, CTraitContainer::parseEnumValue(XPString(c.text), 3, table,
                                                          c.caseSensitive, result))
            << '"' << c.text << '"';
        EXPECT_EQ(c.value, result) << '"' << c.text << '"';
    }
}

TEST_F(TraitContainerTest, BaseOperationsAndTheDummyAnimator)
{
    std::unique_ptr<TraitElement> e(element());
    // The base distance only tells equal texts (0) from different ones (1). The dummy animator
    // further down gives 1 even for equal texts.
    EXPECT_EQ(0, t.x.getDistance(e.get(), nullptr, XPString("a"), XPString("a")));
    EXPECT_EQ(1, t.x.getDistance(e.get(), nullptr, XPString("a"), XPString("b")));
    EXPECT_TRUE(t.x.affectsPropertyCascade(kAtomX));
    EXPECT_FALSE(t.x.affectsPropertyCascade(kAtomY));
    EXPECT_EQ(nullptr, t.x.getLinkedTraitContainer());
    EXPECT_TRUE(t.x.getReferencedElementId(nullptr).empty());
    EXPECT_EQ(nullptr, t.x.expandShorthand(nullptr));

    // The dummy never changes the element.
    const float value = 6;
    t.opacity.setValueOpaque(e.get(), kBaseValues, &value);
    // Preparing gives the element animated values that start from the base value 6, so the last
    // check would notice if the dummy wrote anything.
    e->getTraitList().prepareForAnimation(e.get());
    std::unique_ptr<CTraitAnimator> dummy(CTraitContainer::getDummyAnimator());
    EXPECT_TRUE(dummy->setInterval(nullptr, XPString("1"), XPString("2"), 0, kAnimationFromTo));
    EXPECT_FALSE(dummy->getBaseValue(nullptr));
    EXPECT_FALSE(dummy->applyAnimationDispatcher(nullptr, 0.75f));
    EXPECT_EQ(1, dummy->getDistance(e.get(), nullptr, XPString("1"), XPString("1")));
    EXPECT_TRUE(e->elementChanges.empty());
    EXPECT_EQ(6, floatAt(e->getTraitList().getTraitValuePtr(kAnimatedValues, kAtomOpacity, true)));
}

TEST_F(TraitContainerTest, DiscreteAnimationSwitchesAtHalfAndWritesInheritOrDefaults)
{
    std::unique_ptr<TraitElement> e(element());
    CTraitList& list = e->getTraitList();
    list.prepareForAnimation(e.get());
    // The element has no opacity value yet, so the offset has to be created before the animator
    // can be given it.
    const unsigned int offset = list.getOrAddTraitValueOffset(e.get(), kAtomOpacity, true);
    RecordingAnimator animator(e.get(), &t.opacity, offset);
    animator.setInfo(CTraitAnimator::kInfoDiscrete | CTraitAnimator::kInfoFromInherit);
    // At 0.25 the from end applies, and that end is "inherit": the dispatcher sets the bit itself
    // and never calls the animator's own apply step, so applied stays 0.
    EXPECT_TRUE(animator.applyAnimationDispatcher(nullptr, 0.25f));
    EXPECT_TRUE(t.opacity.isInherited(list.getValuesBlock(kAnimatedValues)));
    EXPECT_EQ(0, animator.applied);
    // Exactly one half already belongs to the to end. The animator's own step now runs once, and
    // its write clears the inherit bit again.
    EXPECT_TRUE(animator.applyAnimationDispatcher(nullptr, 0.5f));
    EXPECT_EQ(1, animator.applied);
    EXPECT_EQ(1, floatAt(list.getTraitValuePtr(kAnimatedValues, kAtomOpacity, true)))
        << "the to end at fraction 1";
    EXPECT_FALSE(t.opacity.isInherited(list.getValuesBlock(kAnimatedValues)));
}

// The document that records which ids its elements reference.
class ReferenceRecorder : public SVGTraitDocument {
public:
    void addReferencingElement(Changeable*, const XPString& id, SVGIdType) override
    {
        // Additions and removals go into one list with a sign in front, so a test can check their
        // order as well as their ids.
        events.push_back("+" + std::string(id.c_str()));
    }
    void removeReferencingElement(Changeable*, const XPString& id, SVGIdType) override
    {
        events.push_back("-" + std::string(id.c_str()));
    }
    XPParser* getParser() const override { return nullptr; }
    int32_t getMainTimelineTime() const override { return 0; }
    std::vector<std::string> events;
};

class ReferencingElement : public TraitElement {
public:
    ReferencingElement(XPDocument* document, CTraitContainer* classList, SVGTraitDocument* traits)
        : TraitElement(document, "e", classList)
        , m_traits(traits)
    {
    }
    // This is how the element's reference changes reach the recorder rather than a real document.
    SVGTraitDocument* getTraitDocument() const override { return m_traits; }

private:
    // Not owned; the document has to outlive the element.
    SVGTraitDocument* m_traits;
};

// A paint names an element only through its server: storing and replacing
// one registers and drops exactly that reference with the document, and
// colours, none and the default register nothing.
TEST_F(TraitContainerTest, APaintServerIsTheOnlyReferenceAPaintRegisters)
{
    CTraitContainer* list = nullptr;
    const CSVGPaintTraitContainer paint(list, kAtomStroke, CTraitContainer::kNoAtom,
                                        CTraitContainer::kAttribute, kNamespaceTypeAnonymous, 0,
                                        SVGPaint(1, 2, 3), kSVGIdTypeStroke);
    ReferenceRecorder recorder;
    // The element receives the list's head as it is now, so the paint has to be registered in the
    // list before this line.
    auto* e = new ReferencingElement(&document, list, &recorder);
    document.appendChild(e);

    SVGPaint server(4, 5, 6);
    server.setPaintServer(XPString("#g"));
    // A copy of server with the same colour, so that only the id separates the two steps.
    SVGPaint other = server;
    other.setPaintServer(XPString("#h"));
    SVGPaint external = server;
    // This names an element of another document, so the sequence expects no event for it, although
    // its fragment is the same as in server.
    external.setPaintServer(XPString("other.svg#g"));
    SVGPaint none;
    none.setToNone();
    // The steps build on each other, and each lists only its own events: replacing #g by #h drops
    // g before it adds h, and going from external to the default has nothing to drop.
    const std::pair<const SVGPaint*, std::vector<std::string>> sequence[] = {
        {&server, {"+g"}},
        {&other, {"-g", "+h"}},
        {&none, {"-h"}},
        {&external, {}},
        {nullptr, {}},  // back to the default colour
        {&server, {"+g"}},
        {nullptr, {"-g"}},
    };
    for (const auto& step : sequence) {
        // Cleared before each store so that the events of earlier steps do not count.
        recorder.events.clear();
        paint.setValueOpaque(e, kBaseValues, step.first);
        EXPECT_EQ(step.second, recorder.events)
            << (step.first ? step.first->getPaintServer().c_str() : "default");
    }
    // The element is taken out and deleted here because the fixture's document outlives this
    // function, while the recorder, the paint and the list that the element uses do not.
    document.removeChild(e);
    delete e;
}

} // namespace
