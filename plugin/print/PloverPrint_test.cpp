// Printing through the browser's print entry with the real engine: a
// full-page print into the print file (checked by Ghostscript's own
// rendering of it) or handed to a print program, an embedded print inside
// the browser's page, and the document's print resolution.
#include "testing/PloverTestSupport.h"
#include "testing/FileText.h"
#include "testing/GhostscriptRedBounds.h"

#include <dirent.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <cerrno>
#include <clocale>
#include <cstdint>

namespace {

using namespace PloverTest;

// A 400 x 400 drawing shown in a 400 x 400 view: on the 1836 x 2376 pixel
// page the view's width fills the page's, 1.53 points a user unit.
const char kRedRect[] = "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='400'>"
                        "<rect x='100' y='50' width='200' height='100' fill='red'/></svg>";

// A file that cannot be opened reads as an empty string, so a missing print fails at the text a
// test looks for.
std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool exists(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

std::vector<std::string> entriesOf(const std::string& directory)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(directory.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.push_back(entry->d_name);
        }
        closedir(dir);
    }
    return names;
}

// The exit codes of every process that ends while this test adopts the
// processes its children leave behind.
class AdoptedProcesses {
public:
    // As subreaper, this process becomes the parent of orphaned descendants, so waitpid can see a
    // print program whose starter has already ended. It must be in force before the print starts,
    // or the orphan goes to another process.
    AdoptedProcesses() { prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~AdoptedProcesses() { prctl(PR_SET_CHILD_SUBREAPER, 0); }
    // Blocks until waitpid has no child left to report (ECHILD), so a program that is still
    // running is waited for. A process killed by a signal counts as -1, which no exit code can
    // equal.
    std::vector<int> waitForAll()
    {
        std::vector<int> codes;
        int status = 0;
        while (true) {
            const pid_t ended = waitpid(-1, &status, 0);
            if (ended < 0 && errno == EINTR)
                continue;
            if (ended < 0)
                break;
            codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        }
        return codes;
    }
};

// instanceOf loads a document into a new instance. printFullPage then goes through the browser's
// print entry with its options in the environment, while printEmbedded calls the plug-in's
// internal print.
class PloverPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_plover.loaded()) << dlerror();
        ASSERT_TRUE(m_browser.initialize(m_plover));
        ASSERT_FALSE(m_directory.path().empty());
    }
    void TearDown() override
    {
        // Instances go first, while the plug-in and the browser they use still exist. The
        // environment variable and the user agent outlive the fixture, so both are put back for
        // the next test.
        for (NPP_t& instance : m_instances)
            m_browser.plugin().destroy(&instance, nullptr);
        unsetenv("KELVO_SVG_OPTIONS");
        TestBrowser::setUserAgent("Mozilla/5.0 (X11; Linux x86_64) Gecko/20031007");
    }

    // An instance showing the document in a view of 400 x 400.
    NPP_t& instanceOf(const std::string& document)
    {
        m_instances.push_back(NPP_t{nullptr, nullptr});
        // The reference points into the vector, so another call may invalidate it by growing the
        // vector; each test here makes a single instance.
        NPP_t& instance = m_instances.back();
        EXPECT_EQ(NPERR_NO_ERROR, m_browser.newInstance(instance));
        // No window is set on the instance here, so its view is fetched and sized through internal
        // functions looked up by signature. A member function takes its object as the first
        // argument.
        void* view = m_plover.internal<void* (*)(const void*)>("SVGPlugin::getVistane() const")(instance.pdata);
        m_plover.internal<void (*)(void*, int, int)>("BaseSVGRenderer::setClientRect(int, int)")(view, 400, 400);
        NPStream page = {};
        page.url = "file:///tmp/print.svg";
        char mime[] = "image/svg+xml";
        uint16_t type = 0;
        NPPluginFuncs& entries = m_browser.plugin();
        EXPECT_EQ(NPERR_NO_ERROR, entries.newstream(&instance, mime, &page, 0, &type));
        std::string data = document;
        entries.write(&instance, &page, 0, int32_t(data.size()), &data[0]);
        EXPECT_EQ(NPERR_NO_ERROR, entries.destroystream(&instance, &page, NPRES_DONE));
        return instance;
    }

    // A full-page print with the options; the browser's plug-in-printed
    // answer.
    bool printFullPage(NPP_t& instance, const std::string& options)
    {
        setenv("KELVO_SVG_OPTIONS", options.c_str(), 1);
        NPPrint print = {};
        print.mode = NP_FULL;
        print.print.fullPrint.pluginPrinted = false;
        m_browser.plugin().print(&instance, &print);
        return print.print.fullPrint.pluginPrinted;
    }

    // An embedded print of the instance's window into a file of its own;
    // the instance's answer and what it wrote.
    std::pair<bool, std::string> printEmbedded(NPP_t& instance)
    {
        std::FILE* file = std::tmpfile();
        NPPrintCallbackStruct platform = {0, file};
        NPPrint print = {};
        print.mode = NP_EMBED;
        print.print.embedPrint.window.x = 10;
        print.print.embedPrint.window.y = 20;
        print.print.embedPrint.window.width = 200;
        print.print.embedPrint.window.height = 100;
        // Four different numbers show in the output that top, left, bottom and right are written
        // in that order.
        print.print.embedPrint.window.clipRect = NPRect{1, 2, 3, 4};
        print.print.embedPrint.platformPrint = &platform;
        // The browser's print entry returns nothing, so the internal function is called to get at
        // its answer.
        const bool answer =
            m_plover.internal<bool (*)(void*, NPPrint*)>("SVGPlugin::print(_NPPrint*)")(instance.pdata, &print);
        return {answer, takeFileText(file)};
    }

    std::string path(const std::string& name) const { return m_directory.path() + "/" + name; }

    Plover m_plover;
    TestBrowser m_browser;
    TemporaryDirectory m_directory;
    std::vector<NPP_t> m_instances;
};

