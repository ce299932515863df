// The id registry: which element an id names, and telling the elements
// that refer to an id when its element comes, goes or changes, also when
// they register again while being told.
#include "SVGIdManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GrowthCheck.h"
#include "LoadedDocumentTestSupport.h"
#include "SVGElementTestSupport.h"
#include "XPMemory.h"

using svgtest::LoadedDocumentTest;
using svgtest::TestElement;

namespace {

// Something that refers to an id and counts what it is told; it may act
// while being told.
class Referrer : public Changeable {
public:
    void childElementChanged(const SVGInt16Rect&) override {}
    // Counts only calls that report a change and pass it on. onTold runs on every call, after the
    // count, so its action already sees this telling included.
    void setElementChanged(bool changed, bool notifyParent) override
    {
        if (changed && notifyParent)
            ++told;
        if (onTold)
            onTold();
    }
    bool elementChanged() const override { return false; }

    int told = 0;
    // Runs inside the telling, so it can alter the registry while a walk over the same id is under
    // way.
    std::function<void()> onTold;
};

// Loads an empty document for elements to be created against. Tests that need content load again.
class IdRegistry : public LoadedDocumentTest {
protected:
    IdRegistry() { load(""); }

    // An element carrying the id, outside the document (owned by the test).
    std::unique_ptr<TestElement> named(const char* id)
    {
        auto element = std::make_unique<TestElement>(XPString("g"), XPString(), nullptr, nullptr,
                                                     document.get(), nullptr);
        element->setId(XPString(id));
        return element;
    }

