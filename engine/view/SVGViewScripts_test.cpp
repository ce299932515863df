// Script evaluation through the view object: engines by script type, the
// report of script errors, event attributes and script timers, all with a
// recording host.
#include "SVGScriptableRenderer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "JSRuntime.h"
#include "RenderBindings.h"
#include "SVGDrawDocument.h"
#include "SVGWindowObject.h"
#include "StyleBindings.h"
#include "SVGBindings.h"
#include "ViewTestSupport.h"
#include "XPDOMBindings.h"
#include "XPUString.h"
#include "JSRuntime.h"

namespace {

using viewtest::HostCall;

// Runs scripts through a view and checks the outcome in three places: the window's status, which
// the scripts write, the recorded host calls, and standard error. The view picks an engine by
// script type, taken from the document's root unless a type is given, and may ask a loader for it.
// Timers are entries in the view's action queue, and their ids carry the queue token, so a test
// can look them up and run the queue at a chosen time. The order of setting up matters: an engine
// must be enabled before the load if the document's own scripts are to run.
const char kExtension[] = "xmlns:k='http://www.kelvo.com/svg10-extensions' ";

class ViewScriptsTest : public viewtest::ScriptedViewTest {
protected:
    void TearDown() override
    {
        // Some tests set this option in the process environment. Clearing it here also covers a
        // test that stopped at a failed assertion, so that its time limit does not reach the next
        // one.
        unsetenv("KELVO_SVG_OPTIONS");
        ViewTest::TearDown();
    }

    // A started view whose root carries the attributes, with the view's
    // own engine for the document's default type.
    SVGScriptableRenderer* scriptedView(const std::string& rootAttributes, const std::string& body = "")
    {
        SVGScriptableRenderer* view = makeListenedView();
        load(view, body, true, rootAttributes);
        // The default type is known only after the root has been read, so the engine is enabled
        // after the load. Tests whose script elements must run during the load enable it
        // themselves beforehand.
        view->enableInternalECMAScriptEngine(view->getDefaultScriptType());
        return view;
    }

    // Runs the script with the default type; answers the window's status.
    static std::string run(SVGScriptableRenderer* view, const char* script)
    {
        view->evaluateScript(XPString(script));
        const XPString status = view->getWindow()->getStatus();
        // The status is null until a script sets it. It gets a text of its own, because a
        // std::string cannot be made from a null pointer. A script that leaves the status alone
        // answers the one from before.
        return status.isNull() ? "<null>" : status.c_str();
    }
};

// The type is contentScriptType, or text/ecmascript without it, and a scriptImplementation in the
// extension namespace is added after a semicolon.
TEST_F(ViewScriptsTest, TheDefaultTypeComesFromTheRootElement)
{
    struct Case {
        std::string attributes;
        const char* type;
    } const cases[] = {
        {"", "text/ecmascript"},
        {"contentScriptType='text/javascript'", "text/javascript"},
        {std::string(kExtension) + "contentScriptType='text/javascript' k:scriptImplementation='Kelvo'",
         "text/javascript; Kelvo"},
        {std::string(kExtension) + "k:scriptImplementation='Kelvo'", "text/ecmascript; Kelvo"},
    };
    for (const Case& c : cases) {
        SVGScriptableRenderer* view = makeView();
        EXPECT_EQ("text/ecmascript", std::string(view->getDefaultScriptType().c_str()));
        load(view, "", true, c.attributes);
        EXPECT_EQ(c.type, std::string(view->getDefaultScriptType().c_str())) << c.attributes;
    }
}

// The type is refused quietly when it has a slash, since it could be a type some other engine
// knows. Without one it is reported in the status line together with a suggestion.
TEST_F(ViewScriptsTest, ATypeNoEngineServesRunsNothingAndWithoutASlashSaysSo)
{
    int caption = 0;
    for (const char* type : {"tcl", "text/tcl"}) {
        SCOPED_TRACE(type);
        host->calls.clear();
        SVGScriptableRenderer* view = makeListenedView();
        view->setCaptionSupport(host->make<CaptionSupport>(viewtest::kCaptionSupport, &caption));
        view->setScriptEngineLoader(host->make<ScriptEngineLoader>(viewtest::kScriptEngineLoader));
        load(view, "", true, std::string("contentScriptType='") + type + "'");
        // An engine that would run the script under another type.
        view->enableInternalECMAScriptEngine(XPString("text/ecmascript"));
        // The load may already have asked the loader. Clearing the record leaves the request made
        // by the evaluation below.
        host->calls.clear();
        EXPECT_FALSE(view->evalScript(0, false, XPString(""), XPString("status = 'ran';")));
        // The status is still null, so the script was not handed to the ecmascript engine that is
        // present.
        EXPECT_TRUE(view->getWindow()->getStatus().isNull());
        // The loader was asked for the type first.
        const std::vector<HostCall> asked = host->callsOf("loadScriptEngine");
        // The view asks once and does not try again within the same evaluation.
        ASSERT_EQ(1u, asked.size());
        EXPECT_EQ(type, asked[0].texts.at(0));
        const std::vector<HostCall> shown = host->callsOf("setDefaultStatus");
        if (std::strchr(type, '/')) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_EQ(1u, shown.size());
            EXPECT_EQ("Invalid script type: 'tcl', try 'text/javascript'", shown[0].texts.at(0));
            EXPECT_EQ(10u, view->getDefaultStatusPriority());
        }
    }
}

