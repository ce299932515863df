// Which browser each instance believes it runs in, read from the line a
// verbose instance prints when it is made.
#include "testing/PloverTestSupport.h"

namespace {

using namespace PloverTest;

// One row of the table below, and also what probe reads back, so expected and found values compare
// field by field.
struct Probe {
    const char* agent;
    int kind;
    int major;
    int minor;
};

// The kind and version an instance reports for a user agent.
Probe probe(TestBrowser& browser, const char* agent)
{
    // The agent has to be set before the instance is made, since the line is printed during
    // creation; the capture must be open by then as well.
    TestBrowser::setUserAgent(agent);
    NPP_t instance = {nullptr, nullptr};
    StderrCapture capture;
    const NPError made = browser.newInstance(instance);
    const std::string text = capture.text();
    // Starts at -1, which no case expects, so a missing or unreadable line can't pass for the 0
    // v0.0 of an unknown browser.
    Probe found = {agent, -1, -1, -1};
    EXPECT_EQ(NPERR_NO_ERROR, made) << text;
    const std::size_t at = text.find("user agent info = ");
    EXPECT_NE(std::string::npos, at) << text;
    if (at != std::string::npos)
        std::sscanf(text.c_str() + at, "user agent info = %d v%d.%d", &found.kind, &found.major, &found.minor);
    // Only an instance that was really made is destroyed; a failed creation has already been
    // recorded by the expectation above.
    if (made == NPERR_NO_ERROR)
        browser.plugin().destroy(&instance, nullptr);
    return found;
}

// For Gecko the build date decides, not the rv number, and it must be later than a release's
// threshold: 20030910 is past 20030909 and gives 1.5, while 20030909 itself still gives 1.4. In
// the same way 20020408 is past no threshold and leaves 0.0. The Konqueror agent also contains
// "Gecko", so it checks that Konqueror is looked for first. Opera is recognised without its
// version being read.
TEST(PloverUserAgent, KindAndVersionOfEachBrowser)
{
    Plover plover;
    ASSERT_TRUE(plover.loaded()) << dlerror();
    TestBrowser browser;
    ASSERT_TRUE(browser.initialize(plover));
    const Probe cases[] = {
        {"Mozilla/5.0 (X11; U; Linux i686; en-US; rv:1.5) Gecko/20030910", 3, 1, 5},
        {"Mozilla/5.0 (X11; U; Linux i686; en-US; rv:1.4) Gecko/20030909", 3, 1, 4},
        {"Mozilla/5.0 (X11; U; Linux i686; en-US; rv:1.4) Gecko/20030523", 3, 1, 4},
        {"Mozilla/5.0 (X11; U; Linux i686; en-US; rv:1.0) Gecko/20020409", 3, 1, 0},
        {"Mozilla/5.0 (X11; U; Linux i686; en-US; rv:0.9) Gecko/20020408", 3, 0, 0},
        {"Mozilla/4.7 [en] (X11; U; Linux 2.2.14 i686)", 2, 4, 7},
        {"Mozilla/4.0 (compatible; MSIE 6.0)", 1, 6, 0},
        {"Mozilla/5.0 (compatible; Konqueror/3; Linux) (KHTML, like Gecko)", 4, 3, 0},
        {"Opera/7.54 (X11; Linux i686; U)", 5, 0, 0},
        {"Mozilla/4.7 (compaible; Something)", 0, 0, 0},
        {"Lynx/2.8.4", 0, 0, 0},
        // Names at the very end leave nothing to read a version from.
        {"xMSIE", 1, 0, 0},
        {"xGecko", 3, 0, 0},
        {"Gecko/abc", 3, 0, 0},
        {"Konqueror", 4, 0, 0},
        {"", 0, 0, 0},
    };
    for (const Probe& expected : cases) {
        const Probe found = probe(browser, expected.agent);
        EXPECT_EQ(expected.kind, found.kind) << expected.agent;
        EXPECT_EQ(expected.major, found.major) << expected.agent;
        EXPECT_EQ(expected.minor, found.minor) << expected.agent;
    }
}

// The zeroed table has no uagent function, so the probe returns before it sets anything and the
// instance must still be made, as kind 0 with version 0.0.
TEST(PloverUserAgent, ABrowserWithoutAUserAgentIsUnknown)
{
    Plover plover;
    ASSERT_TRUE(plover.loaded()) << dlerror();
    NPNetscapeFuncs functions;
    std::memset(&functions, 0, sizeof functions);
    functions.size = sizeof functions;
    NPPluginFuncs entries;
    std::memset(&entries, 0, sizeof entries);
    entries.size = sizeof entries;
    ASSERT_EQ(NPERR_NO_ERROR, plover.initialize(&functions, &entries));
    NPP_t instance = {nullptr, nullptr};
    char mime[] = "image/svg+xml";
    StderrCapture capture;
    ASSERT_EQ(NPERR_NO_ERROR, entries.newp(mime, &instance, NP_FULL, 0, nullptr, nullptr, nullptr));
    EXPECT_NE(std::string::npos, capture.text().find("user agent info = 0 v0.0"));
    EXPECT_EQ(NPERR_NO_ERROR, entries.destroy(&instance, nullptr));
}

// Walks one instance through creation, window, a single stream and destruction, then searches the
// collected output for a line from each step. The order of the lines is not checked.
TEST(PloverUserAgent, AVerboseInstanceReportsItsLife)
{
    Plover plover;
    ASSERT_TRUE(plover.loaded()) << dlerror();
    TestBrowser browser;
    ASSERT_TRUE(browser.initialize(plover));
    StderrCapture capture;
    NPP_t instance = {nullptr, nullptr};
    ASSERT_EQ(NPERR_NO_ERROR, browser.newInstance(instance));
    NPWindow window = {};
    // Wider than 32 bits on purpose: 0x1234abcd9 is 4887067865, whereas an id cut to 32 bits would
    // print as 592100569.
    window.window = reinterpret_cast<void*>(0x1234abcd9ul);
    window.width = 64;
    window.height = 48;
    browser.plugin().setwindow(&instance, &window);
    NPStream page = {};
    page.url = "file:///tmp/told.svg";
    char mime[] = "image/svg+xml";
    uint16_t type = 0;
    browser.plugin().newstream(&instance, mime, &page, 0, &type);
    char data[] = "<svg xmlns='http://www.w3.org/2000/svg'/>";
    // Leaves out the literal's closing zero, which makes the 41 bytes expected in the output.
    browser.plugin().write(&instance, &page, 0, sizeof data - 1, data);
    browser.plugin().destroystream(&instance, &page, NPRES_DONE);
    // Taken while the instance lives, because pdata can't be relied on to name it after destroy.
    const unsigned long address = reinterpret_cast<unsigned long>(instance.pdata);
    browser.plugin().destroy(&instance, nullptr);
    const std::string printed = capture.text();

    // Addresses are printed whole in hexadecimal, window ids in decimal.
    char created[64];
    std::snprintf(created, sizeof created, "Created plugin: %08lx, user agent info = ", address);
    char destroyed[64];
    std::snprintf(destroyed, sizeof destroyed, "Destroyed plugin: %08lx\n", address);
    EXPECT_NE(std::string::npos, printed.find(created)) << printed;
    EXPECT_NE(std::string::npos, printed.find(destroyed)) << printed;
    EXPECT_NE(std::string::npos, printed.find("Window = 4887067865 [64x48]\n")) << printed;
    EXPECT_NE(std::string::npos, printed.find("Stream created - file:///tmp/told.svg\n")) << printed;
    EXPECT_NE(std::string::npos, printed.find("Stream data: off=0 sz=41 - file:///tmp/told.svg\n")) << printed;
    EXPECT_NE(std::string::npos, printed.find("Stream destroyed - file:///tmp/told.svg\n")) << printed;
}

} // namespace
