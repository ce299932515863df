// Host objects handed to the engine: imported as stubs, called by engine
// code like local objects, each call crossing through the host framework's
// dispatch procedure.
#include "HostInterfaceStubs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SOMFrameworks.h"
#include "SOMMethodBindings.h"
#include "SOMPackage.h"
#include "SOMPackageTables.h"
#include "ViewBindings.h"
#include "DOMTestSupport.h"
#include "XPDOMBindings.h"
#include "XPEvent.h"
#include "XPUIEvent.h"
#include "XPStringVariant.h"

namespace {

enum {
    kMenuSupport = 111,
    kCursorSupport = 117,
    kHostProperties = 125,
    kCursor = 109,
    kMenuAddItem = 279,
    kMenuAddSeparator = 280,
    kMenuEnd = 281,
    kCreateStandardCursor = 296,
    kSetCursor = 297,
    kGetProperty = 313
};

// What the host saw of one dispatched call.
struct Dispatched {
    SOMHandle_s handle;
    int method;
    int argc;
    bool argvNull;
    std::vector<SOMVariant_s> args;
    std::vector<std::string> texts;  // string arguments, as UTF-8
};

// The host side: a framework whose dispatch records every call and answers
// what the test sets up.
struct Host {
    std::vector<Dispatched> calls;
    std::vector<void*> deletedPeers;
    bool fail = false;
    SOMVariant_s answer{};
};

Host* g_host = nullptr;

std::string utf8(const SOMVariant_s& variant)
{
    const XPString text(variant);
    return text.isNull() ? "<null>" : std::string(text.c_str(), text.length());
}

int dispatch(const SOMFramework_s*, SOMHandle_s handle, int method, int argc,
             const SOMVariant_s* argv, SOMVariant_s* result, SOMErrorInfo_s* error)
{
    Dispatched call{handle, method, argc, argv == nullptr, {}, {}};
    for (int i = 0; i < argc; ++i) {
        call.args.push_back(argv[i]);
        if (argv[i].type == kSOMTypeString)
            call.texts.push_back(utf8(argv[i]));
    }
    g_host->calls.push_back(call);
    if (g_host->fail) {
        // The host leaves the text, which names the method.
        error->code = 0x80000004u;
        error->extra = 1;
        return false;
    }
    *result = g_host->answer;
    return true;
}

void forget(const SOMFramework_s*, void* peer, void*)
{
    g_host->deletedPeers.push_back(peer);
}

class HostStubs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0u, ViewInstallBindings());
        // Host listeners are added through the document model's rows.
        ASSERT_EQ(0u, XPInstallDOMBindings());
        SOMPeerHolder::setPeerInvalidator(SOMInvalidatePeer, -1);
        g_host = &host;
        framework.size = sizeof framework;
        framework.name = "C++ Import";
        // The host reads strings as UTF-16: arguments are converted for it.
        framework.stringEncoding = kSOMStringUTF16;
        framework.dispatch = &dispatch;
        framework.deleteProc = &forget;
        id = SOMRegisterFramework(&framework);
    }
    void TearDown() override
    {
        SOMUnregisterAllFrameworks();
        g_host = nullptr;
    }

    // Imports a host object and takes the engine's reference, as the view
    // object's setters do.
    template <class Interface>
    Interface* import(int classId, void* peer)
    {
        SOMHandle_s handle = SOMImportObject(classId, id, peer);
        EXPECT_NE(nullptr, handle);
        auto* object = dynamic_cast<Interface*>(
            reinterpret_cast<SOMObject*>(SOMConvertHandle(id, handle, 0)));
        EXPECT_NE(nullptr, object);
        SOMAddRef(object);
        return object;
    }

    Host host;
    SOMFramework_s framework{};
    int id = 0;
    int menuPeer = 0;
};