    // Separate from the document's own registry: it holds just what a test registers by hand.
    SVGIdManager registry;
    const XPString t{"t"};
};

// Registration order decides who answers for an id, and a carrier that leaves hands over to the
// next one.
TEST_F(IdRegistry, TheFirstRegisteredElementCarriesTheId)
{
    auto first = named("t");
    auto second = named("t");
    EXPECT_EQ(nullptr, registry.getElementById(t));
    registry.addNamedElement(first.get());
    registry.addNamedElement(second.get());
    EXPECT_EQ(first.get(), registry.getElementById(t));
    registry.removeNamedElement(first.get());
    EXPECT_EQ(second.get(), registry.getElementById(t));

    // Added twice and removed once, it stays.
    registry.addNamedElement(first.get());
    // Second is now ahead of first, which was registered anew behind it. The repeated add leaves
    // first with a count of 2, so one removal still leaves it registered, and it answers once
    // second is gone.
    registry.addNamedElement(first.get());
    registry.removeNamedElement(first.get());
    registry.removeNamedElement(second.get());
    EXPECT_EQ(first.get(), registry.getElementById(t));
    registry.removeNamedElement(first.get());
    EXPECT_EQ(nullptr, registry.getElementById(t));
    // The tracker outlives its entries; the empty id names nothing.
    EXPECT_NE(nullptr, registry.getIdTracker(t));
    EXPECT_EQ(nullptr, registry.getElementById(XPString()));
    auto nameless = named("");
    // The add returns before a tracker is made, so the empty id has none afterwards.
    registry.addNamedElement(nameless.get());
    EXPECT_EQ(nullptr, registry.getIdTracker(XPString()));
}

// Works on the document's own registry, which loading and removing elements keep up to date
// without explicit calls.
TEST_F(IdRegistry, InTheDocumentElementsRegisterWhileTheyAreInIt)
{
    load("<g id='t'/><rect id='t'/>");
    SVGElementImpl* group = byId("t");
    ASSERT_NE(nullptr, group);
    EXPECT_EQ("g", svgtest::utf8(group->getNodeName()));
    // The removed node is handed to the test, which deletes it. Leaving the document unregisters
    // it, so the rect with the same id takes over.
    std::unique_ptr<XPNode> removed(group->getXPParentNode()->removeChild(group));
    EXPECT_EQ("rect", svgtest::utf8(byId("t")->getNodeName()));
    EXPECT_EQ(byId("t"), document->getElementByURL(XPString("#t")));
    // Only a fragment of this document resolves: the first URL names another document, the second
    // has no '#'.
    EXPECT_EQ(nullptr, document->getElementByURL(XPString("other.svg#t")));
    EXPECT_EQ(nullptr, document->getElementByURL(XPString("t")));
}

// Tells three kinds of reference apart: arrival and departure of the target reach them all, a
// change inside the target only the use reference.
TEST_F(IdRegistry, ReferencesAreToldOfTheirTarget)
{
    Referrer early;
    Referrer animation;
    Referrer timing;
    registry.addReferencingElement(&early, t, kSVGIdTypeUseHref);
    registry.addReferencingElement(&animation, t, kSVGIdTypeAnimationHref);
    registry.addReferencingElement(&timing, t, kSVGIdTypeAnimationTiming);
    EXPECT_TRUE(registry.isReferencingElement(&early, t));
    EXPECT_FALSE(registry.isReferencingElement(&early, XPString("u")));
    EXPECT_FALSE(registry.isReferencingElement(&early, XPString()));

    // The target arrives (and goes): everybody is told.
    auto target = named("t");
    registry.addNamedElement(target.get());
    EXPECT_EQ(1, early.told);
    EXPECT_EQ(1, animation.told);
    EXPECT_EQ(1, timing.told);
    // A change inside it leaves out animation targets and timing.
    registry.changedNamedElement(t);
    EXPECT_EQ(2, early.told);
    EXPECT_EQ(1, animation.told);
    EXPECT_EQ(1, timing.told);
    // Early is told at arrival, change and departure, which makes 3; timing misses the change and
    // stands at 2.
    registry.removeNamedElement(target.get());
    EXPECT_EQ(3, early.told);
    EXPECT_EQ(2, timing.told);

    // Registrations are counted.
    registry.addReferencingElement(&early, t, kSVGIdTypeUseHref);
    registry.removeReferencingElement(&early, t, kSVGIdTypeUseHref);
    EXPECT_TRUE(registry.isReferencingElement(&early, t));
    registry.removeReferencingElement(&early, t, kSVGIdTypeUseHref);
    EXPECT_FALSE(registry.isReferencingElement(&early, t));
}

TEST_F(IdRegistry, AChangeBelowANamedElementReachesItsReferrers)
{
    load("<g id='t'><rect id='r'/></g>");
    Referrer use;
    Referrer animation;
    document->addReferencingElement(&use, t, kSVGIdTypeUseHref);
    document->addReferencingElement(&animation, t, kSVGIdTypeAnimationHref);
    // Both elements are first set to unchanged, without passing it on, so that the mark on r below
    // is a real change.
    byId("t")->setElementChanged(false, false);
    byId("r")->setElementChanged(false, false);
    // The mark climbs from r to its parent t and counts as a change inside t, so the animation
    // reference is not told.
    byId("r")->setElementChanged(true, true);
    EXPECT_EQ(1, use.told);
    EXPECT_EQ(0, animation.told);
    // The referrers are locals and the document outlives this body, so their pointers have to
    // leave its registry first.
    document->removeReferencingElement(&use, t, kSVGIdTypeUseHref);
    document->removeReferencingElement(&animation, t, kSVGIdTypeAnimationHref);
}

// Changes the referring entries from inside a walk over them: removal, a new registration, growth
// of the array and a nested walk.
TEST_F(IdRegistry, ReferrersMayRegisterAgainWhileTheyAreTold)
{
    Referrer first;
    Referrer second;
    Referrer third;
    Referrer late;
    registry.addReferencingElement(&first, t, kSVGIdTypeFill);
    registry.addReferencingElement(&second, t, kSVGIdTypeFill);
    registry.addReferencingElement(&third, t, kSVGIdTypeFill);
    // Told, the first resolves again: it lets go of the id, takes it anew
    // and brings in a newcomer, which moves the entries to a new array
    // more than once; the second goes for good.
    first.onTold = [&] {
        registry.removeReferencingElement(&first, t, kSVGIdTypeFill);
        registry.addReferencingElement(&first, t, kSVGIdTypeFill);
        // The types 100 to 119 all differ, so these adds make 20 separate entries instead of
        // raising one count.
        for (int i = 0; i < 20; ++i)
            registry.addReferencingElement(&late, t, 100 + i);
        // Asks for another round from inside the running one. If that told first again, it would
        // call back here without end.
        registry.changedNamedElement(t);
    };
    second.onTold = [&] { registry.removeReferencingElement(&second, t, kSVGIdTypeFill); };
    auto target = named("t");
    registry.addNamedElement(target.get());
    // Each referrer present at the start is told once, although first registered anew and asked
    // for a second round. Late came in during the walk and has to wait for the next one.
    EXPECT_EQ(1, first.told);
    EXPECT_EQ(1, second.told);
    EXPECT_EQ(1, third.told);
    EXPECT_EQ(0, late.told);
    EXPECT_FALSE(registry.isReferencingElement(&second, t));

    // Without this, the next walk would run the action again and register late a further 20 times.
    first.onTold = nullptr;
    registry.changedNamedElement(t);
    EXPECT_EQ(2, first.told);
    EXPECT_EQ(2, third.told);
    // Telling goes by entry, not by referrer: late has 20 entries and gets 20 calls.
    EXPECT_EQ(20, late.told);
}

// This walk draws its line differently from changedNamedElement: animation targets are included
// and only timing is left out.
TEST_F(IdRegistry, TheWalkOverReferrersCallsElementsUpToAnimationTargets)
{
    auto use = named("");
    auto animation = named("");
    auto timing = named("");
    registry.addReferencingElement(use.get(), t, kSVGIdTypeUseHref);
    registry.addReferencingElement(animation.get(), t, kSVGIdTypeAnimationHref);
    registry.addReferencingElement(timing.get(), t, kSVGIdTypeAnimationTiming);
    int marks = 0;
    // The registry calls through a pointer to a member of the base class, so the test method is
    // cast to that type. This holds as long as the elements registered here really are
    // TestElements.
    const auto mark = static_cast<void (SVGElementImpl::*)(void*)>(&TestElement::mark);
    registry.callForReferencingElements(t, mark, &marks);
    EXPECT_EQ(1, use->marks);
    EXPECT_EQ(1, animation->marks);
    EXPECT_EQ(0, timing->marks);
    // Each call also raises the shared counter passed as the argument, so it must equal the two
    // elements reached. The unknown id below adds nothing to it.
    EXPECT_EQ(2, marks);
    registry.callForReferencingElements(XPString("u"), mark, &marks);
    EXPECT_EQ(2, marks);
}

// Drives a tracker directly to pin down its return values, counts and indexes.
TEST_F(IdRegistry, TrackersCountTheirEntriesAndSurviveMemoryRunningOut)
{
    SVGIdTracker tracker(t);
    SVGIdTracker::TrackerArray& entries = tracker.getReferencingEntries();
    // Plain ints serve as elements, since adding, finding and removing need only their addresses.
    int a = 0;
    int b = 0;
    EXPECT_EQ(1, tracker.addElementToArray(&a, 3, entries));
    EXPECT_EQ(2, tracker.addElementToArray(&b, 3, entries));
    // An entry is an element together with a type, so a with type 4 is a third entry. Adding a
    // with type 3 again only raises that entry's count to 2, and the answer, the number of
    // entries, stays 3.
    EXPECT_EQ(3, tracker.addElementToArray(&a, 4, entries));
    EXPECT_EQ(3, tracker.addElementToArray(&a, 3, entries));
    EXPECT_EQ(2, entries.nodes[0].count);
    EXPECT_EQ(2, SVGIdTracker::findElementInArray(&a, 4, entries));
    // The first removal lowers the count from 2 to 1 and keeps the entry; the second drops it,
    // leaving 2 entries and moving b to index 0.
    EXPECT_EQ(3, tracker.removeElementFromArray(&a, 3, entries));
    EXPECT_EQ(2, tracker.removeElementFromArray(&a, 3, entries));
    EXPECT_EQ(-1, SVGIdTracker::findElementInArray(&a, 3, entries));
    EXPECT_EQ(0, SVGIdTracker::findElementInArray(&b, 3, entries));
    // No entry has type 5, so nothing is removed and the number stays 2.
    EXPECT_EQ(2, tracker.removeElementFromArray(&a, 5, entries));

    // Without memory for a bigger array nothing changes.
    int more[16];
    // Fills the array so that the next add has to allocate. The loop relies on there being no more
    // than 16 free places, the size of `more`.
    for (int i = 0; entries.count < entries.capacity; ++i)
        tracker.addElementToArray(&more[i], 3, entries);
    const int32_t count = entries.count;
    int last = 0;
    svgFailNthAllocation(1);
    tracker.addElementToArray(&last, 3, entries);
    // Ends the forced failure before later steps need memory.
    svgFailNthAllocation(0);
    EXPECT_EQ(count, entries.count);
    EXPECT_EQ(-1, SVGIdTracker::findElementInArray(&last, 3, entries));

    // An id that cannot be a key gets no tracker.
    EXPECT_EQ(nullptr, registry.getOrCreateTracker(XPString("a\0b", 3)));
}

TEST_F(IdRegistry, ManyReferrersKeepTheirOrderThroughRemovalsAndWalks)
{
    // Enough referrers that the tracker hashes them and leaves holes.
    std::vector<Referrer> referrers(200);
    for (Referrer& referrer : referrers)
        registry.addReferencingElement(&referrer, t, kSVGIdTypeFill);
    // Seven now has a fill entry with a count of 2 and a separate stroke entry, making 201 entries
    // for 200 referrers.
    registry.addReferencingElement(&referrers[7], t, kSVGIdTypeFill);
    registry.addReferencingElement(&referrers[7], t, kSVGIdTypeStroke);
    // Lists the referrers' indexes in entry order. A slot that matches no referrer is passed over,
    // so holes do not show.
    const auto order = [&] {
        std::vector<int> out;
        const SVGIdTracker::TrackerArray& entries =
            registry.getIdTracker(t)->getReferencingEntries();
        for (int32_t i = 0; i < entries.count; ++i) {
            for (size_t k = 0; k < referrers.size(); ++k) {
                if (entries.nodes[i].element == static_cast<Changeable*>(&referrers[k]))
                    out.push_back(int(k));
            }
        }
        return out;
    };

    // Every third goes, while a walk runs and outside one.
    referrers[0].onTold = [&] {
        // Removes 3, 6 and so on up to 99 while referrer 0, the first in line, is being told.
        // Their turn has not come yet, so they must not be told at all.
        for (size_t k = 3; k < 100; k += 3)
            registry.removeReferencingElement(&referrers[k], t, kSVGIdTypeFill);
    };
    registry.changedNamedElement(t);
    // Seven is told twice because it has two entries; the doubled count of its fill adds no call.
    // The removed ones expect 0, the rest 1.
    for (size_t k = 0; k < referrers.size(); ++k)
        EXPECT_EQ(k == 7 ? 2 : k % 3 == 0 && k > 0 && k < 100 ? 0 : 1, referrers[k].told) << k;
    // Left in place, this action would remove referrer 3 again in the last walk, before its turn.
    referrers[0].onTold = nullptr;
    for (size_t k = 102; k < referrers.size(); k += 3)
        registry.removeReferencingElement(&referrers[k], t, kSVGIdTypeFill);

    // 7's stroke came after everybody's fill.
    std::vector<int> expected;
    // Keeps 0 and the numbers not divisible by 3, 134 referrers in all; the stroke entry of 7
    // makes 135.
    for (int k = 0; k < int(referrers.size()); ++k) {
        if (k == 0 || k % 3 != 0)
            expected.push_back(k);
    }
    expected.push_back(7);
    EXPECT_EQ(expected, order());

    // Counted twice, 7's fill stays after one removal; the ones that went
    // come back at the end.
    registry.removeReferencingElement(&referrers[7], t, kSVGIdTypeFill);
    EXPECT_TRUE(registry.isReferencingElement(&referrers[7], t));
    registry.addReferencingElement(&referrers[3], t, kSVGIdTypeFill);
    // A referrer that registers again loses its old place and now comes even after the stroke
    // entry of 7.
    EXPECT_EQ(3, order().back());
    EXPECT_FALSE(registry.isReferencingElement(&referrers[6], t));
    // Starts the counts over so that the checks below see the last walk alone.
    for (Referrer& referrer : referrers)
        referrer.told = 0;
    registry.changedNamedElement(t);
    // The fill entry, now with a count of 1, and the stroke entry still give two calls.
    EXPECT_EQ(2, referrers[7].told);
    EXPECT_EQ(1, referrers[3].told);
    EXPECT_EQ(0, referrers[6].told);
    EXPECT_EQ(1, referrers[199].told);
}

// Guards against allocation that grows faster than the number of referrers to a single id.
TEST(IdRegistryGrowth, ManyReferrersToOneIdAllocateInProportion)
{
    // Registered, told and unregistered first to last, as a document that
    // loads and goes does.
    const double growth = growthcheck::allocationGrowth(
        [](int n) {
            SVGIdManager registry;
            const XPString id("t");
            std::vector<Referrer> referrers(static_cast<size_t>(n));
            for (Referrer& referrer : referrers) {
                // Registering twice exercises the counting too: the second add finds the entry and
                // raises its count, so it takes two removals below to clear it.
                registry.addReferencingElement(&referrer, id, kSVGIdTypeUseHref);
                registry.addReferencingElement(&referrer, id, kSVGIdTypeUseHref);
            }
            registry.changedNamedElement(id);
            for (Referrer& referrer : referrers) {
                registry.removeReferencingElement(&referrer, id, kSVGIdTypeUseHref);
                registry.removeReferencingElement(&referrer, id, kSVGIdTypeUseHref);
            }
            // The last referrer shows that the walk got to the end, and that a count of 2 means
            // one call.
            EXPECT_EQ(1, referrers.back().told);
            EXPECT_FALSE(registry.isReferencingElement(&referrers.back(), id));
        },
        5000).worst();
    EXPECT_LT(growth, growthcheck::kLinearLimit);
}

TEST_F(IdRegistry, ADocumentThatGoesTellsNobody)
{
    // The referrer goes first; the target's leaving then tells nobody.
    load("<rect fill='url(#t)'/><linearGradient id='t'/>");
    // The context's pointer is cleared before the document it refers to is deleted.
    context.document = nullptr;
    // No expectation follows: the test passes if the teardown runs through without calling the
    // rect that has already gone.
    document.reset();
}

} // namespace
