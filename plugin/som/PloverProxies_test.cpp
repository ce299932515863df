// The object-model binding with the real engine: proxies pass values in
// the engine's forms and throw its error records; the framework procedures
// answer for handles without a plug-in object; an object whose handle is
// taken away ends when nothing else holds it.
#include "testing/PloverTestSupport.h"

#include <cstddef>
#include <cstring>

#include "SOMImported.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

using namespace PloverTest;

// A string or object result as the library's functions return it: by a
// hidden pointer to storage of the caller, as for any class with a
// destructor of its own.
struct ReturnedString {
    SOMVariant_s variant{};
    ~ReturnedString() {}
};
struct ReturnedObject {
    void* object = nullptr;
    ~ReturnedObject() {}
};

// The library's functions the tests call.
struct Binding {
    explicit Binding(const Plover& plover)
        : getImported(plover.internal<void* (*)(SOMHandle_s)>("SOMImported::getImported(SOMHandleOpaque_s*)")),
          release(plover.internal<void (*)(void*)>("SOMImported::release()")),
          getHandle(plover.internal<SOMHandle_s (*)(void*)>("SOMImported::getHandle()")),
          setDocumentURL(plover.internal<void (*)(void*, const SOMVariant_s*)>(
              "BaseSVGRenderer::setDocumentURL(SOM_STR const&)")),
          getDocumentURL(plover.internal<ReturnedString (*)(void*)>("BaseSVGRenderer::getDocumentURL()")),
          setMediaOpacity(plover.internal<void (*)(void*, float)>("BaseSVGRenderer::setMediaOpacity(float)")),
          getMediaOpacity(plover.internal<float (*)(void*)>("BaseSVGRenderer::getMediaOpacity()")),
          setCaptionSupport(plover.internal<void (*)(void*, void*)>(
              "BaseSVGRenderer::setCaptionSupport(SOMImported*)")),
          getDocument(plover.internal<ReturnedObject (*)(void*)>("BaseSVGRenderer::getDocument()")),
          hitTest(plover.internal<ReturnedObject (*)(void*, int32_t, int32_t)>("BaseSVGRenderer::hitTest(int, int)"))
    {
    }
    void* (*getImported)(SOMHandle_s);
    void (*release)(void*);
    SOMHandle_s (*getHandle)(void*);
    void (*setDocumentURL)(void*, const SOMVariant_s*);
    ReturnedString (*getDocumentURL)(void*);
    void (*setMediaOpacity)(void*, float);
    float (*getMediaOpacity)(void*);
    void (*setCaptionSupport)(void*, void*);
    ReturnedObject (*getDocument)(void*);
    ReturnedObject (*hitTest)(void*, int32_t, int32_t);
};

// The plug-in with one instance, which registered its framework.
class PloverProxies : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_plover.loaded()) << dlerror();
        ASSERT_TRUE(m_browser.initialize(m_plover));
        ASSERT_EQ(NPERR_NO_ERROR, m_browser.newInstance(m_instance));
        ASSERT_NE(0, m_engine.pluginFrameworkId());
    }
    void TearDown() override
    {
        if (m_instance.pdata)
            m_browser.plugin().destroy(&m_instance, nullptr);
    }

    Plover m_plover;
    TestBrowser m_browser;
    NPP_t m_instance = {nullptr, nullptr};
    Engine m_engine;
    Binding m_binding{m_plover};
};

TEST_F(PloverProxies, ValuesReachTheViewObjectInTheirOwnForms)
{
    const SOMHandle_s handle = m_engine.createInstance(kSVGRendererClass);
    ASSERT_NE(nullptr, handle);
    void* renderer = m_binding.getImported(handle);
    ASSERT_NE(nullptr, renderer);
    EXPECT_EQ(renderer, m_engine.handlePeer(handle));
    EXPECT_EQ(renderer, m_binding.getImported(handle)) << "one proxy per handle";

    SOMVariant_s url{};
    m_engine.makeString(&url, "http://example.org/drawing.svg");
    m_binding.setDocumentURL(renderer, &url);
    m_engine.releaseString(&url);
    ReturnedString back = m_binding.getDocumentURL(renderer);
    EXPECT_EQ(kSOMTypeString, back.variant.type);
    EXPECT_STREQ("http://example.org/drawing.svg", static_cast<const char*>(back.variant.value.str));
    m_engine.releaseString(&back.variant);

    m_binding.setMediaOpacity(renderer, 0.5f);
    EXPECT_EQ(0.5f, m_binding.getMediaOpacity(renderer));

    // A null object crosses as the null handle, which the view object takes
    // for "no support".
    EXPECT_NO_THROW(m_binding.setCaptionSupport(renderer, nullptr));
    // An object result is a counted reference to its plug-in object; the
    // null handle gives an empty one (nothing is drawn, so nothing is hit).
    ReturnedObject document = m_binding.getDocument(renderer);
    ASSERT_NE(nullptr, document.object);
    EXPECT_EQ(m_binding.getImported(m_binding.getHandle(document.object)), document.object);
    m_binding.release(document.object);
    ReturnedObject nothing = m_binding.hitTest(renderer, 5, 5);
    EXPECT_EQ(nullptr, nothing.object);

    // The last use ends the proxy, and with it the view object.
    m_binding.release(renderer);
    EXPECT_EQ(0, m_engine.handleClass(handle));
}

