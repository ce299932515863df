// The update check: once per process, the schedule kept in the
// preferences (first run, due time, back-off, repairs), the request it
// sends, and what it does with the server's answer. Every fetch is the
// test's own: nothing here touches a network.
#include "SVGAutoUpdate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>

#include "CommaLocaleTestSupport.h"
#include "DataProtocolConnection.h"
#include "MiniXMLParser.h"
#include "RecordingSVGContext.h"
#include "URLTestSupport.h"

using svgtest::RecordingSVGContext;
using svgtest::ScriptedConnection;

namespace {

const int64_t kDay = 86400000;
const char kRoot[] = "http://updates.test/check";
const char kQuery[] = "http://updates.test/check/linux_enu.xml";

// Builds a complete answer with the five required values and no "intervalMin", so the parser
// reports a minimum of -1.
std::string answer(const std::string& version, const std::string& build,
                   const std::string& url = "https://updates.test/get",
                   const std::string& interval = "14")
{
    return "<KelvoVistane><ver>" + version + "</ver><build>" + build +
           "</build><size>1234</size><url>" + url + "</url><interval>" + interval +
           "</interval></KelvoVistane>";
}

// Runs the checker against a recording host context and scripted connections. A test sets
// preferences, clock and online state in context before the check. The lambda in the constructor
// hands out one connection per request and keeps its receiver, so the test can deliver the answer
// itself at a later point.
class AutoUpdate : public ::testing::Test {
protected:
    AutoUpdate()
    {
        // The flag is static and outlives each test; one left set by an earlier test would make
        // the first check return false.
        SVGAutoUpdate::ResetProcessFlagForTesting();
        context.clock = 1000 * kDay;
        context.onGetData = [this](const XPString&, URLReceiver* receiver) -> URLConnection* {
            connections.emplace_back();
            receivers.push_back(receiver);
            return &connections.back();
        };
    }
    ~AutoUpdate() override { SVGAutoUpdate::ResetProcessFlagForTesting(); }

    std::string preference(const std::string& key) const
    {
        const auto found = context.preferences.find({"AutoUpdate", key});
        return found == context.preferences.end() ? "<none>" : found->second;
    }
    void setPreference(const std::string& key, const std::string& value)
    {
        context.preferences[{"AutoUpdate", key}] = value;
    }
    // -1 stands for a missing entry or one that has not the size of an int64_t. memcpy is used
    // because the stored characters need not be aligned for that type.
    int64_t baseTime() const
    {
        const auto found = context.structPreferences.find({"AutoUpdate", "BaseTime"});
        int64_t time = -1;
        if (found != context.structPreferences.end() && found->second.size() == sizeof time)
            std::memcpy(&time, found->second.data(), sizeof time);
        return time;
    }
    void setBaseTime(int64_t time)
    {
        context.structPreferences[{"AutoUpdate", "BaseTime"}] =
            std::string(reinterpret_cast<const char*>(&time), sizeof time);
    }
    // A schedule whose check is due, against the test's server.
    void makeDue()
    {
        // Due by one day: the base time lies 8 days back and the interval is 7. "Attempts" is
        // erased so that the check sends instead of backing off; "FailedConnections" and
        // "Debugging" keep what the test or an earlier round left.
        setPreference("Enabled", "yes");
        setPreference("UseDefaultInterval", "yes");
        setPreference("Interval", "7");
        setPreference("RootQueryURL", kRoot);
        setBaseTime(context.clock - 8 * kDay);
        context.preferences.erase({"AutoUpdate", "Attempts"});
        context.internet = true;
    }
    // A fresh check in a fresh process.
    bool check()
    {
        // Only the process flag is renewed. The same update object is used again, so its state and
        // connection carry over into the next check.
        SVGAutoUpdate::ResetProcessFlagForTesting();
        return update.safeCheck(&context);
    }
    // Runs a due check and answers it.
    void checkAndAnswer(const std::string& body)
    {
        makeDue();
        const size_t before = connections.size();
        ASSERT_TRUE(check());
        ASSERT_EQ(before + 1, connections.size());
        connections.back().deliver(receivers.back(), body, URLConnection::kComplete);
    }