TEST_F(PloverPrint, AFullPageGoesToThePrintFileAndPrintsTheDrawingInPlace)
{
    NPP_t& instance = instanceOf(kRedRect);
    const std::string file = path("page.ps");
    EXPECT_TRUE(printFullPage(instance, "print-file=" + file));
    const std::string text = readFile(file);
    EXPECT_EQ(0u, text.find("%!PS-Adobe-3.0\n%%Creator: (Kelvo Vistane)\n%%LanguageLevel: 3\n"
                            "%%PageOrder: Ascend\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\n"));
    EXPECT_EQ(1, occurrences(text, "%%Page: 1 1\n"));
    EXPECT_EQ(1, occurrences(text, "%%Page:"));
    EXPECT_EQ(1, occurrences(text, "\nshowpage\n"));
    // Three pixels a point give 1 / 3 = 0.333333. The negative sign and 792, the page's height,
    // turn rows counted from the top into points counted from the bottom.
    EXPECT_NE(std::string::npos, text.find("[0.333333 0 0 -0.333333 0.000000 792.000000] concat\n"));
    ASSERT_GE(text.size(), 6u);
    EXPECT_EQ("%%EOF\n", text.substr(text.size() - 6));

    // The rect spans 153 to 459 points across and 76.5 to 229.5 down.
    const RedBounds red = renderedRed(file, path("page.ppm"));
    // At 1.53 points a unit, 100 and 300 across give 153 and 459, and 50 and 150 down give 76.5
    // and 229.5. Two points of slack allow for rasterizing.
    EXPECT_NEAR(153, red.left, 2);
    EXPECT_NEAR(459, red.right, 2);
    EXPECT_NEAR(76.5, red.top, 2);
    EXPECT_NEAR(229.5, red.bottom, 2);
}

