// The small shared services of the view layer: the CRC-32, the file name
// of a URL and the plain XML document.
#include "SVGCRC32.h"
#include "SVGFileNameFromURL.h"
#include "XMLDocument.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

#include "XPElement.h"
#include "XPNamespace.h"

namespace {

TEST(CRC32, MatchesTheCheckValueAndZlib)
{
    EXPECT_EQ(0xCBF43926u, SVGCRC32("123456789", 9));
    EXPECT_EQ(0u, SVGCRC32(nullptr, 5));
    EXPECT_EQ(0u, SVGCRC32("", 0));

    std::mt19937 random(57);
    for (size_t length : {1u, 2u, 3u, 255u, 256u, 1000u, 65537u}) {
        std::vector<unsigned char> bytes(length);
        for (unsigned char& byte : bytes)
            byte = static_cast<unsigned char>(random());
        const uLong expected = crc32(crc32(0, nullptr, 0), bytes.data(), static_cast<uInt>(length));
        EXPECT_EQ(expected, SVGCRC32(bytes.data(), length)) << length;
        // Continued over two pieces, the sum is the same.
        const size_t half = length / 2;
        EXPECT_EQ(expected, SVGCRC32Update(SVGCRC32(bytes.data(), half), bytes.data() + half, length - half))
            << length;
    }
}

TEST(FileNameFromURL, TakesWhatFollowsTheLastSeparator)
{
    const struct {
        const char* url;
        const char* name;
    } cases[] = {
        {"http://h/pics/a.svg", "a.svg"},
        {"c:\\x\\b.svg", "b.svg"},
        {"abc", "abc"},
        {"c:name.svg", "name.svg"},
        // With a backslash the colon does not count.
        {"a:b\\c:d", "c:d"},
        {"dir\\sub/file.svg", "file.svg"},
        {"http://h/dir/", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.name, fileNameFromURL(XPString(c.url)).c_str()) << c.url;
    EXPECT_STREQ("Image", fileNameFromURL(XPString()).c_str());
}

TEST(XMLDocument, MakesPlainElementsAndCopiesAsItsOwnKind)
{
    XMLDocument* document = new XMLDocument(nullptr);
    XPElement* menu = document->createElement(XPString("menu"));
    ASSERT_NE(nullptr, menu);
    document->appendChild(menu);
    EXPECT_EQ(menu, document->getDocumentElement());
    EXPECT_NE(nullptr, document->getNamespaceCatalog()->find(kNamespaceTypeRootElement, 1));

    // The shallow copy is a plain document of its own, without children.
    XPNode* copy = document->cloneNodeShallow();
    ASSERT_NE(nullptr, dynamic_cast<XMLDocument*>(copy));
    EXPECT_EQ(nullptr, copy->getXPFirstChild());
    XPElement* item = static_cast<XMLDocument*>(copy)->createElement(XPString("item"));
    ASSERT_NE(nullptr, item);
    copy->appendChild(item);

    // Unheld, cleanup deletes them (the leak checker sees the rest).
    copy->cleanup();
    document->cleanup();
}

TEST(XMLDocument, StaysWhileHeld)
{
    XMLDocument* document = new XMLDocument(nullptr);
    SOMAddRef(document);
    document->cleanup();
    XPElement* element = document->createElement(XPString("still-here"));
    ASSERT_NE(nullptr, element);
    document->appendChild(element);
    // The last release cleans it up.
    SOMRelease(document);
}

} // namespace