    // A deque, because emplace_back leaves existing elements where they are; the checker keeps a
    // pointer to the connection it was given.
    std::deque<ScriptedConnection> connections;
    std::deque<URLReceiver*> receivers;
    RecordingSVGContext context;
    // Declared last and so destroyed first: its destructor still ends a connection that lives in
    // connections.
    SVGAutoUpdate update;
};

} // namespace

// With no schedule stored, the check fills in both "yes" entries, finds neither base time nor
// interval, writes the clock and 7, and returns false in the same call. The entry counts would
// reveal a stray one such as "Attempts".
TEST_F(AutoUpdate, AFirstRunWritesTheScheduleAndSendsNothing)
{
    setPreference("RootQueryURL", kRoot);
    context.internet = true;
    EXPECT_FALSE(update.safeCheck(&context));
    EXPECT_EQ("yes", preference("Enabled"));
    EXPECT_EQ("yes", preference("UseDefaultInterval"));
    EXPECT_EQ("7", preference("Interval"));
    EXPECT_EQ(context.clock, baseTime());
    // Those four and the server the test named; nothing else.
    EXPECT_EQ(4u, context.preferences.size());
    EXPECT_EQ(1u, context.structPreferences.size());
    EXPECT_TRUE(context.requests.empty());
    EXPECT_TRUE(context.alerts.empty());

    // The same process never checks again, whatever the preferences say.
    makeDue();
    // Called directly, because check() would reset the process flag that this step is about.
    EXPECT_FALSE(update.safeCheck(&context));
    EXPECT_TRUE(context.requests.empty());
}

// The flag is tested before the schedule; a check that got past it would have written the default
// "Enabled" entry.
TEST_F(AutoUpdate, ADisabledProcessReadsNoPreference)
{
    SVGAutoUpdate::DisableAutoUpdate();
    EXPECT_FALSE(update.safeCheck(&context));
    EXPECT_TRUE(context.preferences.empty());
    EXPECT_TRUE(context.structPreferences.empty());
}

TEST_F(AutoUpdate, ThirtyDaysAreDueOnlyAfterMoreThanThirtyDays)
{
    makeDue();
    setPreference("Interval", "30");
    // 2592000000 is 30 * 86400000, so now equals the due time exactly and the strict comparison
    // says no. One millisecond more makes it due.
    setBaseTime(context.clock - 2592000000);
    EXPECT_FALSE(check());
    EXPECT_TRUE(context.requests.empty());
    context.clock += 1;
    EXPECT_TRUE(check());
    ASSERT_EQ(1u, context.requests.size());
    EXPECT_EQ(kQuery, context.requests[0].url);
    EXPECT_EQ("1", preference("Attempts"));
    EXPECT_EQ(SVGAutoUpdate::kRequesting, update.getState());
    EXPECT_EQ(std::string(kQuery), update.getQueryURL().c_str());

    // An interval of 20000 days is never due.
    setPreference("Interval", "20000");
    setBaseTime(0);
    EXPECT_FALSE(check());
    EXPECT_EQ(1u, context.requests.size());
}

