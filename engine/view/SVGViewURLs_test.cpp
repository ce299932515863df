// The view object as URL retriever through a recording host: resolution,
// navigation, the same-domain rule of scripts' requests, posts and their
// compression, and the life of a request.
#include <cstdint>
#include <cstring>
#include <zlib.h>

#include "AsyncPostStatusImpl.h"
#include "SOMURLConnection.h"
#include "URLTestSupport.h"
#include "ViewTestSupport.h"
#include "VistaneException.h"

namespace {

using viewtest::HostCall;

// Tests here make a view, ask it for a URL through getData, getOrPostURL or gotoLocation, and read
// from the recording host what it was asked to do. A script request reports through the action
// queue, so such a test plays the host's side with finish, runs processActionQueue and only then
// looks at outcomes. Tests that loop over cases clear host->calls and outcomes themselves, because
// both last for the whole test and would add up across cases.
class ViewURLsTest : public viewtest::ViewTest {
protected:
    // A view whose document is at the URL, with a URL loader, a timer and
    // a callback the test reads the outcomes from.
    SVGScriptableRenderer* makeURLView(const char* documentURL, bool withLoader = true)
    {
        SVGScriptableRenderer* view = makeListenedView();
        view->setDocumentURL(XPString(documentURL));
        if (withLoader)
            view->setURLLoader(host->make<URLLoader>(viewtest::kURLLoader));
        // Replaced by each new view, so a test that makes several views passes the callback
        // belonging to the latest one.
        callback = host->make<AsyncStatusCallback>(131);
        // The answer is bound to the method name and not to one callback object, so it also serves
        // callbacks made later. A failing ASSERT_NE leaves just this lambda: no outcome is
        // recorded, and the counts checked by the tests fail as well.
        host->answer("operationComplete", [this](const HostCall& call, SOMVariant_s*) {
            auto* status = dynamic_cast<AsyncPostStatusImpl*>(objectOf(call.numbers.at(0)));
            ASSERT_NE(nullptr, status);
            // The texts are copied into std::string, so outcomes stay readable after the status
            // object has gone.
            outcomes.push_back({status->getSuccess(), status->getContent().c_str(),
                                status->getContentType().c_str()});
        });
        return view;
    }

    SOMObject* objectOf(long handle) const
    {
        // The host records objects as plain numbers. The number is widened to pointer size before
        // it becomes a handle, because long may be narrower than a pointer, and the handle is then
        // looked up under this host's id.
        return reinterpret_cast<SOMObject*>(
            SOMConvertHandle(host->id(), reinterpret_cast<SOMHandle_s>(static_cast<intptr_t>(handle)), 0));
    }

    // The connection the host was handed in its last call of the method.
    SOMURLConnection* lastConnection(const char* method)
    {
        // The connection is taken from the end of the call's numbers, whatever stands before it,
        // so the call must carry at least one number. The result is null if the method was not
        // called or the object is of another class, which is why callers check it first.
        const std::vector<HostCall> calls = host->callsOf(method);
        if (calls.empty())
            return nullptr;
        return dynamic_cast<SOMURLConnection*>(objectOf(calls.back().numbers.back()));
    }

    // The host's side of a transfer: the final URL, the body, the end.
    static void finish(SOMURLConnection* connection, const char* finalURL, const std::string& body,
                       bool failed = false)
    {
        // The "url" field tells the view where the transfer really ended. Tests vary it to show
        // that the domain is checked again on the answer, not just on the request.
        connection->reportHeaderField(XPString("url"), XPString(finalURL));
        connection->reportHeaderField(XPString("content-type"), XPString("text/plain"));
        // The binary only points into the body, which the caller keeps alive until finish returns.
        // The length is passed on its own, so zero bytes do not cut the data short.
        connection->onData(SOMBinary_s{body.data(), static_cast<uint32_t>(body.size())});
        connection->close(failed);
    }

