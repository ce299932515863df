// The instance's browser services with the real engine: requests the
// engine makes reach the browser with the instance's records as their
// data, streams and notifications complete them, posts send their header,
// navigation waits for the Xt timer, and captions, titles, properties and
// message boxes reach the browser or standard error.
#include <gtest/gtest.h>

#include <X11/Intrinsic.h>
#include <X11/Shell.h>
#include <X11/StringDefs.h>
#include <X11/Xutil.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BaseDataSink.h"
#include "PluginPeer.h"
#include "SVGPlugin.h"
#include "URLRequest.h"
#include "XtVistane.h"
#include "testing/PloverTestSupport.h"
#include "testing/XvfbServer.h"

namespace {

// One recorded call. The lambdas in recordingBrowser() fill the fields their function has and
// leave the rest empty, null or -1; body holds posted bytes for PostURLNotify and the text for
// Status.
struct BrowserCall {
    std::string name;
    std::string url;
    std::string target;
    std::string body;
    // The pointer the instance handed over as notify data. Tests give it back in
    // NPStream::notifyData or to urlNotify(), which is how the instance finds the request again.
    void* datum = nullptr;
    NPStream* stream = nullptr;
    int reason = -1;
};

// Global because the browser table holds plain function pointers, so its lambdas cannot capture
// the fixture. SetUp() empties it.
std::vector<BrowserCall> g_calls;
// Set this before makeInstance(), where the agent is probed; a later change comes too late for
// that probe. SetUp() puts the Gecko agent back.
std::string g_userAgent;

// Keeps a null argument distinguishable from an empty one: a null target is recorded as "(null)",
// an empty target as "".
std::string textOr(const char* text, const char* fallback)
{
    return text ? text : fallback;
}

// A browser that records what the instance asks of it and does nothing.
NPNetscapeFuncs recordingBrowser()
{
    NPNetscapeFuncs table;
    // Entries not assigned below stay null, so an instance that called one of them would crash
    // instead of passing unrecorded.
    std::memset(&table, 0, sizeof table);
    table.size = sizeof table;
    table.version = 13;
    table.uagent = [](NPP) { return g_userAgent.c_str(); };
    table.geturl = [](NPP, const char* url, const char* target) {
        g_calls.push_back({"GetURL", textOr(url, "(null)"), textOr(target, "(null)"), "", nullptr, nullptr, -1});
        return NPError(NPERR_NO_ERROR);
    };
    table.geturlnotify = [](NPP, const char* url, const char* target, void* datum) {
        g_calls.push_back({"GetURLNotify", textOr(url, "(null)"), textOr(target, "(null)"), "", datum, nullptr, -1});
        return NPError(NPERR_NO_ERROR);
    };
    table.posturlnotify = [](NPP, const char* url, const char* target, uint32_t length, const char* buffer, NPBool,
                             void* datum) {
        // The body is built from pointer and length, since a compressed post may contain zero
        // bytes and need not end in one.
        g_calls.push_back(
            {"PostURLNotify", textOr(url, "(null)"), textOr(target, "(null)"), std::string(buffer, length), datum,
             nullptr, -1});
        return NPError(NPERR_NO_ERROR);
    };
    table.destroystream = [](NPP, NPStream* stream, NPReason reason) {
        g_calls.push_back({"DestroyStream", "", "", "", nullptr, stream, reason});
        return NPError(NPERR_NO_ERROR);
    };
    table.status = [](NPP, const char* text) {
        g_calls.push_back({"Status", "", "", textOr(text, "(null)"), nullptr, nullptr, -1});
    };
    table.memalloc = [](uint32_t size) { return std::malloc(size); };
    table.memfree = [](void* block) { std::free(block); };
    return table;
}

// Returns copies in call order, so a result stays valid and unchanged while later calls make
// g_calls grow.
std::vector<BrowserCall> callsNamed(const std::string& name)
{
    std::vector<BrowserCall> found;
    for (const BrowserCall& call : g_calls) {
        if (call.name == name)
            found.push_back(call);
    }
    return found;
}

// Gives "" both when no status was set and when the last one was empty; tests that must tell these
// apart count callsNamed("Status") instead.
std::string lastStatus()
{
    const std::vector<BrowserCall> statuses = callsNamed("Status");
    return statuses.empty() ? "" : statuses.back().body;
}

const char kGecko15[] = "Mozilla/5.0 (X11; Linux x86_64) Gecko/20031007";

// A document whose onload runs `script` (the helper `report` sets the
// status from a completed request).
std::string documentRunning(const std::string& script)
{
    // CDATA lets the script contain characters such as < and & without escaping. A request that
    // succeeds with the content body makes report() set the status to "true|body", which
    // lastStatus() then returns.
    return "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30' onload='go()'>"
           "<script type='text/ecmascript'><![CDATA["
           "function report(s) { status = s.success + '|' + s.content; }"
           "function go() { " +
           script + " }]]></script></svg>";
}

// An X display of the test's own with an Xt application: widgets for the
// browser's windows().
class XtBrowserWindows {
public:
    // When the server has no name or the display cannot be opened, m_display stays null and
    // ready() is false. Tests check ready() before makeView(), which needs the display.
    XtBrowserWindows() : m_server(24)
    {
        XtToolkitInitialize();
        m_context = XtCreateApplicationContext();
        int argc = 0;
        m_display = m_server.name().empty()
                        ? nullptr
                        : XtOpenDisplay(m_context, m_server.name().c_str(), "host", "Host", nullptr, 0, &argc, nullptr);
    }
    // The order matters: widgets go before their display, and the display before its application
    // context. The X server itself stops after this body, when the member m_server is destroyed,
    // so the connection is still alive here.
    ~XtBrowserWindows()
    {
        if (m_shell)
            XtDestroyWidget(m_shell);
        if (m_display)
            XtCloseDisplay(m_display);
        XtDestroyApplicationContext(m_context);
    }
    bool ready() const { return m_display != nullptr; }