TEST_F(ViewScriptsTest, TheLoaderSwitchesOnOneSharedEngineForTheTypesItAccepts)
{
    SVGScriptableRenderer* view = makeListenedView();
    view->setScriptEngineLoader(host->make<ScriptEngineLoader>(viewtest::kScriptEngineLoader));
    // The host returns nothing here. It answers by enabling the engine on the view during the
    // call, and the view then finds it in its own table. The view is captured as a pointer and
    // must outlive the host's use of this answer.
    host->answer("loadScriptEngine", [view](const HostCall& call, SOMVariant_s*) {
        const std::string type = call.texts.at(0);
        if (type == "text/ecmascript" || type == "text/javascript")
            view->enableInternalECMAScriptEngine(XPString(type.c_str()));
    });
    load(view, "");
    ScriptEngine* ecmascript = view->getScriptEngine(XPString("text/ecmascript"));
    ASSERT_NE(nullptr, ecmascript);
    ScriptEngine* javascript = view->getScriptEngine(XPString("text/javascript"));
    // Both types lead to the same engine object, which is why a variable set under one type can be
    // read under the other.
    EXPECT_EQ(ecmascript, javascript);
    // Asked once a type: the table answers from then on.
    EXPECT_EQ(2u, host->callsOf("loadScriptEngine").size());
    // Enabling a type that is already in the table returns the engine there, without asking the
    // loader.
    EXPECT_EQ(ecmascript, view->enableInternalECMAScriptEngine(XPString("text/javascript")));
    EXPECT_EQ(2u, host->callsOf("loadScriptEngine").size());
    // The window is every script's scope, whichever type runs it.
    EXPECT_EQ("1", run(view, "var shared = 1; status = String(window.shared);"));
    EXPECT_TRUE(view->evalScript(0, false, XPString("text/javascript"), XPString("status = 'js' + shared;")));
    EXPECT_EQ("js1", std::string(view->getWindow()->getStatus().c_str()));
}

// Errors go to a message box when the view has one and to standard error otherwise, so the tests
// choose between the two when they build the view.
class ScriptErrorTest : public ViewScriptsTest {
protected:
    SVGScriptableRenderer* reportingView(bool withMessageBox, const char* implementation = "Kelvo")
    {
        // The implementation name becomes part of the default script type, for instance
        // "text/ecmascript; Kelvo", and evaluateScript runs its text under that type.
        SVGScriptableRenderer* view =
            scriptedView(std::string(kExtension) + "k:scriptImplementation='" + implementation + "'");
        if (withMessageBox)
            view->setMessageBoxSupport(host->make<MessageBoxSupport>(viewtest::kMessageBoxSupport));
        return view;
    }
};

TEST_F(ScriptErrorTest, AnErrorShowsTheScriptErrorBoxWithItsLine)
{
    SVGScriptableRenderer* view = reportingView(true);
    host->calls.clear();
    // The failure ends with the script: the caller goes on.
    EXPECT_TRUE(view->evaluateScript(XPString("var a = 1;\nvar b = 2;\nnoSuchFunction();")));
    std::vector<HostCall> boxes = host->callsOf("messageBox");
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(0x10003, boxes[0].numbers.at(0));
    EXPECT_EQ("Script Error", boxes[0].texts.at(1));
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix. The failing call is on the third line of the script.
    EXPECT_EQ(0u, boxes[0].texts.at(2).rfind("Line 3\n", 0)) << boxes[0].texts.at(2);
    EXPECT_NE(std::string::npos, boxes[0].texts.at(2).find("noSuchFunction"));

    // Line 0: the message alone, as written.
    view->onInternalScriptError(0, XPString("stopped %s%n"));
    boxes = host->callsOf("messageBox");
    // The record was not cleared in between, so the new box is the second one.
    ASSERT_EQ(2u, boxes.size());
    // The percent signs must come through untouched: the message is text to show and not a format.
    EXPECT_EQ("stopped %s%n", boxes[1].texts.at(2));
}