// Each case is a due check that finds the previous request unanswered. The wait is 2 to the power
// of the stored count, from 1 to 60 days: a stored 5 gives 32 and becomes 6, while 6 gives 64, is
// cut to 60 and stays 6. A stored 40 is treated as 6 but not rewritten.
TEST_F(AutoUpdate, AnUnansweredRequestBacksOff)
{
    const struct {
        const char* failed;
        long days;
        const char* failedAfter;
    } cases[] = {
        {"<none>", 1, "1"}, {"-3", 1, "1"}, {"0", 1, "1"},  {"1", 2, "2"},  {"4", 16, "5"},
        {"5", 32, "6"},     {"6", 60, "6"}, {"40", 60, "40"}, {"junk", 1, "1"},
    };
    for (const auto& c : cases) {
        makeDue();
        // Set after makeDue, which erases it; without it the check would send a request.
        setPreference("Attempts", "1");
        context.preferences.erase({"AutoUpdate", "FailedConnections"});
        if (std::string(c.failed) != "<none>")
            setPreference("FailedConnections", c.failed);
        EXPECT_FALSE(check()) << c.failed;
        EXPECT_TRUE(context.requests.empty()) << c.failed;
        EXPECT_EQ(std::to_string(c.days), preference("Interval")) << c.failed;
        EXPECT_EQ(c.failedAfter, preference("FailedConnections")) << c.failed;
        EXPECT_EQ("<none>", preference("Attempts")) << c.failed;
        EXPECT_EQ(context.clock, baseTime()) << c.failed;
    }
}

// A repair ends the call with false even where the repaired schedule would be due: with base time
// 0, an interval of 7 days is long past at day 1000.
TEST_F(AutoUpdate, DamagedSchedulesAreRepairedAndNotDue)
{
    const struct {
        const char* interval;
        int64_t base;
        const char* intervalAfter;
    } cases[] = {
        {"-5", 0, "7"},
        {"", 0, "7"},
        // A base time in the future is replaced by now.
        {"7", 2000 * kDay, "7"},
    };
    for (const auto& c : cases) {
        makeDue();
        setPreference("Interval", c.interval);
        setBaseTime(c.base);
        EXPECT_FALSE(check()) << c.interval;
        EXPECT_EQ(c.intervalAfter, preference("Interval"));
        EXPECT_EQ(c.base > context.clock ? context.clock : c.base, baseTime());
    }
    EXPECT_TRUE(context.requests.empty());
}

TEST_F(AutoUpdate, TheSwitchesAreReadAsWritten)
{
    makeDue();
    setPreference("Enabled", "NO");
    EXPECT_FALSE(check());
    EXPECT_TRUE(context.requests.empty());

    // Only "yes" exactly turns on the alerts.
    setPreference("Enabled", "yes");
    setPreference("Debugging", "YES");
    // A negative interval makes the check end at the repair, so with debugging on just one alert
    // follows the opening one.
    setPreference("Interval", "-1");
    check();
    EXPECT_TRUE(context.alerts.empty());
    setPreference("Debugging", "yes");
    // Set again because the check before has repaired it to 7.
    setPreference("Interval", "-1");
    check();
    ASSERT_EQ(2u, context.alerts.size());
    EXPECT_EQ("Auto Update debugging enabled", context.alerts[0]);
    EXPECT_EQ("Resetting interval in preference file", context.alerts[1]);
}

TEST_F(AutoUpdate, OnlyAnOnlinePermittedHostWithAServerIsAsked)
{
    makeDue();
    context.internet = false;
    EXPECT_FALSE(check());
    // The question count shows the order: the host is asked about the connection once here, and
    // not again below, where the missing permission ends the check earlier.
    EXPECT_EQ(1, context.internetQuestions);
    EXPECT_TRUE(context.requests.empty());

    context.internet = true;
    context.autoUpdatePermitted = false;
    EXPECT_FALSE(check());
    EXPECT_EQ(1, context.internetQuestions);

    // No server named: the built-in one is empty, so nothing is asked.
    context.autoUpdatePermitted = true;
    context.preferences.erase({"AutoUpdate", "RootQueryURL"});
    EXPECT_FALSE(check());
    EXPECT_TRUE(context.requests.empty());
    // The count is raised only after all conditions hold, so a refused check does not cause a
    // back-off later.
    EXPECT_EQ("<none>", preference("Attempts"));

    // A root that ends in "/" gets no second one.
    setPreference("RootQueryURL", "http://updates.test/check/");
    EXPECT_TRUE(check());
    ASSERT_EQ(1u, context.requests.size());
    EXPECT_EQ(kQuery, context.requests[0].url);
}

