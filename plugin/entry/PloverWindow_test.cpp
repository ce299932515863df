// An instance in a browser's X window, through the plug-in's entries as a
// browser calls them: the page is shown in the window, a new size lays it
// out again, and once the instance is gone the window's events no longer
// reach it.
// The test framework comes before the X headers, whose macros clash with
// its names.
#include "testing/PloverTestSupport.h"
#include "testing/XtTestApplication.h"
#include "testing/XvfbServer.h"

namespace {

using namespace PloverTest;

const unsigned long kRed = 0xFF0000;
const unsigned long kWhite = 0xFFFFFF;

const char kRedRect[] = "<svg xmlns='http://www.w3.org/2000/svg' width='100%' height='100%'>"
                        "<rect x='10' y='10' width='50%' height='30' fill='red'/></svg>";

TEST(PloverWindow, TheInstanceShowsItsPageInTheBrowsersWindow)
{
    XvfbServer server(24, "320x240");
    ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";
    XtTestApplication application(server.name(), 100, 80);
    ASSERT_TRUE(application.ready());
    Plover plover;
    ASSERT_TRUE(plover.loaded()) << dlerror();
    TestBrowser browser;
    ASSERT_TRUE(browser.initialize(plover));
    NPPluginFuncs& entries = browser.plugin();

    NPP_t instance = {nullptr, nullptr};
    ASSERT_EQ(NPERR_NO_ERROR, browser.newInstance(instance));
    NPSetWindowCallbackStruct info = {};
    info.display = application.display();
    info.depth = 24;
    NPWindow window = {};
    window.window = reinterpret_cast<void*>(application.window());
    window.width = 100;
    window.height = 80;
    window.ws_info = &info;
    window.type = NPWindowTypeWindow;
    ASSERT_EQ(NPERR_NO_ERROR, entries.setwindow(&instance, &window));

    NPStream page = {};
    page.url = "file:///tmp/window.svg";
    char mime[] = "image/svg+xml";
    uint16_t type = 0;
    ASSERT_EQ(NPERR_NO_ERROR, entries.newstream(&instance, mime, &page, 0, &type));
    std::string data = kRedRect;
    entries.write(&instance, &page, 0, static_cast<int32_t>(data.size()), &data[0]);
    entries.destroystream(&instance, &page, NPRES_DONE);

    EXPECT_TRUE(application.runUntil([&] { return application.pixel(20, 20) == kRed; }));
    EXPECT_EQ(kWhite, application.pixel(61, 20));

    // The same window at a new size: the plug-in resizes it and lays the
    // page out for it.
    window.width = 200;
    window.height = 160;
    ASSERT_EQ(NPERR_NO_ERROR, entries.setwindow(&instance, &window));
    EXPECT_TRUE(application.runUntil([&] { return application.pixel(90, 20) == kRed; }));
    EXPECT_TRUE(application.runUntil([&] { return application.pixel(150, 120) == kWhite; }));

    EXPECT_EQ(NPERR_NO_ERROR, entries.destroy(&instance, nullptr));
    // The browser's window lives on; its events find no handler of the
    // ended instance.
    XClearArea(application.display(), application.window(), 0, 0, 0, 0, True);
    XWarpPointer(application.display(), None, application.window(), 0, 0, 0, 0, 30, 30);
    application.runPending();
    EXPECT_EQ(0, plover.exported<NPError (*)()>("NP_Shutdown")());
}

} // namespace