TEST_F(ScriptErrorTest, AScriptElementsErrorsSayTheDocumentsLineAndName)
{
    SVGScriptableRenderer* view = makeListenedView();
    // The box, the engine and the address are all set before the load, since the first error
    // happens while the document is being loaded.
    view->setMessageBoxSupport(host->make<MessageBoxSupport>(viewtest::kMessageBoxSupport));
    view->enableInternalECMAScriptEngine(XPString("text/ecmascript"));
    // The last part of the address, errors.svg, is the name put in front of the messages.
    view->setDocumentURL(XPString("file:///tmp/pictures/errors.svg"));
    host->calls.clear();
    // The root's start tag is line 1.
    load(view,
         "\n<rect/>\n"
         "<script><![CDATA[\n"
         "var a = 1;\n"
         "noSuchFunction();\n"
         "]]></script><!-- two\nlines -->\n"
         "<script\n>\n"
         "  function f() { null.x = 1; }\n"
         "</script>\n");
    // A function fails on the line of the document it is written on,
    // wherever it is called from.
    view->evaluateScript(XPString("f();"));
    const std::vector<HostCall> boxes = host->callsOf("messageBox");
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ("Script Error", boxes[0].texts.at(1));
    EXPECT_EQ("Line 5\nerrors.svg: ReferenceError: noSuchFunction is not defined", boxes[0].texts.at(2));
    // Only the beginning is compared, which leaves the wording after "TypeError: " to the engine.
    EXPECT_EQ(0u, boxes[1].texts.at(2).rfind("Line 10\nerrors.svg: TypeError: ", 0)) << boxes[1].texts.at(2);

    // Without a message box the name goes before the message in the line.
    view->setMessageBoxSupport(nullptr);
    testing::internal::CaptureStderr();
    view->evaluateScript(XPString("f();"));
    EXPECT_EQ(0u, testing::internal::GetCapturedStderr().rfind(
                      "Vistane: JavaScript Error: line=10 errors.svg: TypeError: ", 0));
}

TEST_F(ScriptErrorTest, WithoutAMessageBoxAnErrorIsOneLineOnStandardError)
{
    SVGScriptableRenderer* view = reportingView(false);
    testing::internal::CaptureStderr();
    view->evaluateScript(XPString("\n\nthrow new Error('third %s%n line');"));
    const std::string written = testing::internal::GetCapturedStderr();
    // The whole output is compared, so a second report or an extra line would fail here. The
    // percent signs must appear as written.
    EXPECT_EQ("Vistane: JavaScript Error: line=3 Error: third %s%n line\n", written);
}

// The implementation named in the type must not change how errors are reported: one box with the
// right line, whichever name was given.
TEST_F(ScriptErrorTest, EveryTypeReportsEachErrorOnce)
{
    for (const char* implementation : {"", "Other"}) {
        SCOPED_TRACE(implementation);
        SVGScriptableRenderer* view = reportingView(true, implementation);
        host->calls.clear();
        view->evaluateScript(XPString("\nnull.x = 1;"));
        const std::vector<HostCall> boxes = host->callsOf("messageBox");
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ(0u, boxes[0].texts.at(2).rfind("Line 2\n", 0)) << boxes[0].texts.at(2);
        // The engine goes on running later scripts.
        EXPECT_EQ("ran", run(view, "status = 'ran';"));
    }
}

TEST_F(ViewScriptsTest, AFailingScriptElementStopsNeitherTheOthersNorTheStart)
{
    SVGScriptableRenderer* view = makeListenedView();
    // Enabled before the load, so that the script elements and the onload attribute find an
    // engine.
    view->enableInternalECMAScriptEngine(XPString("text/ecmascript"));
    load(view, "<script>noSuchFunction();</script><script>status = 'second';</script>", true,
         "onload=\"status += ' loaded';\"");
    // The text also shows the order: the second element sets the status, and onload, which runs
    // after both elements, adds to it.
    EXPECT_EQ("second loaded", std::string(view->getWindow()->getStatus().c_str()));
}

