// The window and navigator objects as scripts and the host see them:
// their names, message boxes, XML parsing and printing, the view's
// defaults, requests and the named windows of one domain.
#include "SVGWindowObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SOMURLConnection.h"
#include "SVGDrawDocument.h"
#include "SVGNavigatorObject.h"
#include "SVGScriptXML.h"
#include "StyleBindings.h"
#include "SVGBindings.h"
#include "ViewTestSupport.h"
#include "XPDOMBindings.h"
#include "XPDocumentFragment.h"
#include "XPElement.h"

namespace {

using viewtest::HostCall;

// Scripts answer through the window's status line. run() evaluates a script and returns what the
// status holds afterwards, so a script that never assigns status shows the text left by an earlier
// one.
class WindowObjectTest : public viewtest::ScriptedViewTest {
protected:
    // A started view at the URL with the view's own engine.
    SVGScriptableRenderer* scriptedView(const char* url = "http://example.com/doc.svg")
    {
        // The URL gives the view the domain that the request and named-window tests compare, which
        // is why callers can pass their own.
        SVGScriptableRenderer* view = makeListenedView();
        view->setDocumentURL(XPString(url));
        load(view, "<rect id='r' width='10' height='10'/>");
        view->enableInternalECMAScriptEngine(XPString("text/ecmascript"));
        return view;
    }

    static std::string run(SVGScriptableRenderer* view, const char* script)
    {
        view->evaluateScript(XPString(script));
        return text(view->getWindow()->getStatus());
    }
    // A null string becomes the visible "<null>", so a comparison can tell it from an empty one
    // and no null pointer reaches std::string.
    static std::string text(const XPString& string) { return string.isNull() ? "<null>" : string.c_str(); }