TEST_F(AutoUpdate, ANewerVersionIsOfferedAndItsPageOpened)
{
    // The running version is 3.01, build 88. Build 89 decides only because the version text is
    // identical; "3.010" is the same number in another text and so not newer; "3.02" wins even
    // with build 1. In the last two bodies the first tag is not the root, so no values are read
    // and the version stays 0.
    const struct {
        std::string body;
        bool offered;
    } cases[] = {
        {answer("3.01", "89"), true},
        {answer("3.010", "99"), false},
        {answer("3.01", "88"), false},
        {answer("3.02", "1"), true},
        {answer("3,5", "99"), false},
        {"<?xml version='1.0'?>" + answer("9", "99"), false},
        {"<!-- news -->" + answer("9", "99"), false},
    };
    // Numbers must read the same where the decimal mark is a comma: otherwise "3,5" could count as
    // 3.5 and be offered.
    for (const bool commaLocale : {false, true}) {
        CommaLocale locale;
        if (commaLocale) {
            ASSERT_TRUE(locale.active());
        }
        for (const auto& c : cases) {
            context.upgradeQuestions = 0;
            context.navigations.clear();
            context.upgradeAnswer = true;
            // Set so that the answer can be seen to clear it. It causes no wait here, because
            // makeDue erases "Attempts".
            setPreference("FailedConnections", "2");
            checkAndAnswer(c.body);
            EXPECT_EQ(SVGAutoUpdate::kAnswered, update.getState());
            EXPECT_EQ(c.offered ? 1 : 0, context.upgradeQuestions) << c.body;
            ASSERT_EQ(c.offered ? 1u : 0u, context.navigations.size()) << c.body;
            if (c.offered) {
                EXPECT_EQ("https://updates.test/get", context.navigations[0].url);
                EXPECT_EQ("_top", context.navigations[0].target);
            }
            // Any answer completes the check.
            EXPECT_EQ("<none>", preference("Attempts"));
            EXPECT_EQ("<none>", preference("FailedConnections"));
            EXPECT_EQ(context.clock, baseTime());
        }
    }
}

TEST_F(AutoUpdate, TheServersIntervalIsTakenUnlessTheUserKeepsTheirs)
{
    checkAndAnswer(answer("3.01", "88", "https://updates.test/get", "30"));
    EXPECT_EQ("30", preference("Interval"));

    setPreference("UseDefaultInterval", "NO");
    checkAndAnswer(answer("3.01", "88", "https://updates.test/get", "30"));
    EXPECT_EQ("30", preference("Interval"));
    EXPECT_EQ("yes", preference("UseDefaultInterval"));

    makeDue();
    // Written after makeDue, which sets "yes"; checkAndAnswer would call makeDue again and undo
    // it.
    setPreference("UseDefaultInterval", "no");
    ASSERT_TRUE(check());
    // Offers 30 days and a minimum of 9. With "no" the 30 is refused, and 9 is taken because the
    // user's 7 is less.
    connections.back().deliver(receivers.back(),
                               "<KelvoVistane><ver>1</ver><build>1</build><size>1</size>"
                               "<url>u</url><interval>30</interval><intervalMin>9</intervalMin>"
                               "</KelvoVistane>",
                               URLConnection::kComplete);
    // The user's 7 days stay above nothing but the server's minimum.
    EXPECT_EQ("9", preference("Interval"));
    EXPECT_EQ("no", preference("UseDefaultInterval"));
}