TEST_F(HostStubs, EveryHostInterfaceImportsAsAStubOfItsClass)
{
    int peer = 0;
    int interfaces = 0;
    for (int c = 1; c <= kSOMClassCount; ++c) {
        if (!(s_SOMClassRoles[c] & kSOMRoleHostInterface)) {
            EXPECT_EQ(nullptr, SOMImportObject(c, id, &peer)) << c;
            continue;
        }
        ++interfaces;
        SOMHandle_s handle = SOMImportObject(c, id, &peer);
        ASSERT_NE(nullptr, handle) << c;
        EXPECT_EQ(c, SOMGetHandleClass(id, handle)) << c;
    }
    EXPECT_EQ(21, interfaces);
    EXPECT_EQ(131, SOMGetHandleClass(id, SOMImportObject(131, id, &peer)));

    // One peer imported twice: two stubs with two handles.
    SOMHandle_s first = SOMImportObject(kMenuSupport, id, &menuPeer);
    SOMHandle_s second = SOMImportObject(kMenuSupport, id, &menuPeer);
    EXPECT_NE(first, second);
    EXPECT_NE(SOMConvertHandle(id, first, 0), SOMConvertHandle(id, second, 0));
    EXPECT_EQ(kMenuSupport, SOMGetHandleClass(id, second));
}

TEST_F(HostStubs, ArgumentsCrossAsVariantsOfTheDeclaredTypes)
{
    MenuSupport* menu = import<MenuSupport>(kMenuSupport, &menuPeer);
    menu->menuAddItem(XPString("Zoom \xC3\xA9"), 5, -2);
    menu->menuAddSeparator();
    host.answer.type = kSOMTypeShort;
    host.answer.value.i = 42;
    EXPECT_EQ(42, menu->menuEnd(10, -20));

    ASSERT_EQ(3u, host.calls.size());
    const Dispatched& item = host.calls[0];
    // The handle the host gets is the stub's own, which names its object.
    EXPECT_EQ(&menuPeer, SOMGetHandlePeer(id, item.handle));
    EXPECT_EQ(kMenuAddItem, item.method);
    ASSERT_EQ(3, item.argc);
    EXPECT_EQ(kSOMTypeString, item.args[0].type);
    EXPECT_EQ(unsigned(kSOMStringUTF16), item.args[0].encoding);
    EXPECT_EQ("Zoom \xC3\xA9", item.texts[0]);
    EXPECT_EQ(kSOMTypeUnsignedLong, item.args[1].type);
    EXPECT_EQ(5, item.args[1].value.i);
    EXPECT_EQ(kSOMTypeShort, item.args[2].type);
    EXPECT_EQ(-2, item.args[2].value.i);

    EXPECT_EQ(kMenuAddSeparator, host.calls[1].method);
    EXPECT_EQ(0, host.calls[1].argc);
    EXPECT_TRUE(host.calls[1].argvNull);
    EXPECT_EQ(kMenuEnd, host.calls[2].method);
    EXPECT_EQ(kSOMTypeLong, host.calls[2].args[1].type);
    EXPECT_EQ(-20, host.calls[2].args[1].value.i);
    SOMRelease(menu);
}

TEST_F(HostStubs, AFailedCallThrowsTheHostsRecordAndReleasesItsStrings)
{
    MenuSupport* menu = import<MenuSupport>(kMenuSupport, &menuPeer);
    host.fail = true;
    // Text long enough to live outside the allocator's chunks, where the
    // leak checker sees it if the variant made for the call is not released.
    const XPString text(std::string(5000, 'x').c_str());
    try {
        menu->menuAddItem(text, 0, 0);
        ADD_FAILURE() << "no exception";
    } catch (const SOMErrorInfo_s& error) {
        EXPECT_EQ(0x80000004u, error.code);
        EXPECT_EQ(1, error.extra);
        EXPECT_STREQ("menuAddItem", error.text);
    }
    ASSERT_EQ(1u, host.calls.size());
    EXPECT_EQ(5000u, host.calls[0].texts[0].size());
    SOMRelease(menu);
}