    // The test host records object arguments as plain numbers. This turns such a number back into
    // a handle and asks the framework under the host's id for the object behind it, so a test can
    // go on to drive that object.
    SOMObject* objectOf(long handle) const
    {
        return reinterpret_cast<SOMObject*>(
            SOMConvertHandle(host->id(), reinterpret_cast<SOMHandle_s>(static_cast<intptr_t>(handle)), 0));
    }
};

TEST_F(WindowObjectTest, ScriptsSeeTheWindowNavigatorAndViewByName)
{
    SVGScriptableRenderer* view = scriptedView();
    // The ten values are joined with '|' so that one comparison covers them all. Width and height
    // are 100 here because the test has not yet set a client rectangle of its own.
    EXPECT_EQ("Kelvo Vistane|3.01z88|UNIX|Kelvo; 3.01z88|100|100|true|true|true|svg",
              run(view, "status = [navigator.appName, navigator.appVersion, navigator.platform,"
                        " getVistaneVersion(), innerWidth, innerHeight, window.window === window,"
                        " window === this, document === svgDocument, document.documentElement.localName].join('|');"));
    view->setClientRect(64, 48);
    EXPECT_EQ("64x48", run(view, "status = innerWidth + 'x' + innerHeight;"));

    // The names are assigned without "window." because the window is the global scope of the
    // scripts. The checks below read the values back twice: from the view object in C++ and
    // through the script's getters.
    run(view, "defaultFontSize = 20; defaultFontFamily = 'Serif'; defaultAntialias = false; instanceName = 'w';"
              "defaultStatus = 'kept';");
    EXPECT_FLOAT_EQ(20, view->getDefaultFontSize());
    EXPECT_EQ("Serif", text(view->getDefaultFontFamily()));
    EXPECT_FALSE(view->getDefaultAntialias());
    EXPECT_EQ("w", text(view->getInstanceName()));
    // String() is needed around printNode(null): join() writes a bare null as empty text, which
    // would hide the difference between null and an empty string.
    EXPECT_EQ("20|Serif|false|w|kept|null",
              run(view, "status = [defaultFontSize, defaultFontFamily, defaultAntialias, instanceName,"
                        " defaultStatus, String(printNode(null))].join('|');"));
    // The source text used single quotes, yet the printed node has double ones: printing writes
    // the node anew and does not return the loaded text.
    EXPECT_EQ("<rect id=\"r\" width=\"10\" height=\"10\"/>",
              run(view, "status = printNode(document.getElementById('r'));"));
}

TEST_F(WindowObjectTest, AlertAndConfirmNeedTheHostsMessageBox)
{
    SVGScriptableRenderer* view = scriptedView();
    SVGWindowObject* window = view->getWindow();
    // Setting up the view may already have called the host, so the record is emptied first. The
    // emptiness check below then speaks for alert and confirm alone.
    host->calls.clear();
    window->alert(XPString("unseen"));
    EXPECT_FALSE(window->confirm(XPString("unasked")));
    EXPECT_TRUE(host->calls.empty());

    view->setMessageBoxSupport(host->make<MessageBoxSupport>(viewtest::kMessageBoxSupport));
    // The lambda holds answer by reference, so assigning it later changes what the host replies
    // without registering a second reply: 1 makes confirm true, 0 makes it false.
    short answer = 1;
    host->answer("messageBox", [&answer](const HostCall&, SOMVariant_s* result) {
        result->type = kSOMTypeShort;
        result->value.i = answer;
    });
    // The "%s" must reach the host unchanged, as boxes[0] shows: the text of a message is never
    // used as a format.
    EXPECT_EQ("true", run(view, "alert('hello %s'); status = String(confirm('sure?'));"));
    answer = 0;
    EXPECT_FALSE(window->confirm(XPString("again?")));
    const std::vector<HostCall> boxes = host->callsOf("messageBox");
    ASSERT_EQ(3u, boxes.size());
    // 0x10004 is MESSAGE_BOX_MODAL (0x10000) plus MESSAGE_BOX_ALERT (4). The confirm box carries
    // MESSAGE_BOX_YES_NO (6) without the modal bit.
    EXPECT_EQ(0x10004, boxes[0].numbers.at(0));
    EXPECT_EQ((std::vector<std::string>{"", "Alert", "hello %s"}), boxes[0].texts);
    EXPECT_EQ(6, boxes[1].numbers.at(0));
    EXPECT_EQ((std::vector<std::string>{"", "Confirm", "sure?"}), boxes[1].texts);
}

TEST_F(WindowObjectTest, ParseXMLGivesAFragmentOfTheOwnerOrADocumentOfItsOwn)
{
    SVGScriptableRenderer* view = scriptedView();
    SVGWindowObject* window = view->getWindow();
    SVGDrawDocument* document = view->getDrawDocument();
    // Empty and null text both answer null, the one with an owner and the other without.
    EXPECT_EQ(nullptr, window->parseXML(XPString(""), document));
    EXPECT_EQ(nullptr, window->parseXML(XPString(), nullptr));

    XPNode* fragment = window->parseXML(XPString("<a/>"), document);
    ASSERT_NE(nullptr, dynamic_cast<XPDocumentFragment*>(fragment));
    // The fragment belongs to the document but has no parent: parsing does not insert it into the
    // tree.
    EXPECT_EQ(document, fragment->getOwnerDocument());
    EXPECT_EQ(nullptr, fragment->getXPParentNode());
    ASSERT_NE(nullptr, fragment->getXPFirstChild());
    EXPECT_EQ("<a/>", text(window->printNode(fragment->getXPFirstChild())));

    // What parsed before the error stays.
    XPNode* parsed = window->parseXML(XPString("<a><b>"), nullptr);
    auto* own = dynamic_cast<SVGScriptXMLDocument*>(parsed);
    ASSERT_NE(nullptr, own);
    const XPElement* root = own->getXPDocumentElement();
    ASSERT_NE(nullptr, root);
    EXPECT_EQ("a", text(root->getLocalName()));
    ASSERT_NE(nullptr, root->getXPFirstChild());
    EXPECT_EQ("b", text(root->getXPFirstChild()->getLocalName()));
    // The C++ caller got this document without any script holding it, so the test ends it itself.
    own->cleanup();

    // From a script, and a document that outlives its view.
    EXPECT_EQ("a:b:true", run(view, "var d = parseXML('<a><b/></a>');"
                                    "status = d.documentElement.localName + ':' + d.documentElement.firstChild.localName"
                                    " + ':' + (parseXML('<c/>', document).ownerDocument === document);"));
    // The reference taken by hand keeps this view for the parse. It is given back before the
    // document's cleanup, so that cleanup has to manage without the view.
    auto* alone = new SVGScriptableRenderer();
    SOMAddRef(alone);
    SVGScriptXMLDocument* orphan = SVGParseXMLDocument(alone, XPString("<x><y/></x>"));
    SOMRelease(alone);
    orphan->cleanup();
}

TEST_F(WindowObjectTest, RequestsOfAnotherDomainThrowAndTheirCallbacksFail)
{
    SVGScriptableRenderer* view = scriptedView();
    view->setURLLoader(host->make<URLLoader>(viewtest::kURLLoader));
    // Two channels keep the outcomes apart: the callback writes defaultStatus, while the script's
    // own course, exception or not, goes to status. The %s is filled in with the URL of each
    // request.
    const char* script = "function report(s) { defaultStatus = s.success + '|' + s.content + '|' + s.contentType; }"
                         "try { getURL('%s', report); status = 'no exception'; }"
                         " catch (e) { status = 'caught ' + e.code; }";
    // This local array hides the fixture's text() helper, hence the qualified
    // WindowObjectTest::text calls below.
    char text[512];
    std::snprintf(text, sizeof text, script, "http://other.example.com/x");
    // Code 2 is what the script sees of SECURITY_VIOLATION_ERR. The exception comes at once and
    // the host is never asked to load, but the callback hears of the failure when the queue runs.
    EXPECT_EQ("caught 2", run(view, text));
    EXPECT_TRUE(host->callsOf("loadURL").empty());
    view->processActionQueue();
    EXPECT_EQ("false|Error: Invalid domain|", WindowObjectTest::text(view->getWindow()->getDefaultStatus()));

    std::snprintf(text, sizeof text, script, "data.txt");
    EXPECT_EQ("no exception", run(view, text));
    const std::vector<HostCall> loads = host->callsOf("loadURL");
    ASSERT_EQ(1u, loads.size());
    EXPECT_EQ("http://example.com/data.txt", loads[0].texts.at(0));
    // The last number of the loadURL call is the handle of the connection. From here on the test
    // plays the host and feeds it header fields, then data, then the close.
    auto* connection = dynamic_cast<SOMURLConnection*>(objectOf(loads[0].numbers.back()));
    ASSERT_NE(nullptr, connection);
    connection->reportHeaderField(XPString("url"), XPString("http://example.com/data.txt"));
    connection->reportHeaderField(XPString("content-type"), XPString("text/plain"));
    const std::string body = "body";
    connection->onData(SOMBinary_s{body.data(), static_cast<uint32_t>(body.size())});
    // After close(false) the callback reports success. Until the queue runs, defaultStatus still
    // shows the failure of the first request, which proves that the callback has not been called
    // yet.
    connection->close(false);
    // From the queue, never inside the transfer.
    EXPECT_EQ("false|Error: Invalid domain|", WindowObjectTest::text(view->getWindow()->getDefaultStatus()));
    view->processActionQueue();
    EXPECT_EQ("true|body|text/plain", WindowObjectTest::text(view->getWindow()->getDefaultStatus()));
}

TEST_F(WindowObjectTest, NamedWindowsAreFoundOnlyWithinTheirDomain)
{
    SVGScriptableRenderer* named = scriptedView("http://example.com/a.svg");
    named->getWindow()->setInstanceName(XPString("one"));
    SVGScriptableRenderer* same = scriptedView("http://example.com/b.svg");
    SVGScriptableRenderer* other = scriptedView("http://other.com/b.svg");
    // A view with an empty URL must not find the named window either.
    SVGScriptableRenderer* none = scriptedView("");
    EXPECT_EQ(named->getWindow(), same->getWindow()->findInstanceByName(XPString("one")));
    EXPECT_EQ(nullptr, other->getWindow()->findInstanceByName(XPString("one")));
    EXPECT_EQ(nullptr, none->getWindow()->findInstanceByName(XPString("one")));
    EXPECT_EQ("true", run(same, "status = String(findInstanceByName('one').instanceName === 'one');"));
}

TEST_F(WindowObjectTest, ScriptsReadADomainAsItsHostNameWhileTrustTakesTheWholeOrigin)
{
    // The URL mixes a user name, capitals and a port on purpose. Scripts read just the lower-case
    // host, while the view's domain keeps scheme, host and port and drops the user.
    SVGScriptableRenderer* view = scriptedView("http://user@Example.COM:8080/doc.svg");
    EXPECT_EQ("example.com", run(view, "status = document.domain;"));
    // Another scheme or port on that host is still another domain.
    EXPECT_EQ("http://example.com:8080", text(view->getDomain()));
    view->getWindow()->setInstanceName(XPString("named"));
    // Each URL differs from the named view's in one part: the first in its scheme, the second in
    // its port, which is left out. The last lookup below matches in all three parts and finds the
    // window.
    for (const char* url : {"https://example.com:8080/b.svg", "http://example.com/b.svg"})
        EXPECT_EQ(nullptr, scriptedView(url)->getWindow()->findInstanceByName(XPString("named"))) << url;
    EXPECT_EQ(view->getWindow(),
              scriptedView("http://example.com:8080/b.svg")->getWindow()->findInstanceByName(XPString("named")));
}

TEST_F(WindowObjectTest, HostActionsFocusAndSource)
{
    SVGScriptableRenderer* view = scriptedView();
    view->setHostActionSupport(host->make<HostActionSupport>(viewtest::kHostActionSupport));
    view->setKeyboardFocusSupport(host->make<KBDFocusSupport>(viewtest::kKeyboardFocusSupport));
    // The calls made while the supports were attached are dropped, so the counts below belong to
    // the script.
    host->calls.clear();
    run(view, "focus(); blur(); close(); status = getSrc();");
    EXPECT_EQ("http://example.com/doc.svg", text(view->getWindow()->getStatus()));
    const std::vector<HostCall> focus = host->callsOf("setFocus");
    ASSERT_EQ(2u, focus.size());
    // Both calls arrive as setFocus, told apart by the number: 1 for focus(), 0 for blur().
    EXPECT_EQ(1, focus[0].numbers.at(0));
    EXPECT_EQ(0, focus[1].numbers.at(0));
    const std::vector<HostCall> actions = host->callsOf("performAction");
    ASSERT_EQ(1u, actions.size());
    EXPECT_EQ((std::vector<std::string>{"close", ""}), actions[0].texts);

    // Setting the address the view already has starts no reload. A different one does, and
    // getSrc() answers the new address while the reload is still pending.
    view->getWindow()->setSrc(XPString("http://example.com/doc.svg"));
    EXPECT_FALSE(view->isReloadPending());
    view->getWindow()->setSrc(XPString("http://example.com/next.svg"));
    EXPECT_TRUE(view->isReloadPending());
    EXPECT_EQ("http://example.com/next.svg", text(view->getSrc()));
    // The view's own menu document, the same on every read.
    XMLDocument* menu = view->getWindow()->getContextMenu();
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ(menu, view->getDefaultContextMenu());
}

} // namespace
