// Instances with the real engine: the page's stream loads the document
// into the instance's view object, other streams are dropped, and
// destroying the instance releases the view object.
#include "testing/PloverTestSupport.h"

namespace {

using namespace PloverTest;

// The empty destructor matters: a class with a user-provided destructor is returned through memory
// the caller supplies, so these calls use the convention of a library function that returns such
// an object. It frees nothing, so the receiver must release the string.
struct ReturnedString {
    SOMVariant_s variant{};
    ~ReturnedString() {}
};
// Without the destructor, a struct of one pointer would come back in a register and the call
// through the cast pointer would read the wrong place.
struct ReturnedObject {
    void* object = nullptr;
    ~ReturnedObject() {}
};

const char kDrawing[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30'>"
    "<rect width='20' height='10' fill='blue'/></svg>";

class PloverInstances : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_plover.loaded()) << dlerror();
        ASSERT_TRUE(m_browser.initialize(m_plover));
    }

    NPPluginFuncs& entries() { return m_browser.plugin(); }

    // The view object's proxy of an instance.
    void* viewOf(NPP_t& instance)
    {
        // The member function is called as a plain function with the object as its first argument.
        // pdata holds a Plugin pointer, which also serves as the SVGPlugin pointer because Plugin
        // is the first base. Use this only between newInstance and destroy, which clears pdata.
        return m_plover.internal<void* (*)(const void*)>("SVGPlugin::getVistane() const")(instance.pdata);
    }
    std::string documentURLOf(NPP_t& instance)
    {
        auto get = m_plover.internal<ReturnedString (*)(void*)>("BaseSVGRenderer::getDocumentURL()");
        ReturnedString url = get(viewOf(instance));
        const std::string text = url.variant.value.str ? static_cast<const char*>(url.variant.value.str) : "";
        // The text was copied above because the characters belong to the variant until this call.
        m_engine.releaseString(&url.variant);
        return text;
    }
    // Whether the instance's document has its root element.
    bool rootExists(NPP_t& instance)
    {
        auto get = m_plover.internal<ReturnedObject (*)(void*)>("BaseSVGRenderer::getDocument()");
        ReturnedObject document = get(viewOf(instance));
        if (!document.object)
            return false;
        const SOMHandle_s root = m_engine.getObject(handleOf(document.object), "rootElement");
        if (root)
            m_engine.releaseHandle(root);
        // ReturnedObject releases nothing itself, so the reference is given back by hand, after
        // the last use of the document's handle.
        m_plover.internal<void (*)(void*)>("SOMImported::release()")(document.object);
        // The handle is already released here; it is only compared with null, not used.
        return root != nullptr;
    }
    SOMHandle_s handleOf(void* object)
    {
        return m_plover.internal<SOMHandle_s (*)(void*)>("SOMImported::getHandle()")(object);
    }

    // A whole stream: created, fed in two blocks, ended with `reason`.
    void stream(NPP_t& instance, NPStream& stream, NPReason reason)
    {
        char mime[] = "image/svg+xml";
        uint16_t type = 0;
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_EQ(NPERR_NO_ERROR, entries().newstream(&instance, mime, &stream, 0, &type));
        EXPECT_EQ(NP_NORMAL, type);
        EXPECT_EQ(61440, entries().writeready(&instance, &stream));
        std::string data = kDrawing;
        // For the 111 characters of kDrawing, half is 55 and rest is 56, so the cut falls inside
        // the word "height" and the parser must carry an unfinished tag over to the second block.
        const int32_t half = static_cast<int32_t>(data.size() / 2);
        const int32_t rest = static_cast<int32_t>(data.size()) - half;
        EXPECT_EQ(half, entries().write(&instance, &stream, 0, half, &data[0]));
        EXPECT_EQ(rest, entries().write(&instance, &stream, half, rest, &data[half]));
        EXPECT_EQ(NPERR_NO_ERROR, entries().destroystream(&instance, &stream, reason));
    }

    // Members are destroyed in reverse order, so the loaded library outlives the browser and
    // engine helpers declared after it.
    Plover m_plover;
    TestBrowser m_browser;
    Engine m_engine;
};