TEST_F(HostStubs, ResultsAreConvertedToTheDeclaredType)
{
    CursorSupport* cursors = import<CursorSupport>(kCursorSupport, &menuPeer);
    // A boolean where a cursor is expected.
    host.answer.type = kSOMTypeBoolean;
    host.answer.value.i = 1;
    try {
        cursors->createStandardCursor(1);
        ADD_FAILURE() << "no exception";
    } catch (const SOMErrorInfo_s& error) {
        EXPECT_EQ(4u, error.code);
        EXPECT_STREQ("createStandardCursor", error.text);
    }

    // A cursor the host imported comes back as that stub; a null one as null.
    int cursorPeer = 0;
    SOMHandle_s cursorHandle = SOMImportObject(kCursor, id, &cursorPeer);
    host.answer.type = kCursor;
    host.answer.value.handle = cursorHandle;
    MouseCursor* cursor = cursors->createStandardCursor(2);
    EXPECT_EQ(reinterpret_cast<SOMObject*>(SOMConvertHandle(id, cursorHandle, 0)),
              static_cast<SOMObject*>(cursor));
    host.answer.value.handle = nullptr;
    EXPECT_EQ(nullptr, cursors->createStandardCursor(3));

    // An engine object passes as its handle, typed with the parameter's class.
    host.answer = SOMVariant_s{};
    cursors->setCursor(cursor);
    EXPECT_EQ(kSetCursor, host.calls.back().method);
    EXPECT_EQ(kCursor, host.calls.back().args[0].type);
    EXPECT_EQ(cursorHandle, host.calls.back().args[0].value.handle);
    SOMRelease(cursors);

    // A string answer belongs to the engine, which releases the variant.
    HostProperties* properties = import<HostProperties>(kHostProperties, &menuPeer);
    SOMMakeStringVariantUTF8(&host.answer, std::string(5000, 'y').c_str(), -1);
    XPString::copyStringVariant(&host.answer, &host.answer, kSOMStringUTF16);
    EXPECT_EQ(5000u, properties->getProperty(XPString("zoom")).length());
    host.answer = SOMVariant_s{};
    EXPECT_EQ(kGetProperty, host.calls.back().method);
    SOMRelease(properties);
}

TEST_F(HostStubs, EventListenersOfTheHostGetTheEventsHandle)
{
    int listenerPeer = 0;
    XPEventListener* listener = import<XPEventListener>(20, &listenerPeer);
    XPEvent event(XPString("click"), nullptr, true, false);
    listener->handleEvent(&event);
    ASSERT_EQ(1u, host.calls.size());
    EXPECT_EQ(103, host.calls[0].method);
    EXPECT_EQ(21, host.calls[0].args[0].type);
    EXPECT_EQ(SOMGetObjectHandle(id, &event), host.calls[0].args[0].value.handle);
    SOMRelease(listener);
}

// Only SVG element classes list EventTarget among their bases; a group
// element stands for them.
class GroupElement : public domtest::RecordingElement {
public:
    explicit GroupElement(XPDocument* document) : RecordingElement(document, "g") {}
    int getClass() const override { return 54; }
};

TEST_F(HostStubs, AHostListenerAddedByInvokeHearsEventsUntilItsNodeGoes)
{
    int listenerPeer = 0;
    {
        domtest::TestDocument document;
        auto* group = new GroupElement(&document);
        document.appendChild(group);
        SOMVariant_s args[3] = {};
        SOMMakeStringVariantUTF8(&args[0], "click", -1);
        args[1].type = 20;
        args[1].value.handle = SOMImportObject(20, id, &listenerPeer);
        args[2].type = kSOMTypeBoolean;
        SOMVariant_s result{};
        SOMErrorInfo_s error{};
        ASSERT_TRUE(SOMInvoke(id, SOMGetObjectHandle(id, group), 100, 3, args, &result, &error,
                              nullptr))
            << error.code;
        XPString::releaseStringVariant(&args[0]);

        std::unique_ptr<XPUIEvent> event(group->createUIEvent(XPString("click"), true, true, 0, 0));
        group->dispatchEvent(event.get());
        ASSERT_EQ(1u, host.calls.size());
        EXPECT_EQ(103, host.calls[0].method);
        EXPECT_EQ(args[1].value.handle, host.calls[0].handle);
        EXPECT_EQ(SOMGetObjectHandle(id, event.get()), host.calls[0].args[0].value.handle);
        EXPECT_EQ(0, std::count(host.deletedPeers.begin(), host.deletedPeers.end(), &listenerPeer));
    }
    // The node's list held the stub's only reference.
    EXPECT_EQ(1, std::count(host.deletedPeers.begin(), host.deletedPeers.end(), &listenerPeer));
}