TEST_F(PloverProxies, AnEngineFailureThrowsItsErrorRecord)
{
    // A proxy of the view object's class called on an object of another
    // class: the engine refuses the target.
    const SOMHandle_s handle = m_engine.createInstance(kBinaryDataClass);
    ASSERT_NE(nullptr, handle);
    void* other = m_binding.getImported(handle);
    ASSERT_NE(nullptr, other);
    bool thrown = false;
    try {
        ReturnedString never = m_binding.getDocumentURL(other);
    } catch (const SOMErrorInfo_s& error) {
        thrown = true;
        EXPECT_EQ(7u, error.code);
        EXPECT_EQ(kBinaryDataClass, error.extra);
    }
    EXPECT_TRUE(thrown);
    m_binding.release(other);
    EXPECT_EQ(0, m_engine.handleClass(handle));
}

TEST_F(PloverProxies, CallsForHandlesWithoutAPlugInObjectFailWithTheMethodName)
{
    SOMFramework_s* framework = m_engine.pluginFramework();
    ASSERT_NE(nullptr, framework);
    const int method = m_engine.findMethod(kSVGRendererClass, "documentOpen", kSOMMethod);
    SOMVariant_s result{};
    SOMErrorInfo_s error{};

    EXPECT_EQ(0, framework->dispatch(framework, nullptr, method, 0, nullptr, &result, &error));
    EXPECT_EQ(8u, error.code);
    EXPECT_STREQ("documentOpen", error.text);

    const SOMHandle_s peerless = m_engine.createInstance(kBinaryDataClass);
    ASSERT_NE(nullptr, peerless);
    error = SOMErrorInfo_s{};
    EXPECT_EQ(0, framework->dispatch(framework, peerless, method, 0, nullptr, &result, &error));
    EXPECT_EQ(6u, error.code);
    EXPECT_EQ(static_cast<int32_t>(reinterpret_cast<intptr_t>(peerless)), error.extra);
    EXPECT_STREQ("documentOpen", error.text);
    m_engine.releaseHandle(peerless);
}

TEST_F(PloverProxies, AHostClassHandleWithoutItsObjectIsNotWrapped)
{
    const int viewListenerClass = 123;
    typedef SOMHandle_s (*Import)(int, int, void*);
    int stand = 0;
    const SOMHandle_s handle =
        m_engine.function<Import>(27)(viewListenerClass, m_engine.pluginFrameworkId(), &stand);
    ASSERT_NE(nullptr, handle);
    m_engine.setHandlePeer(handle, nullptr);
    EXPECT_EQ(nullptr, m_binding.getImported(handle));
    EXPECT_EQ(nullptr, m_binding.getImported(nullptr));
    m_engine.releaseHandle(handle);
}

TEST_F(PloverProxies, LosingItsHandleEndsAnObjectNothingElseHolds)
{
    SOMFramework_s* framework = m_engine.pluginFramework();
    ASSERT_NE(nullptr, framework);
    const SOMHandle_s handle = m_engine.createInstance(kBinaryDataClass);
    void* object = m_binding.getImported(handle);
    ASSERT_NE(nullptr, object);
    // As the engine drops a handle: the peer is cleared, then the framework
    // is told through its delete procedure, whose setHandle(0) ends it.
    m_engine.setHandlePeer(handle, nullptr);
    framework->deleteProc(framework, object, nullptr);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_TRUE(__asan_address_is_poisoned(object)) << "the object was deleted";
#endif
    m_engine.releaseHandle(handle);
    EXPECT_EQ(0, m_engine.handleClass(handle));
}