TEST_F(ViewScriptsTest, AScriptElementsSeekWaitsForTheTimelineToBegin)
{
    // Zero means the bindings were installed. The script needs them for the animation calls on the
    // root element.
    ASSERT_EQ(0u, RenderInstallBindings());
    SVGScriptableRenderer* view = makeListenedView();
    view->enableInternalECMAScriptEngine(XPString("text/ecmascript"));
    // Paused so that the time read after the start is exactly the seek.
    load(view, "<script>var svg = document.documentElement; svg.pauseAnimations(); "
               "svg.setCurrentTime(2); status = svg.getCurrentTime();</script>");
    // While the document is still loading the seek has been noted but not applied, so the script
    // reads 0 right after asking for 2.
    EXPECT_EQ("0", std::string(view->getWindow()->getStatus().c_str()));
    EXPECT_EQ("2", run(view, "status = document.documentElement.getCurrentTime();"));
}

// The event is visible as evt only while the handler runs: it is null before the click and null
// again after it, both as a bare name and as a property of the window.
TEST_F(ViewScriptsTest, AnEventAttributeRunsWithItsEventAsEvt)
{
    SVGScriptableRenderer* view =
        scriptedView("", "<rect x='10' y='10' width='50' height='50' fill='red' "
                         "onclick=\"evt.target.setAttribute('fill', 'blue'); "
                         "status = evt.type + ':' + (window.evt === evt);\"/>");
    EXPECT_EQ(nullptr, view->getEvtObject());
    view->processMouseEvent(20, 20, SVGScriptableRenderer::MOUSE_DOWN, SVGScriptableRenderer::MODIFIER_LEFT, 0);
    // Press and release at the same point inside the rectangle make the click.
    view->processMouseEvent(20, 20, SVGScriptableRenderer::MOUSE_UP, 0, 0);
    EXPECT_EQ("click:true", std::string(view->getWindow()->getStatus().c_str()));
    EXPECT_EQ(nullptr, view->getEvtObject());
    EXPECT_EQ("null:null", run(view, "status = String(evt) + ':' + String(window.evt);"));

    std::vector<unsigned char> pixels(40 * 40 * 4, 0);
    // Drawing shows that the handler's change of the fill reached the picture and not just the
    // attribute.
    view->renderTo(0, 0, 40, 40, 40 * 4, XPString("BGRA"), SOMBinary_s{pixels.data(), uint32_t(pixels.size())},
                   SVGScriptableRenderer::RENDER_ERASE | SVGScriptableRenderer::RENDER_VIEW);
    // Pixel (20, 20) of a picture 40 wide starts at byte (20 * 40 + 20) * 4 = 3280. In BGRA order
    // opaque blue is 255, 0, 0, 255.
    const unsigned char* at = &pixels[(20 * 40 + 20) * 4];
    EXPECT_EQ((std::vector<int>{255, 0, 0, 255}), (std::vector<int>{at[0], at[1], at[2], at[3]}));
}

TEST_F(ViewScriptsTest, AFailingEventScriptStillClearsTheEvent)
{
    // The rectangle's script fails; the root hears the click after it.
    SVGScriptableRenderer* view = scriptedView("onclick=\"status = 'root ' + evt.type;\"",
                                               "<rect x='10' y='10' width='50' height='50' onclick='noSuchFunction();'/>");
    view->processMouseEvent(20, 20, SVGScriptableRenderer::MOUSE_DOWN, SVGScriptableRenderer::MODIFIER_LEFT, 0);
    view->processMouseEvent(20, 20, SVGScriptableRenderer::MOUSE_UP, 0, 0);
    // The event must be cleared on the failing path too, or later scripts would still see an old
    // click.
    EXPECT_EQ(nullptr, view->getEvtObject());
    // The click goes on from the rectangle to the root even though the first handler failed, and
    // the root's handler still has its event.
    EXPECT_EQ("root click", std::string(view->getWindow()->getStatus().c_str()));
}

// A timer's id is its kind followed by the queue token in hexadecimal. Turning the id back into
// the token lets a test ask the action queue whether the timer is still waiting.
class ScriptTimerTest : public ViewScriptsTest {
protected:
    static uint64_t tokenOf(const std::string& id, const char* kind)
    {
        // The kind must stand at the very start, because the digits are read from just behind it.
        EXPECT_EQ(0u, id.rfind(kind, 0)) << id;
        return std::strtoull(id.c_str() + std::strlen(kind), nullptr, 16);
    }
};

