// What the view object's tests share: a recording host (a framework that
// answers every host interface, records each call with its arguments and
// answers what the test scripted), a clock the test sets, an animator list
// whose answers the test scripts, and view objects that live until the
// test ends. Header only: no part of the library.
#ifndef VIEW_TEST_SUPPORT_H
#define VIEW_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CDocumentAnimatorList.h"
#include "DrawingLayerTestSupport.h"
#include "HostInterfaces.h"
#include "SOMFrameworks.h"
#include "SOMPackage.h"
#include "SVGPimColorMgr.h"
#include "SVGBindings.h"
#include "SVGScriptableRenderer.h"
#include "SVGShapeElementMakers.h"
#include "SVGStructureElementMakers.h"
#include "SVGTestTables.h"
#include "SVGViewClock.h"
#include "StyleBindings.h"
#include "ViewBindings.h"
#include "XPDOMBindings.h"
#include "XPString.h"
#include "XPStringVariant.h"

namespace viewtest {

// Class ids of the host interfaces.
enum HostClass {
    kCursor = 109,
    kActionQueueSupport = 110,
    kMenuSupport = 111,
    kCaptionSupport = 112,
    kHostActionSupport = 113,
    kMessageBoxSupport = 114,
    kCommonDialogSupport = 115,
    kSVGDialogSupport = 116,
    kCursorSupport = 117,
    kKeyboardFocusSupport = 118,
    kNavigationSupport = 119,
    kScriptEngine = 120,
    kScriptEngineLoader = 121,
    kAnimationStatusListener = 122,
    kViewListener = 123,
    kURLLoader = 124,
    kHostProperties = 125,
    kOffscreenManager = 126,
    kTileSink = 127
};

// One call the engine made on a host object.
struct HostCall {
    int object;          // the fixture's number of the host object
    std::string method;  // the method's name
    std::vector<long> numbers;       // number and boolean arguments, in order
    std::vector<std::string> texts;  // string arguments ("<null>" for null)
    std::vector<std::string> binaries;  // byte-block arguments, copied
};

// The clock of the view objects while a test runs.
struct TestClock {
    static uint64_t& now()
    {
        static uint64_t s_now = 1000000;
        return s_now;
    }
    static uint64_t read() { return now(); }
};

// An animator list that answers the delays the test gives, then "no
// further change", and notes the clock at every call.
class ScriptedAnimatorList : public CDocumentAnimatorList {
public:
    explicit ScriptedAnimatorList(std::deque<long> answers)
        : CDocumentAnimatorList(nullptr)
        , m_answers(std::move(answers))
    {
    }
    bool hasAnimators() const override { return true; }
    long animate() override
    {
        calls.push_back(TestClock::now());
        if (m_answers.empty())
            return kIndefinite;
        const long answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    std::vector<uint64_t> calls;

private:
    std::deque<long> m_answers;
};

class RecordingHost;
inline RecordingHost*& currentHost()
{
    static RecordingHost* s_host = nullptr;
    return s_host;
}

// The host side: one framework, any number of host objects.
class RecordingHost {
public:
    // Answers a call; the default answers false, 0, null or nothing.
    using Answer = std::function<void(const HostCall&, SOMVariant_s*)>;

    RecordingHost()
    {
        currentHost() = this;
        m_framework.size = sizeof m_framework;
        m_framework.name = "Recording host";
        m_framework.stringEncoding = kSOMStringUTF8;
        m_framework.dispatch = &dispatch;
        m_framework.deleteProc = &forget;
        m_id = SOMRegisterFramework(&m_framework);
    }
    ~RecordingHost()
    {
        for (SOMObject* object : m_held)
            SOMRelease(object);
        SOMUnregisterAllFrameworks();
        currentHost() = nullptr;
    }
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    // A new host object of the interface, as the engine's stub; the host
    // keeps one reference until it ends. `number` names it in the calls.
    template <class Interface>
    Interface* make(int classId, int* number = nullptr)
    {
        m_peers.push_back(std::make_unique<int>(static_cast<int>(m_peers.size())));
        if (number)
            *number = *m_peers.back();
        SOMHandle_s handle = SOMImportObject(classId, m_id, m_peers.back().get());
        EXPECT_NE(nullptr, handle);
        auto* object = dynamic_cast<Interface*>(reinterpret_cast<SOMObject*>(SOMConvertHandle(m_id, handle, 0)));
        EXPECT_NE(nullptr, object);
        if (object) {
            SOMAddRef(object);
            m_held.push_back(object);
        }
        return object;
    }

    // Drops the host's own reference on an object it made.
    void release(SOMObject* object)
    {
        const auto found = std::find(m_held.begin(), m_held.end(), object);
        if (found == m_held.end())
            return;
        m_held.erase(found);
        SOMRelease(object);
    }

    // Scripts the answer of every call of that method.
    void answer(const std::string& method, Answer answer) { m_answers[method] = std::move(answer); }
    // Answers a string method with a text per call (null pointer: null).
    void answerText(const std::string& method, std::function<const char*(const HostCall&)> text)
    {
        answer(method, [text](const HostCall& call, SOMVariant_s* result) {
            if (const char* value = text(call))
                SOMMakeStringVariantUTF8(result, value, -1);
        });
    }

