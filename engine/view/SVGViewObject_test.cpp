// The view object itself: creation, host supports and properties,
// listeners, named instances and the animation clock.
#include "SVGScriptableRenderer.h"

#include <gtest/gtest.h>

#include "SVGDrawDocument.h"
#include "ViewTestSupport.h"

namespace {

using viewtest::HostCall;

// Checks the view object apart from drawing: what it reads from host properties, how it holds
// references to supports and listeners, who may create it, how named views find each other and how
// clock changes are passed on. The tests use a recording host that counts the objects it made and
// notes the numbers of those whose last reference has gone. The properties helper prepares the
// host's answers before a view is given the object, because the view's values are checked right
// after it is set.
class ViewObjectTest : public viewtest::ViewTest {
protected:
    // Host properties whose preferences and properties the test gives
    // (absent keys answer null).
    HostProperties* properties(std::map<std::string, std::string> preferences,
                               std::map<std::string, std::string> properties = {})
    {
        // Section and key are joined with a slash, as in "RenderingOptions/AAGamma". The map is
        // captured by value: the host calls this after the helper has returned, and the text
        // pointer it gets must still point into a living map.
        host->answerText("getPreference", [preferences](const HostCall& call) -> const char* {
            const auto found = preferences.find(call.texts[0] + "/" + call.texts[1]);
            return found == preferences.end() ? nullptr : found->second.c_str();
        });
        // Properties have a single name and no section. The answers are registered with the host
        // under the method's name, not with the object returned, so each use of this helper
        // replaces the earlier ones.
        host->answerText("getProperty", [properties](const HostCall& call) -> const char* {
            const auto found = properties.find(call.texts[0]);
            return found == properties.end() ? nullptr : found->second.c_str();
        });
        return host->make<HostProperties>(viewtest::kHostProperties);
    }
};

// The interval is 1000 divided by the rate, cut to whole milliseconds and kept between 1 and
// 10000. So 30 gives 33, 2000 gives 0.5 and is raised to 1, and 0.05 gives 20000 and is lowered to
// 10000. Text that is no number ends at the upper limit, while an absent or empty preference gives
// 10.
TEST_F(ViewObjectTest, TheFrameRatePreferenceGivesTheFrameInterval)
{
    const struct {
        const char* rate;
        int interval;
    } cases[] = {
        {"25", 40}, {"0.05", 10000}, {"abc", 10000}, {"2000", 1}, {"1000", 1}, {"0.1", 10000},
        {"30", 33}, {nullptr, 10}, {"", 10},
    };
    for (const auto& c : cases) {
        SVGScriptableRenderer* view = makeView();
        std::map<std::string, std::string> preferences;
        // A null rate means the key is left out altogether, which is a different case from an
        // empty text.
        if (c.rate)
            preferences["DebugPreferences/MaxAnimationFrameRate"] = c.rate;
        view->setHostProperties(properties(preferences));
        EXPECT_EQ(c.interval, view->getFrameInterval()) << (c.rate ? c.rate : "absent");
    }
}

// A property named AAGamma goes before the preference: 1.2 is used although the preference says
// 2.5. FullScreen is compared exactly, so "YES" does not count and "yes" does.
TEST_F(ViewObjectTest, GammaAndFullScreenComeFromTheHostProperties)
{
    SVGScriptableRenderer* view = makeView();
    EXPECT_FLOAT_EQ(1.8f, view->getAAGamma());
    view->setHostProperties(properties({{"RenderingOptions/AAGamma", "2.5"}}, {{"FullScreen", "YES"}}));
    EXPECT_FLOAT_EQ(2.5f, view->getAAGamma());
    EXPECT_FALSE(view->isFullScreen());

    SVGScriptableRenderer* other = makeView();
    other->setHostProperties(
        properties({{"RenderingOptions/AAGamma", "2.5"}}, {{"FullScreen", "yes"}, {"AAGamma", "1.2"}}));
    EXPECT_FLOAT_EQ(1.2f, other->getAAGamma());
    EXPECT_TRUE(other->isFullScreen());
    // No finite number: the gamma stays.
    SVGScriptableRenderer* odd = makeView();
    odd->setHostProperties(properties({}, {{"AAGamma", "nan"}}));
    EXPECT_FLOAT_EQ(1.8f, odd->getAAGamma());
    // The same view is used for both odd values, so the first host properties are taken away
    // before the next are given.
    odd->setHostProperties(nullptr);
    // This value is finite as a double but far beyond the range of a float, so it has to be
    // refused as well.
    odd->setHostProperties(properties({}, {{"AAGamma", "1e300"}}));
    EXPECT_FLOAT_EQ(1.8f, odd->getAAGamma());
    // The draw-thread preference is read, though nothing uses it.
    bool askedForDrawThread = false;
    // The record holds the calls of all three views made above, and one request among them is
    // enough.
    for (const HostCall& call : host->callsOf("getPreference"))
        askedForDrawThread |= call.texts[1] == "EnableDrawThread";
    EXPECT_TRUE(askedForDrawThread);
}

// The host holds a reference of its own from making the object. It is given up before the check,
// so that the view's reference alone keeps the support alive.
TEST_F(ViewObjectTest, ASupportSetTwiceIsCountedOnce)
{
    SVGScriptableRenderer* view = makeView();
    int number = 0;
    MenuSupport* menu = host->make<MenuSupport>(viewtest::kMenuSupport, &number);
    view->setMenuSupport(menu);
    view->setMenuSupport(menu);
    host->release(menu);
    // Nothing forgotten yet means the object is still alive, held by the view.
    EXPECT_TRUE(host->forgotten.empty());
    // The view's one reference was the last.
    view->setMenuSupport(nullptr);
    // A second reference left over from the repeated call would keep the object alive here, and
    // the list would be empty.
    EXPECT_EQ(std::vector<int>{number}, host->forgotten);
}

TEST_F(ViewObjectTest, TheViewReleasesEverySupportAndListenerWhenItEnds)
{
    auto* view = new SVGScriptableRenderer();
    // The view is made by hand and not through the fixture, so that the test decides when its last
    // reference goes.
    SOMAddRef(view);
    std::vector<SOMObject*> made;
    // Keeps each object in the list as a plain SOMObject but returns it with its own type, which
    // the setters need.
    auto give = [&](auto* object) {
        made.push_back(object);
        return object;
    };
    view->setActionQueueSupport(give(host->make<ActionQueueSupport>(viewtest::kActionQueueSupport)));
    view->setMenuSupport(give(host->make<MenuSupport>(viewtest::kMenuSupport)));
    view->setCaptionSupport(give(host->make<CaptionSupport>(viewtest::kCaptionSupport)));
    view->setMessageBoxSupport(give(host->make<MessageBoxSupport>(viewtest::kMessageBoxSupport)));
    view->setCursorSupport(give(host->make<CursorSupport>(viewtest::kCursorSupport)));
    view->setNavigationSupport(give(host->make<NavigationSupport>(viewtest::kNavigationSupport)));
    view->setCommonDialogSupport(give(host->make<CommonDialogSupport>(viewtest::kCommonDialogSupport)));
    view->setSVGDialogSupport(give(host->make<SVGDialogSupport>(viewtest::kSVGDialogSupport)));
    view->setHostActionSupport(give(host->make<HostActionSupport>(viewtest::kHostActionSupport)));
    view->setScriptEngineLoader(give(host->make<ScriptEngineLoader>(viewtest::kScriptEngineLoader)));
    view->setURLLoader(give(host->make<URLLoader>(viewtest::kURLLoader)));
    view->setHostProperties(give(host->make<HostProperties>(viewtest::kHostProperties)));
    view->setKeyboardFocusSupport(give(host->make<KBDFocusSupport>(viewtest::kKeyboardFocusSupport)));
    view->setOffscreenManager(give(host->make<OffscreenManager>(viewtest::kOffscreenManager)));
    view->addViewListener(give(host->make<ViewListener>(viewtest::kViewListener)));
    view->addAnimationStatusListener(
        give(host->make<AnimationStatusListener>(viewtest::kAnimationStatusListener)));
    // The host's references go first. From here the view alone holds the sixteen objects, and none
    // may have ended yet.
    for (SOMObject* object : made)
        host->release(object);
    EXPECT_TRUE(host->forgotten.empty());
    const unsigned live = SVGScriptableRenderer::getInstanceCount();
    // This is the view's last reference: it ends here and must let go of everything it was given.
    SOMRelease(view);
    EXPECT_EQ(made.size(), host->forgotten.size());
    EXPECT_EQ(live - 1, SVGScriptableRenderer::getInstanceCount());
}

// Creation is refused to a framework registered as a script. The caller gets no object but an
// error, whose text and exception name are then looked up through the framework's id.
TEST_F(ViewObjectTest, ScriptsCannotMakeAViewObject)
{
    SOMFramework_s script{};
    script.size = sizeof script;
    script.name = "script";
    script.flags = 0x10000000;
    script.stringEncoding = kSOMStringUTF8;
    const int id = SOMRegisterFramework(&script);
    const unsigned live = SVGScriptableRenderer::getInstanceCount();
    SOMErrorInfo_s error{};
    // The count of live views was taken just before, so the check at the end shows that the
    // refused creation left no object behind.
    EXPECT_EQ(nullptr, SOMCreateInstance(SVGScriptableRenderer::kClassId, id, &error, nullptr));
    EXPECT_EQ(2, error.extra);
    int exception = 0;
    int code = 0;
    SOMVariant_s text{};
    // Asserted because the values read below are filled in by this call. The code it reports
    // equals the extra value stored in the error.
    ASSERT_TRUE(SOMGetErrorMessage(id, &error, &exception, &code, &text));
    EXPECT_STREQ("VistaneException", SOMGetExceptionName(exception));
    EXPECT_EQ(2, code);
    EXPECT_STREQ("Security violation", XPString(text).c_str());
    // The test gives the message's string back itself after reading it.
    XPString::releaseStringVariant(&text);
    EXPECT_EQ(live, SVGScriptableRenderer::getInstanceCount());
    SOMUnregisterFramework(id);
}

// These calls must work before anything has been loaded, with null standing for the missing event
// and document.
TEST_F(ViewObjectTest, AccessorsAnswerForAViewWithoutADocument)
{
    SVGScriptableRenderer* view = makeView();
    EXPECT_EQ(nullptr, view->getEvtObject());
    EXPECT_FALSE(view->isURLLoadingDisabled());
    view->disableURLLoading(true);
    EXPECT_TRUE(view->isURLLoadingDisabled());
    EXPECT_EQ(nullptr, view->getDrawDocument());
    EXPECT_EQ(500, view->getWidth());
    // A negative height is taken as 0, while the width given in the same call is used as it is.
    view->setClientRect(640, -5);
    EXPECT_EQ(640, view->getWidth());
    EXPECT_EQ(0, view->getHeight());
}

// The domain comes from each view's document address, so two views may both be called "main" when
// their hosts differ. A search can also return the view that asks, as it does for b.
TEST_F(ViewObjectTest, NamedViewsAreFoundOnlyWithinTheirDomain)
{
    SVGScriptableRenderer* a = makeView();
    SVGScriptableRenderer* b = makeView();
    SVGScriptableRenderer* c = makeView();
    a->setDocumentURL(XPString("http://one.example/a.svg"));
    b->setDocumentURL(XPString("http://two.example/b.svg"));
    c->setDocumentURL(XPString("http://one.example/c.svg"));
    a->setInstanceName(XPString("main"));
    b->setInstanceName(XPString("main"));
    c->setInstanceName(XPString("side"));
    EXPECT_EQ(a, c->findInstanceByName(XPString("main")));
    EXPECT_EQ(b, b->findInstanceByName(XPString("main")));
    EXPECT_EQ(nullptr, b->findInstanceByName(XPString("side")));
    EXPECT_STREQ("main", a->getInstanceName().c_str());
    // Renamed, it leaves the list under its old name.
    a->setInstanceName(XPString(""));
    // The other view named "main" still exists in the second domain, but it must not be found from
    // this one.
    EXPECT_EQ(nullptr, c->findInstanceByName(XPString("main")));
    c->setInstanceName(XPString("main"));
    EXPECT_EQ(c, c->findInstanceByName(XPString("main")));
}

// Each registration counts by itself: two of them give two calls for one change, and removing the
// listener once takes away one of them. Adding null changes nothing.
TEST_F(ViewObjectTest, AListenerAddedTwiceHearsEachChangeTwice)
{
    SVGScriptableRenderer* view = makeView();
    int number = 0;
    AnimationStatusListener* listener =
        host->make<AnimationStatusListener>(viewtest::kAnimationStatusListener, &number);
    view->addAnimationStatusListener(listener);
    view->addAnimationStatusListener(listener);
    view->addAnimationStatusListener(nullptr);
    view->pauseStateChanged(true, 250);
    ASSERT_EQ(2u, host->callsOf("pauseStateChanged").size());
    // The flag is recorded as a number, so true and 250 become 1 and 250.
    EXPECT_EQ((std::vector<long>{1, 250}), host->callsOf("pauseStateChanged")[0].numbers);

    view->removeAnimationStatusListener(listener);
    host->calls.clear();
    view->animationDurationChanged(false, 4000);
    view->muteStateChanged(true, 10);
    // Two different changes give one call each, since a single registration is left.
    ASSERT_EQ(2u, host->calls.size());
    EXPECT_EQ("animationDurationChanged", host->calls[0].method);
    EXPECT_EQ((std::vector<long>{0, 4000}), host->calls[0].numbers);
    EXPECT_EQ("muteStateChanged", host->calls[1].method);
    EXPECT_EQ(number, host->calls[1].object);
}

TEST_F(ViewObjectTest, TheClockIsTheDocumentsAndReportsToTheListeners)
{
    SVGScriptableRenderer* view = makeView();
    EXPECT_EQ(0, view->getAnimationDuration());
    EXPECT_EQ(0, view->getAnimationClockTime());
    // There is no document yet and so no clock to set. These two calls must simply return.
    view->setAnimationClockTime(500, 0, 0, false);
    view->pauseAnimationClock(true);

    load(view, "<rect width='10' height='10'/>");
    view->setAnimationClockTime(750, 0, 0, false);
    EXPECT_EQ(750, view->getAnimationClockTime());
    // The listener is added after the clock was set, so the pause below is the one change it is
    // expected to hear.
    view->addAnimationStatusListener(host->make<AnimationStatusListener>(viewtest::kAnimationStatusListener));
    // The document's clock tells its host, the view object.
    view->getDrawDocument()->pauseDocument(true, false, true);
    ASSERT_EQ(1u, host->callsOf("pauseStateChanged").size());
    // Only the paused flag is compared. The time sent with it is left open.
    EXPECT_EQ(1, host->callsOf("pauseStateChanged")[0].numbers[0]);
}

} // namespace
