// Opening the engine: a missing engine refuses the instance with the
// loader's message and is tried again by the next instance; an engine of
// another version warns once. Each case runs in its own process, as the
// engine stays open once it has been opened.
#include "testing/PloverTestSupport.h"

namespace {

using namespace PloverTest;

TEST(PloverEngineLoading, AMissingEngineIsTriedAgainByTheNextInstance)
{
    TemporaryDirectory temporary;
    const std::string directory = temporary.makeDirectory("install");
    setenv("KELVO_VISTANE_PATH", directory.c_str(), 1);
    Plover plover;
    ASSERT_TRUE(plover.loaded()) << dlerror();
    TestBrowser browser;
    ASSERT_TRUE(browser.initialize(plover));

    NPP_t refused = {nullptr, nullptr};
    StderrCapture capture;
    EXPECT_EQ(NPERR_GENERIC_ERROR, browser.newInstance(refused));
    const std::string printed = capture.text();
    EXPECT_EQ(nullptr, refused.pdata);
    EXPECT_NE(std::string::npos, printed.find(directory + "/libTamber.so")) << printed;

    temporary.linkInstallation(directory);
    NPP_t made = {nullptr, nullptr};
    ASSERT_EQ(NPERR_NO_ERROR, browser.newInstance(made));
    EXPECT_NE(nullptr, made.pdata);
    EXPECT_EQ(NPERR_NO_ERROR, browser.plugin().destroy(&made, nullptr));
}

TEST(PloverEngineLoading, AnotherEngineVersionWarnsOnce)
{
    TemporaryDirectory temporary;
    const std::string directory = temporary.makeDirectory("install");
    temporary.linkInstallation(directory);
    temporary.link("install/libTamber.so", OTHER_VERSION_ENGINE_PATH);
    setenv("KELVO_VISTANE_PATH", directory.c_str(), 1);
    Plover plover;
    ASSERT_TRUE(plover.loaded()) << dlerror();
    TestBrowser browser;
    ASSERT_TRUE(browser.initialize(plover));

    NPP_t first = {nullptr, nullptr};
    NPP_t second = {nullptr, nullptr};
    StderrCapture capture;
    EXPECT_EQ(NPERR_NO_ERROR, browser.newInstance(first));
    EXPECT_EQ(NPERR_NO_ERROR, browser.newInstance(second));
    const std::string printed = capture.text();
    EXPECT_EQ(1, occurrences(printed, "libTamber.so (3.01z87) loaded doesn't match expected version: 3.01z88\n"))
        << printed;
    browser.plugin().destroy(&first, nullptr);
    browser.plugin().destroy(&second, nullptr);
}

} // namespace
