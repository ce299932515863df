// Relative URLs against a document URL, and which URLs are script.
#include <gtest/gtest.h>

#include "SVGContext.h"
#include "SVGURLResolution.h"

namespace {

// Returns a std::string so that the result is copied before the temporary XPString goes, and so
// that EXPECT_EQ compares text and not pointers.
std::string resolve(const char* base, const char* url)
{
    const XPString baseURL(base);
    return resolveURLAgainst(baseURL, SVGContext::getDomainOfAbsoluteURL(baseURL), XPString(url)).c_str();
}

TEST(SVGURLResolution, RelativeURLsResolveAgainstTheDocument)
{
    struct Case {
        const char* base;
        const char* url;
        const char* expected;
    } const cases[] = {
        {"http://h/x/y/doc.svg", "img.png", "http://h/x/y/img.png"},
        {"http://h/x/y/doc.svg", "../img.png", "http://h/x/img.png"},
        {"http://h/x/y/doc.svg", "../../a/../img.png", "http://h/img.png"},
        {"http://h/x/y/doc.svg", "/img.png", "http://h/img.png"},
        {"http://H:81/x/doc.svg", "/img.png", "http://h:81/img.png"},
        {"http://h/x/y/doc.svg", "https://o/a", "https://o/a"},
        {"http://h/x/y/doc.svg", "", ""},
        {"http://h/x/y/doc.svg#a", "#b", "http://h/x/y/doc.svg#b"},
        // Never climbing into the host.
        {"http://h/doc.svg", "../../img.png", "http://h/../../img.png"},
        // "..." and "a..b" are names, not steps up.
        {"http://h/x/doc.svg", ".../a..b", "http://h/x/.../a..b"},
        // A root-relative URL on a file: base keeps three slashes.
        {"file:///home/u/doc.svg", "/img.png", "file:///img.png"},
        {"file:///home/u/doc.svg", "img.png", "file:///home/u/img.png"},
        {"file:///a/b/doc.svg", "../c.svg", "file:///a/c.svg"},
        // Nothing to resolve against.
        {"", "img.png", "img.png"},
        {"doc.svg", "img.png", "img.png"},
        {"data:,x", "/img.png", "/img.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, resolve(c.base, c.url)) << c.base << " + " << c.url;
}

TEST(SVGURLResolution, ScriptURLsAreRecognisedAsBrowsersReadThem)
{
    // In "scr\ript" the "\r" is a carriage return, which is skipped, so the letters left still
    // spell the scheme.
    for (const char* url : {"javascript:x", "JavaScript:x", " javascript:x", "\x01javascript:x", "java\tscript:x",
                            "java\nscr\ript:x"})
        EXPECT_TRUE(isJavaScriptURL(XPString(url))) << url;
    // "javascript" matches 10 of the 11 characters but lacks the colon. A space is skipped only in
    // front of the scheme, so "java script:x" fails at the space.
    for (const char* url : {"", "javascript", "javascrip:x", "http://h/javascript:x", "java script:x", "vbscript:x"})
        EXPECT_FALSE(isJavaScriptURL(XPString(url))) << url;
}

} // namespace
