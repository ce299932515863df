// Animations that begin and end on the instants of other animations: the
// begin, end and n-th repeat of an element named by id or "prev", and
// syncbases that are missing, of the wrong kind, inserted late or removed.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "AnimationTestSupport.h"
#include "CBeginEndSynchronizer.h"
#include "SVGAnimationTimes.h"

using namespace animtest;

namespace {

// createElementNS needs this namespace to make insertAnimate's element an SVG animate; the name
// alone would not say so.
const char kSVGNamespace[] = "http://www.w3.org/2000/svg";

// Tests move the clock with animateAt and then read two things: the instant a dependent's interval
// begins, and the base its synchronizer is tied to. A begin of kSVGTimeIndefinite means that the
// syncbase has given no instant yet.
class AnimationSyncbase : public AnimationTest {
protected:
    // Reads what the last sample left and does not animate, so call animateAt first. The id must
    // name an animation element, as the result of the cast is used unchecked.
    long beginOf(const char* id) { return animation(id)->getIntervalBegin(); }
    // Looks at the first begin item only, and gives null when the list is empty or that item is of
    // another kind. Fetch it again after the begin list changes or its element goes, rather than
    // keep the pointer.
    CBeginEndSynchronizer* beginSynchronizer(const char* id)
    {
        const auto& synchronizers = animation(id)->getBeginSynchronizers();
        return synchronizers.empty()
                   ? nullptr
                   : dynamic_cast<CBeginEndSynchronizer*>(synchronizers.front());
    }
    // An animate element made by script, inserted at the end of the root.
    void insertAnimate(const char* id, const char* target, const char* begin)
    {
        XPElement* element =
            document().createElementNS(XPString(kSVGNamespace), XPString("animate"));
        // A failed ASSERT returns from this helper, not from the test that called it.
        ASSERT_NE(element, nullptr);
        // The attributes are set before appendChild, so the element enters the tree with its id,
        // target and timing complete.
        for (const auto& [name, value] :
             std::initializer_list<std::pair<const char*, const char*>>{
                 {"id", id}, {"xlink:href", target}, {"attributeName", "x"}, {"from", "0"},
                 {"to", "100"}, {"dur", "1s"}, {"begin", begin}})
            element->setAttribute(XPString(name), XPString(value));
        document().getXPDocumentElement()->appendChild(element);
    }
    void removeAndDelete(const char* id)
    {
        SVGElementImpl* element = byId(id);
        ASSERT_NE(element, nullptr);
        // Removal only detaches the element; the collection that follows is what lets it be
        // deleted, so the pointer must not be used afterwards.
        element->getXPParentNode()->removeChild(element);
        document().garbageCollect();
    }
};

TEST_F(AnimationSyncbase, BeginsAndEndsOnTheBeginOrEndOfAnother)
{
    // a runs from 0 to 2000, which puts b at 2000 + 1000 = 3000, c at 0, and the end of d at 0 +
    // 1500.
    start("<rect id='r' width='10' height='10'/><rect id='s' width='10' height='10'/>"
          "<animate id='a' xlink:href='#r' attributeName='x' from='0' to='10' dur='2s'/>"
          "<animate id='b' xlink:href='#s' attributeName='x' from='0' to='100' "
          "begin='a.end+1s' dur='2s'/>"
          "<animate id='c' xlink:href='#r' attributeName='y' from='0' to='10' begin='a.begin' "
          "dur='4s'/>"
          "<animate id='d' xlink:href='#r' attributeName='width' from='0' to='10' dur='10s' "
          "end='a.begin+1500ms'/>");
    listen("b");
    animateAt(100);
    EXPECT_EQ(0, beginOf("c"));
    EXPECT_EQ(1500, animation("d")->getActiveEnd());
    // The end of a could be foretold from its dur, yet b stays indefinite until a sample has
    // passed that end.
    EXPECT_EQ(kSVGTimeIndefinite, beginOf("b"));
    // a has ended by now, so b knows its begin one millisecond ahead; knowing it is not beginning,
    // and no event is sent.
    animateAt(2999);
    EXPECT_EQ(3000, beginOf("b"));
    EXPECT_TRUE(log->entries.empty());
    // b is 1000 ms into its 2000 ms, hence 50. Its event carries the time of the sample, 4000, not
    // the begin at 3000.
    EXPECT_FLOAT_EQ(50, xAt(4000, "s"));
    EXPECT_EQ((std::vector<std::string>{"begin@4000"}), log->entries);
}

TEST_F(AnimationSyncbase, PrevFollowsThePreviousAnimationSiblingOnly)
{
    start("<rect id='r' width='10' height='10'/>"
          "<g><animate id='a' xlink:href='#r' attributeName='x' from='0' to='10' dur='2s'/>"
          "<rect width='10' height='10'/>"
          "<animate id='b' xlink:href='#r' attributeName='y' from='0' to='10' "
          "begin='prev.end' dur='1s'/></g>"
          "<g><rect width='10' height='10'/>"
          "<animate id='lone' xlink:href='#r' attributeName='width' from='0' to='10' "
          "begin='prev.end' dur='1s'/></g>");
    animateAt(5000);
    // The rect between a and b is passed over, so prev is a. The single jump to 5000 also passes
    // the end of b at 3000, and its last interval can still be read.
    EXPECT_EQ(2000, beginOf("b"));
    EXPECT_EQ(animation("a"), beginSynchronizer("b")->getBase());
    // Only a rect precedes this one in its own group; b, in the group before, is no sibling, so
    // the item has no base.
    EXPECT_EQ(kSVGTimeIndefinite, beginOf("lone"));
    EXPECT_EQ(nullptr, beginSynchronizer("lone")->getBase());
}

TEST_F(AnimationSyncbase, ARepeatSyncbaseWaitsForItsIteration)
{
    // a repeats at 1000 and 2000, and at 3000 it would end instead. restart='never' keeps the
    // second repeat from restarting the element "any", which would add an end and a begin at 2000.
    start("<rect id='r' width='10' height='10'/>"
          "<animate id='a' xlink:href='#r' attributeName='x' from='0' to='10' dur='1s' "
          "repeatCount='3'/>"
          "<animate id='second' xlink:href='#r' attributeName='y' from='0' to='10' "
          "begin='a.repeat(2)' dur='5s'/>"
          "<animate id='any' xlink:href='#r' attributeName='width' from='0' to='10' "
          "begin='a.repeat' dur='5s' restart='never'/>");
    listen("second");
    listen("any");
    for (long t : {500L, 1000L, 1500L, 2000L, 2500L})
        animateAt(t);
    // Both elements write to one log: the first entry comes from "any", the second from "second".
    // Their 5 s durations keep end events out of it.
    EXPECT_EQ((std::vector<std::string>{"begin@1000", "begin@2000"}), log->entries);
    EXPECT_EQ(2000, beginOf("second"));
    EXPECT_EQ(1000, beginOf("any"));
}

TEST_F(AnimationSyncbase, ASyncbaseInsertedAfterItsDependentsIsPickedUp)
{
    start("<rect id='r' width='10' height='10'/>"
          "<animate id='b' xlink:href='#r' attributeName='y' from='0' to='10' "
          "begin='a.begin+500ms' dur='1s'/>");
    animateAt(1000);
    EXPECT_EQ(kSVGTimeIndefinite, beginOf("b"));
    // The new begin lies after the current time of 1000, so the sample at 1600 passes it and gives
    // b 1500 + 500 = 2000, still ahead.
    insertAnimate("a", "#r", "1.5s");
    animateAt(1600);
    EXPECT_EQ(1500, beginOf("a"));
    EXPECT_EQ(animation("a"), beginSynchronizer("b")->getBase());
    EXPECT_EQ(2000, beginOf("b"));
}

TEST_F(AnimationSyncbase, ASyncbaseThatIsNoAnimationOrMissingLeavesTheItemUnresolved)
{
    start("<rect id='r' width='10' height='10'>"
          "<animate id='b' attributeName='x' from='0' to='10' begin='r.begin' dur='1s'/>"
          "<animate id='c' attributeName='y' from='0' to='10' begin='nosuch.end' dur='1s'/>"
          "</rect>");
    animateAt(5000);
    for (const char* id : {"b", "c"}) {
        EXPECT_EQ(kSVGTimeIndefinite, beginOf(id)) << id;
        // The item keeps its synchronizer even when the name leads to no animation; only the base
        // is null.
        ASSERT_NE(nullptr, beginSynchronizer(id)) << id;
        EXPECT_EQ(nullptr, beginSynchronizer(id)->getBase()) << id;
    }
}

TEST_F(AnimationSyncbase, RemovingASyncbaseClearsItsDependentsUntilAnotherTakesItsId)
{
    start("<rect id='r' width='10' height='10'/>"
          "<animate id='a' xlink:href='#r' attributeName='x' from='0' to='10' begin='1s' "
          "dur='1s'/>"
          "<animate id='b' xlink:href='#r' attributeName='y' from='0' to='10' begin='a.end' "
          "dur='1s'/>"
          "<animate id='c' xlink:href='#r' attributeName='width' from='0' to='10' "
          "begin='a.end' dur='1s'/>");
    animateAt(500);
    // These pointers are compared only while b and c, whose begin lists they come from, are in the
    // document.
    CBeginEndSynchronizer* fromB = beginSynchronizer("b");
    CBeginEndSynchronizer* fromC = beginSynchronizer("c");
    removeAndDelete("a");
    // The dependents lose their base and stay linked to one another.
    EXPECT_EQ(nullptr, fromB->getBase());
    // The two form a ring of their own, each leading to the other, with nothing of the removed
    // element left between them.
    EXPECT_EQ(fromC, fromB->getNext());
    EXPECT_EQ(fromB, fromC->getNext());
    // The removed a would have ended at 2000, so a link left behind would show here as a begin.
    animateAt(3000);
    for (const char* id : {"b", "c"}) {
        EXPECT_EQ(kSVGTimeIndefinite, beginOf(id)) << id;
        EXPECT_EQ(nullptr, beginSynchronizer(id)->getBase()) << id;
    }

    // One of them goes too; the other follows a new element with the id.
    removeAndDelete("b");
    // insertAnimate gives a dur of 1s, so the new a ends at 5000, and the sample at 5500 hands
    // that instant to c.
    insertAnimate("a", "#r", "4s");
    animateAt(5500);
    EXPECT_EQ(animation("a"), beginSynchronizer("c")->getBase());
    EXPECT_EQ(5000, beginOf("c"));
}

TEST_F(AnimationSyncbase, ReadingTheListsAgainReplacesTheSynchronizers)
{
    start("<rect id='r' width='10' height='10'/>"
          "<animate id='a' xlink:href='#r' attributeName='x' from='0' to='10' begin='1s' "
          "dur='1s'/>"
          "<animate id='z' xlink:href='#r' attributeName='height' from='0' to='10' "
          "begin='3s' dur='1s'/>"
          "<animate id='b' xlink:href='#r' attributeName='y' from='0' to='10' begin='a.end' "
          "dur='1s'/>");
    animateAt(500);
    // Changed at 500, before a begins at 1000 and ends at 2000, so the old item has not fired yet.
    animation("b")->setAttribute(XPString("begin"), XPString("z.begin"));
    animateAt(2500);
    // a ended at 2000. Had the old synchronizer stayed in its ring, the ring would still want the
    // end and b would have begun then.
    EXPECT_FALSE(animation("a")->getDependents()->ringWants(CSynchronizer::kWantsEnd));
    EXPECT_EQ(kSVGTimeIndefinite, beginOf("b"));
    // z begins at 3000, and b takes that exact instant although the sample comes at 3500.
    animateAt(3500);
    EXPECT_EQ(3000, beginOf("b"));
}

} // namespace