TEST_F(AutoUpdate, OnlyAWebPageOnTheServersHostIsOpened)
{
    // The request went to updates.test, so the page's host must be that name, whatever its case or
    // port. The whole host is compared, so updates.test.other differs; an @, a backslash, a blank,
    // an empty port or an empty host makes webHost give an empty string, which never matches.
    const struct {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://updates.test/get", true},
        {"http://UPDATES.test:8080/get?x=1", true},
        {"https://updates.test", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"/get", false},
        {"get.html", false},
        {"http://other.test/get", false},
        {"http://updates.test.other/get", false},
        {"http://evil.test\\@updates.test/", false},
        {"http://user@updates.test/", false},
        {"http://updates.test:/get", false},
        {"http://updates.test/a b", false},
        {"http:///get", false},
    };
    for (const auto& c : cases) {
        context.navigations.clear();
        context.upgradeQuestions = 0;
        context.upgradeAnswer = true;
        // Version 4 is newer than 3.01, so the URL alone decides.
        checkAndAnswer(answer("4", "1", c.url));
        EXPECT_EQ(c.opened ? 1u : 0u, context.navigations.size()) << c.url;
        EXPECT_EQ(c.opened ? 1 : 0, context.upgradeQuestions) << c.url;
    }
    // The user may say no.
    context.navigations.clear();
    context.upgradeAnswer = false;
    checkAndAnswer(answer("4", "1"));
    EXPECT_TRUE(context.navigations.empty());
}

TEST_F(AutoUpdate, FailedAndOversizedAnswersLeaveTheAttemptCounted)
{
    makeDue();
    ASSERT_TRUE(check());
    // The partial data comes with a failure status: it is stored but never parsed.
    connections.back().deliver(receivers.back(), "<Kelvo", URLConnection::kAborted);
    EXPECT_EQ(SVGAutoUpdate::kFailed, update.getState());
    EXPECT_EQ("1", preference("Attempts"));

    makeDue();
    ASSERT_TRUE(check());
    // Exactly the limit, which is still accepted; the next bytes break it, and the kComplete that
    // comes with them no longer counts.
    const std::string big(SVGAutoUpdate::kMaxAnswerSize, ' ');
    connections.back().deliver(receivers.back(), big, URLConnection::kRunning);
    EXPECT_EQ(SVGAutoUpdate::kRequesting, update.getState());
    connections.back().deliver(receivers.back(), answer("9", "9"), URLConnection::kComplete);
    EXPECT_EQ(SVGAutoUpdate::kFailed, update.getState());
    EXPECT_EQ(1, connections.back().aborts);
    EXPECT_EQ("1", preference("Attempts"));
    EXPECT_EQ(0, context.upgradeQuestions);

    // No connection at all.
    context.onGetData = nullptr;
    makeDue();
    // True means that the check went as far as the request; the missing connection shows only in
    // the state.
    EXPECT_TRUE(check());
    EXPECT_EQ(SVGAutoUpdate::kFailed, update.getState());
}

TEST_F(AutoUpdate, TheConnectionIsEndedWithTheChecker)
{
    makeDue();
    {
        // Has a scope of its own, so its destructor runs while the scripted connection, a member
        // of the fixture, still exists.
        SVGAutoUpdate own;
        SVGAutoUpdate::ResetProcessFlagForTesting();
        ASSERT_TRUE(own.safeCheck(&context));
        connections.back().deliver(receivers.back(), answer("1", "1"), URLConnection::kComplete);
        // Completion alone releases nothing; the checker holds the finished connection until it is
        // destroyed or starts another request.
        EXPECT_EQ(0, connections.back().releases);
    }
    EXPECT_EQ(1, connections.back().aborts);
    EXPECT_EQ(1, connections.back().releases);
}

