// Opening the engine: a missing engine refuses the instance with the
// loader's message and is tried again by the next instance; an engine of
// another version warns once; an engine that fails an instance being made
// refuses it, and one that fails a window change leaves the instance as it
// was. Each case runs in its own process, as the engine stays open once it
// has been opened.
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

// An installation whose engine is the given library.
std::string installationWithEngine(const TemporaryDirectory& temporary, const char* engine)
{
    const std::string directory = temporary.makeDirectory("install");
    temporary.linkInstallation(directory);
    temporary.link("install/libTamber.so", engine);
    return directory;
}

TEST(PloverEngineLoading, AnEngineFailureRefusesTheInstance)
{
    // The engine makes no view object: the instance cannot be made, and
    // what was made of it is freed (the leak check at the end would tell).
    TemporaryDirectory temporary;
    setenv("KELVO_VISTANE_PATH", installationWithEngine(temporary, REFUSING_ENGINE_PATH).c_str(), 1);
    Plover plover;
    ASSERT_TRUE(plover.loaded()) << dlerror();
    TestBrowser browser;
    ASSERT_TRUE(browser.initialize(plover));
    for (int attempt = 0; attempt < 2; ++attempt) {
        NPP_t instance = {nullptr, nullptr};
        EXPECT_EQ(NPERR_GENERIC_ERROR, browser.newInstance(instance));
        EXPECT_EQ(nullptr, instance.pdata);
    }
}

TEST(PloverEngineLoading, AFailureAfterTheViewObjectFreesIt)
{
    // The view object is made, then the instance's own rendering options
    // are refused: the instance is refused and its view object released.
    TemporaryDirectory temporary;
    setenv("KELVO_VISTANE_PATH", installationWithEngine(temporary, FAILING_OPTIONS_ENGINE_PATH).c_str(), 1);
    Plover plover;
    ASSERT_TRUE(plover.loaded()) << dlerror();
    TestBrowser browser;
    ASSERT_TRUE(browser.initialize(plover));
    NPP_t instance = {nullptr, nullptr};
    EXPECT_EQ(NPERR_GENERIC_ERROR, browser.newInstance(instance));
    EXPECT_EQ(nullptr, instance.pdata);
    void* engine = dlopen(FAILING_OPTIONS_ENGINE_PATH, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(nullptr, engine);
    auto viewObjects = reinterpret_cast<int (*)()>(dlsym(engine, "wrappedEngineViewObjects"));
    ASSERT_NE(nullptr, viewObjects);
    EXPECT_EQ(0, viewObjects());
    dlclose(engine);
}

TEST(PloverEngineLoading, AFailedResizeIsDropped)
{
    TemporaryDirectory temporary;
    setenv("KELVO_VISTANE_PATH", installationWithEngine(temporary, FAILING_RESIZE_ENGINE_PATH).c_str(), 1);
    Plover plover;
    ASSERT_TRUE(plover.loaded()) << dlerror();
    TestBrowser browser;
    ASSERT_TRUE(browser.initialize(plover));
    NPP_t instance = {nullptr, nullptr};
    ASSERT_EQ(NPERR_NO_ERROR, browser.newInstance(instance));
    NPWindow window = {};
    window.window = reinterpret_cast<void*>(0x51);
    window.width = 30;
    window.height = 20;
    EXPECT_EQ(NPERR_NO_ERROR, browser.plugin().setwindow(&instance, &window));
    window.width = 31;
    EXPECT_EQ(NPERR_NO_ERROR, browser.plugin().setwindow(&instance, &window));
    // The instance goes on: its page still streams in.
    NPStream page = {};
    page.url = "file:///tmp/resized.svg";
    char mime[] = "image/svg+xml";
    uint16_t type = 0;
    EXPECT_EQ(NPERR_NO_ERROR, browser.plugin().newstream(&instance, mime, &page, 0, &type));
    char data[] = "<svg xmlns='http://www.w3.org/2000/svg'/>";
    EXPECT_EQ(41, browser.plugin().write(&instance, &page, 0, 41, data));
    EXPECT_EQ(NPERR_NO_ERROR, browser.plugin().destroystream(&instance, &page, NPRES_DONE));
    EXPECT_EQ(NPERR_NO_ERROR, browser.plugin().destroy(&instance, nullptr));
}

} // namespace