    // A realised widget `viewName` under a chain of named ancestors (the
    // first is the top-level shell).
    Widget makeView(const std::vector<const char*>& ancestors, const char* viewName = "view")
    {
        // Xt refuses to realise a shell of zero width or height, so the widgets get an explicit
        // size, the same one windowOf() reports.
        Arg size[2];
        XtSetArg(size[0], XtNwidth, 40);
        XtSetArg(size[1], XtNheight, 30);
        m_shell = XtAppCreateShell(ancestors[0], "Host", applicationShellWidgetClass, m_display, size, 2);
        Widget parent = m_shell;
        for (std::size_t i = 1; i < ancestors.size(); ++i)
            parent = XtCreateManagedWidget(ancestors[i], compositeWidgetClass, parent, size, 2);
        Widget view = XtCreateManagedWidget(viewName, widgetClass, parent, size, 2);
        // Realising creates the X windows. Before this XtWindow() has nothing to return, and
        // windowOf() would pass on a null window.
        XtRealizeWidget(m_shell);
        return view;
    }
    NPWindow windowOf(Widget view)
    {
        // The NPWindow points at this member through ws_info, so the struct lives as long as the
        // fixture's windows, not just for this call. A further call rewrites the same struct.
        m_info.type = 1;
        m_info.display = m_display;
        m_info.visual = DefaultVisual(m_display, DefaultScreen(m_display));
        m_info.colormap = DefaultColormap(m_display, DefaultScreen(m_display));
        m_info.depth = static_cast<unsigned>(DefaultDepth(m_display, DefaultScreen(m_display)));
        NPWindow window = {};
        window.window = reinterpret_cast<void*>(XtWindow(view));
        window.width = 40;
        window.height = 30;
        window.ws_info = &m_info;
        window.type = NPWindowTypeWindow;
        return window;
    }
    // Runs timers until `done` or a bound of rounds.
    template <typename Done>
    void runTimersUntil(Done done)
    {
        // XtAppProcessEvent() blocks until a timer fires, so one must be pending when this is
        // called. The bound of 200 rounds ends a loop whose timers keep firing without reaching
        // done; it cannot end a wait with no timer at all.
        for (int round = 0; round < 200 && !done(); ++round)
            XtAppProcessEvent(m_context, XtIMTimer);
    }
    Display* display() const { return m_display; }
    Widget shell() const { return m_shell; }

private:
    XvfbServer m_server;
    XtAppContext m_context = nullptr;
    Display* m_display = nullptr;
    Widget m_shell = nullptr;
    NPSetWindowCallbackStruct m_info{};
};

// Plays the browser around one instance. A test sets g_userAgent if it needs another browser,
// calls makeInstance(), usually loadPage(), then feeds streams, notifications or timers in and
// reads the outcome from g_calls. Script results come back as status texts.
class BrowserServices : public testing::Test {
protected:
    void SetUp() override
    {
        g_calls.clear();
        g_userAgent = kGecko15;
        m_browser = recordingBrowser();
    }
    void TearDown() override { endInstance(); }
    // Can be called repeatedly, since deleting null does nothing: a test may end its instance
    // early and TearDown() still runs afterwards. The instance goes while m_browser and
    // m_instance, whose addresses its peer received, still exist.
    void endInstance()
    {
        delete static_cast<Plugin*>(m_plugin);
        m_plugin = nullptr;
    }

