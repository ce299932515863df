// The plug-in in the test browser, on a private Xvfb at 24 bits: what the
// instance asks of the browser, as the browser's call log records it, a
// clean end after NP_Shutdown, the window's picture against svgrender's,
// printing as a browser asks for it, and the real context menu driven with
// XTEST from a client of the test's own.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "PngAgreement.h"
#include "testing/ContextMenuLayout.h"
#include "testing/GhostscriptRedBounds.h"
#include "testing/XvfbServer.h"

namespace {

// A file of the test data, or the file a full path names.
std::string fixture(const char* name)
{
    return name[0] == '/' ? name : std::string(PLOVER_HOST_TESTDATA) + "/" + name;
}

int countOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// svgrender's PNG and the window's picture, each over white, agree.
void expectPicturesAgree(const std::string& rendered, const std::string& shown)
{
    PngAgreement::Picture ours;
    PngAgreement::Picture window;
    ASSERT_TRUE(PngAgreement::load(rendered, PngAgreement::Backdrop::kWhite, ours));
    ASSERT_TRUE(PngAgreement::load(shown, PngAgreement::Backdrop::kWhite, window));
    const double share = PngAgreement::disagreement(ours, window);
    EXPECT_TRUE(PngAgreement::agree(share)) << share * 100 << " % of the pixels are off";
}

// The host's call log through a pipe of one page: the host gets no
// further ahead of what the test has read than the pipe holds, so the test
// can hold it at a point of its run (a little past a line it waited for)
// and act there, however fast the machine runs the host.
class PipedLog {
public:
    explicit PipedLog(const std::string& path)
    {
        if (mkfifo(path.c_str(), 0600) != 0)
            return;
        // Opened before the host opens it, without waiting for it; once the
        // host has had it open, its closing is the end of the log.
        m_fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
        if (m_fd >= 0 && fcntl(m_fd, F_SETPIPE_SZ, 4096) < 0) {
            close(m_fd);
            m_fd = -1;
        }
    }
    ~PipedLog()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    PipedLog(const PipedLog&) = delete;
    PipedLog& operator=(const PipedLog&) = delete;

    bool ready() const { return m_fd >= 0; }
    const std::string& text() const { return m_text; }
    // Reads until `part` shows at or after `from`; false when the log
    // ended first, or `alive` says the host ended without it.
    bool readUntil(const std::string& part, const std::function<bool()>& alive, std::size_t from = 0)
    {
        while (m_text.find(part, from) == std::string::npos) {
            if (m_ended || (!readSome() && !alive()))
                return m_text.find(part, from) != std::string::npos;
        }
        return true;
    }
    void readToEnd(const std::function<bool()>& alive)
    {
        while (!m_ended && (readSome() || alive())) {
        }
    }

private:
    // Reads a little of what has come (little, so that the host is held
    // close to where the test stopped reading); false when nothing came
    // while it waited.
    bool readSome()
    {
        pollfd wait{m_fd, POLLIN, 0};
        if (poll(&wait, 1, 100) <= 0)
            return false;
        char bytes[512];
        const ssize_t count = read(m_fd, bytes, sizeof bytes);
        if (count > 0)
            m_text.append(bytes, static_cast<std::size_t>(count));
        else if (count == 0)
            m_ended = true;
        return count > 0;
    }

    int m_fd = -1;
    std::string m_text;
    bool m_ended = false;
};

// A client of the test's own on the server.
using DisplayConnection = std::unique_ptr<Display, int (*)(Display*)>;

// The host's top-level window: the parent of the view window the host
// names in its log.
Window shellOf(Display* display, const std::string& log)
{
    const char kWindowLine[] = "NPP_SetWindow window=";
    const std::size_t at = log.find(kWindowLine);
    if (at == std::string::npos)
        return None;
    const Window view = std::stoul(log.substr(at + sizeof kWindowLine - 1));
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, view, &root, &parent, &children, &count))
        return None;
    if (children)
        XFree(children);
    return parent;
}

