/*
 * Checks the adapter's default answers through a real document, and uses a counting listener to
 * show that listeners are deleted when the document goes.
 */
#include <gtest/gtest.h>

#include "DOMTestSupport.h"
#include "SVGContextAdapter.h"
#include "XPEventListener.h"

using namespace domtest;

namespace {

class CountedListener : public MatchableEventListener {
public:
    // The counter lives outside the listener so it can be read after the deletion; clones raise it
    // too, as they pass through this constructor.
    explicit CountedListener(int* alive) : m_alive(alive) { ++*m_alive; }
    ~CountedListener() override { --*m_alive; }
    void handleEvent(XPEvent*) override {}
    bool equals(XPEventListener* other) override { return other == this; }
    MatchableEventListener* cloneListener() override { return new CountedListener(m_alive); }

private:
    int* m_alive;
};

} // namespace

TEST(SVGContextAdapter, DefaultAnswers)
{
    int alive = 0;
    SVGContextAdapter context;
    {
        // The inner scope destroys the document before the context it reports to, and before the
        // final count.
        TestDocument document(&context);
        EXPECT_EQ(document.getImplementation(), context.getDOMImplementation());
        EXPECT_EQ(context.getDOMImplementation()->getXPContext(), &context);
        EXPECT_EQ(str(context.getMediaType()), "screen");

        XPElement* element = document.createElement(XPString("e"));
        EXPECT_EQ(context.createEventListener(element, XPString("click"), XPString("f()")),
                  nullptr);
        element->setDefaultEventListener(XPString("click"), new CountedListener(&alive));
        element->setExternalContextData(element);
        EXPECT_EQ(alive, 1);
    }
    // The document went with its nodes; the removed listener was deleted.
    EXPECT_EQ(alive, 0);
    // Null must be accepted: deleting a null pointer does nothing.
    context.eventListenerRemoved(nullptr);
}