TEST(MiniXMLParser, ReadsTheAnswerOrSaysWhyNot)
{
    // A parse that stops early keeps what it had read, so "5" survives a wrong end tag, while
    // kIncomplete empties the values. A "5" with no tag after it is not stored. The "ver" inside
    // "other" is no child of the root and does not replace 3.5.
    const struct {
        std::string text;
        int status;
        std::string version; // as read; empty when reset or never found
        std::string url;
    } cases[] = {
        {answer("3.5", "7"), MiniXMLParser::kComplete, "3.5", "https://updates.test/get"},
        {" \n" + answer("3.5", "7") + " \r\n\t", MiniXMLParser::kComplete, "3.5",
         "https://updates.test/get"},
        {"<KelvoVistane a='1'><ver x=\"y\"> 3.5 \n</ver><build>7</build><size>1</size>"
         "<url>u</url><other><ver>9</ver></other><interval>1</interval></KelvoVistane>",
         MiniXMLParser::kComplete, "3.5", "u"},
        // Text split around a nested element keeps the last piece.
        {"<KelvoVistane><ver>1</ver><build>2</build><size>3</size><url>a<b>x</b>c</url>"
         "<interval>4</interval></KelvoVistane>",
         MiniXMLParser::kComplete, "1", "c"},
        // A required value missing, or an element left open: all reset.
        {"<KelvoVistane><ver>1</ver><build>2</build><size>3</size><url>u</url></KelvoVistane>",
         MiniXMLParser::kIncomplete, "", ""},
        // An empty-element tag stays open, named with its slash.
        {"<KelvoVistane><ver>1</ver><build>2</build><size>3</size><url>u</url>"
         "<interval>4</interval><br/>",
         MiniXMLParser::kIncomplete, "", ""},
        {"<KelvoVistane><br/><ver>1</ver><build>2</build><size>3</size><url>u</url>"
         "<interval>4</interval></KelvoVistane>",
         MiniXMLParser::kUnmatchedEndTag, "", ""},
        {"<KelvoVistane><ver>1</ver><build>2</build><size>3</size><url>u</url>"
         "<interval>4</interval>",
         MiniXMLParser::kIncomplete, "", ""},
        {"<?xml version='1.0'?><KelvoVistane/>", MiniXMLParser::kWrongRoot, "", ""},
        {"<KelvoVistane><ver>2</ver></KelvoVistane><KelvoVistane>", MiniXMLParser::kSecondRoot,
         "2", ""},
        {"</KelvoVistane>", MiniXMLParser::kUnmatchedEndTag, "", ""},
        {"<KelvoVistane><ver>5</ver></ver2>", MiniXMLParser::kUnmatchedEndTag, "5", ""},
        {"<KelvoVistane><ver>5</ver x>", MiniXMLParser::kMalformed, "5", ""},
        {"<KelvoVistane><>", MiniXMLParser::kMalformed, "", ""},
        {"<KelvoVistane><ver>5", MiniXMLParser::kMalformed, "", ""},
        {"<KelvoVistane", MiniXMLParser::kMalformed, "", ""},
        {"", MiniXMLParser::kIncomplete, "", ""},
    };
    for (const auto& c : cases) {
        const MiniXMLParser parser{XPString(c.text.c_str())};
        EXPECT_EQ(c.status, parser.getStatus()) << c.text;
        EXPECT_EQ(c.version, parser.getVersionText().c_str()) << c.text;
        EXPECT_EQ(c.url, parser.getURL().c_str()) << c.text;
    }

    // The six values differ from one another, so a mix-up would show. 3.25 has an exact binary
    // form, which makes the plain comparison of doubles valid.
    const MiniXMLParser full{XPString(
        "<KelvoVistane><ver>3.25</ver><build>12</build><size>99</size><url>u</url>"
        "<interval>5</interval><intervalMin>2</intervalMin></KelvoVistane>")};
    EXPECT_EQ(3.25, full.getVersion());
    EXPECT_EQ(12, full.getBuild());
    EXPECT_EQ(99u, full.getSize());
    EXPECT_EQ(5, full.getInterval());
    EXPECT_EQ(2, full.getMinimumInterval());
    // 31 is 1 + 2 + 4 + 8 + 16; the optional minimum has no bit of its own.
    EXPECT_EQ(static_cast<unsigned>(MiniXMLParser::kFoundRequired), full.getFound());

    std::string deep = "<KelvoVistane>";
    // Opens 41 elements against a limit of 30, so the parse stops at the depth before it can
    // report them as left open.
    for (int i = 0; i < 40; ++i)
        deep += "<a>";
    EXPECT_EQ(MiniXMLParser::kTooDeep, MiniXMLParser(XPString(deep.c_str())).getStatus());
}