TEST_F(PloverProxies, NullStringsAndVariantsOfNoObject)
{
    // A null string, as the plug-in's string class holds it, in every form.
    alignas(SOMVariant_s) unsigned char text[sizeof(SOMVariant_s)];
    m_plover.internal<void (*)(void*)>("SOM_STR::SOM_STR()")(text);
    EXPECT_EQ(nullptr, m_plover.internal<const void* (*)(void*)>("SOM_STR::getUTF16Str()")(text));
    EXPECT_EQ(nullptr, m_plover.internal<const void* (*)(void*)>("SOM_STR::getPlatformStr()")(text));
    EXPECT_EQ(nullptr, m_plover.internal<const void* (*)(void*)>("SOM_STR::getUTF8Str()")(text));
    EXPECT_EQ(0, m_plover.internal<int (*)(void*)>("SOM_STR::getUTF16Strlen()")(text));
    EXPECT_EQ(0, m_plover.internal<int (*)(void*)>("SOM_STR::getPlatformStrlen()")(text));
    EXPECT_EQ(0, m_plover.internal<int (*)(void*)>("SOM_STR::getUTF8Strlen()")(text));
    m_plover.internal<void (*)(void*)>("SOM_STR::~SOM_STR()")(text);

    // Variants that hold no object give no plug-in object, and the engine
    // is not asked about their value words.
    auto fromVariant = m_plover.internal<void* (*)(const SOMVariant_s*)>("SOMImported::fromVariant(SOMVariant_s const&)");
    SOMVariant_s variant{};
    variant.type = kSOMTypeNullObject;
    variant.value.handle = reinterpret_cast<SOMHandle_s>(0x7fff0001);
    EXPECT_EQ(nullptr, fromVariant(&variant));
    variant.type = kSOMTypeLong;
    EXPECT_EQ(nullptr, fromVariant(&variant));
}

TEST_F(PloverProxies, StringsAreEqualByTheirUTF8Bytes)
{
    // The string class is exactly its variant.
    using Text = SOMVariant_s;
    auto makeNull = m_plover.internal<void (*)(void*)>("SOM_STR::SOM_STR()");
    auto makeUTF8 = m_plover.internal<void (*)(void*, const char*, int)>("SOM_STR::SOM_STR(char const*, int)");
    auto makeUTF16 = m_plover.internal<void (*)(void*, const unsigned short*, int)>(
        "SOM_STR::SOM_STR(unsigned short const*, int)");
    auto destroy = m_plover.internal<void (*)(void*)>("SOM_STR::~SOM_STR()");
    auto equal = m_plover.internal<bool (*)(const void*, const void*)>("SOM_STR::operator==(SOM_STR const&) const");

    Text none, empty, abc, abcWide, abd, ab, eAcute, eAcuteWide;
    makeNull(&none);
    makeUTF8(&empty, "", -1);
    makeUTF8(&abc, "abc", -1);
    const unsigned short wideABC[] = {'a', 'b', 'c', 0};
    makeUTF16(&abcWide, wideABC, -1);
    makeUTF8(&abd, "abd", -1);
    makeUTF8(&ab, "abc", 2);
    makeUTF8(&eAcute, "\xC3\xA9", -1);
    const unsigned short wideEAcute[] = {0xE9, 0};
    makeUTF16(&eAcuteWide, wideEAcute, -1);
    // Held as UTF-16, so that comparing has to convert them.
    auto toUTF16 = m_plover.internal<const void* (*)(void*)>("SOM_STR::getUTF16Str()");
    toUTF16(&abcWide);
    toUTF16(&eAcuteWide);
    ASSERT_EQ(static_cast<uint32_t>(kSOMStringUTF16), abcWide.encoding & 7);

    const struct {
        const void* left;
        const void* right;
        bool same;
        const char* what;
    } cases[] = {
        {&none, &none, true, "null and null"},
        {&none, &empty, true, "null counts as empty"},
        {&empty, &none, true, "empty counts as null"},
        {&abc, &abc, true, "itself"},
        {&abc, &abcWide, true, "UTF-8 and UTF-16 of one text"},
        {&eAcuteWide, &eAcute, true, "a two-byte character in both forms"},
        {&abc, &abd, false, "one byte differs"},
        {&abc, &ab, false, "a prefix"},
        {&ab, &abc, false, "a longer text"},
        {&none, &abc, false, "null and text"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(each.same, equal(each.left, each.right)) << each.what;
    // Comparing converts neither side: the wide string is still wide.
    EXPECT_EQ(static_cast<uint32_t>(kSOMStringUTF16), abcWide.encoding & 7);

    for (Text* text : {&none, &empty, &abc, &abcWide, &abd, &ab, &eAcute, &eAcuteWide})
        destroy(text);
}

TEST_F(PloverProxies, ADataSinkProxyStartsItsOwnWordAtZero)
{
    // The proxy of a sink is its base and one word, zero from either
    // constructor whatever the memory held before.
    alignas(std::max_align_t) unsigned char sink[sizeof(SOMImported) + sizeof(uintptr_t)];
    std::memset(sink, 0xA5, sizeof sink);
    m_plover.internal<void (*)(void*, SOMHandle_s)>("BaseDataSink::BaseDataSink(SOMHandleOpaque_s*)")(sink, nullptr);
    uintptr_t word = 1;
    std::memcpy(&word, sink + sizeof(SOMImported), sizeof word);
    EXPECT_EQ(0u, word);
    // Without a handle the proxy holds nothing, so its bytes are simply
    // dropped (its destructor's name also stands for the deleting one).
}

} // namespace
