// SMIL timing values: clock values, offsets, syncbase and event values.
#include "SVGSpecifiedTime.h"

#include <gtest/gtest.h>

#include <string>

#include "SVGAtom.h"
#include "XPAtom.h"
#include "XPAllocationTally.h"

namespace {

// Base of all the tests here; the atom table it holds has to outlive both the parse and the check
// that turns keyword ids back into text.
class SVGSpecifiedTimeTest : public ::testing::Test {
protected:
    // Built afresh before each test body and destroyed after it, so ids from one test must not be
    // kept for another.
    SVGAtom m_atoms;
};

// The outcome one text should have. When valid is false the other fields are not looked at. id
// must not be null, since it is compared with a std::string; a null keyword stands for the stored
// value -1.
struct Expected {
    bool valid;
    int32_t type;
    int32_t offset;
    const char* id;
    const char* keyword; // an atom's text, or one character for access keys
    int32_t iteration;
};

// Parses one text and compares every field of the result. The text and the parsing mode go into
// each failure message, because the table loops would otherwise not show which row failed.
void expectTime(const char* text, bool noEvents, const Expected& expected)
{
    SVGSpecifiedTime time;
    const bool valid = SVGSpecifiedTime::parseSpecifiedTime(XPString(text), noEvents, time);
    const std::string where = std::string("\"") + text + (noEvents ? "\" (no events)" : "\"");
    // A fatal failure leaves only this helper, so the caller's loop still checks the remaining
    // rows.
    ASSERT_EQ(expected.valid, valid) << where;
    // A rejected value may leave the time partly changed, so its fields have no defined content to
    // compare.
    if (!valid)
        return;
    EXPECT_EQ(expected.type, time.type) << where;
    EXPECT_EQ(expected.offset, time.offset) << where;
    EXPECT_EQ(expected.id, std::string(time.elementId.c_str())) << where;
    // keyword has three readings, told apart in this order: -1 for none, a character code for an
    // access key ('a' is stored as 97), and otherwise an atom id. Looking up an atom for either of
    // the first two would be wrong.
    if (!expected.keyword)
        EXPECT_EQ(-1, time.keyword) << where;
    else if (expected.type == SVGSpecifiedTime::kAccessKey)
        EXPECT_EQ(expected.keyword[0], time.keyword) << where;
    else
        EXPECT_STREQ(expected.keyword, XPAtom::atom(time.keyword).c_str()) << where;
    EXPECT_EQ(expected.iteration, time.repeatIteration) << where;
}

// Only valid is read from this one; the type 0 matches no enumerator.
const Expected kInvalid = {false, 0, 0, "", nullptr, 0};

// A bare clock value: it has no id, no keyword and no repeat count.
Expected offset(int32_t milliseconds)
{
    return {true, SVGSpecifiedTime::kOffset, milliseconds, "", nullptr, 0};
}

// Without a unit a number means seconds, so 1.5 gives 1500. In clock form 02:30 is 150 seconds;
// the leading field may pass 59, as 100:00 shows, but the seconds may not. Half a millisecond
// rounds up to 1, and 2147483.647s is exactly the largest int32_t.
TEST_F(SVGSpecifiedTimeTest, ClockValues)
{
    struct Case {
        const char* text;
        Expected expected;
    } const cases[] = {
        {"5s", offset(5000)},
        {"1.5", offset(1500)},
        {"250ms", offset(250)},
        {"2min", offset(120000)},
        {"1h", offset(3600000)},
        {"0:00:01.5", offset(1500)},
        {"02:30", offset(150000)},
        {"100:00", offset(6000000)},
        {"0.0005s", offset(1)},
        {"  5s", offset(5000)},
        {"1:75", kInvalid},
        {"1:2:3:4", kInvalid},
        {"01:30s", kInvalid},
        {"2147483.648s", kInvalid},
        {"2147483.647s", offset(2147483647)},
        {"5s ", kInvalid},
        {"5 s", kInvalid},
        {"5sec", kInvalid},
        {"", kInvalid},
        {" \t\r\n", kInvalid},
        {"+1s", kInvalid},
        {".5s", kInvalid},
        // Long digit runs saturate instead of overflowing.
        {"99999999999999999999s", kInvalid},
        {"0.00000000000000000000000000001s", offset(0)},
        {"1:00000000000000000059", offset(119000)},
        {"wallclock(2003-01-01)", kInvalid},
    };
    for (const Case& c : cases)
        expectTime(c.text, false, c.expected);
}

// A plain repeat leaves the iteration at 0 while repeat(0) is rejected, so 0 can only mean that no
// count was given. Some event names are stored under another atom, such as activate as
// DOMActivate.
TEST_F(SVGSpecifiedTimeTest, SyncbaseEventAndAccessKeyValues)
{
    // The second number of a row is the Type value: 1 indefinite, 3 syncbase, 4 event, 5 access
    // key.
    struct Case {
        const char* text;
        Expected expected;
    } const cases[] = {
        {"click", {true, 4, 0, "", "click", 0}},
        {"btn.click+1s", {true, 4, 1000, "btn", "click", 0}},
        {"activate", {true, 4, 0, "", "DOMActivate", 0}},
        {"focusin", {true, 4, 0, "", "DOMFocusIn", 0}},
        {"x.focusout", {true, 4, 0, "x", "DOMFocusOut", 0}},
        {"load", {true, 4, 0, "", "SVGLoad", 0}},
        {"mouseover + 2.5s", {true, 4, 2500, "", "mouseover", 0}},
        {"anim1.end", {true, 3, 0, "anim1", "end", 0}},
        {"anim1.begin+02:00", {true, 3, 120000, "anim1", "begin", 0}},
        {"anim1.repeat(2)", {true, 3, 0, "anim1", "repeat", 2}},
        {"anim1.repeat", {true, 3, 0, "anim1", "repeat", 0}},
        {"anim1.repeat(0)", kInvalid},
        {"anim1.repeat(x)", kInvalid},
        {"anim1.repeat()", kInvalid},
        {"(2)", kInvalid},
        // A huge iteration saturates instead of overflowing.
        {"a.repeat(99999999999)", {true, 3, 0, "a", "repeat", 2147483647}},
        {"accessKey(a)", {true, 5, 0, "", "a", 0}},
        {"accessKey(ab)", kInvalid},
        {"x.accessKey(a)", kInvalid},
        {"click(a)", kInvalid},
        {"indefinite", {true, 1, 0, "", nullptr, 0}},
        {"indefinite+1s", kInvalid},
        {"x.indefinite", kInvalid},
        {"a .click", kInvalid},
        {".click", kInvalid},
        {"a.", kInvalid},
        {"bogus", kInvalid},
        {"a.mousewheel", kInvalid},
    };
    for (const Case& c : cases)
        expectTime(c.text, false, c.expected);
}

// In my-1.end - 2s the first '-' is followed by 1.end, which is no clock value, so the second one
// is the sign. The magnitude has the same limit as a positive offset: -2147483.648s is refused
// although int32_t could hold it.
TEST_F(SVGSpecifiedTimeTest, NegativeOffsetsInBeginAndEndLists)
{
    struct Case {
        const char* text;
        Expected expected;
    } const cases[] = {
        {"-1s", offset(-1000)},
        {"- 250ms", offset(-250)},
        {"btn.click-0.5s", {true, 4, -500, "btn", "click", 0}},
        // A '-' that no clock value follows belongs to the id.
        {"my-btn.click", {true, 4, 0, "my-btn", "click", 0}},
        {"my-btn.click+1s", {true, 4, 1000, "my-btn", "click", 0}},
        {"my-1.end - 2s", {true, 3, -2000, "my-1", "end", 0}},
        {"-2147483.648s", kInvalid},
        {"-", kInvalid},
    };
    for (const Case& c : cases)
        expectTime(c.text, false, c.expected);
}

TEST_F(SVGSpecifiedTimeTest, ManySignsCostWorkInProportionToTheText)
{
    // The search for the offset's sign tries a clock value after every
    // '-': reading it in place keeps the work linear, where a copy of the
    // rest of the text for each try made it quadratic. The bytes asked for
    // stay within a few copies of the text.
    const size_t length = 20000;
    // Each unit repeats a '-' with a different follower, so that the tries fail or succeed at
    // different points.
    for (const char* unit : {"-", "- ", "-a", "-1", "-1:"}) {
        std::string text;
        while (text.size() < length)
            text += unit;
        const XPString value(text.c_str());
        SVGSpecifiedTime time;
        // Read after the text and its XPString exist, so that only the parse itself is measured.
        const unsigned long long before = svgAllocationTally().bytes;
        SVGSpecifiedTime::parseSpecifiedTime(value, false, time);
        // The limit is 80000 bytes. Copying the rest of the text at each '-' would add up to about
        // 200 million characters for the first unit.
        EXPECT_LT(svgAllocationTally().bytes - before, 4 * length) << unit;
    }
}

// The mode for times such as dur. Here indefinite+1s is accepted and keeps its 1000 ms, while the
// list mode refuses it.
TEST_F(SVGSpecifiedTimeTest, WithoutEventsOnlyClockValuesAndIndefinite)
{
    struct Case {
        const char* text;
        Expected expected;
    } const cases[] = {
        {"3s", offset(3000)},
        {"indefinite", {true, 1, 0, "", nullptr, 0}},
        {"indefinite+1s", {true, 1, 1000, "", nullptr, 0}},
        {"click", kInvalid},
        {"a.end", kInvalid},
        {"x.indefinite", kInvalid},
        // No sign for plain times.
        {"-1s", kInvalid},
        {"indefinite-1s", kInvalid},
    };
    for (const Case& c : cases)
        expectTime(c.text, true, c.expected);
}

} // namespace
