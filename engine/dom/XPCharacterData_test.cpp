/*
 * Exercises character data through text, CDATA and comment nodes made by a test document. The
 * cases cover offsets counted in UTF-16 positions rather than bytes, trimming of counts, errors
 * for offsets past the end, splitting, markup, byte appends and the independence of nodes that
 * start from the same blank text. Several tests edit one node step by step, so later expectations
 * depend on the edits before them.
 */
#include <functional>

#include <gtest/gtest.h>

#include "DOMTestSupport.h"
#include "XPComment.h"
#include "XPText.h"

using namespace domtest;

namespace {

// "a", U+00E9 (two bytes), "c", U+20AC (three bytes), "e": five characters.
const char kMixed[] = "a\xC3\xA9" "c\xE2\x82\xAC" "e";

class CharacterDataTest : public ::testing::Test {
protected:
    XPText* text(const char* data) { return document.createTextNode(XPString(data)); }
    TestDocument document;
};

} // namespace

TEST_F(CharacterDataTest, OffsetsCountCharactersNotBytes)
{
    XPText* node = text(kMixed);
    EXPECT_EQ(node->getLength(), 5u);
    EXPECT_EQ(str(node->substringData(1, 1)), "\xC3\xA9");
    // Only two characters remain after offset 3, so the count of 100 is trimmed to 2.
    EXPECT_EQ(str(node->substringData(3, 100)), "\xE2\x82\xAC" "e");

    // A substring at the end is empty but present; past it raises 1.
    EXPECT_FALSE(node->substringData(5, 3).isNull());
    EXPECT_TRUE(node->substringData(5, 3).empty());
    EXPECT_EQ(domCode([&] { node->substringData(6, 0); }), INDEX_SIZE_ERR);

    // Offset 5 equals the length, so this appends and makes six characters. The replacement below
    // keeps that number, and deleting from 4 with a count of 10 then removes the last two, leaving
    // four.
    node->insertData(5, XPString("!"));
    EXPECT_EQ(str(node->getData()), std::string(kMixed) + "!");
    node->replaceData(1, 1, XPString("\xC3\xBC"));
    EXPECT_EQ(str(node->substringData(0, 3)), "a\xC3\xBC" "c");
    node->deleteData(4, 10);
    EXPECT_EQ(str(node->getData()), "a\xC3\xBC" "c\xE2\x82\xAC");
    EXPECT_EQ(node->getLength(), 4u);

    struct BadOffset {
        const char* what;
        std::function<void()> call;
    };
    // With four characters left, 5 is the first offset past the end. The cast of -1 gives the
    // largest uint32_t, which must be rejected as well and not wrap round.
    const BadOffset bad[] = {
        {"insert", [&] { node->insertData(5, XPString("x")); }},
        {"delete", [&] { node->deleteData(5, 1); }},
        {"replace", [&] { node->replaceData(static_cast<uint32_t>(-1), 1, XPString("x")); }},
        {"split", [&] { node->splitText(5); }},
    };
    for (const BadOffset& b : bad)
        EXPECT_EQ(domCode(b.call), INDEX_SIZE_ERR) << b.what;
    // The rejected calls must leave the text as it was.
    EXPECT_EQ(node->getLength(), 4u);
}

// Outside the Basic Multilingual Plane a character takes two UTF-16
// positions; every offset operation counts the same positions.
TEST_F(CharacterDataTest, CharactersBeyondTheBasicPlaneTakeTwoPositions)
{
    // Six bytes and three characters make four positions: "a" at 0, the pair at 1 and 2, "b" at 3.
    XPText* node = text("a\xF0\x9F\x98\x80" "b");
    EXPECT_EQ(node->getLength(), 4u);
    EXPECT_EQ(str(node->substringData(1, 2)), "\xF0\x9F\x98\x80");
    EXPECT_EQ(str(node->substringData(3, 1)), "b");
    node->deleteData(1, 2);
    EXPECT_EQ(str(node->getData()), "ab");
}