TEST_F(ScriptTimerTest, ATimeoutIsNamedByItsTokenInUpperCaseHexadecimal)
{
    SVGScriptableRenderer* view = scriptedView("");
    SVGWindowObject* window = view->getWindow();
    // Tokens count up: soon one has a hexadecimal letter.
    std::string id;
    for (int i = 0; i < 16; ++i) {
        id = window->setTimeout(XPString("status = 'fired';"), 100).c_str();
        // The search starts at index 7, just past the letters of "timeout". With tokens going up
        // by one, a last digit from A to F turns up well within 16 tries.
        if (id.find_first_of("ABCDEF", 7) != std::string::npos)
            break;
        // The timers passed over are cleared, so that the one kept is the only one able to set the
        // status.
        window->clearTimeout(XPString(id.c_str()));
    }
    const uint64_t token = tokenOf(id, "timeout");
    char expected[40];
    // The id is written again from its token and compared as a whole, which rules out lower case
    // letters and leading zeros.
    std::snprintf(expected, sizeof expected, "timeout%llX", static_cast<unsigned long long>(token));
    EXPECT_EQ(expected, id);
    ASSERT_NE(nullptr, view->getActionQueue().find(token));
    // Not an interval's id: nothing is cleared.
    window->clearInterval(XPString(id.c_str()));
    // The timeout still fires although clearInterval was called with its id, so each clearing
    // function minds the kind. After it has fired, its token is gone from the queue.
    runAt(view, viewtest::TestClock::now() + 100);
    EXPECT_EQ("fired", std::string(window->getStatus().c_str()));
    EXPECT_EQ(nullptr, view->getActionQueue().find(token));
}

TEST_F(ScriptTimerTest, AClearedTimerNeverRuns)
{
    SVGScriptableRenderer* view = scriptedView("");
    // Both timers are cleared by the script that made them. At 50 and 10 they would have been due
    // by the time the queue is run at 100.
    EXPECT_EQ("cleared", run(view, "var t = setTimeout(\"status = 'fired';\", 50); clearTimeout(t);"
                                   "var i = setInterval(\"status = 'ticked';\", 10); clearInterval(i);"
                                   "status = 'cleared';"));
    runAt(view, viewtest::TestClock::now() + 100);
    EXPECT_EQ("cleared", std::string(view->getWindow()->getStatus().c_str()));
    // Ids that are not the scripts' own timers cancel nothing.
    for (const char* id : {"timeout", "timeoutXYZ", "", "interval-1"})
        view->getWindow()->clearTimeout(XPString(id));
    view->getWindow()->clearTimeout(XPString());
}

// The interval clears itself from inside its own run, on the third tick. Six steps of 10 are run,
// so without the clearing the status would go on to 6.
TEST_F(ScriptTimerTest, AnIntervalRunsUntilItsOwnScriptClearsIt)
{
    SVGScriptableRenderer* view = scriptedView("");
    run(view, "var n = 0; var id = setInterval('n++; if (n == 3) clearInterval(id); status = String(n);', 10);");
    for (int i = 1; i <= 6; ++i)
        runAt(view, viewtest::TestClock::now() + 10);
    EXPECT_EQ("3", std::string(view->getWindow()->getStatus().c_str()));
}

TEST_F(ScriptTimerTest, AFunctionIsCalledWithTheWindowAsThisAndCodeTextStillRuns)
{
    SVGScriptableRenderer* view = scriptedView("");
    view->setMessageBoxSupport(host->make<MessageBoxSupport>(viewtest::kMessageBoxSupport));
    // The expression removes the token's digits and leaves the kind. The text is still empty at
    // this moment, since its timeout has not run, so the fallback 'text' is joined.
    EXPECT_EQ("timeout|interval|text", run(view,
        "var calls = 0, ticks = 0, self = null, text = '';"
        "var t = setTimeout(function () { calls++; self = this; }, 100);"
        "var i = setInterval(function () { if (++ticks == 3) clearInterval(i); }, 50);"
        "setTimeout(\"text = 'ran';\", 10);"
        "status = [t.replace(/[0-9A-F]+$/, ''), i.replace(/[0-9A-F]+$/, ''), text || 'text'].join('|');"));
    // Six steps of 50 make 300. The code text runs in the first step, the timeout of 100 fires
    // once in the second, and the interval ticks in the first three before it clears itself.
    for (int step = 0; step < 6; ++step)
        runAt(view, viewtest::TestClock::now() + 50);
    EXPECT_EQ("1|3|true|ran", run(view, "status = [calls, ticks, self === window, text].join('|');"));

    // Cleared before they are due, neither runs; a failing function is
    // reported once and ends only itself.
    host->calls.clear();
    EXPECT_EQ("cleared", run(view, "var a = setTimeout(function () { status = 'fired'; }, 50); clearTimeout(a);"
                                   "var b = setInterval(function () { status = 'ticked'; }, 10); clearInterval(b);"
                                   "setTimeout(function () { null.x = 1; }, 20);"
                                   "status = 'cleared';"));
    // The time is past all three delays, so a timer that had not really been cleared would show in
    // the status.
    runAt(view, viewtest::TestClock::now() + 100);
    EXPECT_EQ("cleared", std::string(view->getWindow()->getStatus().c_str()));
    EXPECT_EQ(1u, host->callsOf("messageBox").size());
}

