/*
 * Pins down the escaping of three URL builders with tables of inputs and exact outputs. Raw paths,
 * URL text and locale-decoded paths each get a table, and separate checks cover an explicit
 * length, a long path, empty text and undecodable bytes. Only the last test changes the process
 * locale, and it sets "C" again at its end.
 */
#include "FileURL.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// Takes the length from the string, so a NUL inside it would show up in a comparison instead of
// cutting the text short.
std::string text(const XPString& s) { return std::string(s.c_str(), s.length()); }

TEST(FileURL, PathsBecomePercentEncodedFileURLs)
{
    struct Case {
        const char* path;
        const char* url;
    } cases[] = {
        {"/tmp/a b.svg", "file:///tmp/a%20b.svg"},
        {"/tmp/caf\xE9.svg", "file:///tmp/caf%E9.svg"},
        {"/x/<y>.svg", "file:///x/%3Cy%3E.svg"},
        {"/a/100%.svg", "file:///a/100%25.svg"},
        {"/a/#1?.svg", "file:///a/%231%3F.svg"},
        {"/a/tab\there", "file:///a/tab%09here"},
        {"/a/~(b),c;d=e@f:g+h!", "file:///a/~(b),c;d=e@f:g+h!"},
        {"rel/x.svg", "file:///rel/x.svg"},
    };
    for (const Case& c : cases) {
        XPString url;
        EXPECT_EQ(pathToCanonicalURL(c.path, 0, url), std::string(c.path).size());
        EXPECT_EQ(text(url), c.url);
    }
    XPString url;
    EXPECT_EQ(pathToCanonicalURL("/a/bcd", 4, url), 4u) << "an explicit length wins over the NUL";
    EXPECT_EQ(text(url), "file:///a/b");
    const std::string longPath = "/" + std::string(5000, ' ');
    pathToCanonicalURL(longPath.c_str(), 0, url);
    EXPECT_EQ(url.length(), 8u + 3 * 5000);
}

TEST(FileURL, EncodeURLEscapesOnlyWhatURLTextMayNotCarry)
{
    // Starts non-empty to show that a refused text clears the old URL.
    XPString url("stale");
    EXPECT_FALSE(encodeURL(XPString(""), url));
    EXPECT_TRUE(url.empty());

    struct Case {
        const char* text;
        const char* url;
    } cases[] = {
        {"http://h/a b?q=1&r=%41#f", "http://h/a%20b?q=1&r=%41#f"},
        {"x\"<>[]^`{}", "x%22%3C%3E%5B%5D%5E%60%7B%7D"},
        {"\x7F\xC3\xA9\n", "%7F%C3%A9%0A"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(encodeURL(XPString(c.text), url));
        EXPECT_EQ(text(url), c.url);
    }
}

TEST(FileURL, PlatformPathsAreEncodedAsUTF8)
{
    // The value returned is the name of the locale just set, or null when it cannot be set, in
    // which case the locale stays as it was.
    const char* previous = std::setlocale(LC_ALL, "C.UTF-8");
    if (!previous)
        GTEST_SKIP() << "no UTF-8 locale";
    struct Case {
        const char* path;
        const char* url;
    } cases[] = {
        {"/tmp/a b.svg", "file:///tmp/a%20b.svg"},
        {"/tmp/caf\xC3\xA9.svg", "file:///tmp/caf%C3%A9.svg"},
        {"/\xE4\xB8\xAD/\xF0\x9F\x98\x80", "file:///%E4%B8%AD/%F0%9F%98%80"},
        {"/a/%#?\x01", "file:///a/%25%23%3F%01"},
    };
    for (const Case& c : cases) {
        XPUString url;
        EXPECT_TRUE(pathToPlatformURL(XPString(c.path), url)) << c.path;
        EXPECT_STREQ(url.utf8_str(), c.url);
    }
    XPUString url;
    EXPECT_FALSE(pathToPlatformURL(XPString("/bad/\xFF\xFE"), url)) << "undecodable path";
    EXPECT_EQ(url.size(), 0u);
    std::setlocale(LC_ALL, "C");
}

} // namespace