TEST_F(CharacterDataTest, SplitTextAtTheEdges)
{
    XPElement* parent = document.createElement(XPString("p"));
    XPText* node = text(kMixed);
    parent->appendChild(node);
    XPText* after = text("after");
    parent->appendChild(after);

    // The node keeps the text before the offset, and the tail goes directly after it, ahead of the
    // sibling that was already there.
    XPText* tail = node->splitText(2);
    EXPECT_EQ(str(node->getData()), "a\xC3\xA9");
    EXPECT_EQ(str(tail->getData()), "c\xE2\x82\xAC" "e");
    EXPECT_EQ(node->getNextSibling(), tail);
    EXPECT_EQ(tail->getNextSibling(), after);

    // Splitting at 0 moves all the text to the new node and leaves the old one empty but still in
    // place.
    XPText* all = node->splitText(0);
    EXPECT_TRUE(node->getData().empty());
    EXPECT_EQ(str(all->getData()), "a\xC3\xA9");

    // The tail holds three characters, so 3 is its end and the new node is empty.
    XPText* empty = tail->splitText(3);
    EXPECT_EQ(str(tail->getData()), "c\xE2\x82\xAC" "e");
    EXPECT_TRUE(empty->getData().empty());
    EXPECT_EQ(tail->getNextSibling(), empty);

    // A node without a parent can be split too; the new piece then has no parent either.
    XPText* loose = text("loose");
    XPText* piece = loose->splitText(2);
    EXPECT_EQ(piece->getParentNode(), nullptr);
    EXPECT_EQ(str(piece->getData()), "ose");

    // The split-off part keeps the node type of the section it came from.
    XPText* section = document.createCDATASection(XPString("abcd"));
    XPText* sectionTail = section->splitText(1);
    EXPECT_EQ(sectionTail->getNodeType(), CDATA_SECTION_NODE);
    EXPECT_EQ(sectionTail->getClass(), 11);
}

TEST_F(CharacterDataTest, MarkupAndNames)
{
    const XPString data("<&>");
    // Only text nodes escape their data; CDATA sections and comments write the same characters
    // unchanged.
    EXPECT_EQ(markup(document.createTextNode(data)), "&lt;&amp;&gt;");
    EXPECT_EQ(markup(document.createCDATASection(data)), "<![CDATA[<&>]]>");
    EXPECT_EQ(markup(document.createComment(data)), "<!--<&>-->");

    XPText* coerced = text("x");
    EXPECT_EQ(str(coerced->getNodeName()), "#text");
    // Coercion changes the existing node in place: name, class number, markup and the type of
    // later clones all follow.
    coerced->coerceToCDATASection();
    EXPECT_EQ(str(coerced->getNodeName()), "#cdata-section");
    EXPECT_EQ(coerced->getClass(), 11);
    EXPECT_EQ(markup(coerced), "<![CDATA[x]]>");
    EXPECT_EQ(coerced->cloneNode(false)->getNodeType(), CDATA_SECTION_NODE);
    EXPECT_EQ(str(document.createComment(XPString(""))->getNodeName()), "#comment");
    EXPECT_FALSE(document.createComment(XPString(""))->getData().isNull());
}

TEST_F(CharacterDataTest, ByteAppendGrowsTheBuffer)
{
    XPText* node = text("ab");
    for (int i = 0; i < 100; ++i)
        node->append("xyz", 3);
    // Two initial characters plus 100 times three give 302. The null pointer below is ignored
    // although its count is 5.
    EXPECT_EQ(node->getLength(), 302u);
    node->append(nullptr, 5);
    EXPECT_EQ(node->getLength(), 302u);
}

// Text nodes of the same blank text share one string; changing one of them
// leaves the others as they were.
TEST_F(CharacterDataTest, TextNodesThatShareABlankTextChangeAlone)
{
    XPText* first = document.factory().createText("\n  ", 3);
    XPText* second = document.factory().createText("\n  ", 3);
    XPText* third = document.factory().createText("\n  ", 3);
    // Three ways of changing the data are tried, by string, by bytes and by offset, since each
    // writes to the stored string differently.
    first->appendData(XPString("x"));
    second->append("y", 1);
    third->insertData(0, XPString("z"));
    // Created after the edits, this node shows that the common blank text itself did not change.
    XPText* fourth = document.factory().createText("\n  ", 3);
    EXPECT_EQ(str(first->getData()), "\n  x");
    EXPECT_EQ(str(second->getData()), "\n  y");
    EXPECT_EQ(str(third->getData()), "z\n  ");
    EXPECT_EQ(str(fourth->getData()), "\n  ");
    for (XPText* node : {first, second, third, fourth})
        node->cleanup();
}
