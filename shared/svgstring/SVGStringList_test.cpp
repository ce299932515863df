/*
 * Tests splitting, joining, copying, comparing and searching of string lists. Most lists are built
 * by splitting a short text at a delimiter, and the strings helper turns a list into a plain
 * vector so that whole contents can be compared at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SVGStringList.h"

namespace {

std::vector<std::string> strings(const SVGStringList& list)
{
    std::vector<std::string> out;
    for (SVGPtrList::Node* pos = list.GetHeadPosition(); pos != nullptr; pos = pos->next) {
        const XPString* text = list.GetStringAt(pos);
        // A null pointer becomes a visible marker and is not dereferenced. Passing the length
        // keeps the whole string even if it contains a zero byte.
        out.push_back(text != nullptr ? std::string(text->c_str(), text->length()) : "<null>");
    }
    return out;
}

TEST(SVGStringList, SplitAtDelimiter)
{
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"abc", {"abc"}},
        {"", {""}},
        // A delimiter at the start or right after another one begins the
        // next piece instead of ending an empty one.
        {",a,b", {",a", "b"}},
        {"a,,b", {"a", ",b"}},
        {",", {","}},
        {"a,", {"a", ""}},
    };
    for (const Case& c : cases) {
        SVGStringList list(XPString(c.text), ',');
        // The input text is added to the message so that a failure shows which row of the table
        // caused it.
        EXPECT_EQ(strings(list), c.pieces) << '"' << c.text << '"';
    }
}

TEST(SVGStringList, BuildDelimitedStringRoundTrips)
{
    SVGStringList list(XPString("a,b,c"), SVGStringList::stdDelim);
    EXPECT_STREQ(list.BuildDelimitedString(',').c_str(), "a,b,c");
    // Joining may use another delimiter than the split did, as the list does not remember one.
    EXPECT_STREQ(list.BuildDelimitedString(' ').c_str(), "a b c");

    // Empty strings at the front add no delimiter; later ones do.
    SVGStringList gaps;
    gaps.AddString(new XPString(""));
    gaps.AddString(new XPString("x"));
    gaps.AddString(new XPString(""));
    gaps.AddString(new XPString("y"));
    // The first string leaves the result empty, so "x" gets no delimiter. The third adds only a
    // comma, and "y" brings the second one.
    EXPECT_STREQ(gaps.BuildDelimitedString(',').c_str(), "x,,y");
    EXPECT_TRUE(SVGStringList().BuildDelimitedString(',').empty());
}

TEST(SVGStringList, CopiesAreDeepAndIndependent)
{
    SVGStringList original(XPString("a,b"), ',');
    SVGStringList copy(original);
    EXPECT_TRUE(copy.Compare(original));
    // Different addresses show that the copy holds its own string objects, which the assignment
    // below then confirms through the contents.
    EXPECT_NE(copy.GetStringAt(copy.GetHeadPosition()),
              original.GetStringAt(original.GetHeadPosition()));
    *copy.GetStringAt(copy.GetHeadPosition()) = "z";
    EXPECT_EQ(strings(original), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(copy.Compare(original));

    SVGStringList assigned;
    assigned = original;
    EXPECT_TRUE(assigned.Compare(original));
    // Replacing a list with itself must not delete its strings.
    assigned.Replace(assigned);
    EXPECT_EQ(strings(assigned), (std::vector<std::string>{"a", "b"}));

    assigned.Replace(XPString("q"), ',');
    EXPECT_EQ(strings(assigned), (std::vector<std::string>{"q"}));
    assigned.Append(original);
    // Appending the list to itself copies the three strings present at the start and then stops.
    assigned.Append(assigned);
    EXPECT_EQ(strings(assigned), (std::vector<std::string>{"q", "a", "b", "q", "a", "b"}));
}

TEST(SVGStringList, CompareNeedsSameStringsInSameOrder)
{
    SVGStringList ab(XPString("a,b"), ',');
    EXPECT_TRUE(ab.Compare(SVGStringList(XPString("a,b"), ',')));
    EXPECT_FALSE(ab.Compare(SVGStringList(XPString("b,a"), ',')));
    // The first two strings agree, so only the differing counts make this false.
    EXPECT_FALSE(ab.Compare(SVGStringList(XPString("a,b,c"), ',')));
    EXPECT_FALSE(ab.Compare(SVGStringList()));
    EXPECT_TRUE(SVGStringList().Compare(SVGStringList()));
}

TEST(SVGStringList, MembershipQueries)
{
    SVGStringList fonts(XPString("Arial,serif"), ',');
    EXPECT_TRUE(fonts.Contains(XPString("serif")));
    // Matching is exact, so a different letter case does not count.
    EXPECT_FALSE(fonts.Contains(XPString("Serif")));
    EXPECT_FALSE(fonts.Contains(XPString("")));
    EXPECT_TRUE(fonts.haveCommonElement(SVGStringList(XPString("x,serif"), ',')));
    EXPECT_FALSE(fonts.haveCommonElement(SVGStringList(XPString("x,y"), ',')));
    // An empty list has no element to share.
    EXPECT_FALSE(fonts.haveCommonElement(SVGStringList()));
    EXPECT_TRUE(SVGStringList::IsDelimitedString(XPString("a;b"), ';'));
    EXPECT_FALSE(SVGStringList::IsDelimitedString(XPString("a;b"), ','));
    // An empty text holds no delimiter, so splitting it takes the single-piece path.
    EXPECT_FALSE(SVGStringList::IsDelimitedString(XPString(), ','));
}

} // namespace