    SVGPlugin* makeInstance(bool embedded = true)
    {
        // The peer starts as an unknown browser. Probing has to come before createPlugin(), so
        // that the instance is created with what the test's agent string says.
        PluginPeer peer = {&m_browser, &m_instance, kBrowserUnknown, 0, 0};
        probeUserAgentTypeAndVersion(peer);
        m_plugin = static_cast<SVGPlugin*>(Plugin::createPlugin(peer, embedded, nullptr));
        return m_plugin;
    }

    // Loads the document as the page's stream from http://test.invalid/
    // with scripts switched on; the document starts.
    void loadPage(const std::string& text)
    {
        NPStream page = {};
        page.url = "http://test.invalid/doc.svg";
        m_plugin->streamCreated(&page, nullptr, 0);
        // Scripts are enabled before the first data arrives, so the engine is ready when the
        // document's script elements and onload are reached.
        m_plugin->getVistane()->enableInternalECMAScriptEngine(SOM_STR("text/ecmascript"));
        // streamDataReady() takes a pointer to writable characters, hence the copy of the const
        // text.
        std::string data = text;
        m_plugin->streamDataReady(&page, 0, static_cast<int32_t>(data.size()), &data[0]);
        m_plugin->streamDestroyed(&page, NPRES_DONE);
        runQueue();
    }
    void runQueue()
    {
        // Several passes, so that actions queued while an earlier pass runs get their turn too.
        for (int i = 0; i < 4; ++i)
            m_plugin->getVistane()->processActionQueue();
    }

    // The browser's side of a whole stream for a request.
    void deliver(NPStream& stream, const char* type, std::string data, NPReason reason)
    {
        // The stream calls want writable buffers, which is why the type is copied here and data is
        // taken by value. The caller sets stream.notifyData first; without it the stream would not
        // be tied to a request.
        char mime[64];
        std::snprintf(mime, sizeof mime, "%s", type);
        m_plugin->streamCreated(&stream, mime, 0);
        m_plugin->streamDataReady(&stream, 0, static_cast<int32_t>(data.size()), &data[0]);
        m_plugin->streamDestroyed(&stream, reason);
    }

    // The display and widgets, made for the tests that need a window; they
    // outlive the instance.
    XtBrowserWindows& windows()
    {
        // Created on first use, so tests without a window do not start an X server.
        if (!m_windows)
            m_windows.reset(new XtBrowserWindows);
        return *m_windows;
    }

    // The top-level window's name as the window manager reads it.
    std::string windowName()
    {
        XTextProperty property{};
        // XGetWMName() returns zero when the window has no name. The text is read by nitems rather
        // than as a C string, and Xlib's buffer is released with XFree().
        if (!XGetWMName(windows().display(), XtWindow(windows().shell()), &property) || !property.value)
            return "";
        const std::string name(reinterpret_cast<const char*>(property.value), property.nitems);
        XFree(property.value);
        return name;
    }

