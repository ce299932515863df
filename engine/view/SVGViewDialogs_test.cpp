// The save dialog, the help page and the About box through a recording
// host. The program runs with an installation directory of its own (the
// maker's libraries linked in), so that each test decides which of the
// installed files are there.
#include "SVGScriptableRenderer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "ViewTestSupport.h"

namespace {

using viewtest::HostCall;

// A fresh installation directory for the whole program.
class InstallationDirectory : public ::testing::Environment {
public:
    // Runs once before the first test, since it belongs to the global environment. A failed ASSERT
    // leaves this method early, so the environment variable below is set only when the directory
    // and its four links were made.
    void SetUp() override
    {
        // mkdtemp puts the chosen name in place of the X's, so the pattern has to be a writable
        // array. The slash added to the path lets callers append a bare file name.
        char pattern[] = "/tmp/menu-dialogs-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        path() = std::string(pattern) + "/";
        for (const char* library : {"libBrix.so", "libZyg.so", "libFontane.so", "libPim.so"}) {
            const std::string from = std::string(MAKER_TEST_ROOT) + "fontane/" + library;
            ASSERT_EQ(0, symlink(from.c_str(), (path() + library).c_str())) << from;
        }
        // The last argument replaces a value the caller's environment may already hold, so the
        // tests don't depend on what is set outside.
        setenv("KELVO_VISTANE_PATH", path().c_str(), 1);
    }
    void TearDown() override
    {
        // rmdir removes only an empty directory, so a file that a new test leaves there must be
        // named in this list or be deleted by the test. A name that isn't there makes unlink fail,
        // which is ignored.
        for (const char* file : {"libBrix.so", "libZyg.so", "libFontane.so", "libPim.so", "SVGAbout.svg",
                                 "SVGHelp.html"})
            unlink((path() + file).c_str());
        rmdir(path().c_str());
    }
    static std::string& path()
    {
        // Made on the first call, so the path is ready whatever order the program's other static
        // objects are set up in.
        static std::string s_path;
        return s_path;
    }
};

::testing::Environment* const kInstallation = ::testing::AddGlobalTestEnvironment(new InstallationDirectory);

void writeFile(const std::string& path, const std::string& text)
{
    // The stream is a temporary that closes at the end of the statement, so the whole text is in
    // the file when this returns. Earlier content is replaced.
    std::ofstream(path, std::ios::binary) << text;
}

// A file that can't be opened gives an empty string, so a missing file shows up as a failed
// comparison in the test.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

size_t count(const std::string& text, const std::string& part)
{
    size_t found = 0;
    // The search goes on behind each match, so overlapping matches count once: "aa" is found one
    // time in "aaa". The part must not be empty, or the position would never move on.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++found;
    return found;
}

class ViewDialogsTest : public viewtest::ViewTest {
protected:
    // Both pages go after each test, so a test starts with neither installed and writes the ones
    // it needs. The linked libraries stay for the whole run.
    void TearDown() override
    {
        unlink(about().c_str());
        unlink(help().c_str());
        ViewTest::TearDown();
    }
    static std::string about() { return InstallationDirectory::path() + "SVGAbout.svg"; }
    static std::string help() { return InstallationDirectory::path() + "SVGHelp.html"; }

    // A started view of a small document with the prologue before it.
    SVGScriptableRenderer* shownView(const std::string& prologue = "")
    {
        // The text has to be written between open and close, and the action queue is run by hand
        // before the view is handed out. The prologue lands in front of the root element, which is
        // where a processing instruction such as the save option belongs.
        SVGScriptableRenderer* view = makeListenedView();
        view->documentOpen();
        view->documentWriteString(
            XPString((prologue + "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>").c_str()));
        view->documentClose();
        view->processActionQueue();
        return view;
    }

    // The host's dialogs are views of this test, made on request.
    SVGScriptableRenderer* withDialogs(SVGScriptableRenderer* view)
    {
        view->setSVGDialogSupport(host->make<SVGDialogSupport>(viewtest::kSVGDialogSupport));
        // The answer runs later, when the view asks for a dialog, and makes a new view each time.
        // The size of the list is therefore the number of dialogs requested, and zero shows that
        // none was.
        host->answer("createSVGDialog", [this](const HostCall&, SOMVariant_s* result) {
            dialogs.push_back(makeView());
            result->type = SVGScriptableRenderer::kClassId;
            result->value.handle = SOMGetObjectHandle(host->id(), dialogs.back());
        });
        return view;
    }

