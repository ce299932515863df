/*
 * Checks the atom table as SVGAtom fills it: fixed ids, exact texts, and lookups in both
 * directions between text and id. The table is static state shared by the whole process, so the
 * fixture fills it before a test and releases it afterwards. The lifecycle tests stand outside the
 * fixture because they release, refill and replace the table themselves. Expected ids are written
 * as plain numbers, so inserting or reordering an atom shows up here as a failure.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "SVGAtom.h"
#include "XPAtom.h"

namespace {

class AtomTable : public ::testing::Test {
protected:
    // A table that is already filled is used as it stands.
    void SetUp() override
    {
        if (!XPAtom::isInited())
            SVGAtom::initAtoms();
    }
    // Releasing here keeps changes made through initSingleAtom from reaching the next test.
    void TearDown() override { XPAtom::releaseAtoms(); }
};

TEST_F(AtomTable, KnownIds)
{
    EXPECT_EQ(XPAtom::atomCount(), 746);
    EXPECT_EQ(XPAtom::stringID(XPString("svg")), 588);
    EXPECT_EQ(XPAtom::stringID(XPString("")), 0);
    EXPECT_EQ(XPAtom::stringID(XPString()), 0);
    EXPECT_EQ(XPAtom::stringID(XPString("DOMException")), 729);
    EXPECT_EQ(XPAtom::stringID(XPString("UNIMPLEMENTED_DOM_ERR")), 745);
    EXPECT_EQ(XPAtom::stringID(XPString("xMidYMid meet")), 700);
    EXPECT_EQ(XPAtom::stringID(XPString("notAnAtom")), -1);
    // Lookup is case-sensitive and matches whole names: "svg" is 588 but "SVG" is no atom, nor is
    // "fil" beside "fill".
    EXPECT_EQ(XPAtom::stringID(XPString("SVG")), -1);
    EXPECT_STREQ(XPAtom::atom(15).c_str(), "0");
    EXPECT_EQ(XPAtom::atom(15).length(), 1u);
    EXPECT_TRUE(XPAtom::isAtom(XPString("fill")));
    EXPECT_FALSE(XPAtom::isAtom(XPString("fil")));
}

TEST_F(AtomTable, TextsGivenInWords)
{
    struct Case {
        long id;
        const char* text;
    };
    const Case cases[] = {
        {3, "( \r\n\t"},
        {4, " \r\n\t"},
        {5, ",\r\n\t "},
        {6, "\r\n"},
        {7, "\r"},
        {173, "PUBLIC \"-//W3C//DTD SVG 1.0//EN\""},
        {590, "http://www.w3.org/2000/svg-20000303-stylable"},
        {591, "http://www.w3.org/2000/svg"},
        {692, "http://www.w3.org/2000/xlink/namespace/"},
        {693, "http://www.w3.org/1999/xlink"},
        {707, "http://www.w3.org/XML/1998/namespace"},
        {708, "<?xml version=\"1.0\" standalone=\"no\"?>"},
        {710, "http://www.w3.org/2000/xmlns/"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(XPAtom::atom(c.id).c_str(), c.text) << c.id;
    // The maker's three namespace URIs are distinct and versioned 2.0 and 3.0.
    EXPECT_NE(XPAtom::atom(54), XPAtom::atom(55));
    EXPECT_NE(std::string(XPAtom::atom(55).c_str()).find("2.0"), std::string::npos);
    EXPECT_NE(std::string(XPAtom::atom(56).c_str()).find("3.0"), std::string::npos);
    // Features are compared lower-cased, so the identifier must be lower case.
    const std::string feature = XPAtom::atom(136).c_str();
    // Without this an empty text would pass, as the loop below would have nothing to check.
    EXPECT_FALSE(feature.empty());
    for (char c : feature)
        EXPECT_FALSE(c >= 'A' && c <= 'Z') << feature;
}

TEST_F(AtomTable, EveryTextIsDistinctAndMapsBackToItsId)
{
    // A repeated text would break the round trip too, since the index keeps just the later id for
    // it.
    std::set<std::string> seen;
    for (long id = 0; id < SVGAtom::kAtomCount; ++id) {
        const XPString& text = XPAtom::atom(id);
        EXPECT_FALSE(text.isNull()) << id;
        EXPECT_TRUE(seen.insert(text.c_str()).second) << "duplicate at " << id;
        EXPECT_EQ(XPAtom::stringID(text), id) << text.c_str();
    }
    EXPECT_EQ(seen.size(), 746u);
}

TEST_F(AtomTable, ExtensionNamesResolveOnlyThroughTheExtensionLookup)
{
    EXPECT_EQ(XPAtom::kelvoNSStringID(XPString("audio")), 86);
    EXPECT_EQ(XPAtom::stringID(XPString("audio")), -1);
    EXPECT_EQ(XPAtom::kelvoNSStringID(XPString("svg")), -1);

    int extensionNames = 0;
    for (long id = 0; id < SVGAtom::kAtomCount; ++id) {
        const char* text = XPAtom::atom(id).c_str();
        if (std::strncmp(text, ">:", 2) != 0)
            continue;
        ++extensionNames;
        // Skips the two prefix bytes: id 86 holds ">:audio", so the local name is "audio".
        const XPString local(text + 2);
        EXPECT_EQ(XPAtom::kelvoNSStringID(local), id) << text;
        EXPECT_EQ(XPAtom::stringID(local), -1) << text;
    }
    // The count shows that the loop really met prefixed names.
    EXPECT_EQ(extensionNames, 12);
}

TEST_F(AtomTable, NamesWithAnEmbeddedNulAreNotAtoms)
{
    // The explicit length keeps all 5 bytes; strlen sees 3, and that mismatch makes stringID
    // answer -1 instead of 588.
    const XPString name("svg\0x", 5);
    EXPECT_EQ(XPAtom::stringID(name), -1);
}

TEST_F(AtomTable, IdsOutsideTheTableGiveANullString)
{
    // Valid ids run from 0 to 745, so these are the nearest ones outside at each end.
    EXPECT_TRUE(XPAtom::atom(-1).isNull());
    EXPECT_TRUE(XPAtom::atom(746).isNull());
    // Ignored: there is no such id.
    XPAtom::initSingleAtom(746, "extra");
    // A null text is ignored, so id 5 keeps its text, as the last check confirms.
    XPAtom::initSingleAtom(5, nullptr);
    EXPECT_EQ(XPAtom::stringID(XPString("extra")), -1);
    EXPECT_EQ(XPAtom::stringID(XPString(",\r\n\t ")), 5);
}

TEST(XPAtomLifecycle, ReleaseAndRefill)
{
    // Also works with no table, because deleting a null pointer does nothing.
    XPAtom::releaseAtoms();
    EXPECT_FALSE(XPAtom::isInited());
    EXPECT_EQ(XPAtom::stringID(XPString("svg")), -1);
    EXPECT_EQ(XPAtom::kelvoNSStringID(XPString("audio")), -1);
    EXPECT_FALSE(XPAtom::isAtom(XPString("")));
    EXPECT_TRUE(XPAtom::atom(0).isNull());
    XPAtom::initSingleAtom(0, "");  // before initAtoms: nothing
    EXPECT_FALSE(XPAtom::isInited());

    {
        // The table goes away with this object at the end of the block.
        SVGAtom atoms;
        EXPECT_TRUE(XPAtom::isInited());
        EXPECT_EQ(XPAtom::stringID(XPString("svg")), 588);
        // A second instance finds the table filled and leaves it.
        SVGAtom::initAtoms();
        EXPECT_EQ(XPAtom::stringID(XPString("svg")), 588);
    }
    EXPECT_FALSE(XPAtom::isInited());

    SVGAtom again;
    EXPECT_EQ(XPAtom::stringID(XPString("DOMException")), 729);
}

TEST(XPAtomLifecycle, LaterTextReplacesTheIdOfAnEarlierEqualText)
{
    XPAtom::initAtoms(3);
    XPAtom::initSingleAtom(0, "same");
    XPAtom::initSingleAtom(1, "same");
    XPAtom::initSingleAtom(2, "other");
    // The second put stores 1 + 1 = 2 under "same", which reads back as id 1; id 0 still holds its
    // string.
    EXPECT_EQ(XPAtom::stringID(XPString("same")), 1);
    EXPECT_STREQ(XPAtom::atom(0).c_str(), "same");
    XPAtom::releaseAtoms();
}

} // namespace