    // What one operationComplete call reported. The answer set in makeURLView fills it by
    // position, so the order of the fields matters.
    struct Outcome {
        bool success;
        std::string content;
        std::string contentType;
    };
    AsyncStatusCallback* callback = nullptr;
    std::vector<Outcome> outcomes;
};

// Unpacks one complete stream. The window bits also select the wrapper zlib insists on: 15 accepts
// a zlib stream, 16 + 15 a gzip stream. A body in the wrong wrapper therefore fails here instead
// of being accepted by detection.
std::string inflateAll(const std::string& bytes, int windowBits)
{
    z_stream stream{};
    EXPECT_EQ(Z_OK, inflateInit2(&stream, windowBits));
    // 64 KiB of room, far above the 311 bytes the post test sends, so a single inflate call is
    // enough.
    std::string out(1 << 16, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    // Z_FINISH asks for the whole stream in one go. Z_STREAM_END comes only once the end of the
    // stream was reached and its checksum agreed, so a truncated body fails here.
    EXPECT_EQ(Z_STREAM_END, inflate(&stream, Z_FINISH));
    // Cuts off the unused zeros; without this the comparison with the original data would fail on
    // length.
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return out;
}

// Builds the value from the highest byte down: the bytes 37 01 00 00 give 0x137, which is 311. The
// cast to unsigned char keeps bytes from 0x80 up from being sign-extended over the higher ones,
// and at() throws if the string is too short.
uint32_t littleEndian32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

TEST_F(ViewURLsTest, ResourcesResolveAgainstTheDocumentURL)
{
    // The last path segment is dropped before resolving, so "img.png" lands in /x/y/ and
    // "../img.png" one level up in /x/. A leading slash keeps just the scheme and host, and an
    // absolute URL is taken as it is.
    SVGScriptableRenderer* view = makeURLView("http://h/x/y/doc.svg");
    EXPECT_STREQ("http://h/x/y/img.png", view->getAbsoluteURL(XPString("img.png")).c_str());
    EXPECT_STREQ("http://h/x/img.png", view->getAbsoluteURL(XPString("../img.png")).c_str());
    EXPECT_STREQ("http://h/img.png", view->getAbsoluteURL(XPString("/img.png")).c_str());
    EXPECT_STREQ("https://o/a", view->getAbsoluteURL(XPString("https://o/a")).c_str());

    // The loader is asked for the absolute URL.
    svgtest::RecordingReceiver receiver;
    URLConnection* connection = view->getData(XPString("../img.png"), &receiver);
    ASSERT_NE(nullptr, connection);
    ASSERT_EQ(1u, host->callsOf("loadURL").size());
    EXPECT_EQ("http://h/x/img.png", host->callsOf("loadURL")[0].texts.at(0));
    SOMURLConnection* sink = lastConnection("loadURL");
    // The connection returned to the caller and the sink handed to the host are one object seen
    // through two types. The cast converts the pointer to the same base before comparing.
    ASSERT_EQ(connection, static_cast<URLConnection*>(sink));
    // Data of a resource reaches the receiver during the transfer itself: there is no
    // processActionQueue before the checks, unlike with the requests of scripts.
    finish(sink, "http://h/x/img.png", "PNG");
    EXPECT_EQ("PNG", receiver.bytes());
    EXPECT_EQ(URLConnection::kComplete, receiver.finalStatus());
    // getData hands the caller a reference, which has to be given back even after the transfer is
    // complete.
    connection->release();
}

TEST_F(ViewURLsTest, AFragmentOfTheDocumentStaysInItAndAnythingElseGoesToTheHost)
{
    SVGScriptableRenderer* view = makeURLView("http://h/x/y/doc.svg#old");
    view->setNavigationSupport(host->make<NavigationSupport>(viewtest::kNavigationSupport));
    view->gotoLocation(XPString("#view1"), XPString(""));
    view->gotoLocation(XPString("doc.svg#view2"), XPString("_self"));
    EXPECT_STREQ("http://h/x/y/doc.svg#view2", view->getDocumentURL().c_str());
    EXPECT_TRUE(host->callsOf("gotoLocation").empty());

    // Another document, a name that merely ends like this one's, or a
    // fragment for another window: the host's.
    view->gotoLocation(XPString("other.svg#v"), XPString(""));
    view->gotoLocation(XPString("c.svg#v"), XPString(""));
    // The target decides before the URL does: the same kind of fragment that stayed in the view
    // above goes to the host for "_blank", resolved to an absolute URL without the current
    // "#view2".
    view->gotoLocation(XPString("#v"), XPString("_blank"));
    const std::vector<HostCall> calls = host->callsOf("gotoLocation");
    ASSERT_EQ(3u, calls.size());
    EXPECT_EQ((std::vector<std::string>{"http://h/x/y/other.svg#v", ""}), calls[0].texts);
    EXPECT_EQ("http://h/x/y/c.svg#v", calls[1].texts[0]);
    EXPECT_EQ((std::vector<std::string>{"http://h/x/y/doc.svg#v", "_blank"}), calls[2].texts);
    // Navigation passed to the host leaves the view's own URL alone.
    EXPECT_STREQ("http://h/x/y/doc.svg#view2", view->getDocumentURL().c_str());
}

TEST_F(ViewURLsTest, ScriptsReachOnlyTheirDocumentsDomain)
{
    // Scheme, host and port must all match, with the host compared without regard to case; a
    // subdomain counts as a different domain. A file document may ask for other files but not for
    // http. A view without a document URL has no domain, so even the relative "a.txt" is refused.
    struct Case {
        const char* document;
        const char* request;
        bool allowed;
    } const cases[] = {
        {"http://example.com/doc.svg", "http://EXAMPLE.com/a", true},
        {"http://example.com/doc.svg", "a/b.txt", true},
        {"http://example.com/doc.svg", "https://example.com/a", false},
        {"http://example.com/doc.svg", "http://example.com:8080/a", false},
        {"http://example.com/doc.svg", "http://evil.example.com/a", false},
        {"http://example.com/doc.svg", "file:///etc/hosts", false},
        {"http://example.com/doc.svg", "javascript:x", false},
        {"file:///home/u/doc.svg", "file:///etc/hosts", true},
        {"file:///home/u/doc.svg", "http://example.com/a", false},
        {"", "http://example.com/a", false},
        {"", "a.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.document) + " asks " + c.request);
        // The host and the outcomes are shared by the cases; without this the loadURL count of an
        // allowed case would run into the next one.
        host->calls.clear();
        outcomes.clear();
        SVGScriptableRenderer* view = makeURLView(c.document);
        int code = 0;
        try {
            // A refusal is reported twice: at once as an exception with code 2, and later through
            // the callback. The exception is caught so that the callback can be checked too.
            view->getOrPostURL(true, XPString(c.request), nullptr, 0, XPString(), XPString(), callback);
        } catch (const VistaneException& exception) {
            code = exception.getCode();
        }
        EXPECT_EQ(c.allowed ? 0 : 2, code);
        EXPECT_EQ(c.allowed ? 1u : 0u, host->callsOf("loadURL").size());
        view->processActionQueue();
        if (c.allowed) {
            // Nobody has played the host's side of this transfer, so a request that was let
            // through is still running and has nothing to report.
            EXPECT_TRUE(outcomes.empty());
            continue;
        }
        ASSERT_EQ(1u, outcomes.size());
        EXPECT_FALSE(outcomes[0].success);
        EXPECT_EQ("Error: Invalid domain", outcomes[0].content);
    }
}

TEST_F(ViewURLsTest, ARequestEndsWithTheBodyOrFailsWhenItEndsElsewhere)
{
    // The second row stays in the domain but the transfer fails: the script still gets the body
    // that arrived, marked as unsuccessful. In the last two rows the final URL is foreign or
    // empty, and the error text takes the place of the body, so the script does not see what was
    // received.
    struct Case {
        const char* finalURL;
        bool failed;
        bool success;
        const char* content;
    } const cases[] = {
        {"http://example.com/a", false, true, "body"},
        {"http://example.com/a", true, false, "body"},
        {"http://other.com/a", false, false, "Error: Invalid domain"},
        {"", false, false, "Error: Invalid domain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finalURL);
        host->calls.clear();
        outcomes.clear();
        SVGScriptableRenderer* view = makeURLView("http://example.com/doc.svg");
        view->getOrPostURL(true, XPString("a"), nullptr, 0, XPString(), XPString(), callback);
        SOMURLConnection* connection = lastConnection("loadURL");
        ASSERT_NE(nullptr, connection);
        finish(connection, c.finalURL, "body", c.failed);
        // Never inside the transfer: the callback waits for the queue.
        EXPECT_TRUE(host->callsOf("operationComplete").empty());
        view->processActionQueue();
        ASSERT_EQ(1u, outcomes.size());
        EXPECT_EQ(c.success, outcomes[0].success);
        EXPECT_EQ(c.content, outcomes[0].content);
        // The content type is withheld together with the body. The first two rows ended in the
        // domain and report "text/plain"; the last two have both success and failed false and so
        // expect an empty type.
        EXPECT_EQ(c.success ? "text/plain" : (c.failed ? "text/plain" : ""), outcomes[0].contentType);
    }
}

TEST_F(ViewURLsTest, WithoutALoaderARequestIsNotImplementedAndResourcesAreEmpty)
{
    SVGScriptableRenderer* view = makeURLView("http://example.com/doc.svg", false);
    // Unlike a refused domain, a missing loader does not throw; the script learns of it only from
    // the callback, once the queue has run.
    EXPECT_NO_THROW(view->getOrPostURL(false, XPString("a"), "x", 1, XPString("text/plain"), XPString(),
                                       callback));
    view->processActionQueue();
    ASSERT_EQ(1u, outcomes.size());
    EXPECT_FALSE(outcomes[0].success);
    EXPECT_EQ("Error: Not implemented", outcomes[0].content);

    svgtest::RecordingReceiver receiver;
    // Even with no loader the caller gets a real connection, already complete and without data, so
    // it needs no special path for null and must still release it.
    URLConnection* connection = view->getData(XPString("img.png"), &receiver);
    ASSERT_NE(nullptr, connection);
    EXPECT_EQ("", receiver.bytes());
    EXPECT_EQ(URLConnection::kComplete, receiver.finalStatus());
    connection->release();
}

TEST_F(ViewURLsTest, ScriptURLsAreNeverFetched)
{
    SVGScriptableRenderer* view = makeURLView("http://example.com/doc.svg");
    // Three spellings a plain prefix test would miss: mixed case, a leading space and a tab inside
    // the scheme name.
    for (const char* url : {"JavaScript:x", " javascript:x", "java\tscript:x"}) {
        svgtest::RecordingReceiver receiver;
        URLConnection* connection = view->getData(XPString(url), &receiver);
        ASSERT_NE(nullptr, connection);
        // The failure is already known when getData returns, to the connection as well as to the
        // receiver, without running the queue.
        EXPECT_EQ(URLConnection::kFailedToOpen, connection->getStatus());
        EXPECT_EQ(URLConnection::kFailedToOpen, receiver.finalStatus());
        connection->release();
    }
    EXPECT_TRUE(host->callsOf("loadURL").empty());
}

TEST_F(ViewURLsTest, ScriptURLsRunOnlyInTheirOwnWindowOfAFullPageView)
{
    // This view was given no host properties and does not count as full screen, so the script URL
    // is dropped: it is neither run in the view nor passed to the host.
    SVGScriptableRenderer* embedded = makeURLView("http://example.com/doc.svg");
    embedded->setNavigationSupport(host->make<NavigationSupport>(viewtest::kNavigationSupport));
    embedded->gotoLocation(XPString("javascript:x"), XPString("_self"));
    EXPECT_TRUE(host->callsOf("gotoLocation").empty());

    // Set before the properties are handed to the view, so the answer is there whenever the view
    // asks.
    host->answerText("getProperty", [](const HostCall& call) {
        return call.texts.at(0) == "FullScreen" ? "yes" : nullptr;
    });
    SVGScriptableRenderer* page = makeURLView("http://example.com/doc.svg");
    page->setNavigationSupport(host->make<NavigationSupport>(viewtest::kNavigationSupport));
    page->setHostProperties(host->make<HostProperties>(viewtest::kHostProperties));
    ASSERT_TRUE(page->isFullScreen());
    // Being full screen is not enough: a script URL aimed at another window is dropped as well. An
    // empty target, as used further down, counts as the view's own window.
    page->gotoLocation(XPString("javascript:x"), XPString("_blank"));
    EXPECT_TRUE(host->callsOf("gotoLocation").empty());
    page->gotoLocation(XPString("javascript:x"), XPString("_self"));
    page->gotoLocation(XPString("javascript:y"), XPString(""));
    const std::vector<HostCall> calls = host->callsOf("gotoLocation");
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ((std::vector<std::string>{"javascript:x", "_self"}), calls[0].texts);
    EXPECT_EQ("javascript:y", calls[1].texts[0]);
}

TEST_F(ViewURLsTest, PostsAreCompressedOnlyAsTheirEncodingExactlyAsks)
{
    // The 300 equal letters make the data shrink by far more than the gzip wrapper adds, which the
    // size comparison below relies on.
    const std::string data = "name=value&" + std::string(300, 'a');
    // Only the exact lower-case names lead to compression. Otherwise, or if the host refuses
    // binary posts, the data goes out unchanged and the encoding sent is empty, so the header does
    // not claim a compression that was not done.
    struct Case {
        const char* encoding;
        bool binaryPostRefused;
        const char* sentEncoding;
    } const cases[] = {
        {"gzip", false, "gzip"},   {"deflate", false, "deflate"}, {"GZIP", false, ""},
        {"br", false, ""},         {"", false, ""},               {"gzip", true, ""},
        {"deflate", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.encoding) + (c.binaryPostRefused ? " refused" : ""));
        host->calls.clear();
        host->answerText("getProperty", [c](const HostCall& call) {
            // Only an explicit "no" holds compression back: in the cases without a refusal the
            // property is unanswered, and gzip and deflate are still applied.
            return c.binaryPostRefused && call.texts.at(0) == "SupportsBinaryPost" ? "no" : nullptr;
        });
        SVGScriptableRenderer* view = makeURLView("http://example.com/doc.svg");
        view->setHostProperties(host->make<HostProperties>(viewtest::kHostProperties));
        view->getOrPostURL(false, XPString("post"), data.data(), static_cast<uint32_t>(data.size()),
                           XPString("text/plain"), XPString(c.encoding), callback);
        const std::vector<HostCall> posts = host->callsOf("postURL");
        ASSERT_EQ(1u, posts.size());
        EXPECT_EQ((std::vector<std::string>{"http://example.com/post", "text/plain", c.sentEncoding}), posts[0].texts);
        const std::string& body = posts[0].binaries.at(0);
        if (std::strcmp(c.sentEncoding, "gzip") == 0) {
            // A gzip wrapper takes 10 bytes of header and 8 of trailer, so a body with any
            // compressed data is longer than 18. This also keeps the offsets used below in range.
            ASSERT_GT(body.size(), 18u);
            // The length 10 is given because the header contains zero bytes; built from the bare
            // literal, the string would end after three.
            EXPECT_EQ(std::string("\x1F\x8B\x08\0\0\0\0\0\0\0", 10), body.substr(0, 10));
            // The trailer holds the CRC of the uncompressed data and then its length, 311 here,
            // both with the low byte first. They are checked directly as well as through inflate.
            EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())),
                      littleEndian32(body, body.size() - 8));
            EXPECT_EQ(data.size(), littleEndian32(body, body.size() - 4));
            EXPECT_EQ(data, inflateAll(body, 16 + 15));
            EXPECT_LT(body.size(), data.size());
        } else if (std::strcmp(c.sentEncoding, "deflate") == 0) {
            // "deflate" means the zlib wrapper, not a bare deflate stream. 0x78 is its usual first
            // byte, and 15 window bits make inflate require that wrapper.
            EXPECT_EQ(0x78, static_cast<unsigned char>(body.at(0)));
            EXPECT_EQ(data, inflateAll(body, 15));
        } else {
            EXPECT_EQ(data, body);
        }
    }
}

