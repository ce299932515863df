// Animations that begin on DOM events: the event base (the parent, or the
// element an id names), the offset from the time the event carries, the
// mapped event names, pauses, and handlers that remove the event base or
// the animation while the event is dispatched.
#include <gtest/gtest.h>

#include "AnimationTestSupport.h"
#include "CSynchronizerEventListener.h"
#include "CTimeline.h"
#include "SVGAnimationTimes.h"
#include "SVGDrawSVGElement.h"

using namespace animtest;

namespace {

const char kExtension[] = "http://ns.kelvo.com/KelvoVistaneExtensions/3.0/";

class AnimationEvents : public AnimationTest {
protected:
    long beginOf(const char* id) { return animation(id)->getIntervalBegin(); }
    // Dispatches a UI event stamped with a document time to the element.
    void send(const char* id, const char* type, long time)
    {
        SVGElementImpl* element = byId(id);
        ASSERT_NE(element, nullptr) << id;
        XPUIEvent* event = element->createUIEvent(XPString(type), true, true, time, 0);
        element->dispatchEvent(event);
        element->deleteEvent(event);
    }
};

TEST_F(AnimationEvents, AnEventWithoutElementListensOnTheParent)
{
    start("<rect id='r' width='10' height='10'>"
          "<animate id='a' attributeName='x' from='0' to='100' begin='click' dur='1s'/></rect>"
          "<rect id='q' width='10' height='10'/>");
    animateAt(1000);
    send("q", "click", 1000);
    EXPECT_EQ(kSVGTimeIndefinite, beginOf("a"));
    send("r", "click", 1200);
    EXPECT_EQ(1200, beginOf("a"));
    EXPECT_FLOAT_EQ(50, xAt(1700));
}

TEST_F(AnimationEvents, AnOffsetCountsFromTheTimeTheEventCarries)
{
    start("<rect id='r' width='10' height='10'/>"
          "<rect id='s' width='10' height='10'>"
          "<animate id='a' attributeName='x' from='0' to='100' begin='r.click+1s' dur='2s'/>"
          "</rect>");
    listen("a");
    animateAt(1500);
    send("r", "click", 1200);
    EXPECT_EQ(2200, beginOf("a"));
    EXPECT_FLOAT_EQ(0, xAt(2199, "s"));
    EXPECT_FLOAT_EQ(50, xAt(3200, "s"));
    EXPECT_EQ((std::vector<std::string>{"begin@3200"}), log->entries);
}

TEST_F(AnimationEvents, ActivateWaitsForDOMActivate)
{
    start("<rect id='r' width='10' height='10'>"
          "<animate id='a' attributeName='x' from='0' to='100' begin='activate' dur='1s'/>"
          "</rect>");
    animateAt(500);
    send("r", "click", 500);
    send("r", "activate", 500);
    EXPECT_EQ(kSVGTimeIndefinite, beginOf("a"));
    send("r", "DOMActivate", 600);
    EXPECT_EQ(600, beginOf("a"));
}

TEST_F(AnimationEvents, EndsFollowEventsAndNewListsMoveTheListeners)
{
    start("<rect id='r' width='10' height='10'/><rect id='s' width='10' height='10'/>"
          "<rect id='t' width='10' height='10'>"
          "<animate id='a' attributeName='x' from='0' to='100' begin='r.click' end='s.mouseup' "
          "dur='10s'/></rect>");
    animateAt(100);
    send("r", "click", 100);
    send("s", "mouseup", 1000);
    EXPECT_EQ(1000, animation("a")->getActiveEnd());
    // A new begin list: the old event base no longer begins the animation.
    animation("a")->setAttribute(XPString("begin"), XPString("s.click"));
    animateAt(2000);
    send("r", "click", 3000);
    EXPECT_EQ(100, beginOf("a"));
    send("s", "click", 3000);
    EXPECT_EQ(3000, beginOf("a"));
}

TEST_F(AnimationEvents, AnEventBaseInsertedLaterIsListenedTo)
{
    start("<g id='g'/><rect id='t' width='10' height='10'>"
          "<animate id='a' attributeName='x' from='0' to='100' begin='late.click' dur='1s'/>"
          "</rect>");
    animateAt(100);
    XPElement* rect = document().createElementNS(XPString("http://www.w3.org/2000/svg"),
                                                 XPString("rect"));
    rect->setAttribute(XPString("id"), XPString("late"));
    byId("g")->appendChild(rect);
    send("late", "click", 400);
    EXPECT_EQ(400, beginOf("a"));
}

TEST_F(AnimationEvents, InstantsAreIgnoredWhileTheClockOrTheTimelineIsPaused)
{
    start(std::string("<rect id='r' width='10' height='10'/>"
                      "<animate id='a' xlink:href='#r' attributeName='x' from='0' to='100' "
                      "begin='r.click' dur='1s'/>"
                      "<svg id='inner' xmlns:k='")
          + kExtension
          + "' k:timeline='independent'><rect id='q' width='10' height='10'/>"
            "<animate id='b' xlink:href='#q' attributeName='x' from='0' to='100' "
            "begin='r.click' dur='1s'/>"
            "<animate id='c' xlink:href='#q' attributeName='y' from='0' to='100' "
            "begin='a.begin' dur='1s'/></svg>");
    animateAt(500);
    // The document clock stands still: no event counts.
    clock().pauseAnimationClock(true, 500);
    send("r", "click", 500);
    clock().pauseAnimationClock(false, 0);
    EXPECT_EQ(kSVGTimeIndefinite, beginOf("a"));
    EXPECT_EQ(kSVGTimeIndefinite, beginOf("b"));

    // The inner timeline stands still: the root's animation begins, those
    // of the inner svg hear neither the event nor the syncbase.
    auto* inner = dynamic_cast<SVGDrawSVGElement*>(byId("inner"));
    ASSERT_TRUE(inner && inner->getTimeline() && inner->getTimeline() != animation("a")->getTimeline());
    inner->getTimeline()->setPause(true, 600);
    send("r", "click", 700);
    animateAt(800);
    EXPECT_EQ(700, beginOf("a"));
    EXPECT_EQ(kSVGTimeIndefinite, beginOf("b"));
    EXPECT_EQ(kSVGTimeIndefinite, beginOf("c"));
}

TEST_F(AnimationEvents, AHandlerMayRemoveTheEventBaseOrTheAnimation)
{
    // The handler runs before the synchroniser when it sits on the event
    // base (the newer listener), after it when it sits on an ancestor.
    struct Case {
        const char* handlerOn;
        const char* removed;
        bool begins;
    } cases[] = {
        {"r", "r", false}, {"r", "a", false}, {"g", "r", true}, {"g", "a", true},
    };
    for (const Case& c : cases) {
        start("<rect id='t' width='10' height='10'/><g id='g'><rect id='r' width='10' "
              "height='10'/></g>"
              "<animate id='a' xlink:href='#t' attributeName='x' from='0' to='100' "
              "begin='r.click' dur='1s'/>");
        animateAt(100);
        CAnimationElement* a = animation("a");
        byId(c.handlerOn)->addEventListener(XPString("click"), log.get(), false);
        log->onEvent = [&](XPEvent*) {
            SVGElementImpl* element = byId(c.removed);
            if (element)
                element->getXPParentNode()->removeChild(element);
        };
        send("r", "click", 200);
        EXPECT_EQ(c.begins ? 200 : kSVGTimeIndefinite, a->getIntervalBegin())
            << c.handlerOn << " " << c.removed;
        document().garbageCollect();
        animateAt(500);
        if (std::string(c.removed) == "r") {
            EXPECT_FLOAT_EQ(c.begins ? 30 : 0, lengthOf(byId("t"))) << c.handlerOn;
        }
    }
}

} // namespace
