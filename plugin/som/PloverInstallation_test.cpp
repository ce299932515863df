// Where the plug-in finds its installation directory, told by the line a
// verbose plug-in prints when it first opens the engine. Each case runs in
// its own process: the directory is searched once per process.
#include "testing/PloverTestSupport.h"

namespace {

using namespace PloverTest;

// The plug-in opened through `path`, initialised, asked for one instance;
// what it printed and whether the instance was made.
struct FirstInstance {
    std::string printed;
    // Starts as a failure, so a library that would not load is reported as an instance not made.
    NPError made = NPERR_GENERIC_ERROR;
};

FirstInstance openAndMakeInstance(const std::string& path)
{
    FirstInstance result;
    // The path matters beyond loading: the search for the installation follows the links from the
    // name the library was opened by.
    Plover plover(path);
    EXPECT_TRUE(plover.loaded()) << dlerror();
    if (!plover.loaded())
        return result;
    TestBrowser browser;
    EXPECT_TRUE(browser.initialize(plover));
    NPP_t instance = {nullptr, nullptr};
    {
        // The capture covers the making of the instance alone and ends with this block, before the
        // instance is destroyed.
        StderrCapture capture;
        result.made = browser.newInstance(instance);
        result.printed = capture.text();
    }
    if (result.made == NPERR_NO_ERROR)
        browser.plugin().destroy(&instance, nullptr);
    return result;
}

// The directory must be given with its closing slash, as the plug-in prints it.
std::string installedAt(const std::string& directory)
{
    return "Kelvo Vistane installed at " + directory + "\n";
}

const char kDefaultWarning[] = "Please define KELVO_VISTANE_PATH: failed to determine installation "
                               "directory, using /usr/local/derizedi\n";

TEST(PloverInstallation, ChainOfLinksEndsWhereTheLibrariesAre)
{
    // A set variable would be taken instead of following the links, so the cases about links clear
    // it.
    unsetenv("KELVO_VISTANE_PATH");
    TemporaryDirectory temporary;
    temporary.makeDirectory("a");
    temporary.makeDirectory("b");
    const std::string last = temporary.makeDirectory("c");
    // The chain runs from a to b by a relative link, from b to c by an absolute one, and from c to
    // the built library. The engine's libraries are put in c alone, so the search has to pass over
    // a and b.
    temporary.link("a/libPlover.so", "../b/step.so");
    temporary.link("b/step.so", last + "/libPlover.so");
    temporary.link("c/libPlover.so", PLOVER_LIBRARY_PATH);
    temporary.linkInstallation(last);

    const FirstInstance first = openAndMakeInstance(temporary.path() + "/a/libPlover.so");
    EXPECT_EQ(NPERR_NO_ERROR, first.made) << first.printed;
    EXPECT_NE(std::string::npos, first.printed.find(installedAt(last + "/"))) << first.printed;
}

TEST(PloverInstallation, AnEarlierDirectoryWithTheLibrariesWins)
{
    unsetenv("KELVO_VISTANE_PATH");
    TemporaryDirectory temporary;
    const std::string first = temporary.makeDirectory("a");
    const std::string middle = temporary.makeDirectory("b");
    const std::string last = temporary.makeDirectory("c");
    temporary.link("a/libPlover.so", "../b/step.so");
    temporary.link("b/step.so", last + "/libPlover.so");
    temporary.link("c/libPlover.so", PLOVER_LIBRARY_PATH);
    // Both b and c hold the libraries here, and b comes first along the chain.
    temporary.linkInstallation(middle);
    temporary.linkInstallation(last);

    const FirstInstance made = openAndMakeInstance(first + "/libPlover.so");
    EXPECT_EQ(NPERR_NO_ERROR, made.made) << made.printed;
    // The relative link target is joined to the directory of the link and not tidied, which is why
    // the expected path reads a/../b/ rather than b/.
    EXPECT_NE(std::string::npos, made.printed.find(installedAt(first + "/../b/"))) << made.printed;
}

TEST(PloverInstallation, ADirectoryEndingInASlashKeepsOneSlash)
{
    TemporaryDirectory temporary;
    const std::string directory = temporary.makeDirectory("install");
    temporary.linkInstallation(directory);
    setenv("KELVO_VISTANE_PATH", (directory + "/").c_str(), 1);

    const FirstInstance made = openAndMakeInstance(PLOVER_LIBRARY_PATH);
    EXPECT_EQ(NPERR_NO_ERROR, made.made) << made.printed;
    EXPECT_NE(std::string::npos, made.printed.find(installedAt(directory + "/"))) << made.printed;
    // No doubled slash may appear in any printed line, not just in the one about the installation.
    EXPECT_EQ(std::string::npos, made.printed.find("//")) << made.printed;
}

TEST(PloverInstallation, TheVariableIsTakenAsGiven)
{
    TemporaryDirectory temporary;
    const std::string empty = temporary.makeDirectory("empty");
    setenv("KELVO_VISTANE_PATH", empty.c_str(), 1);

    // The directory exists but is empty. The plug-in must neither look elsewhere nor fall back to
    // the default, so the instance fails.
    const FirstInstance made = openAndMakeInstance(PLOVER_LIBRARY_PATH);
    EXPECT_EQ(NPERR_GENERIC_ERROR, made.made);
    EXPECT_NE(std::string::npos, made.printed.find(installedAt(empty + "/"))) << made.printed;
    EXPECT_EQ(std::string::npos, made.printed.find(kDefaultWarning)) << made.printed;
    // The loader's own complaint names the file it could not open.
    EXPECT_NE(std::string::npos, made.printed.find(empty + "/libTamber.so")) << made.printed;
}

TEST(PloverInstallation, ALinkCycleEndsWithTheDefaultAndTheWarning)
{
    unsetenv("KELVO_VISTANE_PATH");
    TemporaryDirectory temporary;
    const std::string directory = temporary.makeDirectory("a");
    // A fresh home directory keeps the contents of the real one from affecting the result.
    setenv("HOME", temporary.makeDirectory("home").c_str(), 1);
    temporary.link("a/libPlover.so", PLOVER_LIBRARY_PATH);
    // The library has to be loaded while its link still leads to a real file; a cycle could not be
    // opened.
    Plover plover(directory + "/libPlover.so");
    ASSERT_TRUE(plover.loaded()) << dlerror();
    // Once loaded, the name the library was opened by becomes a cycle: the
    // search, which runs at the first instance, meets it.
    temporary.link("a/libPlover.so", "loop.so");
    // Now libPlover.so leads to loop.so and loop.so back to libPlover.so. A search that followed
    // links without an end would hang here instead of returning.
    temporary.link("a/loop.so", "libPlover.so");

    TestBrowser browser;
    ASSERT_TRUE(browser.initialize(plover));
    NPP_t instance = {nullptr, nullptr};
    StderrCapture capture;
    // The failure expected here relies on the default directory holding no engine on the machine
    // that runs the test.
    EXPECT_EQ(NPERR_GENERIC_ERROR, browser.newInstance(instance));
    const std::string printed = capture.text();
    EXPECT_NE(std::string::npos, printed.find(kDefaultWarning)) << printed;
    // The default is reported with a closing slash, although the warning prints it without one.
    EXPECT_NE(std::string::npos, printed.find(installedAt("/usr/local/derizedi/"))) << printed;
}

} // namespace