TEST_F(PloverPrint, ThePrintProgramReadsTheSamePageAndTheTemporaryFileGoes)
{
    NPP_t& instance = instanceOf(kRedRect);
    EXPECT_TRUE(printFullPage(instance, "print-file=" + path("page.ps")));
    const std::string spool = m_directory.makeDirectory("spool");
    setenv("PRINT_CAPTURE", path("captured.ps").c_str(), 1);
    AdoptedProcesses adopted;
    EXPECT_TRUE(printFullPage(instance, std::string("print-command=") + PRINT_CAPTURE_PROGRAM + " print-tmpfile=" + spool
                                            + "/QEB_XXXXXX"));
    // Gone as soon as the print returns: the program holds it open.
    EXPECT_TRUE(entriesOf(spool).empty());
    // Waiting here also makes sure the program has finished its copy before the two files are
    // compared.
    EXPECT_EQ(std::vector<int>{0}, adopted.waitForAll());
    unsetenv("PRINT_CAPTURE");
    EXPECT_EQ(readFile(path("page.ps")), readFile(path("captured.ps")));
}

TEST_F(PloverPrint, NoShellReadsTheCommandOrTheFileName)
{
    NPP_t& instance = instanceOf(kRedRect);
    const std::string spool = m_directory.makeDirectory("spool");
    // A shell would create OUT in the working directory, so that has to be where the test looks
    // for it.
    ASSERT_EQ(0, chdir(m_directory.path().c_str()));
    struct Case {
        std::string options;
        int exitCode;
    };
    // Each case would create OUT if a shell read it. ${IFS} stands for a blank there, since a real
    // blank would end the option. 127 means that no program named literally "cat>OUT" could be
    // started; the other two run true with a temporary file of an odd but valid name.
    const Case cases[] = {
        {"print-command=cat>OUT print-tmpfile=" + spool + "/QEB_XXXXXX", 127},
        {"print-command=true print-tmpfile=" + spool + "/`touch${IFS}OUT`XXXXXX", 0},
        {"print-command=true print-tmpfile=" + spool + "/$(touch${IFS}OUT)XXXXXX", 0},
    };
    for (const Case& c : cases) {
        AdoptedProcesses adopted;
        EXPECT_TRUE(printFullPage(instance, c.options)) << c.options;
        EXPECT_EQ(std::vector<int>{c.exitCode}, adopted.waitForAll()) << c.options;
        EXPECT_FALSE(exists(path("OUT"))) << c.options;
        EXPECT_TRUE(entriesOf(spool).empty()) << c.options;
    }
    ASSERT_EQ(0, chdir("/"));
}

TEST_F(PloverPrint, AMissingProgramPrintsNothingAndTheViewerCarriesOn)
{
    NPP_t& instance = instanceOf(kRedRect);
    const std::string spool = m_directory.makeDirectory("spool");
    {
        AdoptedProcesses adopted;
        EXPECT_TRUE(printFullPage(instance, "print-command=no-such-print-program print-tmpfile=" + spool
                                                + "/QEB_XXXXXX"));
        // The print itself still answers true; the failure shows in the exit code of the process
        // that was to become the program.
        EXPECT_EQ(std::vector<int>{127}, adopted.waitForAll());
    }
    EXPECT_TRUE(entriesOf(spool).empty());
    // A template mkstemp refuses prints nothing and still answers true.
    EXPECT_TRUE(printFullPage(instance, "print-tmpfile=" + spool + "/no-pattern"));
    // The name lacks the six X characters mkstemp needs, so no file is made and no program is
    // started.
    EXPECT_TRUE(entriesOf(spool).empty());

    EXPECT_TRUE(printFullPage(instance, "print-file=" + path("after.ps")));
    EXPECT_NE(std::string::npos, readFile(path("after.ps")).find("showpage"));
}

