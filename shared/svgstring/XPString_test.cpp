/*
 * Tests the shared, copy-on-write byte string: null against empty text, sharing of buffers,
 * capacity steps, searching, comparing, errors and editing. Small helpers look at a string from
 * outside, reading the owner count from the buffer header, the text by its length and the code of
 * a thrown error. Comparing c_str() pointers tells whether two strings share a buffer. The
 * capacities expected here follow one rule: a block is a multiple of 32 bytes and one byte is kept
 * for the NUL, which gives 31, 63, 95 and 127.
 */
#include "XPString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const XPString::size_type npos = XPString::npos;

// Positions and counts are 32-bit on every machine: npos is not size_t(-1).
static_assert(sizeof(XPString::size_type) == 4 && XPString::npos == 0xFFFFFFFFu,
              "32-bit positions");

// The buffer header lies in front of the text: capacity, length, extra owners.
uint32_t extraOwners(const XPString& s)
{
    // The words are copied out rather than read through a cast pointer, which keeps the read free
    // of aliasing and alignment rules.
    uint32_t words[3];
    std::memcpy(words, s.c_str() - sizeof(words), sizeof(words));
    return words[2];
}

// Takes the length from the string, so bytes after an embedded NUL take part in the comparison
// too.
std::string text(const XPString& s)
{
    return std::string(s.c_str(), s.length());
}

// Runs the operation and turns its outcome into a number: 0 when nothing is thrown, 1 for a length
// error, 2 for a range error. An exception of another type passes through and fails the test.
template <typename Operation>
int errorCode(Operation operation)
{
    try {
        operation();
    } catch (const XPString::XPStringException& e) {
        return e.code();
    }
    return 0;
}

TEST(XPStringNullAndEmpty, NullAndEmptyDifferButCompareEqual)
{
    XPString null;
    XPString empty("");
    EXPECT_TRUE(null.isNull());
    EXPECT_FALSE(empty.isNull());
    EXPECT_EQ(0u, null.length());
    // Capacity tells the two apart: a null string has no block, while an empty one owns a block of
    // 32 bytes.
    EXPECT_EQ(0u, null.capacity());
    EXPECT_EQ(31u, empty.capacity());
    EXPECT_TRUE(null.empty());
    EXPECT_TRUE(empty.empty());
    EXPECT_TRUE(null == empty);
    EXPECT_STREQ("", null.c_str());
    EXPECT_EQ(null.c_str(), null.data());
    EXPECT_TRUE(XPString(static_cast<const char*>(nullptr)).isNull());
    EXPECT_FALSE(XPString::emptyNonNullXPString().isNull());
}

TEST(XPStringNullAndEmpty, ZeroLengthPiecesKeepOrDropTheBuffer)
{
    XPString s;
    s.assign("xyz", 0);
    EXPECT_FALSE(s.isNull()) << "zero bytes from a non-null pointer";
    EXPECT_EQ(31u, s.capacity());

    s = XPString();
    EXPECT_TRUE(s.isNull()) << "assigning a null string";

    XPString filled("abc");
    // The fill form of assign differs from the pointer form above: with a count of zero it leaves
    // a null string, not an empty one.
    filled.assign(0, 'x');
    EXPECT_TRUE(filled.isNull()) << "zero copies of a char release the buffer";

    XPString appended;
    appended.append(XPString(""));
    EXPECT_FALSE(appended.isNull()) << "zero-length piece of a non-null source";
    XPString stillNull;
    stillNull.append(0, 'x');
    stillNull.append(XPString());
    EXPECT_TRUE(stillNull.isNull());

    XPString erased("abc");
    erased.erase(0);
    EXPECT_FALSE(erased.isNull()) << "erasing keeps the buffer";
    EXPECT_EQ(0u, erased.length());
}