TEST_F(ViewURLsTest, APostWithALineBreakInItsHeadersIsNotSent)
{
    SVGScriptableRenderer* view = makeURLView("http://example.com/doc.svg");
    // A line break would end the header and turn the rest, here "X: 1", into a header of its own.
    // The content type and the encoding are both checked, and a lone line feed is enough to stop
    // the post.
    view->getOrPostURL(false, XPString("post"), "x", 1, XPString("text/plain\r\nX: 1"), XPString(), callback);
    view->getOrPostURL(false, XPString("post"), "x", 1, XPString("text/plain"), XPString("gzip\n"), callback);
    EXPECT_TRUE(host->callsOf("postURL").empty());
    view->processActionQueue();
    ASSERT_EQ(2u, outcomes.size());
    for (const Outcome& outcome : outcomes) {
        // These requests do not throw. They fail through the callback with empty content, in
        // contrast to the error texts for a bad domain or a missing loader.
        EXPECT_FALSE(outcome.success);
        EXPECT_EQ("", outcome.content);
    }
}

TEST_F(ViewURLsTest, AViewClosedWithARequestPendingAbortsItAndNeverCallsBack)
{
    // Made by hand and not with makeURLView, so that the SOMRelease below gives up the test's
    // reference and ends the view while the test can still watch the host.
    auto* view = new SVGScriptableRenderer();
    SOMAddRef(view);
    view->setDocumentURL(XPString("http://example.com/doc.svg"));
    view->setURLLoader(host->make<URLLoader>(viewtest::kURLLoader));
    auto* status = host->make<AsyncStatusCallback>(131);
    view->getOrPostURL(true, XPString("a"), nullptr, 0, XPString(), XPString(), status);
    // A second request whose body has come but whose callback waits.
    view->getOrPostURL(true, XPString("b"), nullptr, 0, XPString(), XPString(), status);
    SOMURLConnection* second = lastConnection("loadURL");
    ASSERT_NE(nullptr, second);
    finish(second, "http://example.com/b", "body");
    // Forgets the calls made so far, so that what is counted below was caused by the release
    // alone.
    host->calls.clear();
    SOMRelease(view);
    // Just one abort: the first request is still running, while the second has already ended. The
    // second's waiting callback is dropped with the view instead of being run on the way out.
    ASSERT_EQ(1u, host->callsOf("abort").size());
    EXPECT_TRUE(host->callsOf("operationComplete").empty());
}