TEST_F(HostStubs, HostRowsAreBoundAndReachTheHostThroughInvoke)
{
    SOMHandle_s menu = SOMImportObject(kMenuSupport, id, &menuPeer);
    SOMVariant_s result{};
    SOMErrorInfo_s error{};
    ASSERT_TRUE(SOMInvoke(id, menu, kMenuAddSeparator, 0, nullptr, &result, &error, nullptr));
    ASSERT_EQ(1u, host.calls.size());
    EXPECT_EQ(kMenuAddSeparator, host.calls[0].method);
    EXPECT_EQ(menu, host.calls[0].handle);
    for (int method = 277; method <= 322; ++method)
        EXPECT_NE(nullptr, SOMGetMethodBinding(method)) << method;
    EXPECT_NE(nullptr, SOMGetMethodBinding(331));
}

TEST_F(HostStubs, TheLastReleaseEndsTheStubAndTellsTheHost)
{
    MenuSupport* menu = import<MenuSupport>(kMenuSupport, &menuPeer);
    SOMAddRef(menu);
    SOMRelease(menu);
    EXPECT_TRUE(host.deletedPeers.empty());
    SOMRelease(menu);
    ASSERT_EQ(1u, host.deletedPeers.size());
    EXPECT_EQ(&menuPeer, host.deletedPeers[0]);
}

TEST_F(HostStubs, AStubWhoseFrameworkLeftFailsWithoutCallingIt)
{
    MenuSupport* menu = import<MenuSupport>(kMenuSupport, &menuPeer);
    SOMUnregisterFramework(id);
    // The host was told its object is no longer named; the engine still
    // holds the stub.
    ASSERT_EQ(1u, host.deletedPeers.size());

    // The same record registers again and gets the same id: the stub still
    // does not call it.
    framework.id = id;
    ASSERT_EQ(id, SOMRegisterFramework(&framework));
    try {
        menu->menuAddSeparator();
        ADD_FAILURE() << "no exception";
    } catch (const SOMErrorInfo_s& error) {
        EXPECT_EQ(5u, error.code);
        EXPECT_EQ(id, error.extra);
        EXPECT_STREQ("menuAddSeparator", error.text);
    }
    EXPECT_TRUE(host.calls.empty());
    // Its end tells no framework anything more.
    SOMRelease(menu);
    EXPECT_EQ(1u, host.deletedPeers.size());
}

TEST_F(HostStubs, AStubOfAFrameworkWithoutHandleTableForgetsItsPeerWhenTheFrameworkLeaves)
{
    SOMFramework_s direct = framework;
    direct.name = "direct";
    direct.id = 0;
    direct.flags = kSOMFrameworkNoHandleTable;
    const int directId = SOMRegisterFramework(&direct);
    int peer = 0;
    SOMHandle_s handle = SOMImportObject(kMenuSupport, directId, &peer);
    auto* menu = dynamic_cast<MenuSupport*>(reinterpret_cast<SOMObject*>(handle));
    ASSERT_NE(nullptr, menu);
    SOMAddRef(menu);
    menu->menuAddSeparator();
    EXPECT_EQ(handle, host.calls.back().handle);

    // A framework without a table leaves without touching the objects it
    // named; another framework gets its id.
    SOMUnregisterFramework(directId);
    SOMFramework_s other = framework;
    other.name = "other";
    other.id = directId;
    ASSERT_EQ(directId, SOMRegisterFramework(&other));
    EXPECT_THROW(menu->menuAddSeparator(), SOMErrorInfo_s);
    // The stub's end does not tell the newcomer about a peer it never had.
    host.deletedPeers.clear();
    SOMRelease(menu);
    EXPECT_TRUE(host.deletedPeers.empty());
    EXPECT_EQ(1u, host.calls.size());
    SOMUnregisterFramework(directId);
}

} // namespace