TEST_F(PloverPrint, TheStartedProgramLeavesNoZombie)
{
    NPP_t& instance = instanceOf(kRedRect);
    const std::string spool = m_directory.makeDirectory("spool");
    EXPECT_TRUE(printFullPage(instance, "print-command=true print-tmpfile=" + spool + "/QEB_XXXXXX"));
    // The print waited for the process it started, which started the
    // program and ended: nothing of ours is left to wait for.
    int status = 0;
    // With WNOHANG a child still running would give 0 and a zombie its process id; -1 with ECHILD
    // means no child at all. No subreaper is set here, so the program itself does not count.
    EXPECT_EQ(-1, waitpid(-1, &status, WNOHANG));
    EXPECT_EQ(ECHILD, errno);
}

TEST_F(PloverPrint, AnOldGeckoGetsNoEmbeddedPrint)
{
    // Built in June 2003: Gecko 1.4.
    TestBrowser::setUserAgent("Mozilla/5.0 (X11; U; Linux i686) Gecko/20030624");
    NPP_t& instance = instanceOf(kRedRect);
    const std::pair<bool, std::string> printed = printEmbedded(instance);
    // The refusal comes before the first write, so the browser's page gets no half-finished
    // fragment.
    EXPECT_FALSE(printed.first);
    EXPECT_EQ("", printed.second);
}

TEST_F(PloverPrint, AnEmbeddedPrintSitsInsideTheBrowsersPage)
{
    NPP_t& instance = instanceOf(kRedRect);
    // Numbers in PostScript keep their point in a comma locale.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string it returned.
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    const std::pair<bool, std::string> printed = printEmbedded(instance);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_TRUE(printed.first);
    const std::string& text = printed.second;
    // 120 is the window's y plus its height, 20 + 100. The view is then printed at 0, 0, which
    // leaves the bare height of 100 in the inner matrix.
    EXPECT_EQ(0u, text.find("%------ Kelvo SVG [begin] ------\n"
                            "% got this: x=10 y=20 w=200 h=100 clip=(1 2 3 4)\n"
                            "gsave\n[1 0 0 -1 10 120] concat\n"
                            "gsave\n/DeviceRGB setcolorspace\n"
                            "[0.333333 0 0 -0.333333 0.000000 100.000000] concat\n"))
        << text.substr(0, 300);
    // The first grestore closes the last image, the second the gsave that framed the fragment.
    const std::string end = "~>\ngrestore\ngrestore\n%------ Kelvo SVG [end] ------\n";
    ASSERT_GE(text.size(), end.size());
    EXPECT_EQ(end, text.substr(text.size() - end.size()));
    EXPECT_EQ(std::string::npos, text.find("%%Page"));
    EXPECT_EQ(std::string::npos, text.find("showpage"));
}

TEST_F(PloverPrint, TheDocumentsResolutionSetsThePagesPixels)
{
    // A strip along the drawing's right edge, at 300 pixels an inch.
    NPP_t& instance = instanceOf("<?KelvoVistane resolution='300'?>"
                                 "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='400'>"
                                 "<rect x='390' y='0' width='10' height='20' fill='red'/></svg>");
    EXPECT_TRUE(printFullPage(instance, "print-file=" + path("fine.ps")));
    const std::string text = readFile(path("fine.ps"));
    EXPECT_NE(std::string::npos, text.find("[0.240000 0 0 -0.240000 0.000000 792.000000] concat\n"));
    int right = 0;
    // Finds each image by the dictionary that follows its matrix; the page's matrix is followed by
    // another "[" and does not match. rfind then steps back to the bracket, where [w 0 0 h x y]
    // gives the tile's size and place.
    for (size_t at = text.find("] concat\n<<"); at != std::string::npos; at = text.find("] concat\n<<", at + 1)) {
        const size_t start = text.rfind('[', at);
        int w = 0, h = 0, x = 0, y = 0;
        ASSERT_EQ(4, std::sscanf(text.c_str() + start, "[%d 0 0 %d %d %d]", &w, &h, &x, &y));
        // The strip touches the drawing's right edge, so the tile reaching furthest right should
        // end at the page's width in pixels.
        right = std::max(right, x + w);
    }
    // 612 points of 300 / 72 pixels, in single precision.
    EXPECT_EQ(2550, right);
}

} // namespace
