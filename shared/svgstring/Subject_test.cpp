/*
 * Tests one-shot notification through observers that append their name and the flag to a string
 * shared by all of them, so the order of the calls can be compared as text. An observer can also
 * carry an action that changes the subject's list in the middle of Notify. The counts kept by the
 * observers are checked beside the subject's list, because attaching, detaching and notifying must
 * change both together.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ExternalObserverObserver.h"
#include "Subject.h"

namespace {

// Records each notification in a shared log; an optional action runs
// inside Update.
class LoggingObserver : public Observer {
public:
    // The log is borrowed, so each test declares it before its observers and it outlives them.
    LoggingObserver(std::string name, std::string* log) : m_name(std::move(name)), m_log(log) {}
    // Logs before running the action, so the text shows the order of the calls even when the
    // action changes the list.
    void Update(Subject* subject, bool flag) override
    {
        *m_log += m_name + (flag ? "+" : "-");
        lastSubject = subject;
        if (action)
            action(subject);
    }

    // Set after construction, which lets the lambda capture the observer it belongs to.
    std::function<void(Subject*)> action;
    Subject* lastSubject = nullptr;

private:
    std::string m_name;
    std::string* m_log;
};

TEST(Subject, NotifiesLastAttachedFirstAndDetachesEach)
{
    std::string log;
    LoggingObserver a("A", &log), b("B", &log), c("C", &log);
    Subject subject;
    subject.Attach(&a);
    subject.Attach(&b);
    subject.Attach(&c);
    EXPECT_EQ(a.CountObserved(), 1);
    EXPECT_EQ(subject.GetObservers()->Count(), 3);

    // Each observer is already detached when it is told.
    a.action = [&a](Subject* s) {
        EXPECT_FALSE(s->GetObservers()->Includes(&a));
        EXPECT_EQ(a.CountObserved(), 0);
    };
    subject.Notify(true);
    EXPECT_EQ(log, "C+B+A+");
    EXPECT_EQ(a.lastSubject, &subject);
    EXPECT_EQ(subject.GetObservers()->Count(), 0);
    EXPECT_EQ(a.CountObserved(), 0);
    EXPECT_EQ(b.CountObserved(), 0);
    EXPECT_EQ(c.CountObserved(), 0);

    // One-shot: a second notification tells no one.
    subject.Notify(false);
    EXPECT_EQ(log, "C+B+A+");
}

// B is told first and attaches itself again during its own Update. The round still goes on to A
// and ends without telling B twice, which leaves B as the single listing.
TEST(Subject, ObserverThatReattachesIsToldOnceAndStaysAttached)
{
    std::string log;
    LoggingObserver a("A", &log), b("B", &log);
    Subject subject;
    subject.Attach(&a);
    subject.Attach(&b);
    b.action = [&b](Subject* s) { s->Attach(&b); };
    subject.Notify(false);
    EXPECT_EQ(log, "B-A-");
    EXPECT_EQ(subject.GetObservers()->Count(), 1);
    EXPECT_TRUE(subject.GetObservers()->Includes(&b));
    EXPECT_EQ(b.CountObserved(), 1);
    subject.Detach(&b);
}

// C is told first and takes B off before its turn, so B leaves no entry in the log and its count
// is back at 0.
TEST(Subject, ObserverDetachedByAnotherUpdateIsSkipped)
{
    std::string log;
    LoggingObserver a("A", &log), b("B", &log), c("C", &log);
    Subject subject;
    subject.Attach(&a);
    subject.Attach(&b);
    subject.Attach(&c);
    c.action = [&b](Subject* s) { s->Detach(&b); };
    subject.Notify(true);
    EXPECT_EQ(log, "C+A+");
    EXPECT_EQ(b.CountObserved(), 0);
}

TEST(Subject, AttachmentsAreCounted)
{
    std::string log;
    LoggingObserver a("A", &log), stranger("S", &log);
    Subject first, second;
    first.Attach(&a);
    first.Attach(&a);
    second.Attach(&a);
    // Two listings on first and one on second.
    EXPECT_EQ(a.CountObserved(), 3);

    // Detaching an observer that is not attached changes nothing.
    first.Detach(&stranger);
    // Null is ignored by both calls: the list still holds the two listings of A.
    first.Attach(nullptr);
    first.Detach(nullptr);
    EXPECT_EQ(stranger.CountObserved(), 0);
    EXPECT_EQ(first.GetObservers()->Count(), 2);

    // Told once per attachment.
    first.Notify(true);
    EXPECT_EQ(log, "A+A+");
    // Notifying first took off its two listings (3 - 2 = 1); the one on second remains.
    EXPECT_EQ(a.CountObserved(), 1);
    second.Detach(&a);
    EXPECT_EQ(a.CountObserved(), 0);
}

TEST(Subject, CountFollowsEveryListingThatGoes)
{
    std::string log;
    LoggingObserver a("A", &log), b("B", &log);
    Subject subject;
    subject.Attach(&a);
    subject.Attach(&b);
    subject.Attach(&a);
    subject.Detach(&a);  // both listings of A go
    EXPECT_EQ(subject.GetObservers()->Count(), 1);
    EXPECT_EQ(a.CountObserved(), 0);
    subject.Detach(&b);
}

TEST(Subject, DestroyingASubjectLeavesCountsAlone)
{
    std::string log;
    LoggingObserver a("A", &log);
    {
        Subject subject(1);
        subject.Attach(&a);
        subject.Attach(&a);  // grows past the given capacity
        EXPECT_EQ(subject.GetObservers()->Count(), 2);
    }
    // The destructor does not uncount, so the two attachments still show after the subject is
    // gone.
    EXPECT_EQ(a.CountObserved(), 2);
    EXPECT_EQ(log, "");
}

TEST(Subject, ListCapacities)
{
    EXPECT_EQ(Subject().GetObservers()->Capacity(), 25);
    EXPECT_EQ(ExternalObserverObserver().GetObservers()->Capacity(), 200);
    EXPECT_EQ(ExternalObserverObserver(7).GetObservers()->Capacity(), 7);
}

TEST(Observer, CopyKeepsTheCount)
{
    std::string log;
    LoggingObserver a("A", &log);
    Subject subject;
    subject.Attach(&a);
    // The copy is in no list, yet it takes over the count of 1.
    LoggingObserver copy(a);
    EXPECT_EQ(copy.CountObserved(), 1);
    subject.Detach(&a);
}

} // namespace