TEST(XPStringNullAndEmpty, MadeFromBytesAsAssignedFromThem)
{
    // The constructor takes its own short way: it must leave what an
    // assignment to a new string leaves.
    const std::string hundred(100, 'h');
    struct Case {
        const char* text;
        XPString::size_type n;
    } const cases[] = {
        {nullptr, 0}, {nullptr, 5}, {"xyz", 0}, {"xyz", 2}, {"a\0b", 3},
        {hundred.c_str(), 31}, {hundred.c_str(), 32}, {hundred.c_str(), 100},
    };
    // The lengths 31 and 32 lie on either side of the first block's limit, and the text with a NUL
    // inside checks that an explicit length does not stop there. A null pointer is tried with a
    // zero and a nonzero length.
    for (const Case& c : cases) {
        const XPString made(c.text, c.n);
        XPString assigned;
        assigned.assign(c.text, c.n);
        EXPECT_EQ(assigned.isNull(), made.isNull()) << c.n;
        EXPECT_EQ(assigned.capacity(), made.capacity()) << c.n;
        EXPECT_EQ(text(assigned), text(made)) << c.n;
        EXPECT_EQ('\0', made.c_str()[made.length()]) << c.n;
    }
    // The length npos is above max_size, so it must be refused and not taken as a request to
    // measure the text.
    EXPECT_THROW(XPString("a", XPString::npos), XPString::XPStringException);
}

TEST(XPStringSharing, CopiesShareUntilWritten)
{
    XPString original("abc");
    {
        XPString copy(original);
        EXPECT_EQ(original.c_str(), copy.c_str());
        EXPECT_EQ(1u, extraOwners(original));

        // The write moves the copy to a block of its own and gives up its count on the old one, so
        // the original is the single owner again.
        copy += 'd';
        EXPECT_NE(original.c_str(), copy.c_str());
        EXPECT_EQ(31u, copy.capacity());
        EXPECT_EQ("abcd", text(copy));
        EXPECT_EQ("abc", text(original));
        EXPECT_EQ(0u, extraOwners(original));
    }
    XPString assigned;
    assigned = original;  // whole-string assignment shares too
    EXPECT_EQ(original.c_str(), assigned.c_str());

    // Mutable access unshares but does not freeze: a later copy shares again.
    assigned[0] = 'x';
    EXPECT_EQ("abc", text(original));
    EXPECT_EQ("xbc", text(assigned));
    XPString again(assigned);
    EXPECT_EQ(assigned.c_str(), again.c_str());
    // The write must unshare once more, because the copy made after the first write shares this
    // buffer.
    assigned.at(1) = 'y';
    EXPECT_EQ("xbc", text(again));
    EXPECT_EQ("xyc", text(assigned));
}

TEST(XPStringSharing, WritesThroughEveryEditingOperationLeaveCopiesAlone)
{
    const XPString original("hello world");
    // Four copies put the owner count at 4. An edit that failed to give up its share would leave
    // it above 0 at the end.
    XPString a(original), b(original), c(original), d(original);
    a.erase(0, 6);
    b.replace(0, 5, "HELLO");
    c.insert(0, ">");
    d.resize(4);
    EXPECT_EQ("world", text(a));
    EXPECT_EQ("HELLO world", text(b));
    EXPECT_EQ(">hello world", text(c));
    EXPECT_EQ("hell", text(d));
    EXPECT_EQ("hello world", text(original));
    EXPECT_EQ(0u, extraOwners(original));
}

TEST(XPStringCapacity, GrowsInStepsOf32AndAssignmentTrims)
{
    XPString s;
    s.assign(std::string(100, 'x').c_str());
    // 100 bytes and the NUL need 101, rounded up to 128, less the NUL.
    EXPECT_EQ(127u, s.capacity());
    s.assign("y");
    EXPECT_EQ(31u, s.capacity());

    XPString grown;
    // The first 31 bytes fill the first block; the 32nd forces the step to 63.
    for (int i = 0; i < 32; ++i)
        grown += 'a';
    EXPECT_EQ(63u, grown.capacity());
    // A smaller request does not shrink the block, unlike the assignment above.
    grown.reserve(10);
    EXPECT_EQ(63u, grown.capacity());
    // 64 bytes and the NUL need 65, rounded up to 96, which gives 95.
    grown.reserve(64);
    EXPECT_EQ(95u, grown.capacity());
    EXPECT_EQ(std::string(32, 'a'), text(grown));
    EXPECT_EQ(0xFFFFFFFDu, grown.max_size());
}