TEST_F(ScriptTimerTest, AnIntervalStoppedByTheTimeLimitIsReportedAndCancelled)
{
    // The limit is set before the view and its engine are made.
    setenv("KELVO_SVG_OPTIONS", "script-timeout=200", 1);
    SVGScriptableRenderer* view = scriptedView(std::string(kExtension) + "k:scriptImplementation='Kelvo'");
    view->setMessageBoxSupport(host->make<MessageBoxSupport>(viewtest::kMessageBoxSupport));
    SVGWindowObject* window = view->getWindow();
    const uint64_t token = tokenOf(window->setInterval(XPString("for (;;);"), 10).c_str(), "interval");
    host->calls.clear();
    // The endless loop starts in this call, which returns once the time limit has stopped the
    // script.
    runAt(view, viewtest::TestClock::now() + 10);
    const std::vector<HostCall> boxes = host->callsOf("messageBox");
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Script Error", boxes[0].texts.at(1));
    // The text is compared whole: unlike other script errors, this one has no line in front.
    EXPECT_EQ(kJSTimeLimitText, boxes[0].texts.at(2));
    // The interval is taken out of the queue. If it stayed, each later tick would run into the
    // limit again.
    EXPECT_EQ(nullptr, view->getActionQueue().find(token));
    runAt(view, viewtest::TestClock::now() + 50);
    // Fifty more would have been time for further ticks, yet no second box has appeared.
    EXPECT_EQ(1u, host->callsOf("messageBox").size());
    // The view still runs scripts.
    window->setTimeout(XPString("status = 'later';"), 5);
    runAt(view, viewtest::TestClock::now() + 5);
    EXPECT_EQ("later", std::string(window->getStatus().c_str()));
}

// The request to close is looked for among the hosts of all views, so a script can be stopped even
// when its own view has no host properties.
TEST_F(ViewScriptsTest, ARunawayScriptGivesWayToACloseRequestOfAnyViewsHost)
{
    // A budget far beyond the wait: only the host's answer ends the script.
    setenv("KELVO_SVG_OPTIONS", "script-timeout=600000", 1);
    SVGScriptableRenderer* view = scriptedView("");
    // The script's view has no host properties; another view's host is
    // the one that has the close request.
    SVGScriptableRenderer* other = makeView();
    bool closing = true;
    int asked = 0;
    // The host keeps using these two variables: changing closing later changes its answer, and
    // asked counts the questions.
    host->answerCloseRequests(closing, asked);
    other->setHostProperties(host->make<HostProperties>(viewtest::kHostProperties));
    // Reset after the host properties were set, so that only questions asked while the script runs
    // are counted.
    asked = 0;
    run(view, "status = 'started'; while (true) {}");
    // The two ways of stopping a script are kept apart, and this one must count as a request and
    // not as a timeout.
    EXPECT_TRUE(JSRuntimeStoppedByRequest());
    EXPECT_FALSE(JSRuntimeTimedOut());
    // How often the host is asked depends on timing, so at least once is all that is required.
    EXPECT_LE(1, asked);
    // What the script did before it was stopped stays in effect.
    EXPECT_EQ("started", std::string(view->getWindow()->getStatus().c_str()));
    // A short script never asks; the view runs scripts again.
    closing = false;
    asked = 0;
    EXPECT_EQ("again", run(view, "status = 'again';"));
    // The mark left by the stopped script must be gone once another script has run.
    EXPECT_FALSE(JSRuntimeStoppedByRequest());
    EXPECT_EQ(0, asked);
}

} // namespace