    std::unique_ptr<XtBrowserWindows> m_windows;
    NPNetscapeFuncs m_browser;
    NPP_t m_instance = {nullptr, nullptr};
    SVGPlugin* m_plugin = nullptr;
};

// The normal life of a request: script call, GetURLNotify with a datum, a stream carrying that
// datum, then the callback. The relative URL is resolved against the page's, and the null target
// asks for the data as a stream instead of showing it in a frame.
TEST_F(BrowserServices, ARequestCompletesThroughItsStream)
{
    ASSERT_NE(nullptr, makeInstance());
    loadPage(documentRunning("getURL('data.txt', report);"));
    const std::vector<BrowserCall> loads = callsNamed("GetURLNotify");
    ASSERT_EQ(1u, loads.size());
    EXPECT_EQ("http://test.invalid/data.txt", loads[0].url);
    EXPECT_EQ("(null)", loads[0].target);
    ASSERT_NE(nullptr, loads[0].datum);

    NPStream stream = {};
    stream.url = "http://test.invalid/data.txt";
    stream.notifyData = loads[0].datum;
    deliver(stream, "text/plain", "body", NPRES_DONE);
    runQueue();
    EXPECT_EQ("true|body", lastStatus());
    // The stream is marked ended; whatever it still brings is dropped, and
    // the browser's notification for the ended record is ignored.
    EXPECT_EQ(reinterpret_cast<void*>(1), stream.notifyData);
    // Offset 4 continues exactly after the four bytes of body, so the data would fit if the stream
    // were still open. The unchanged status shows that the callback did not run with it.
    std::string late = "late";
    m_plugin->streamDataReady(&stream, 4, 4, &late[0]);
    m_plugin->urlNotify(stream.url, NPRES_DONE, loads[0].datum);
    runQueue();
    EXPECT_EQ("true|body", lastStatus());
}

TEST_F(BrowserServices, ANotificationWithoutAStreamFailsTheRequest)
{
    ASSERT_NE(nullptr, makeInstance());
    loadPage(documentRunning("getURL('missing.txt', report); getURL('late.txt', report);"));
    const std::vector<BrowserCall> loads = callsNamed("GetURLNotify");
    ASSERT_EQ(2u, loads.size());
    // A datum the instance never made is ignored.
    int stranger = 0;
    // The address of a local int stands for a foreign datum. The instance has to recognise its
    // records by comparing pointers, because reading this one as a URLRequest would go past the
    // int.
    m_plugin->urlNotify("http://test.invalid/x", NPRES_NETWORK_ERR, &stranger);
    m_plugin->urlNotify("http://test.invalid/missing.txt", NPRES_NETWORK_ERR, loads[0].datum);
    runQueue();
    // Just the start is compared: success must be false, while the content after the bar is left
    // open.
    EXPECT_EQ(0u, lastStatus().find("false|"));
    // Told twice, the ended record is not ended again.
    m_plugin->urlNotify("http://test.invalid/missing.txt", NPRES_NETWORK_ERR, loads[0].datum);
    // The second request is still open when the instance ends: its sink
    // is closed and its record freed (the leak check sees it).
}

// The agent picks the browser kind, call is the script to run, and sent is the expected post body,
// or its start when the content is compressed.
struct PostCase {
    const char* agent;
    const char* call;
    const char* sent;
};

// Shows that the header depends on the browser: the Gecko cases get Content-Length and
// Content-Type ahead of a blank line, the Opera case gets the bare body. The length counts the
// content alone, 5 for hello.
TEST_F(BrowserServices, PostsSendTheHeaderTheBrowserExpects)
{
    const PostCase cases[] = {
        {kGecko15, "postURL('post', 'hello', report);", "Content-Length: 5\nContent-Type: text/plain\n\nhello"},
        {"Opera/7.0 (X11; Linux i686)", "postURL('post', 'hello', report);", "hello"},
        {kGecko15, "postURL('post', 'hi', report, 'text/xml');", "Content-Length: 2\nContent-Type: text/xml\n\nhi"},
        // Kind 0 takes the encoding; the body is compressed, the header says so.
        {"Unknown/1.0", "postURL('post', 'hi', report, 'text/xml', 'deflate');",
         "Content-Length: 10\nContent-Type: text/xml\nContent-Encoding: deflate\n\n"},
    };
    for (const PostCase& test : cases) {
        SCOPED_TRACE(test.call);
        // The framework sets the fixture up once per test, so each case renews it by hand. SetUp()
        // also resets the agent, which is why the case's agent is assigned after it.
        TearDown();
        SetUp();
        g_userAgent = test.agent;
        ASSERT_NE(nullptr, makeInstance());
        loadPage(documentRunning(test.call));
        const std::vector<BrowserCall> posts = callsNamed("PostURLNotify");
        ASSERT_EQ(1u, posts.size());
        EXPECT_EQ("http://test.invalid/post", posts[0].url);
        EXPECT_EQ("(null)", posts[0].target);
        EXPECT_EQ(0u, posts[0].body.find(test.sent)) << posts[0].body;
        // The compressed bytes are checked by count alone. As a zlib stream, hi takes 2 bytes of
        // header, 4 of fixed-code data and 4 of checksum, which gives the 10 in Content-Length.
        if (std::strstr(test.sent, "deflate"))
            EXPECT_EQ(std::strlen(test.sent) + 10, posts[0].body.size());
        else
            EXPECT_EQ(test.sent, posts[0].body);
    }
}

// The request for data.txt is there to obtain a real sink whose failure shows up in the status.
// The posts are made directly on the instance, once with CR LF in the content type and once with a
// bare LF in the encoding, since either would start a new header line.
TEST_F(BrowserServices, APostWithALineBreakInItsHeaderIsNotSent)
{
    ASSERT_NE(nullptr, makeInstance());
    loadPage(documentRunning("getURL('data.txt', report);"));
    const std::vector<BrowserCall> loads = callsNamed("GetURLNotify");
    ASSERT_EQ(1u, loads.size());
    // The datum is the instance's own URLRequest record, valid while the request is open; the sink
    // is borrowed from it.
    BaseDataSink* sink = static_cast<URLRequest*>(loads[0].datum)->sink;
    const char body[] = "hello";
    m_plugin->postURL(SOM_STR("http://test.invalid/post"), SOMBinary_s{body, 5}, SOM_STR("a\r\nX: 1"), SOM_STR(),
                      sink);
    m_plugin->postURL(SOM_STR("http://test.invalid/post"), SOMBinary_s{body, 5}, SOM_STR("text/plain"),
                      SOM_STR("gzip\nX: 1"), sink);
    EXPECT_TRUE(callsNamed("PostURLNotify").empty());
    // The sink was told the transfer failed.
    runQueue();
    EXPECT_EQ(0u, lastStatus().find("false|"));
}

TEST_F(BrowserServices, AbortDestroysTheStreamAndLaterDataIsDropped)
{
    ASSERT_NE(nullptr, makeInstance());
    loadPage(documentRunning("getURL('data.txt', report);"));
    const std::vector<BrowserCall> loads = callsNamed("GetURLNotify");
    ASSERT_EQ(1u, loads.size());
    BaseDataSink* sink = static_cast<URLRequest*>(loads[0].datum)->sink;
    // Without a stream there is nothing to abort.
    m_plugin->abort(sink);
    EXPECT_TRUE(callsNamed("DestroyStream").empty());

    NPStream stream = {};
    stream.url = "http://test.invalid/data.txt";
    stream.notifyData = loads[0].datum;
    char mime[] = "text/plain";
    m_plugin->streamCreated(&stream, mime, 0);
    // abort() may drop the instance's reference to the sink, so the test holds one of its own
    // across the call.
    sink->addRef();
    m_plugin->abort(sink);
    sink->release();
    const std::vector<BrowserCall> destroyed = callsNamed("DestroyStream");
    ASSERT_EQ(1u, destroyed.size());
    EXPECT_EQ(&stream, destroyed[0].stream);
    EXPECT_EQ(NPRES_USER_BREAK, destroyed[0].reason);
    EXPECT_EQ(reinterpret_cast<void*>(1), stream.notifyData);
    // After an abort both stream fields hold the marker 1, so neither leads back to the ended
    // record when the browser makes the late calls below.
    EXPECT_EQ(reinterpret_cast<void*>(1), stream.pdata);
    std::string late = "late";
    m_plugin->streamDataReady(&stream, 0, 4, &late[0]);
    m_plugin->streamDestroyed(&stream, NPRES_USER_BREAK);
    m_plugin->urlNotify(stream.url, NPRES_USER_BREAK, loads[0].datum);
    runQueue();
    // An aborted request does not run its callback: report() would have left a status beginning
    // with true or false.
    EXPECT_EQ("", lastStatus());
}

// FullScreen is yes for the instance that is not embedded, and SupportsBinaryPost depends on the
// agent. An unknown name and a null name both give a null string, not an empty one.
TEST_F(BrowserServices, PropertiesFollowTheModeAndTheBrowser)
{
    struct Case {
        const char* agent;
        bool embedded;
        const char* fullScreen;
        const char* binaryPost;
    };
    const Case cases[] = {
        {kGecko15, true, "no", "no"},
        {"Opera/7.0", false, "yes", "no"},
        {"Mozilla/4.7 [en] (X11; U; Linux)", true, "no", "yes"},
        {"Konqueror/3.1", true, "no", "yes"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.agent);
        TearDown();
        SetUp();
        g_userAgent = test.agent;
        ASSERT_NE(nullptr, makeInstance(test.embedded));
        SOM_STR full = m_plugin->getProperty(SOM_STR("FullScreen"));
        SOM_STR binary = m_plugin->getProperty(SOM_STR("SupportsBinaryPost"));
        EXPECT_STREQ(test.fullScreen, full.getUTF8Str());
        EXPECT_STREQ(test.binaryPost, binary.getUTF8Str());
        EXPECT_TRUE(m_plugin->getProperty(SOM_STR("Other")).isNull());
        EXPECT_TRUE(m_plugin->getProperty(SOM_STR()).isNull());
    }
}

TEST_F(BrowserServices, MessageBoxesArePrinted)
{
    ASSERT_NE(nullptr, makeInstance());
    // Captures standard error from here on. The expected text has two lines for three calls: a
    // null title is replaced by the word message, and a null text prints nothing.
    PloverTest::StderrCapture capture;
    EXPECT_EQ(0, m_plugin->messageBox(1, SOM_STR(""), SOM_STR("Alert"), SOM_STR("hi")));
    EXPECT_EQ(0, m_plugin->messageBox(1, SOM_STR(""), SOM_STR(), SOM_STR("plain")));
    EXPECT_EQ(0, m_plugin->messageBox(1, SOM_STR(""), SOM_STR("Alert"), SOM_STR()));
    EXPECT_EQ("KelvoVistane Alert: hi\nKelvoVistane message: plain\n", capture.text());
}

// Counts the reports as well as matching them, so an error shown twice fails the test just as a
// missing one does.
TEST_F(BrowserServices, EachScriptErrorReachesTheScriptErrorBoxOnceWithItsLine)
{
    struct Case {
        const char* script;
        const char* onload;
        const char* report;
    } const cases[] = {
        // A script element's lines are the document's (its text starts on
        // line 2), and the report names the document.
        {"\nnull.x = 1;", "", "Line 3\ndoc.svg: TypeError: null has no properties"},
        {"\nvar = 1;", "", "Line 3\ndoc.svg: SyntaxError: "},
        {"\n\nthrow new Error('thrown');", "", "Line 4\ndoc.svg: Error: thrown"},
        // An attribute's code has lines of its own.
        {"", "noSuchFunction()", "Line 1\nReferenceError: noSuchFunction is not defined"},
        // The program runs with "script-timeout=500".
        {"while (true) {}", "", "Script stopped: it ran longer than its time limit"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.report);
        TearDown();
        SetUp();
        ASSERT_NE(nullptr, makeInstance());
        // Started after the instance is made, so what is counted comes from loading the document.
        PloverTest::StderrCapture capture;
        loadPage(std::string("<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30' onload='") +
                 test.onload + "'>\n<script type='text/ecmascript'>" + test.script + "</script></svg>");
        const std::string written = capture.text();
        EXPECT_EQ(1, PloverTest::occurrences(written, "KelvoVistane Script Error: ")) << written;
        EXPECT_EQ(1, PloverTest::occurrences(written, test.report)) << written;
    }
}

TEST_F(BrowserServices, StatusTextsReachTheStatusLine)
{
    ASSERT_NE(nullptr, makeInstance());
    m_plugin->setStatus(SOM_STR("one"));
    m_plugin->setDefaultStatus(SOM_STR());
    m_plugin->setToolTip(SOM_STR("tip"));
    const std::vector<BrowserCall> statuses = callsNamed("Status");
    // Three calls but two statuses: the tool tip does not go to the status line. The null default
    // status arrives as an empty text; a null pointer would have been recorded as "(null)".
    ASSERT_EQ(2u, statuses.size());
    EXPECT_EQ("one", statuses[0].body);
    EXPECT_EQ("", statuses[1].body);
}

// Follows one pending location through its replacements. GetURL must not be called from inside
// gotoLocation() or setWindow(), just from a timer, and the latest request replaces the ones
// before it.
TEST_F(BrowserServices, NavigationWaitsForTheTimerAndTheLastRequestWins)
{
    ASSERT_TRUE(windows().ready());
    ASSERT_NE(nullptr, makeInstance());
    // Before the first window there is no timer: the request waits.
    m_plugin->gotoLocation(SOM_STR("http://test.invalid/early"), SOM_STR(""));
    NPWindow window = windows().windowOf(windows().makeView({"top"}));
    m_plugin->setWindow(&window);
    EXPECT_TRUE(callsNamed("GetURL").empty());

    m_plugin->gotoLocation(SOM_STR("http://test.invalid/one"), SOM_STR("_blank"));
    m_plugin->gotoLocation(SOM_STR("http://test.invalid/two"), SOM_STR("frame"));
    EXPECT_TRUE(callsNamed("GetURL").empty());
    // Three locations were requested by now, early, one and two, yet a single GetURL follows, with
    // the URL and target of the last.
    windows().runTimersUntil([] { return !callsNamed("GetURL").empty(); });
    std::vector<BrowserCall> gets = callsNamed("GetURL");
    ASSERT_EQ(1u, gets.size());
    EXPECT_EQ("http://test.invalid/two", gets[0].url);
    EXPECT_EQ("frame", gets[0].target);

    // No target is the instance's own frame; an embedded instance never
    // hands the browser a script URL, and a null URL cancels.
    m_plugin->gotoLocation(SOM_STR("http://test.invalid/three"), SOM_STR());
    m_plugin->gotoLocation(SOM_STR(" JavaScript:alert(1)"), SOM_STR());
    // The script URL is recognised despite its leading space and mixed case. It is dropped without
    // replacing the pending request, so three is still loaded.
    windows().runTimersUntil([] { return callsNamed("GetURL").size() == 2; });
    gets = callsNamed("GetURL");
    ASSERT_EQ(2u, gets.size());
    EXPECT_EQ("http://test.invalid/three", gets[1].url);
    EXPECT_EQ("_self", gets[1].target);

    m_plugin->gotoLocation(SOM_STR("http://test.invalid/four"), SOM_STR());
    m_plugin->gotoLocation(SOM_STR(), SOM_STR());
    // A pending timer still fires; it finds nothing to do.
    m_plugin->gotoLocation(SOM_STR("http://test.invalid/five"), SOM_STR());
    m_plugin->gotoLocation(SOM_STR(), SOM_STR());
    // A do-nothing timer of 20 ms gives the two blocking calls below a second timer to return for,
    // besides the navigation's own. The count then stays at 2 because both locations were
    // cancelled.
    XtAppAddTimeOut(XtWidgetToApplicationContext(windows().shell()), 20, [](XtPointer, XtIntervalId*) {}, nullptr);
    XtAppProcessEvent(XtWidgetToApplicationContext(windows().shell()), XtIMTimer);
    XtAppProcessEvent(XtWidgetToApplicationContext(windows().shell()), XtIMTimer);
    EXPECT_EQ(2u, callsNamed("GetURL").size());
}

// The counterpart of the embedded case above: with the whole page as its own, the instance passes
// the script URL on unchanged.
TEST_F(BrowserServices, AScriptURLInAFullPageInstanceGoesToTheBrowser)
{
    ASSERT_TRUE(windows().ready());
    ASSERT_NE(nullptr, makeInstance(false));
    NPWindow window = windows().windowOf(windows().makeView({"top"}));
    m_plugin->setWindow(&window);
    m_plugin->gotoLocation(SOM_STR("javascript:f()"), SOM_STR());
    windows().runTimersUntil([] { return !callsNamed("GetURL").empty(); });
    ASSERT_EQ(1u, callsNamed("GetURL").size());
    EXPECT_EQ("javascript:f()", callsNamed("GetURL")[0].url);
}

TEST_F(BrowserServices, TitlesOfFullPageInstances)
{
    ASSERT_TRUE(windows().ready());
    // Embedded: nothing.
    ASSERT_NE(nullptr, makeInstance(true));
    NPWindow window = windows().windowOf(windows().makeView({"Navigator", "drawingArea"}));
    m_plugin->setWindow(&window);
    m_plugin->setTitle(SOM_STR("it's"));
    EXPECT_TRUE(g_calls.empty() || callsNamed("GetURL").empty());
    // Xt names a shell's window after the widget when no title is given, so Navigator here means
    // that the title was left alone.
    EXPECT_EQ("Navigator", windowName());
    endInstance();

    // Gecko 1.5: the page's script sets it.
    ASSERT_NE(nullptr, makeInstance(false));
    m_plugin->setWindow(&window);
    m_plugin->setTitle(SOM_STR("it's"));
    ASSERT_EQ(1u, callsNamed("GetURL").size());
    // The apostrophe is written as the octal escape \047 so that it cannot end the quoted string.
    // The closing undefined is the script's value; a string there would make the browser replace
    // the page with it.
    EXPECT_EQ("javascript:document.title='it\\047s';undefined", callsNamed("GetURL")[0].url);
    EXPECT_EQ("_self", callsNamed("GetURL")[0].target);
    endInstance();

    // Netscape 4: the main window named Navigator gets it.
    g_userAgent = "Mozilla/4.7 [en] (X11; U; Linux)";
    ASSERT_NE(nullptr, makeInstance(false));
    m_plugin->setWindow(&window);
    m_plugin->setTitle(SOM_STR("Drawing"));
    // From the view the walk meets one drawingArea and then Navigator, so the window is found and
    // renamed.
    EXPECT_EQ("Drawing", windowName());
}

TEST_F(BrowserServices, ATitleInsideAFrameStaysThere)
{
    ASSERT_TRUE(windows().ready());
    g_userAgent = "Mozilla/4.7 [en] (X11; U; Linux)";
    ASSERT_NE(nullptr, makeInstance(false));
    // From the view upwards the parents are drawingArea, frame, drawingArea, Navigator. The second
    // drawingArea stops the search one step before Navigator, so the window keeps its name.
    NPWindow window = windows().windowOf(windows().makeView({"Navigator", "drawingArea", "frame", "drawingArea"}));
    m_plugin->setWindow(&window);
    m_plugin->setTitle(SOM_STR("Drawing"));
    EXPECT_EQ("Navigator", windowName());
}

} // namespace