class PloverHost : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_server.name().empty());
        char folder[] = "/tmp/plover-hostXXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder));
        m_folder = folder;
    }
    void TearDown() override
    {
        if (m_child > 0) {
            kill(m_child, SIGTERM);
            waitpid(m_child, nullptr, 0);
        }
        if (!m_folder.empty())
            std::system(("rm -rf '" + m_folder + "'").c_str());
    }

    std::string path(const char* name) const { return m_folder + "/" + name; }
    std::string callLog() const
    {
        std::ifstream in(path("calls.log"));
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Starts the host on `document` with `options`, the plug-in's options
    // in its environment as a browser's user sets them.
    void launch(const char* document, std::vector<std::string> options, const std::string& pluginOptions)
    {
        std::vector<std::string> arguments = {PLOVER_HOST_PATH, "--log", path("calls.log")};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back(fixture(document));
        m_child = fork();
        if (m_child == 0) {
            setenv("DISPLAY", m_server.name().c_str(), 1);
            if (!m_home.empty())
                setenv("HOME", m_home.c_str(), 1);
            if (pluginOptions.empty())
                unsetenv("KELVO_SVG_OPTIONS");
            else
                setenv("KELVO_SVG_OPTIONS", pluginOptions.c_str(), 1);
            std::vector<char*> argv;
            for (std::string& argument : arguments)
                argv.push_back(&argument[0]);
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    // Waits for the host to end; answers its exit status and leaves its
    // call log in m_log.
    int finish()
    {
        waitForHost();
        m_log = callLog();
        return m_exitStatus;
    }
    void waitForHost()
    {
        if (m_child > 0) {
            int status = 0;
            if (waitpid(m_child, &status, 0) == m_child)
                m_exitStatus = exitStatusOf(status);
            m_child = -1;
        }
    }
    // Whether the host still runs; once it ended, its status is kept.
    bool hostRuns()
    {
        int status = 0;
        if (m_child <= 0)
            return false;
        if (waitpid(m_child, &status, WNOHANG) != m_child)
            return true;
        m_exitStatus = exitStatusOf(status);
        m_child = -1;
        return false;
    }
    // Waits for the host to end while reading its piped log to the end;
    // answers its exit status and leaves the log in m_log.
    int finish(PipedLog& log)
    {
        log.readToEnd(alive());
        waitForHost();
        m_log = log.text();
        return m_exitStatus;
    }
    std::function<bool()> alive()
    {
        return [this] { return hostRuns(); };
    }
    DisplayConnection connect() const
    {
        return DisplayConnection(XOpenDisplay(m_server.name().c_str()), &XCloseDisplay);
    }
    static int exitStatusOf(int status)
    {
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Runs another program on the test's display; answers its exit status.
    int runProgram(std::vector<std::string> arguments)
    {
        const pid_t child = fork();
        if (child == 0) {
            setenv("DISPLAY", m_server.name().c_str(), 1);
            std::vector<char*> argv;
            for (std::string& argument : arguments)
                argv.push_back(&argument[0]);
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        return waitpid(child, &status, 0) == child ? exitStatusOf(status) : -1;
    }
    // Runs the host until it has been idle for a while, or, told to exit
    // after its first paint, until that paint: a drawing slowed by a busy
    // machine may leave the host without news for longer than any idle
    // time, and the time-out still ends a host that never paints.
    int run(const char* document, std::vector<std::string> options, const std::string& pluginOptions = "")
    {
        const bool endsAtPaint = std::find(options.begin(), options.end(), "--exit-after-paint") != options.end();
        options.insert(options.begin(), {"--timeout", "60000"});
        if (!endsAtPaint)
            options.insert(options.begin(), {"--idle-exit", "3000"});
        launch(document, options, pluginOptions);
        return finish();
    }

    XvfbServer m_server{24, "640x480"};
    std::string m_folder;
    pid_t m_child = -1;
    // The host's exit status; -1 while unknown.
    int m_exitStatus = -1;
    std::string m_log;
    // The host's home folder (its preferences); the test's own when empty.
    std::string m_home;
};

TEST_F(PloverHost, AMissingImageNotifiedOnlyLetsTheDocumentStart)
{
    EXPECT_EQ(0, run("missing-image.svg", {"--missing", "notify"}));
    EXPECT_EQ(1, countOf(m_log, "NPN_GetURLNotify url=file://"));
    EXPECT_EQ(1, countOf(m_log, "/missing.png reason=1"));
    // The image never had a stream; the document started all the same.
    EXPECT_EQ(0, countOf(m_log, "NPP_NewStream url=file://" + fixture("missing.png")));
    EXPECT_EQ(1, countOf(m_log, "NPP_Destroy -> 0"));
    EXPECT_EQ(1, countOf(m_log, "NP_Shutdown -> 0"));
}

TEST_F(PloverHost, AMissingImageAsAnErrorStream)
{
    EXPECT_EQ(0, run("missing-image.svg", {"--missing", "error"}));
    EXPECT_EQ(1, countOf(m_log, "NPP_DestroyStream url=file://" + fixture("missing.png") + " reason=1"));
    EXPECT_EQ(1, countOf(m_log, "NP_Shutdown -> 0"));
}

// A document whose script asks the browser for something, and the lines
// the browser's log shows (each exactly once) or never shows.
struct RecordedCase {
    const char* what;
    const char* document;
    std::vector<std::string> options;
    std::vector<std::string> once;
    std::vector<std::string> never;
};

TEST_F(PloverHost, WhatScriptsAskOfTheBrowser)
{
    const char kOpera[] = "Opera/7.0 (X11; Linux i686; U) [en]";
    const RecordedCase cases[] = {
        {"a post without a type says its length and text/plain",
         "post.svg",
         {"--http"},
         {"NPN_PostURLNotify url=http://test.invalid/reply.txt target=(null) length=49 file=0 "
          "data=Content-Length: 5\\nContent-Type: text/plain\\n\\nhello\n",
          "NPN_Status answered true thanks\n"},
         {}},
        {"Opera is sent the bytes alone",
         "post.svg",
         {"--http", "--user-agent", kOpera},
         {"NPN_PostURLNotify url=http://test.invalid/reply.txt target=(null) length=5 file=0 data=hello\n",
          "NPN_Status answered true thanks\n"},
         {}},
        {"a type with a line break is not sent, and the script hears of the failure",
         "post-line-break.svg",
         {"--http"},
         {"NPN_Status answered false \n"},
         {"NPN_PostURL"}},
        {"two navigations at once give one load, of the second",
         "navigate-twice.svg",
         {"--mode", "full"},
         {"NPN_GetURL url=javascript:second();undefined target=_self\n"},
         {"first()"}},
        {"an embedded instance never hands the browser a script URL",
         "navigate-twice.svg",
         {"--mode", "embed"},
         {},
         {"NPN_GetURL "}},
    };
    for (const RecordedCase& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(0, run(test.document, test.options));
        for (const std::string& line : test.once)
            EXPECT_EQ(1, countOf(m_log, line)) << line << " in\n" << m_log;
        for (const std::string& part : test.never)
            EXPECT_EQ(0, countOf(m_log, part)) << part << " in\n" << m_log;
        EXPECT_EQ(1, countOf(m_log, "NP_Shutdown -> 0"));
    }
}

TEST_F(PloverHost, AnAbortedTransferDropsWhatTheBrowserStillSends)
{
    // The script's new source is no XML: the engine aborts its transfer at
    // the first piece, and this browser goes on writing the rest.
    EXPECT_EQ(0, run("reload-broken.svg", {"--http", "--chunk", "64", "--late-data"}));
    const std::string url = "url=http://test.invalid/broken.svg";
    EXPECT_EQ(1, countOf(m_log, "NPN_GetURLNotify " + url));
    EXPECT_EQ(1, countOf(m_log, "NPN_DestroyStream " + url + " reason=2\n"));
    // Every later piece was taken, and dropped: the request it was meant
    // for is gone (the address check would stop a write into it).
    struct stat file {};
    ASSERT_EQ(0, stat(fixture("broken.svg").c_str(), &file));
    const long last = (file.st_size - 1) / 64 * 64;
    const std::string lastPiece = "NPP_Write " + url + " offset=" + std::to_string(last) + " length="
                                  + std::to_string(file.st_size - last) + " -> "
                                  + std::to_string(file.st_size - last) + " (after NPN_DestroyStream)\n";
    EXPECT_EQ(1, countOf(m_log, lastPiece)) << m_log;
    EXPECT_EQ(1, countOf(m_log, "NPP_DestroyStream " + url + " reason=2 -> 0\n"));
    EXPECT_EQ(1, countOf(m_log, "NP_Shutdown -> 0"));
}

// The window's picture as another client captures it, against svgrender's
// PNG of the same file over white.
TEST_F(PloverHost, TheWindowShowsWhatTheRendererDraws)
{
    if (std::system("command -v import >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ImageMagick's import is not installed: the window cannot be captured";
    // The host and svgrender find the same fonts, whatever the machine
    // has installed.
    setenv("FONTCONFIG_FILE", TEST_FONTS_CONF, 1);
    // svgrender draws edges without gamma; the view draws them with the
    // preferences' anti-aliasing gamma, here the same.
    const std::string home = path("home");
    ASSERT_EQ(0, mkdir(home.c_str(), 0700));
    ASSERT_EQ(0, mkdir((home + "/.derizedi").c_str(), 0700));
    std::ofstream(home + "/.derizedi/preferences.txt") << "[RenderingOptions]\nAAGamma=1\n";
    for (const char* document : {"shape.svg", "gradient.svg", "text.svg", "opacity.svg", "viewbox.svg"}) {
        SCOPED_TRACE(document);
        const std::string rendered = path("rendered.png");
        ASSERT_EQ(0, runProgram({SVGRENDER_PATH, fixture(document), rendered, "400", "300"}));

        // The previous document's log would tell of a window that is gone.
        unlink(path("calls.log").c_str());
        m_home = home;
        launch(document, {"--size", "400x300", "--timeout", "120000"}, "");
        // The host logs its first full paint once the picture is on the
        // server; a host that ends first has failed.
        while (countOf(m_log = callLog(), "first full paint") == 0 && hostRuns())
            usleep(20000);
        ASSERT_EQ(1, countOf(m_log, "first full paint")) << m_log;
        const char kWindowLine[] = "NPP_SetWindow window=";
        std::string window;
        if (const std::size_t at = m_log.rfind(kWindowLine); at != std::string::npos) {
            const std::size_t from = at + sizeof kWindowLine - 1;
            window = m_log.substr(from, m_log.find(' ', from) - from);
        }
        const std::string captured = path("window.png");
        const int imported = window.empty() ? -1 : runProgram({"import", "-window", window, captured});
        kill(m_child, SIGTERM);
        EXPECT_EQ(0, finish());
        ASSERT_EQ(0, imported) << m_log;

        expectPicturesAgree(rendered, captured);
    }
}

TEST_F(PloverHost, ALongDrawingIsShownAsItGoesAndTheFirstFullPaintIsTheWholePicture)
{
    const std::string rendered = path("rendered.png");
    ASSERT_EQ(0, runProgram({SVGRENDER_PATH, fixture("long-drawing.svg"), rendered, "400", "300"}));
    // The plug-in shows the drawing at each look it takes (every 16
    // elements), however fast the machine draws.
    const std::string shot = path("shot.png");
    EXPECT_EQ(0, run("long-drawing.svg", {"--size", "400x300", "--exit-after-paint", "--screenshot", shot},
                     "draw-progress-interval=0"));
    const std::size_t full = m_log.find("first full paint");
    ASSERT_NE(std::string::npos, full) << m_log;
    // Each copy of the drawing in progress covers the window; none of them
    // counts as the first full paint, which is the update's copy of the
    // finished picture.
    EXPECT_GT(countOf(m_log.substr(0, full), "partial paint x=0 y=0 width=400 height=300\n"), 1) << m_log;
    EXPECT_EQ(0, countOf(m_log.substr(full), "partial paint"));
    EXPECT_EQ(1, countOf(m_log, "first full paint"));

    expectPicturesAgree(rendered, shot);
}

// The last byte written of the stream of `url` as the log records it.
long bytesWritten(const std::string& log, const std::string& url)
{
    long end = 0;
    const std::string line = "NPP_Write url=" + url + " offset=";
    for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) {
        const std::size_t offset = at + line.size();
        const std::size_t length = log.find(" length=", offset);
        if (length == std::string::npos)
            break;
        end = std::max(end, std::stol(log.substr(offset)) + std::stol(log.substr(length + 8)));
    }
    return end;
}

TEST_F(PloverHost, TheCloseButtonEndsTheHostWhileAStreamIsStillWritten)
{
    // 16-byte pieces of a document of some 200 KiB: thousands of steps.
    const std::string document = path("long-stream.svg");
    {
        std::ofstream out(document);
        out << "<svg xmlns='http://www.w3.org/2000/svg'>";
        for (int i = 0; i < 8000; ++i)
            out << "<rect width='1' height='1'/>";
        out << "</svg>";
    }
    struct stat file {};
    ASSERT_EQ(0, stat(document.c_str(), &file));
    PipedLog log(path("calls.log"));
    ASSERT_TRUE(log.ready());
    DisplayConnection display = connect();
    ASSERT_NE(nullptr, display);
    launch(document.c_str(), {"--chunk", "16", "--timeout", "120000"}, "");
    ASSERT_TRUE(log.readUntil("NPP_SetWindow window=", alive())) << log.text();
    const Window shell = shellOf(display.get(), log.text());
    ASSERT_NE(Window(None), shell);

    // The host gets no further into the stream than a page of log lines
    // before the window manager's close request comes.
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = shell;
    message.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(display.get(), shell, False, NoEventMask, &message);
    XSync(display.get(), False);

    EXPECT_EQ(0, finish(log));
    EXPECT_LT(bytesWritten(m_log, "file://" + document), long(file.st_size)) << "the stream was written first";
    EXPECT_EQ(1, countOf(m_log, "NPP_Destroy -> 0"));
    EXPECT_EQ(1, countOf(m_log, "NP_Shutdown -> 0"));
}

TEST_F(PloverHost, NewSizesQueuedWhileTheViewDrawsGiveOneDrawingAtTheLast)
{
    // 4000 squares inside the smallest size below: a drawing at any size
    // draws them all, and shows each look it takes (one every 16 squares).
    const std::string document = path("squares.svg");
    {
        std::ofstream out(document);
        out << "<svg xmlns='http://www.w3.org/2000/svg' width='100%' height='100%'>";
        for (int i = 0; i < 4000; ++i)
            out << "<rect x='" << i % 100 << "' y='" << i / 100 << "' width='1' height='1' fill='#" << std::hex
                << 0x100000 + i * 37 << std::dec << "'/>";
        out << "</svg>";
    }
    PipedLog log(path("calls.log"));
    ASSERT_TRUE(log.ready());
    DisplayConnection display = connect();
    ASSERT_NE(nullptr, display);
    launch(document.c_str(), {"--size", "400x300", "--chunk", "65536", "--timeout", "120000"},
           "draw-progress-interval=0");
    // The document's picture is copied once it is drawn.
    ASSERT_TRUE(log.readUntil("\npaint x=", alive())) << log.text();
    const Window shell = shellOf(display.get(), log.text());
    ASSERT_NE(Window(None), shell);

    // A new size is drawn whole at the next update, shown as it goes: how
    // many looks one drawing takes.
    XResizeWindow(display.get(), shell, 320, 220);
    XSync(display.get(), False);
    const std::string calibration = "partial paint x=0 y=0 width=320 height=220\n";
    ASSERT_TRUE(log.readUntil(calibration, alive())) << log.text();
    ASSERT_TRUE(log.readUntil("\npaint x=", alive(), log.text().find(calibration))) << log.text();
    const int looks = countOf(log.text(), calibration);
    ASSERT_GT(looks, 200);

    // Another; the host gets no further than a page of log lines into its
    // drawing before three more sizes come.
    XResizeWindow(display.get(), shell, 300, 200);
    XSync(display.get(), False);
    ASSERT_TRUE(log.readUntil("partial paint x=0 y=0 width=300 height=200\n", alive())) << log.text();
    const std::size_t held = log.text().size();
    XResizeWindow(display.get(), shell, 280, 180);
    XResizeWindow(display.get(), shell, 260, 160);
    XResizeWindow(display.get(), shell, 240, 140);
    XSync(display.get(), False);
    // No buffer is copied before something is drawn in it, so the first
    // copy that is not partial ends a drawing.
    ASSERT_TRUE(log.readUntil("\npaint x=", alive(), held)) << log.text();
    kill(m_child, SIGTERM);
    EXPECT_EQ(0, finish(log));

    const std::string after = m_log.substr(held);
    EXPECT_EQ(1, countOf(after, "NPP_SetWindow")) << after;
    EXPECT_EQ(1, countOf(after, " size=240x140 -> 0\n"));
    // One drawing at the last size, whole, shown look by look; none at
    // the sizes between; the one the new sizes came during given up.
    EXPECT_EQ(looks, countOf(m_log, "partial paint x=0 y=0 width=240 height=140\n"));
    EXPECT_EQ(0, countOf(m_log, "partial paint x=0 y=0 width=280 height=180\n"));
    EXPECT_EQ(0, countOf(m_log, "partial paint x=0 y=0 width=260 height=160\n"));
    EXPECT_LT(countOf(m_log, "partial paint x=0 y=0 width=300 height=200\n"), looks);
    // The picture is copied whole only once that drawing has ended.
    EXPECT_GT(after.find("\npaint x="), after.rfind("partial paint x=0 y=0 width=240 height=140\n"));
}

// The red rect of red-rect.svg, 400 x 300 user units, spans 100 to 300
// across and 50 to 150 down.

TEST_F(PloverHost, AFullPagePrintGoesToThePrintFileWithTheRectInPlace)
{
    const std::string page = path("page.ps");
    EXPECT_EQ(0, run("red-rect.svg", {"--mode", "full", "--print", "full", "--exit-after-paint"},
                     "print-file=" + page));
    EXPECT_EQ(1, countOf(m_log, "NPP_Print mode=full -> pluginPrinted=1"));
    std::ifstream in(page, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(0u, text.find("%!PS-Adobe-3.0\n"));
    EXPECT_EQ(1, countOf(text, "\n%%Creator: (Kelvo Vistane)\n"));
    EXPECT_EQ(1, countOf(text, "%%Page:"));
    EXPECT_EQ(1, countOf(text, "\n%%Page: 1 1\n"));
    EXPECT_EQ(1, countOf(text, "\nshowpage\n"));
    ASSERT_GE(text.size(), 6u);
    EXPECT_EQ("%%EOF\n", text.substr(text.size() - 6));
    // A full-page view prints at its size on screen, 90 pixels an inch:
    // 0.8 points a unit, from the page's top-left corner.
    const RedBounds red = renderedRed(page, path("page.ppm"));
    EXPECT_NEAR(80, red.left, 2);
    EXPECT_NEAR(240, red.right, 2);
    EXPECT_NEAR(40, red.top, 2);
    EXPECT_NEAR(120, red.bottom, 2);
}

TEST_F(PloverHost, AnEmbeddedPrintDrawsInsideTheBrowsersPageWhereTheWindowLies)
{
    const std::string page = path("page.ps");
    EXPECT_EQ(0, run("red-rect.svg", {"--print", "embed=" + page, "--exit-after-paint"}));
    EXPECT_EQ(1, countOf(m_log, "NPP_Print mode=embed window=36,36 400x300 -> "));
    EXPECT_EQ(0, countOf(m_log, "NPP_Print mode=embed window=36,36 400x300 -> 0 bytes"));
    std::ifstream in(page, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(1, countOf(text, "\n%------ Kelvo SVG [begin] ------\n"
                               "% got this: x=36 y=36 w=400 h=300 clip=(36 36 336 436)\n"
                               "gsave\n[1 0 0 -1 36 336] concat\n"));
    EXPECT_EQ(1, countOf(text, "~>\ngrestore\ngrestore\n%------ Kelvo SVG [end] ------\nshowpage\n"));
    // The host's page puts the window half an inch in from the top-left
    // corner, a point a unit.
    const RedBounds red = renderedRed(page, path("page.ppm"));
    EXPECT_NEAR(136, red.left, 2);
    EXPECT_NEAR(336, red.right, 2);
    EXPECT_NEAR(86, red.top, 2);
    EXPECT_NEAR(186, red.bottom, 2);
}

TEST_F(PloverHost, AnEmbeddedPrintUnderGecko14WritesNothing)
{
    const std::string page = path("page.ps");
    EXPECT_EQ(0, run("red-rect.svg", {"--print", "embed=" + page, "--exit-after-paint", "--user-agent",
                                      "Mozilla/5.0 (X11; U; Linux i686; rv:1.4) Gecko/20030624"}));
    EXPECT_EQ(1, countOf(m_log, "NPP_Print mode=embed window=36,36 400x300 -> 0 bytes"));
    std::ifstream in(page, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(0, countOf(text, "Kelvo"));
    EXPECT_EQ(-1, renderedRed(page, path("page.ppm")).right) << "red on an empty page";
}

// The host's window at the screen's origin (there is no window manager),
// driven by a client of the test's own.
class PloverHostWindow : public PloverHost {
protected:
    void SetUp() override
    {
        PloverHost::SetUp();
        if (HasFatalFailure())
            return;
        m_display = XOpenDisplay(m_server.name().c_str());
        ASSERT_NE(nullptr, m_display);
        // The host ends when the test says so, or at the latest after
        // two minutes, which ends every wait below.
        launch(m_shownDocument, {"--timeout", "120000"}, "");
        char resolved[PATH_MAX];
        ASSERT_NE(nullptr, realpath(fixture(m_shownDocument).c_str(), resolved));
        m_documentURL = std::string("file://") + resolved;
        // Shown: the rect's middle is red on the screen.
        ASSERT_TRUE(waitFor([&] { return rootPixel(200, 100) == 0xFF0000; })) << "the document never showed";
    }
    void TearDown() override
    {
        if (m_display)
            XCloseDisplay(m_display);
        PloverHost::TearDown();
    }

    // Waits while the host runs until `condition` holds; false when the
    // host ended first.
    template <typename Condition>
    bool waitFor(Condition condition)
    {
        while (!condition()) {
            if (!hostRuns())
                return condition();
            usleep(10000);
        }
        return true;
    }
    unsigned long rootPixel(int x, int y) const
    {
        XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), x, y, 1, 1, AllPlanes, ZPixmap);
        const unsigned long pixel = image ? XGetPixel(image, 0, 0) & 0xFFFFFF : 0;
        if (image)
            XDestroyImage(image);
        return pixel;
    }
    // Right-clicks the middle of the view and chooses the item of `action`
    // from the menu that pops up.
    void chooseFromMenu(const char* action)
    {
        XTestFakeMotionEvent(m_display, DefaultScreen(m_display), 200, 150, CurrentTime);
        XTestFakeButtonEvent(m_display, 3, True, CurrentTime);
        XSync(m_display, False);
        ASSERT_TRUE(waitFor([&] { return ContextMenuLayout::shownMenu(m_display) != 0; })) << "no menu";
        XTestFakeButtonEvent(m_display, 3, False, CurrentTime);
        XSync(m_display, False);
        const Window menu = ContextMenuLayout::shownMenu(m_display);
        int x = 0;
        int y = 0;
        std::string why;
        ASSERT_TRUE(waitFor([&] { return ContextMenuLayout::itemPoint(m_display, menu, action, x, y, why); }))
            << why;
        XTestFakeMotionEvent(m_display, DefaultScreen(m_display), x, y, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        XSync(m_display, False);
        ASSERT_TRUE(waitFor([&] { return ContextMenuLayout::shownMenu(m_display) == 0; })) << "the menu stays";
    }
    // Waits for the document's load event, which its script tells on the
    // status line as "loaded": input before it reaches no listener, and a
    // busy machine may show the picture well before it.
    bool waitForLoad()
    {
        return waitFor([&] { return callLog().find("NPN_Status loaded\n") != std::string::npos; });
    }
    // Ends the host as a user closing it would; its exit status.
    int close()
    {
        if (m_child > 0)
            kill(m_child, SIGTERM);
        return finish();
    }

    // The document shown: a red rect over (100, 50) to (300, 150).
    const char* m_shownDocument = "red-rect.svg";
    Display* m_display = nullptr;
    std::string m_documentURL;
};

TEST_F(PloverHostWindow, ViewSVGFromTheMenuAsksForTheDocumentInANewWindow)
{
    chooseFromMenu("ViewSVG");
    const std::string asked = "NPN_GetURL url=" + m_documentURL + " target=_new";
    EXPECT_TRUE(waitFor([&] { return callLog().find(asked) != std::string::npos; })) << asked;
    EXPECT_EQ(0, close());
    EXPECT_EQ(1, countOf(m_log, asked));
    EXPECT_EQ(1, countOf(m_log, "NP_Shutdown -> 0"));
}

TEST_F(PloverHostWindow, CopySVGFromTheMenuGivesAnotherClientTheDocument)
{
    chooseFromMenu("CopySVG");
    ASSERT_TRUE(waitFor([&] { return XGetSelectionOwner(m_display, XA_PRIMARY) != None; }));
    const Window requestor = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
    const Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
    const Atom property = XInternAtom(m_display, "PLOVER_PASTE", False);
    XConvertSelection(m_display, XA_PRIMARY, utf8, property, requestor, CurrentTime);
    XEvent reply{};
    ASSERT_TRUE(waitFor([&] {
        XSync(m_display, False);
        return XCheckTypedWindowEvent(m_display, requestor, SelectionNotify, &reply) == True;
    }));
    ASSERT_EQ(property, reply.xselection.property) << "the request was refused";
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ(Success, XGetWindowProperty(m_display, requestor, property, 0, 1 << 20, False, AnyPropertyType, &type,
                                          &format, &count, &after, &data));
    const std::string pasted(reinterpret_cast<char*>(data), count);
    XFree(data);
    EXPECT_EQ(utf8, type);
    EXPECT_EQ(8, format);
    EXPECT_EQ(0u, after);
    EXPECT_EQ(1, countOf(pasted, "<svg"));
    EXPECT_EQ(1, countOf(pasted, "<rect"));
    EXPECT_EQ(1, countOf(pasted, "fill=\"red\""));
    EXPECT_EQ(0, close());
}

TEST_F(PloverHostWindow, ClosingTheBrowserWithTheAboutBoxOpenEndsCleanly)
{
    chooseFromMenu("About");
    // The About box is a transient window of its own.
    const auto aboutShows = [&] {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count);
        bool shown = false;
        for (unsigned i = 0; i < count && !shown; ++i) {
            Window owner = 0;
            XWindowAttributes attributes{};
            shown = XGetTransientForHint(m_display, children[i], &owner)
                    && XGetWindowAttributes(m_display, children[i], &attributes)
                    && attributes.map_state == IsViewable;
        }
        if (children)
            XFree(children);
        return shown;
    };
    ASSERT_TRUE(waitFor(aboutShows)) << "no About box";
    // The instance, the plug-in and the engine end with the dialog open:
    // NPP_Destroy, NP_Shutdown and the plug-in's unload.
    EXPECT_EQ(0, close());
    EXPECT_EQ(1, countOf(m_log, "NPP_Destroy -> 0"));
    EXPECT_EQ(1, countOf(m_log, "NP_Shutdown -> 0"));
}

// Keys typed on the real keyboard, as the document's scripts hear them:
// the X event, the plug-in's translation, the view object's key calls and
// the drawing document's DOM events in one chain.
class PloverHostKeys : public PloverHostWindow {
protected:
    PloverHostKeys() { m_shownDocument = "keys.svg"; }

    // Presses the keys in order and lets them go in reverse order.
    void type(const std::vector<KeySym>& keys)
    {
        for (KeySym key : keys)
            XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, key), True, CurrentTime);
        for (auto key = keys.rbegin(); key != keys.rend(); ++key)
            XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, *key), False, CurrentTime);
        XSync(m_display, False);
    }
};

TEST_F(PloverHostKeys, EveryKeyGoesDownAndUpAroundTheCharactersItTypes)
{
    struct Stroke {
        const char* what;
        std::vector<KeySym> keys;
        const char* heard;
    };
    const Stroke strokes[] = {
        // Keys without a code of their own go down and up with code 0.
        {"a", {XK_a}, "down 0, press 97, up 0"},
        {"Return", {XK_Return}, "down 0, press 13, up 0"},
        {"Escape", {XK_Escape}, "down 0, press 27, up 0"},
        {"A", {XK_Shift_L, XK_a}, "down 16, down 65, press 65, up 65, up 16"},
        {"5", {XK_5}, "down 53, press 53, up 53"},
        // Keys that type nothing are still heard going down and up.
        {"Left", {XK_Left}, "down 37, up 37"},
        {"Shift", {XK_Shift_L}, "down 16, up 16"},
    };
    ASSERT_TRUE(waitForLoad()) << callLog();
    // Keys reach the element under the pointer.
    XTestFakeMotionEvent(m_display, DefaultScreen(m_display), 200, 100, CurrentTime);
    std::string heard;
    for (const Stroke& stroke : strokes) {
        SCOPED_TRACE(stroke.what);
        for (KeySym key : stroke.keys)
            ASSERT_NE(0, XKeysymToKeycode(m_display, key)) << "the server has no key for keysym " << key;
        type(stroke.keys);
        heard += (heard.empty() ? "" : ", ") + std::string(stroke.heard);
        const std::string status = "NPN_Status " + heard + "\n";
        EXPECT_TRUE(waitFor([&] { return callLog().find(status) != std::string::npos; }))
            << status << "in\n" << callLog();
    }
    EXPECT_EQ(0, close());
}

// Focus as the document's scripts hear it while the pointer and the focus
// move: the X focus and crossing events, the plug-in's keyboard focus, the
// view object's focus calls and the drawing document's DOM focus events.
class PloverHostFocus : public PloverHostWindow {
protected:
    PloverHostFocus() { m_shownDocument = "focus.svg"; }

    // What the document's script has heard so far, empty before anything.
    std::string heard()
    {
        const std::string log = callLog();
        const std::string mark = "NPN_Status focus: ";
        const std::size_t at = log.rfind(mark);
        if (at == std::string::npos)
            return std::string();
        return log.substr(at + mark.size(), log.find('\n', at) - at - mark.size());
    }
    void pointTo(int x, int y)
    {
        XTestFakeMotionEvent(m_display, DefaultScreen(m_display), x, y, CurrentTime);
        XSync(m_display, False);
    }
};

TEST_F(PloverHostFocus, FocusComesBeforeItGoesAndEachChangeIsHeardOnce)
{
    const int kOutside = 600;
    struct Step {
        const char* what;
        std::function<void()> act;
        // All the script has heard once the step is done.
        const char* heard;
    };
    const Step steps[] = {
        {"the keyboard follows the pointer, which is away",
         [&] {
             pointTo(kOutside, kOutside);
             XSetInputFocus(m_display, PointerRoot, RevertToPointerRoot, CurrentTime);
             XSync(m_display, False);
         },
         ""},
        {"the pointer brings the keyboard into the window, beside the rect", [&] { pointTo(350, 250); }, ""},
        {"the pointer brings the focus to the rect", [&] { pointTo(200, 100); }, "in"},
        {"a click sets the focus on the window, which had it already",
         [&] {
             XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
             XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
             XSync(m_display, False);
         },
         "in"},
        {"the pointer leaves the rect", [&] { pointTo(350, 250); }, "in, out"},
        {"and comes back", [&] { pointTo(200, 100); }, "in, out, in"},
        {"the pointer leaves the window, which keeps the focus", [&] { pointTo(kOutside, kOutside); },
         "in, out, in, out"},
        {"the focus goes elsewhere",
         [&] {
             XSetInputFocus(m_display, None, RevertToNone, CurrentTime);
             XSync(m_display, False);
         },
         "in, out, in, out"},
        {"without focus the rect hears nothing of the pointer", [&] { pointTo(200, 100); }, "in, out, in, out"},
        {"the focus follows the pointer, which is on the rect",
         [&] {
             XSetInputFocus(m_display, PointerRoot, RevertToPointerRoot, CurrentTime);
             XSync(m_display, False);
         },
         "in, out, in, out, in"},
    };
    ASSERT_TRUE(waitForLoad()) << callLog();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_TRUE(waitFor([&] { return heard() == step.heard; })) << "heard " << heard();
    }
    // The animation that focus coming in began shows.
    EXPECT_TRUE(waitFor([&] { return rootPixel(200, 100) == 0x0000FF; }));
    EXPECT_EQ(0, close());
}

} // namespace