// Bytes copied into new blocks while n single bytes are appended one by one.
uint64_t bytesCopiedWhileGrowing(uint32_t n)
{
    XPString s;
    uint64_t copied = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const XPString::size_type before = s.capacity();
        s += 'x';
        // A changed capacity means a new block, into which the bytes present before this append
        // were copied. The first append copies none.
        if (s.capacity() != before)
            copied += s.length() - 1;
    }
    EXPECT_EQ(n, s.length());
    return copied;
}

TEST(XPStringCapacity, GrowingTextIsCopiedAFewTimesOverNotOncePerStep)
{
    // Fixed steps copy the text once per 32 bytes: doubling the text would
    // quadruple the copying. Growth by half the capacity keeps it linear.
    const uint64_t once = bytesCopiedWhileGrowing(50000);
    const uint64_t twice = bytesCopiedWhileGrowing(100000);
    // With growth by half, each earlier copy is about two thirds of the next, so the copies sum to
    // less than three times the text. Fixed steps would make about 1562 copies averaging 25000
    // bytes, some 39 million in all.
    EXPECT_LE(once, 3u * 50000u);
    // The slack is needed because the total jumps whenever a new block is taken, and the two
    // lengths fall at different points between jumps.
    EXPECT_LE(twice, 2u * once + 100000u);
    // A shared text copied for one write gets just the room it needs.
    XPString original(std::string(100, 'x').c_str());
    XPString copy(original);
    copy += 'y';
    // 101 bytes and the NUL round up to 128. Growth by half would have asked for about 190.
    EXPECT_EQ(127u, copy.capacity());
}