TEST_F(PloverInstances, ThePageStreamLoadsTheDocument)
{
    NPP_t instance = {nullptr, nullptr};
    ASSERT_EQ(NPERR_NO_ERROR, m_browser.newInstance(instance));
    // notifyData stays null, which is what makes roleOf treat this as the page's own stream.
    NPStream page = {};
    page.url = "file:///tmp/drawing.svg";
    char mime[] = "image/svg+xml";
    uint16_t type = 0;
    ASSERT_EQ(NPERR_NO_ERROR, entries().newstream(&instance, mime, &page, 0, &type));
    // The URL is checked before any data is written, since streamCreated already sets it.
    EXPECT_EQ("file:///tmp/drawing.svg", documentURLOf(instance));
    std::string data = kDrawing;
    EXPECT_EQ(static_cast<int32_t>(data.size()),
              entries().write(&instance, &page, 0, static_cast<int32_t>(data.size()), &data[0]));
    EXPECT_EQ(NPERR_NO_ERROR, entries().destroystream(&instance, &page, NPRES_DONE));

    EXPECT_TRUE(rootExists(instance));
    EXPECT_EQ(NPERR_NO_ERROR, entries().destroy(&instance, nullptr));
}

TEST_F(PloverInstances, ABlockArrivingInPiecesLoadsTheSame)
{
    NPP_t instance = {nullptr, nullptr};
    ASSERT_EQ(NPERR_NO_ERROR, m_browser.newInstance(instance));
    NPStream page = {};
    page.url = "file:///tmp/pieces.svg";
    stream(instance, page, NPRES_DONE);
    EXPECT_TRUE(rootExists(instance));
    entries().destroy(&instance, nullptr);
}

TEST_F(PloverInstances, DataOfAnEndedRequestIsDropped)
{
    NPP_t instance = {nullptr, nullptr};
    ASSERT_EQ(NPERR_NO_ERROR, m_browser.newInstance(instance));
    NPStream ended = {};
    ended.url = "file:///tmp/ended.svg";
    // The instance has no request under this datum, so roleOf finds no record and the stream is
    // dropped. The entries still report success, which lets the shared helper be used.
    ended.notifyData = reinterpret_cast<void*>(1);
    stream(instance, ended, NPRES_DONE);
    EXPECT_FALSE(rootExists(instance));
    EXPECT_EQ("", documentURLOf(instance));
    entries().destroy(&instance, nullptr);
}

TEST_F(PloverInstances, DestroyingTheInstanceReleasesTheViewObject)
{
    NPP_t instance = {nullptr, nullptr};
    ASSERT_EQ(NPERR_NO_ERROR, m_browser.newInstance(instance));
    // The handle must be taken before destroy, while pdata still leads to the view object.
    const SOMHandle_s view = handleOf(viewOf(instance));
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(kSVGRendererClass, m_engine.handleClass(view));
    EXPECT_EQ(NPERR_NO_ERROR, entries().destroy(&instance, nullptr));
    EXPECT_EQ(nullptr, instance.pdata);
    EXPECT_EQ(0, m_engine.handleClass(view));
}

TEST_F(PloverInstances, WithoutVerboseNothingIsPrinted)
{
    // The capture starts before the instance is made, because the constructor is the first to
    // print in verbose mode.
    StderrCapture capture;
    NPP_t instance = {nullptr, nullptr};
    ASSERT_EQ(NPERR_NO_ERROR, m_browser.newInstance(instance));
    NPWindow window = {};
    // ws_info stays null, so setWindow has no display and sends no resize for this made-up window
    // id.
    window.window = reinterpret_cast<void*>(0x2a);
    window.width = 40;
    window.height = 30;
    EXPECT_EQ(NPERR_NO_ERROR, entries().setwindow(&instance, &window));
    // The second call has the same window id and so takes the path that only sets the size and
    // draws.
    EXPECT_EQ(NPERR_NO_ERROR, entries().setwindow(&instance, &window));
    NPStream page = {};
    page.url = "file:///tmp/quiet.svg";
    stream(instance, page, NPRES_DONE);
    NPStream aborted = {};
    aborted.url = "file:///tmp/aborted.svg";
    stream(instance, aborted, NPRES_USER_BREAK);
    EXPECT_EQ(NPERR_NO_ERROR, entries().destroy(&instance, nullptr));
    EXPECT_EQ("", capture.text());
}

} // namespace
