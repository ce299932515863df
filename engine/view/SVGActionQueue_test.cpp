// The view object's action queue: due order, priorities within a batch,
// the batch limit, repeats, cancelling, the disabled queue and the host
// timer.
#include "SVGActionQueue.h"

#include <gtest/gtest.h>

#include <vector>

#include "ViewTestSupport.h"

namespace {

using viewtest::TestClock;

// An action of the test's that notes its runs in a shared log.
class LoggedAction : public SVGActionItem {
public:
    LoggedAction(uint64_t due, int priority, int name, std::vector<int>* log)
        : SVGActionItem(due), m_priority(priority), m_name(name), m_log(log)
    {
    }
    uint64_t doIt(SVGScriptableRenderer* view) override
    {
        m_scheduled = false;
        m_log->push_back(m_name);
        if (onRun)
            onRun(view);
        return kDone;
    }
    void cancel(SVGScriptableRenderer*) override { ++cancels; }
    int getPriority() const override { return m_priority; }

    std::function<void(SVGScriptableRenderer*)> onRun;
    int cancels = 0;

private:
    int m_priority;
    int m_name;
    std::vector<int>* m_log;
};

class ActionQueueTest : public viewtest::ViewTest {};

TEST_F(ActionQueueTest, ActionsDueTogetherRunByPriorityWhateverTheirOrder)
{
    SVGScriptableRenderer* view = makeView();
    const uint64_t now = TestClock::now();
    std::vector<int> log;
    LoggedAction blit(now, -2, -2, &log), update(now, -1, -1, &log), script(now, 0, 0, &log);
    view->schedule(&blit);
    view->schedule(&update);
    view->schedule(&script);
    // Scheduled again while queued: stays where it is.
    view->schedule(&blit);
    view->processActionQueue();
    EXPECT_EQ((std::vector<int>{0, -1, -2}), log);
    EXPECT_TRUE(view->getActionQueue().empty());
}

TEST_F(ActionQueueTest, EqualDueTimesKeepTheOrderTheyWereScheduledIn)
{
    SVGActionQueue queue;
    std::vector<int> log;
    LoggedAction a(5, 0, 1, &log), b(5, 0, 2, &log), c(3, 0, 3, &log), d(9, 0, 4, &log);
    EXPECT_TRUE(queue.insert(&a));
    EXPECT_FALSE(queue.insert(&b));
    EXPECT_TRUE(queue.insert(&c));
    EXPECT_FALSE(queue.insert(&d));
    std::vector<SVGActionItem*> order;
    while (SVGActionItem* action = queue.takeDue(100))
        order.push_back(action);
    EXPECT_EQ((std::vector<SVGActionItem*>{&c, &a, &b, &d}), order);
}

TEST_F(ActionQueueTest, OneCallRunsAtMost128Actions)
{
    SVGScriptableRenderer* view = makeView();
    std::vector<int> log;
    std::vector<std::unique_ptr<LoggedAction>> actions;
    for (int i = 0; i < 200; ++i) {
        actions.push_back(std::make_unique<LoggedAction>(TestClock::now(), 0, i, &log));
        view->schedule(actions.back().get());
    }
    view->processActionQueue();
    EXPECT_EQ(128u, log.size());
    view->processActionQueue();
    ASSERT_EQ(200u, log.size());
    // Due together with one priority, they keep their order.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(i, log[size_t(i)]);
}

TEST_F(ActionQueueTest, AnIntervalIsDueAfterItsPreviousDueTimeNotAfterItsRun)
{
    SVGScriptableRenderer* view = makeView();
    const uint64_t start = TestClock::now();
    const uint64_t token = view->evalLater(1, false, XPString("text/ecmascript"), XPString("tick()"), 0, 50);
    // Run 30 ms late.
    runAt(view, start + 30);
    ASSERT_FALSE(view->getActionQueue().empty());
    EXPECT_EQ(token, view->getActionQueue().head()->getToken());
    EXPECT_EQ(start + 50, view->getActionQueue().head()->getScheduledTime());
    // So late that the next interval has passed too: due at once.
    runAt(view, start + 500);
    EXPECT_EQ(start + 500, view->getActionQueue().head()->getScheduledTime());
    EXPECT_TRUE(view->cancel(token));
    EXPECT_TRUE(view->getActionQueue().empty());
}

TEST_F(ActionQueueTest, CancelFindsOnlyQueuedActions)
{
    SVGScriptableRenderer* view = makeView();
    const uint64_t start = TestClock::now();
    const uint64_t done = view->evalLater(1, false, XPString("text/ecmascript"), XPString("a()"), 10, SVGActionItem::kNever);
    const uint64_t pending = view->evalLater(1, false, XPString("text/ecmascript"), XPString("b()"), 1000, SVGActionItem::kNever);
    runAt(view, start + 10);
    // The finished timeout deleted itself; its token names nothing.
    EXPECT_FALSE(view->cancel(done));
    EXPECT_TRUE(view->cancel(pending));
    EXPECT_FALSE(view->cancel(pending));
    EXPECT_FALSE(view->cancel(123456789));

    std::vector<int> log;
    LoggedAction action(start + 50, 0, 7, &log);
    view->schedule(&action);
    EXPECT_TRUE(view->cancel(action.getToken()));
    EXPECT_EQ(1, action.cancels);
    EXPECT_FALSE(action.isScheduled());
    runAt(view, start + 100);
    EXPECT_TRUE(log.empty());
}

TEST_F(ActionQueueTest, ADisabledQueueCancelsWhatIsScheduled)
{
    SVGScriptableRenderer* view = makeView();
    std::vector<int> log;
    LoggedAction queued(TestClock::now(), 0, 1, &log);
    view->schedule(&queued);
    view->setActionQueueEnabled(false);
    EXPECT_EQ(1, queued.cancels);
    EXPECT_TRUE(view->getActionQueue().empty());

    LoggedAction later(TestClock::now(), 0, 2, &log);
    view->schedule(&later);
    EXPECT_EQ(1, later.cancels);
    EXPECT_FALSE(later.isScheduled());
    // A script timer is deleted unrun (the leak checker would see it).
    view->evalLater(1, false, XPString("text/ecmascript"), XPString("never()"), 0, SVGActionItem::kNever);
    EXPECT_TRUE(view->getActionQueue().empty());
    view->processActionQueue();
    EXPECT_TRUE(log.empty());
}

TEST_F(ActionQueueTest, TokensCountOnAcrossViewObjects)
{
    SVGScriptableRenderer* first = makeView();
    SVGScriptableRenderer* second = makeView();
    const uint64_t a = first->evalLater(1, false, XPString("t"), XPString("a()"), 100, SVGActionItem::kNever);
    const uint64_t b = second->evalLater(1, false, XPString("t"), XPString("b()"), 100, SVGActionItem::kNever);
    const uint64_t c = first->evalLater(1, false, XPString("t"), XPString("c()"), 100, SVGActionItem::kNever);
    EXPECT_EQ(a + 1, b);
    EXPECT_EQ(b + 1, c);
    // One view's token cancels nothing of another's.
    EXPECT_FALSE(second->cancel(a));
    EXPECT_TRUE(first->cancel(a));
}

TEST_F(ActionQueueTest, TheHostTimerIsAskedForTheHeadsDelayWithinAMinute)
{
    SVGScriptableRenderer* view = makeView();
    view->setActionQueueSupport(host->make<ActionQueueSupport>(viewtest::kActionQueueSupport));
    const uint64_t start = TestClock::now();
    // The support schedules an update at once.
    ASSERT_FALSE(host->callsOf("processActionQueueAfter").empty());
    EXPECT_EQ(0, host->callsOf("processActionQueueAfter").back().numbers[0]);
    view->processActionQueue();
    host->calls.clear();

    std::vector<int> log;
    LoggedAction far(start + 100000, 0, 1, &log);
    view->schedule(&far);
    LoggedAction soon(start + 250, 0, 2, &log);
    view->schedule(&soon);
    const std::vector<viewtest::HostCall> asked = host->callsOf("processActionQueueAfter");
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ(60000, asked[0].numbers[0]);
    EXPECT_EQ(250, asked[1].numbers[0]);

    // A head already overdue asks for 0.
    TestClock::now() = start + 1000;
    view->updateTimer();
    EXPECT_EQ(0, host->callsOf("processActionQueueAfter").back().numbers[0]);
    view->processActionQueue();
    EXPECT_EQ(std::vector<int>{2}, log);
    // What is left is due in 99 s: the host is asked for a minute.
    EXPECT_EQ(60000, host->callsOf("processActionQueueAfter").back().numbers[0]);
    view->cancelAll();
    EXPECT_EQ(1, far.cancels);
}

TEST_F(ActionQueueTest, AnActionThatThrowsLeavesTheRestOfItsBatchQueued)
{
    SVGScriptableRenderer* view = makeView();
    std::vector<int> log;
    LoggedAction first(TestClock::now(), 0, 1, &log);
    first.onRun = [](SVGScriptableRenderer*) { throw SOMErrorInfo_s{}; };
    LoggedAction second(TestClock::now(), -1, 2, &log);
    view->schedule(&first);
    view->schedule(&second);
    EXPECT_THROW(view->processActionQueue(), SOMErrorInfo_s);
    EXPECT_EQ(std::vector<int>{1}, log);
    // The failed action is ended as an unrun one; the rest waits.
    EXPECT_EQ(1, first.cancels);
    EXPECT_EQ(0, second.cancels);
    ASSERT_TRUE(second.isScheduled());
    view->processActionQueue();
    EXPECT_EQ((std::vector<int>{1, 2}), log);
}

TEST_F(ActionQueueTest, AnOwnedActionThatThrowsIsFreed)
{
    // Owned by the queue, as a script timer is: it deletes itself when it
    // ends unrun; the leak check sees it go.
    class OwnedAction : public SVGActionItem {
    public:
        explicit OwnedAction(int* deleted) : SVGActionItem(TestClock::now()), m_deleted(deleted) {}
        ~OwnedAction() override { ++*m_deleted; }
        uint64_t doIt(SVGScriptableRenderer*) override
        {
            m_scheduled = false;
            throw SOMErrorInfo_s{};
        }
        void cancel(SVGScriptableRenderer*) override { delete this; }

    private:
        int* m_deleted;
    };
    SVGScriptableRenderer* view = makeView();
    int deleted = 0;
    view->schedule(new OwnedAction(&deleted));
    EXPECT_THROW(view->processActionQueue(), SOMErrorInfo_s);
    EXPECT_EQ(1, deleted);
}

TEST_F(ActionQueueTest, AnActionThatReleasesTheViewDoesNotEndItUnderTheBatch)
{
    // Held only by the host's reference, which an action drops.
    auto* view = new SVGScriptableRenderer();
    SOMAddRef(view);
    std::vector<int> log;
    LoggedAction closing(TestClock::now(), 0, 1, &log);
    closing.onRun = [](SVGScriptableRenderer* v) { SOMRelease(v); };
    LoggedAction after(TestClock::now(), -1, 2, &log);
    after.onRun = [](SVGScriptableRenderer* v) { v->getFrameInterval(); };
    view->schedule(&closing);
    view->schedule(&after);
    const unsigned live = SVGScriptableRenderer::getInstanceCount();
    view->processActionQueue();
    EXPECT_EQ((std::vector<int>{1, 2}), log);
    // Gone once the batch was over.
    EXPECT_EQ(live - 1, SVGScriptableRenderer::getInstanceCount());
}

} // namespace
