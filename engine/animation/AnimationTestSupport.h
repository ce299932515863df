// What the animation tests share: documents of shapes and animation
// elements on a test clock, sampled at document times, with a listener
// that notes the begin, end and repeat events. Header only: no part of the
// library.
#ifndef ANIMATION_TEST_SUPPORT_H
#define ANIMATION_TEST_SUPPORT_H

#include <functional>
#include <string>
#include <vector>

#include "CAnimationChain.h"
#include "CAnimationElement.h"
#include "CDocumentAnimatorList.h"
#include "SVGAnimationElementMakers.h"
#include "SVGLength.h"
#include "ShapeTestSupport.h"
#include "XPEventListener.h"
#include "XPUIEvent.h"

namespace animtest {

const int kAtomX = 685;
const int64_t kClockStart = 100000;

inline int64_t& testClock()
{
    static int64_t s_now = kClockStart;
    return s_now;
}

// Notes "type@time" (time being the document time at dispatch; a repeat
// adds its iteration) and runs a handler of the test's, if any.
class EventLog : public XPEventListenerImpl {
public:
    explicit EventLog(const CDocumentAnimatorList* clock) : m_clock(clock) {}
    void handleEvent(XPEvent* event) override
    {
        std::string entry = event->getType().c_str();
        if (auto* ui = dynamic_cast<XPUIEvent*>(event); ui && entry == "repeat")
            entry += std::to_string(ui->getDetail());
        entry += "@" + std::to_string(m_clock->getMainTimelineTime());
        entries.push_back(entry);
        if (onEvent)
            onEvent(event);
    }
    std::vector<std::string> entries;
    std::function<void(XPEvent*)> onEvent;

private:
    const CDocumentAnimatorList* m_clock;
};

class AnimationTest : public rendertest::ShapePortTest {
protected:
    void SetUp() override
    {
        ShapePortTest::SetUp();
        SVGRegisterAnimationElementMakers();
        testClock() = kClockStart;
        CDocumentAnimatorList::setSystemClockForTesting([] { return testClock(); });
    }
    void TearDown() override
    {
        // The listener outlives every element that holds it.
        m_shapes.document.reset();
        log.reset();
        CDocumentAnimatorList::setSystemClockForTesting(nullptr);
        SVGUnregisterAnimationElementMakers();
        ShapePortTest::TearDown();
    }

    SVGDrawDocument& document() { return *m_shapes.document; }
    CDocumentAnimatorList& clock() { return *document().getDocumentAnimatorList(); }
    SVGElementImpl* byId(const char* id) { return m_shapes.byId(id); }
    CAnimationElement* animation(const char* id) { return dynamic_cast<CAnimationElement*>(byId(id)); }

    // Loads the body into a root svg and completes the load (with the
    // load event unless told otherwise), which starts the clock at 0.
    void start(const std::string& body, bool loadEvent = true)
    {
        testClock() = kClockStart;
        ASSERT_TRUE(m_shapes.load(body, "width='100' height='100'"));
        log = std::make_unique<EventLog>(&clock());
        document().onAfterParse(loadEvent);
    }
    // Notes the begin, end and repeat events of the element.
    void listen(const char* id)
    {
        SVGElementImpl* element = byId(id);
        ASSERT_NE(element, nullptr);
        for (const char* type : {"begin", "end", "repeat"})
            element->addEventListener(XPString(type), log.get(), false);
    }
    // Moves the test clock to the document time and animates; the delay.
    long animateAt(long time)
    {
        testClock() = kClockStart + time;
        return clock().animate();
    }
    static float lengthOf(SVGElementImpl* element, int atom = kAtomX)
    {
        const void* value =
            element->getTraitList().getTraitValueOrDefault(kAnimatedValues, atom, false);
        return value ? static_cast<const SVGLength*>(value)->value : -1;
    }
    float xAt(long time, const char* id = "r")
    {
        animateAt(time);
        return lengthOf(byId(id));
    }

    std::unique_ptr<EventLog> log;
};

} // namespace animtest

#endif // ANIMATION_TEST_SUPPORT_H