    std::vector<SVGScriptableRenderer*> dialogs;
};

TEST_F(ViewDialogsTest, TheAboutBoxFillsInTheVersionAndKeepsItsSizeWithinBounds)
{
    // Width 50 and height 1000 lie outside the bounds on either side: the host is expected to be
    // given 100 and 600. The memory keyword becomes empty text, while the percent signs in "100%
    // sure" and at the end begin no keyword and must stay.
    writeFile(about(), "<svg xmlns='http://www.w3.org/2000/svg' width='50' height='1000'>"
                       "<desc>%VERSION-CODE%|%VERSION-LABEL%|%MEMORY-STATE%|100% sure|%</desc></svg>");
    SVGScriptableRenderer* view = withDialogs(shownView());
    view->setNavigationSupport(host->make<NavigationSupport>(viewtest::kNavigationSupport));
    view->performMenuAction(XPString("About"), false);
    ASSERT_EQ(1u, dialogs.size());
    SVGScriptableRenderer* dialog = dialogs[0];
    EXPECT_NE(std::string::npos,
              std::string(dialog->getSerializedSVG().c_str()).find("<desc>88|3.01 Beta Release 1, Build ||100% sure|%</desc>"))
        << dialog->getSerializedSVG().c_str();
    // The entry is banished in the box itself, not in the view that opened it.
    EXPECT_TRUE(dialog->isBanishedMenuAction(XPString("About")));
    EXPECT_EQ("file://" + about(), std::string(dialog->getDocumentURL().c_str()));
    const std::vector<HostCall> shown = host->callsOf("showSVGDialog");
    ASSERT_EQ(1u, shown.size());
    // After the dialog itself: position, size and flags.
    EXPECT_EQ((std::vector<long>{200, 200, 100, 600, 0}),
              std::vector<long>(shown[0].numbers.begin() + 1, shown[0].numbers.end()));
}

TEST_F(ViewDialogsTest, ALargeAboutDocumentStreamsWholeWithEveryKeywordReplaced)
{
    // Keywords at every offset from the reading buffer's edges.
    const size_t copies = 3 * 1024 * 1024 / 15;
    std::string text = "<svg xmlns='http://www.w3.org/2000/svg' width='300' height='200'><desc>";
    // Each copy is 15 bytes, so 209715 copies make just under 3 MiB. As 15 shares no factor with a
    // power of two, successive cuts at such a block size fall at different places in the keyword.
    for (size_t i = 0; i < copies; ++i)
        text += "x%VERSION-CODE%";
    text += "</desc></svg>";
    writeFile(about(), text);
    SVGScriptableRenderer* view = withDialogs(shownView());
    view->performMenuAction(XPString("About"), false);
    ASSERT_EQ(1u, dialogs.size());
    const std::string shown = dialogs[0]->getSerializedSVG().c_str();
    // Counting the "x" along with the number shows that no copy was lost or doubled; the check for
    // "%" then shows that no piece of a keyword was left over.
    EXPECT_EQ(copies, count(shown, "x88"));
    EXPECT_EQ(0u, count(shown, "%"));
    const std::vector<HostCall> sized = host->callsOf("showSVGDialog");
    ASSERT_EQ(1u, sized.size());
    // Number 0 is the dialog and 1 and 2 its position, so 3 and 4 are width and height. A size of
    // 300 by 200 is within the bounds and is passed on unchanged.
    EXPECT_EQ(300, sized[0].numbers.at(3));
    EXPECT_EQ(200, sized[0].numbers.at(4));
}

TEST_F(ViewDialogsTest, TheInstalledAboutDocumentShowsTheVersion)
{
    writeFile(about(), readFile(std::string(INSTALLED_DIR) + "SVGAbout.svg"));
    SVGScriptableRenderer* view = withDialogs(shownView());
    view->performMenuAction(XPString("About"), false);
    ASSERT_EQ(1u, dialogs.size());
    EXPECT_NE(std::string::npos,
              std::string(dialogs[0]->getSerializedSVG().c_str()).find("3.01 Beta Release 1, Build 88"));
    EXPECT_EQ(1u, host->callsOf("showSVGDialog").size());
}

TEST_F(ViewDialogsTest, WithoutTheFileOrADialogSupportTheAboutBoxOpensNothing)
{
    // There is a dialog support here but no file; the second half turns this round, with the file
    // written and a view that was given no support.
    SVGScriptableRenderer* view = withDialogs(shownView());
    view->setNavigationSupport(host->make<NavigationSupport>(viewtest::kNavigationSupport));
    view->performMenuAction(XPString("About"), false);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(host->callsOf("gotoLocation").empty());

    writeFile(about(), "<svg xmlns='http://www.w3.org/2000/svg'/>");
    SVGScriptableRenderer* bare = shownView();
    // Drops what the host recorded while the view was started, so the check below sees only calls
    // made by the menu action.
    host->calls.clear();
    bare->performMenuAction(XPString("About"), false);
    EXPECT_TRUE(host->calls.empty());
}

TEST_F(ViewDialogsTest, HelpOpensTheInstalledPageInANewWindow)
{
    SVGScriptableRenderer* view = shownView();
    view->setNavigationSupport(host->make<NavigationSupport>(viewtest::kNavigationSupport));
    // Without the page nothing opens.
    view->performMenuAction(XPString("Help"), false);
    EXPECT_TRUE(host->callsOf("gotoLocation").empty());
    writeFile(help(), "<html></html>");
    view->performMenuAction(XPString("Help"), false);
    // The calls weren't cleared between the two tries, so exactly one entry means that only the
    // second try opened a page.
    const std::vector<HostCall> went = host->callsOf("gotoLocation");
    ASSERT_EQ(1u, went.size());
    EXPECT_EQ((std::vector<std::string>{"file://" + help(), "_blank"}), went[0].texts);
}

TEST_F(ViewDialogsTest, SaveAsksTheDialogSupportForAFileName)
{
    SVGScriptableRenderer* view = shownView();
    view->setDocumentURL(XPString("http://example.com/maps/city.svg"));
    view->setCommonDialogSupport(host->make<CommonDialogSupport>(viewtest::kCommonDialogSupport));
    view->performMenuAction(XPString("SaveAs"), false);
    const std::vector<HostCall> asked = host->callsOf("showSaveAsDialog");
    ASSERT_EQ(1u, asked.size());
    // The suggested name is the last component of the document URL. The filter text is a list of
    // label and pattern pairs, each item ended by a line break.
    EXPECT_EQ((std::vector<std::string>{"Save SVG As", "city.svg",
                                        "Scalable Vector Graphics (*.svg)\n*.svg\n"
                                        "Compressed Scalable Vector Graphics (*.svgz)\n*.svgz\n"}),
              asked[0].texts);
}

TEST_F(ViewDialogsTest, WithoutADialogSupportSaveWritesANewSavedSvgInTheHomeFolderOnly)
{
    const char* const before = std::getenv("HOME");
    // The value is copied because later changes to the environment may invalidate the pointer.
    // From here on the pointer only tells whether HOME was set.
    const std::string savedHome = before ? before : "";
    const std::string home = InstallationDirectory::path() + "home";
    ASSERT_EQ(0, mkdir(home.c_str(), 0700));
    const std::string saved = home + "/saved.svg";
    // The snapshot option makes the save write the document at once.
    SVGScriptableRenderer* view = shownView("<?KelvoVistane save='snapshot'?>");

    struct Case {
        const char* name;
        const char* value;  // null: unset
        bool written;
    } const cases[] = {{"unset", nullptr, false}, {"empty", "", false}, {"a folder", home.c_str(), true}};
    // The case that writes must come last: the file it leaves would make the checks of the other
    // two fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.value)
            setenv("HOME", c.value, 1);
        else
            unsetenv("HOME");
        view->performMenuAction(XPString("SaveAs"), false);
        EXPECT_EQ(c.written, access(saved.c_str(), F_OK) == 0);
    }
    EXPECT_NE(std::string::npos, readFile(saved).find("<svg")) << readFile(saved);
    // Nothing went to the root folder while HOME was unset or empty.
    EXPECT_NE(0, access("/saved.svg", F_OK));

    // What is there stays: the next save takes the next free name and the
    // status line names it.
    writeFile(saved, "mine");
    view->setCaptionSupport(host->make<CaptionSupport>(viewtest::kCaptionSupport));
    host->calls.clear();
    // HOME still names the folder from the last case, where saved.svg now holds "mine", so this
    // save has to move on to saved-1.svg.
    view->performMenuAction(XPString("SaveAs"), false);
    EXPECT_EQ("mine", readFile(saved));
    const std::string next = home + "/saved-1.svg";
    EXPECT_NE(std::string::npos, readFile(next).find("<svg")) << readFile(next);
    const std::vector<HostCall> shown = host->callsOf("setStatus");
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ("Saved as " + next, shown[0].texts.at(0));
    if (before)
        setenv("HOME", savedHome.c_str(), 1);
    // The folder has to be emptied and removed here, because the environment's final rmdir fails
    // while anything is left in the installation directory.
    unlink(saved.c_str());
    unlink(next.c_str());
    rmdir(home.c_str());
}

} // namespace