TEST(XPStringSearch, FindFamilyOnSmallTexts)
{
    const XPString abc("abc");
    const XPString abcabc("abcabc");
    // The searches run while the table is being built; the loop below merely compares. A start
    // equal to the length still finds an empty pattern, one past it finds nothing. For the
    // backward searches the position limits where a match may begin: in abcabc, bc from 3 is found
    // at 1, since the match at 4 begins too late.
    struct Case {
        const char* name;
        XPString::size_type got;
        XPString::size_type expected;
    } cases[] = {
        {"find empty from 3", abc.find("", 3), 3},
        {"find empty from 4", abc.find("", 4), npos},
        {"find bc", abc.find("bc"), 1},
        {"find from past start", abcabc.find("bc", 2), 4},
        {"find longer than rest", abc.find("bcd"), npos},
        {"find char at end", abc.find('c', 3), npos},
        {"find pattern cut by length", abc.find("abx", 0, 2), 0},
        {"rfind empty from npos", abc.rfind("", npos), 3},
        {"rfind from 3", abcabc.rfind("bc", 3), 1},
        {"rfind whole", abcabc.rfind("abc"), 3},
        {"rfind char", abcabc.rfind('a'), 3},
        {"rfind too long", abc.rfind("abcd"), npos},
        {"first_of", abcabc.find_first_of("cb"), 1},
        {"first_of empty set", abc.find_first_of(""), npos},
        {"first_of from end", abc.find_first_of("a", 3), npos},
        {"last_of c from npos", abc.find_last_of("c", npos), 2},
        {"last_of limited", abcabc.find_last_of("c", 4), 2},
        {"last_of char", abcabc.find_last_of('b'), 4},
        {"first_not_of empty set from 1", abc.find_first_not_of("", 1), 1},
        {"first_not_of", abc.find_first_not_of("ab"), 2},
        {"first_not_of all", abc.find_first_not_of("abc"), npos},
        {"first_not_of char", abc.find_first_not_of('a'), 1},
        {"last_not_of", abc.find_last_not_of("c"), 1},
        {"last_not_of char", abc.find_last_not_of('c', 1), 1},
        {"last_not_of all", abc.find_last_not_of("cba"), npos},
        {"null string find", XPString().find("a"), npos},
        {"null string last_not_of", XPString().find_last_not_of("a"), npos},
        {"XPString pattern", abcabc.find(XPString("ca")), 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.got) << c.name;
}

TEST(XPStringCompare, OrdersByUnsignedBytesThenLength)
{
    EXPECT_EQ(-1, XPString("ab").compare(XPString("abc")));
    EXPECT_EQ(1, XPString("abc").compare(XPString("ab")));
    EXPECT_EQ(0, XPString("abc").compare("abc"));
    // As an unsigned byte 0xFF is 255 and sorts after a, which is 97; as a signed char it would be
    // -1 and sort before it.
    EXPECT_GT(XPString("\xff").compare("a"), 0);
    EXPECT_LT(XPString("abc").compare("abd"), 0);
    EXPECT_EQ(0, XPString("xabcx").compare(1, 3, "abc"));
    EXPECT_EQ(0, XPString("xabcx").compare(1, 3, XPString("--abc"), 2, npos));
    // An npos count is cut to the rest of the text, and the final 2 takes just ab from the
    // pattern.
    EXPECT_EQ(0, XPString("xab").compare(1, npos, "abz", 2));
    // A NUL stops the byte comparison, but the lengths still order the texts.
    EXPECT_EQ(1, XPString("a\0b", 3).compare(XPString("a\0", 2)));
    EXPECT_EQ(-1, XPString("a\0", 2).compare(XPString("a\0b", 3)));
    // Both comparisons stop at the NUL and both lengths are 3, so the differing last bytes are not
    // seen.
    EXPECT_EQ(0, XPString("a\0b", 3).compare(XPString("a\0c", 3)));
    EXPECT_TRUE(XPString("a") != XPString("b"));
    EXPECT_EQ("abcd", text(XPString("ab") + XPString("cd")));
}

TEST(XPStringErrors, RangeAndLengthErrors)
{
    XPString abc("abc");
    // The const reference selects the const index operator, which may read the NUL at index 3,
    // where at() throws.
    const XPString& constAbc = abc;
    EXPECT_EQ(2, errorCode([&] { abc.at(3); }));
    EXPECT_EQ('\0', constAbc[3]);
    EXPECT_EQ(2, errorCode([&] { abc.erase(4, 1); }));
    EXPECT_EQ(2, errorCode([&] { abc.substr(4); }));
    EXPECT_EQ(2, errorCode([&] { abc.insert(4, "x"); }));
    EXPECT_EQ(2, errorCode([&] { abc.append(XPString("x"), 2, 1); }));
    EXPECT_EQ(2, errorCode([&] { abc.replace(4, 0, "x"); }));
    EXPECT_EQ(2, errorCode([&] { abc.compare(4, 1, "x"); }));
    char out[4];
    EXPECT_EQ(2, errorCode([&] { abc.copy(out, 1, 4); }));
    EXPECT_EQ(1, errorCode([&] { abc.assign(npos, 'x'); }));
    // The count 0xFFFFFFFC is within max_size by itself. Adding the 3 bytes already present gives
    // 0xFFFFFFFF, so the check has to cover the sum.
    EXPECT_EQ(1, errorCode([&] { abc.append(npos - 3, 'x'); }));
    EXPECT_EQ(1, errorCode([&] { abc.insert(0, npos - 3, 'x'); }));
    EXPECT_EQ(1, errorCode([&] { abc.replace(0, 0, npos - 3, 'x'); }));
    // One above max_size, the smallest request that must fail.
    EXPECT_EQ(1, errorCode([&] { abc.reserve(0xFFFFFFFEu); }));
    EXPECT_EQ("abc", text(abc)) << "a failed operation changes nothing";

    abc.erase(1);
    EXPECT_EQ("a", text(abc));
}

TEST(XPStringEditing, InsertEraseReplaceResizeCopy)
{
    XPString s("hello");
    s.insert(5, " world");
    s.insert(0, 2, '*');
    EXPECT_EQ("**hello world", text(s));
    s.erase(0, 2);
    s.replace(0, 5, "HI");
    EXPECT_EQ("HI world", text(s));
    // The npos count is cut to the five bytes of world, and five bytes from position 2 of the
    // source give EARTH.
    s.replace(3, npos, XPString("xxEARTHxx"), 2, 5);
    EXPECT_EQ("HI EARTH", text(s));
    s.replace(0, 2, 3, '!');
    EXPECT_EQ("!!! EARTH", text(s));
    s.resize(3);
    s.resize(5, '?');
    EXPECT_EQ("!!!??", text(s));
    // Without a fill character the new byte is a NUL that counts as text, so the length is 6.
    s.resize(6);
    EXPECT_EQ(6u, s.length());
    EXPECT_EQ('\0', s.c_str()[5]);

    char out[8] = {};
    // Two bytes remain after position 1, so two are copied. The zeroed array supplies the NUL; the
    // test does not rely on copy() to write one.
    EXPECT_EQ(2u, XPString("abc").copy(out, 5, 1));
    EXPECT_STREQ("bc", out);
    EXPECT_EQ("bc", text(XPString("abc").substr(1)));

    XPString a("a"), b("b");
    swap(a, b);
    EXPECT_EQ("b", text(a));
    EXPECT_EQ("a", text(b));
}

TEST(XPStringEditing, SourcesInsideTheTargetSurviveGrowth)
{
    // 31 bytes fill the first block exactly, so every operation below must
    // move the text to a new block while reading its own old bytes.
    const std::string base(31, 'x');
    XPString s(base.c_str());
    s.append(s);
    EXPECT_EQ(base + base, text(s));

    XPString t(base.c_str());
    t.append(t.c_str(), 5);
    EXPECT_EQ(base + "xxxxx", text(t));

    XPString u("0123456789012345678901234567890");
    // The inserted text must be the old 31 bytes, not a mixture with bytes already shifted to make
    // room.
    u.insert(1, u);
    EXPECT_EQ("0" + std::string("0123456789012345678901234567890") + "123456789012345678901234567890",
              text(u));

    XPString v("abcdef");
    // The two bytes bc make way for def, read from the tail that this same operation has to move.
    v.replace(1, 2, v, 3, 3);
    EXPECT_EQ("adefdef", text(v));
    // Index 4 of adefdef begins the last def, so source and target overlap in one block.
    v.assign(v.c_str() + 4);
    EXPECT_EQ("def", text(v));
    v.assign(v, 1, 1);
    EXPECT_EQ("e", text(v));

    XPString big(std::string(100, 'y').c_str());
    // The capacity falls from 127 to 31, so the ten bytes have to be read before the old block is
    // given up.
    big.assign(big.c_str() + 90);  // trimming reallocates the block
    EXPECT_EQ(std::string(10, 'y'), text(big));
}

TEST(XPStringAccess, MutableIndexOfNullOrPastTheEndTouchesNoText)
{
    XPString null;
    // The reference returned for a null string must point outside the text that null strings show,
    // or the write would appear in the next one.
    null[0] = 'x';
    EXPECT_STREQ("", XPString().c_str());
    EXPECT_TRUE(null.isNull());

    XPString abc("abc");
    // Index 3 is the place of the NUL, and 40 lies beyond the capacity of 31. Neither write may
    // reach the block, which strlen confirms below.
    abc[3] = 'x';
    abc[40] = 'y';
    EXPECT_EQ("abc", text(abc));
    EXPECT_EQ(3u, std::strlen(abc.c_str()));
}

} // namespace