    // Host properties that answer "CloseRequested" with "yes" while
    // `closing` holds, counting the questions in `asked`.
    void answerCloseRequests(const bool& closing, int& asked)
    {
        answerText("getProperty", [&closing, &asked](const HostCall& call) {
            if (call.texts.at(0) != "CloseRequested")
                return "";
            ++asked;
            return closing ? "yes" : "no";
        });
    }

    // The calls of one method, or all.
    std::vector<HostCall> callsOf(const std::string& method) const
    {
        std::vector<HostCall> found;
        for (const HostCall& call : calls)
            if (call.method == method)
                found.push_back(call);
        return found;
    }

    int id() const { return m_id; }
    std::vector<HostCall> calls;
    std::vector<int> forgotten;  // host objects the engine let go of

private:
    static int dispatch(const SOMFramework_s*, SOMHandle_s handle, int method, int argc,
                        const SOMVariant_s* argv, SOMVariant_s* result, SOMErrorInfo_s*)
    {
        RecordingHost* host = currentHost();
        HostCall call;
        void* peer = SOMGetHandlePeer(host->m_id, handle);
        call.object = peer ? *static_cast<int*>(peer) : -1;
        const char* name = SOMGetMethodName(method);
        call.method = name ? name : "?";
        for (int i = 0; i < argc; ++i) {
            if (argv[i].type == kSOMTypeString) {
                const XPString text(argv[i]);
                call.texts.push_back(text.isNull() ? "<null>" : std::string(text.c_str(), text.length()));
            } else if (argv[i].type == kSOMTypeBinary) {
                const SOMBinary_s& bytes = argv[i].value.bin;
                call.binaries.push_back(bytes.data ? std::string(static_cast<const char*>(bytes.data), bytes.length)
                                                   : std::string());
            } else {
                call.numbers.push_back(static_cast<long>(argv[i].value.i));
            }
        }
        host->calls.push_back(call);
        *result = SOMVariant_s{};
        const auto answer = host->m_answers.find(call.method);
        if (answer != host->m_answers.end()) {
            answer->second(call, result);
        } else {
            // A typed "nothing": false, 0, or a null object or string.
            result->type = SOMGetMethodReturnType(method);
            if (result->type == kSOMTypeString)
                *result = SOMVariant_s{};
        }
        return true;
    }
    static void forget(const SOMFramework_s*, void* peer, void*)
    {
        if (currentHost() && peer)
            currentHost()->forgotten.push_back(*static_cast<int*>(peer));
    }

    SOMFramework_s m_framework{};
    int m_id = 0;
    std::vector<std::unique_ptr<int>> m_peers;
    std::vector<SOMObject*> m_held;
    std::map<std::string, Answer> m_answers;
};

// A test with the recording host, the test clock and the drawing layer.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0u, ViewInstallBindings());
        SOMPeerHolder::setPeerInvalidator(SOMInvalidatePeer, -1);
        svgtest::buildLibraryTables();
        rendertest::installDrawingLayer();
        SVGPimColorMgr::installFactory();
        SVGRegisterShapeElementMakers();
        SVGRegisterStructureElementMakers();
        TestClock::now() = 1000000;
        SVGViewClock::setSource(&TestClock::read);
        host = std::make_unique<RecordingHost>();
    }
    void TearDown() override
    {
        for (SVGScriptableRenderer* view : m_views)
            SOMRelease(view);
        m_views.clear();
        host.reset();
        SVGViewClock::setSource(nullptr);
        SVGColorMgr::setFactory(nullptr);
    }

    // A new view object, held until the test ends.
    SVGScriptableRenderer* makeView()
    {
        auto* view = new SVGScriptableRenderer();
        SOMAddRef(view);
        m_views.push_back(view);
        return view;
    }

    // A view with a timer support, a view listener (numbered `listener`)
    // and a client size.
    SVGScriptableRenderer* makeListenedView(int* listener = nullptr, long width = 100, long height = 100)
    {
        SVGScriptableRenderer* view = makeView();
        view->setActionQueueSupport(host->make<ActionQueueSupport>(kActionQueueSupport));
        view->addViewListener(host->make<ViewListener>(kViewListener, listener));
        view->setClientRect(width, height);
        return view;
    }

    // Opens, writes and closes the document of the SVG body; with `start`
    // the queue runs its start.
    static void load(SVGScriptableRenderer* view, const std::string& body, bool start = true,
                     const std::string& rootAttributes = std::string())
    {
        view->documentOpen();
        view->documentWriteString(XPString(("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" "
                                            + rootAttributes + ">" + body + "</svg>")
                                               .c_str()));
        view->documentClose();
        if (start)
            view->processActionQueue();
    }

    // Runs what is due at the clock's time.
    static void runAt(SVGScriptableRenderer* view, uint64_t time)
    {
        TestClock::now() = time;
        view->processActionQueue();
    }

    std::unique_ptr<RecordingHost> host;

private:
    std::vector<SVGScriptableRenderer*> m_views;
};

// A view test whose scripts reach the document's own classes: a test
// program links only what it names, so their bindings are installed here.
class ScriptedViewTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        ASSERT_EQ(0u, XPInstallDOMBindings());
        ASSERT_EQ(0u, StyleInstallBindings());
        ASSERT_EQ(0u, SVGInstallBindings());
    }
};

} // namespace viewtest

#endif // VIEW_TEST_SUPPORT_H