TEST_F(ViewURLsTest, ViewsWithoutADomainFindNoNamedInstance)
{
    // The first view has no URL and the second a data URL, so neither has a domain to look in and
    // neither finds even itself by name. The file URL of the third does give it a domain.
    SVGScriptableRenderer* a = makeView();
    SVGScriptableRenderer* b = makeView();
    SVGScriptableRenderer* c = makeView();
    b->setDocumentURL(XPString("data:,<svg/>"));
    c->setDocumentURL(XPString("file:///home/u/c.svg"));
    for (SVGScriptableRenderer* view : {a, b, c})
        view->setInstanceName(XPString("main"));
    EXPECT_EQ(nullptr, a->findInstanceByName(XPString("main")));
    EXPECT_EQ(nullptr, b->findInstanceByName(XPString("main")));
    EXPECT_EQ(c, c->findInstanceByName(XPString("main")));
    for (SVGScriptableRenderer* view : {a, b, c})
        view->setInstanceName(XPString(""));
}

TEST_F(ViewURLsTest, TheHostStreamsThroughTheDataSinkMethods)
{
    SVGScriptableRenderer* view = makeURLView("http://example.com/doc.svg");
    svgtest::RecordingReceiver receiver;
    URLConnection* connection = view->getData(XPString("a"), &receiver);
    // From here the test acts as a host that knows the connection only by its handle and calls it
    // by method number, instead of through the C++ methods finish uses.
    const SOMHandle_s handle = SOMGetObjectHandle(host->id(), lastConnection("loadURL"));
    const int methods[] = {SOMFindMethod(132, "reportHeaderField", kSOMMethod), SOMFindMethod(132, "onData", kSOMMethod),
                           SOMFindMethod(132, "close", kSOMMethod)};
    // SOMInvoke takes the number and not the name, so renumbering would lead such calls to the
    // wrong method.
    EXPECT_EQ(332, methods[0]);
    EXPECT_EQ(333, methods[1]);
    EXPECT_EQ(334, methods[2]);

    SOMVariant_s header[2]{};
    SOMMakeStringVariantUTF8(&header[0], "url", -1);
    SOMMakeStringVariantUTF8(&header[1], "http://example.com/a", -1);
    SOMVariant_s result{};
    SOMErrorInfo_s error{};
    EXPECT_TRUE(SOMInvoke(host->id(), handle, methods[0], 2, header, &result, &error, nullptr));
    // The strings still belong to the caller after the call and are released here. The binary
    // below points at a literal and needs no release.
    XPString::releaseStringVariant(&header[0]);
    XPString::releaseStringVariant(&header[1]);
    SOMVariant_s bytes{};
    bytes.type = kSOMTypeBinary;
    bytes.value.bin = SOMBinary_s{"abc", 3};
    EXPECT_TRUE(SOMInvoke(host->id(), handle, methods[1], 1, &bytes, &result, &error, nullptr));
    // Data alone does not end the transfer; only close moves the connection out of the running
    // state.
    EXPECT_EQ(URLConnection::kRunning, connection->getStatus());
    SOMVariant_s failed{};
    failed.type = kSOMTypeBoolean;
    // The argument says whether the transfer failed, so 0 is what leads to kComplete.
    failed.value.b = 0;
    EXPECT_TRUE(SOMInvoke(host->id(), handle, methods[2], 1, &failed, &result, &error, nullptr));
    EXPECT_EQ(URLConnection::kComplete, connection->getStatus());
    EXPECT_EQ("abc", receiver.bytes());
    EXPECT_EQ((std::vector<std::string>{"url=http://example.com/a"}), receiver.headers);
    connection->release();
}

} // namespace
