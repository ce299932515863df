// Input through the view object: double clicks, the presses and releases
// the host never sent, the context menu, focus, hit tests and cursors.
#include "SVGScriptableRenderer.h"

#include <gtest/gtest.h>

#include "SVGCursorPictures.h"
#include "SVGDrawDocument.h"
#include "SVGElementImpl.h"
#include "ViewTestSupport.h"
#include "XPEventListener.h"
#include "XPUIEvent.h"

namespace {

using viewtest::HostCall;
using viewtest::TestClock;
using R = SVGScriptableRenderer;

// Notes each mouse event as "type detail x y"; prevents the default of
// right presses when asked.
class MouseEvents : public XPEventListenerImpl {
public:
    void handleEvent(XPEvent* event) override
    {
        // Null for an event that is not a UI event; its note is then the bare type.
        auto* ui = dynamic_cast<XPUIEvent*>(event);
        std::string text = XPString(event->getType()).c_str();
        if (ui) {
            text += " " + std::to_string(ui->getDetail()) + " " + std::to_string(ui->getClientX()) + " "
                    + std::to_string(ui->getClientY());
            // A prefix test, because the numbers have already been appended to the type by now.
            // Preventing the default does not keep the event out of the notes.
            if (preventRightPress && ui->getButton() == 2 && text.rfind("mousedown", 0) == 0)
                event->preventDefault();
        }
        heard.push_back(text);
    }
    std::vector<std::string> heard;
    bool preventRightPress = false;
};

class ViewInputTest : public viewtest::ViewTest {
protected:
    // A started view of a 100 x 100 document with a rectangle at
    // (10, 10, 50, 50) whose mouse events `events` hears.
    SVGScriptableRenderer* startedView()
    {
        SVGScriptableRenderer* view = makeListenedView();
        load(view, "<rect id='r' x='10' y='10' width='50' height='50' fill='red'/>");
        XPElement* root = view->getDrawDocument()->getXPDocumentElement();
        // Registered on the root for the bubbling phase, so events aimed at the rectangle are
        // heard here as well.
        for (const char* type : {"mousedown", "mouseup", "click", "mousemove"})
            root->addEventListener(XPString(type), &events, false);
        return view;
    }
    // The defaults describe an event with no button held, which is what a release or a plain move
    // passes. The result carries the view's answer bits, such as EVENT_PREVENT_DEFAULT.
    static unsigned long mouse(SVGScriptableRenderer* view, long x, long y, long type,
                               unsigned long modifiers = 0, long button = 0)
    {
        return view->processMouseEvent(x, y, type, modifiers, button);
    }

    // Outlives the views' documents, which hold it.
    MouseEvents events;
};

TEST_F(ViewInputTest, PressesCloseInTimeAndPlaceMakeOneDoubleClick)
{
    // Both limits are pinned from either side: 349 ms still doubles and 350 does not, 3 pixels
    // still do and 4 do not. The time runs from the first press, not its release: at 350 ms the
    // release is only 300 ms old, yet the press counts as single.
    const struct {
        const char* name;
        uint64_t secondPressAfter;  // ms after the first press
        long secondPressX;
        bool doubleClick;
    } cases[] = {
        {"300 ms, same point", 300, 20, true},
        {"349 ms", 349, 20, true},
        {"350 ms", 350, 20, false},
        {"3 pixels from the release", 300, 23, true},
        {"4 pixels from the release", 300, 24, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SVGScriptableRenderer* view = startedView();
        // Times are taken relative to the clock's present value, as it keeps running from case to
        // case.
        const uint64_t start = TestClock::now();
        mouse(view, 20, 20, R::MOUSE_DOWN, R::MODIFIER_LEFT);
        TestClock::now() = start + 50;
        mouse(view, 20, 20, R::MOUSE_UP);
        TestClock::now() = start + c.secondPressAfter;
        // Drops the first press and its click, so that the first note is the second press.
        events.heard.clear();
        mouse(view, c.secondPressX, 20, R::MOUSE_DOWN, R::MODIFIER_LEFT);
        ASSERT_FALSE(events.heard.empty());
        // The number after the type is the event's detail, the click count: 2 for the second press
        // of a double click, otherwise 1.
        EXPECT_EQ(c.doubleClick ? "mousedown 2 " + std::to_string(c.secondPressX) + " 20"
                                : "mousedown 1 " + std::to_string(c.secondPressX) + " 20",
                  events.heard[0]);
        events.heard.clear();
    }
}

TEST_F(ViewInputTest, AThirdPressAfterADoubleClickIsAPress)
{
    SVGScriptableRenderer* view = startedView();
    const uint64_t start = TestClock::now();
    mouse(view, 20, 20, R::MOUSE_DOWN, R::MODIFIER_LEFT);
    mouse(view, 20, 20, R::MOUSE_UP);
    TestClock::now() = start + 300;
    mouse(view, 20, 20, R::MOUSE_DOWN, R::MODIFIER_LEFT);
    mouse(view, 20, 20, R::MOUSE_UP);
    // Only 100 ms after the second press and at the same point, so time and place would allow
    // another double. The count still starts over at 1, because the second press was used up by
    // the double click.
    TestClock::now() = start + 400;
    events.heard.clear();
    mouse(view, 20, 20, R::MOUSE_DOWN, R::MODIFIER_LEFT);
    ASSERT_FALSE(events.heard.empty());
    EXPECT_EQ("mousedown 1 20 20", events.heard[0]);
    // A different button never doubles a press.
    mouse(view, 20, 20, R::MOUSE_UP);
    // 50 ms after a single press at the same point, which leaves the button as the one thing that
    // can stop a double click.
    TestClock::now() = start + 450;
    events.heard.clear();
    mouse(view, 20, 20, R::MOUSE_DOWN, R::MODIFIER_MIDDLE, 1);
    ASSERT_FALSE(events.heard.empty());
    EXPECT_EQ("mousedown 1 20 20", events.heard[0]);
}

TEST_F(ViewInputTest, ARightPressOpensTheContextMenuUnlessTheDocumentPreventsIt)
{
    SVGScriptableRenderer* view = startedView();
    view->setMenuSupport(host->make<MenuSupport>(viewtest::kMenuSupport));
    // The origin moves document points, not the menu's client point.
    const SVGInt16Point origin{5, 0};
    // With this origin client point (30, 40) is document point (35, 40); the menu has to be given
    // 30.
    view->setViewport(1, &origin);
    mouse(view, 30, 40, R::MOUSE_DOWN, R::MODIFIER_RIGHT, 2);
    std::vector<HostCall> shown = host->callsOf("menuEnd");
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ((std::vector<long>{30, 40}), shown[0].numbers);
    mouse(view, 30, 40, R::MOUSE_UP, 0, 2);

    events.preventRightPress = true;
    // Moves well past the 350 ms limit, so the next press is a single one and not the second half
    // of a double click.
    TestClock::now() += 1000;
    const unsigned long result = mouse(view, 30, 40, R::MOUSE_DOWN, R::MODIFIER_RIGHT, 2);
    // The host learns from the result that the document prevented the default action.
    EXPECT_TRUE(result & R::EVENT_PREVENT_DEFAULT);
    // The calls were not cleared, so a count still at 1 means that no second menu was shown.
    EXPECT_EQ(1u, host->callsOf("menuEnd").size());
    // A left press never opens it.
    mouse(view, 30, 40, R::MOUSE_UP, 0, 2);
    TestClock::now() += 1000;
    mouse(view, 30, 40, R::MOUSE_DOWN, R::MODIFIER_LEFT, 0);
    EXPECT_EQ(1u, host->callsOf("menuEnd").size());
}

TEST_F(ViewInputTest, ADragWithoutItsPressAndAMoveAfterAMissedReleaseAreCompleted)
{
    SVGScriptableRenderer* view = startedView();
    // An origin other than zero makes a mix-up of client and document coordinates visible: a
    // supplied press left in document coordinates would be noted as 28 30 instead of 25 26.
    const SVGInt16Point origin{3, 4};
    view->setViewport(1, &origin);
    mouse(view, 20, 20, R::MOUSE_DOWN, R::MODIFIER_LEFT);
    mouse(view, 25, 26, R::MOUSE_UP);
    events.heard.clear();
    // The button went down outside the view: the press is supplied at the
    // last release point, then the drag. (The DOM events carry client
    // coordinates again.)
    mouse(view, 30, 30, R::MOUSE_MOVE, R::MODIFIER_LEFT);
    // At least two, as the first and last notes are checked separately and others may come between
    // them.
    ASSERT_GE(events.heard.size(), 2u);
    EXPECT_EQ("mousedown 1 25 26", events.heard[0]);
    EXPECT_EQ("mousemove 0 30 30", events.heard.back());
    // The release happened outside: one supplied where the press was,
    // which clicks nothing.
    events.heard.clear();
    // No modifier is passed, which tells the view that the button is no longer held.
    mouse(view, 40, 40, R::MOUSE_MOVE);
    // The whole list is compared, so a click between the two, which the listener would have noted,
    // fails the test.
    EXPECT_EQ((std::vector<std::string>{"mouseup 1 20 20", "mousemove 0 40 40"}), events.heard);
    // Seen once, it is not supplied again.
    events.heard.clear();
    // A hover reaches the document as a mousemove too.
    mouse(view, 41, 40, R::MOUSE_HOVER);
    EXPECT_EQ((std::vector<std::string>{"mousemove 0 41 40"}), events.heard);
}

TEST_F(ViewInputTest, WithoutADocumentEventsAnswerNothingButFocusIsKept)
{
    SVGScriptableRenderer* view = makeListenedView();
    view->setMenuSupport(host->make<MenuSupport>(viewtest::kMenuSupport));
    EXPECT_EQ(0u, mouse(view, 1, 1, R::MOUSE_DOWN, R::MODIFIER_RIGHT, 2));
    EXPECT_TRUE(host->callsOf("menuEnd").empty());
    EXPECT_EQ(0u, view->processKeyboardEvent(1, 1, R::KEY_DOWN, 0, 0, 65, false));
    EXPECT_EQ(nullptr, view->hitTest(1, 1));
    // The answer is 0 for want of a document, but the view keeps the flag for the document it
    // opens later.
    EXPECT_EQ(0u, view->processFocusEvent(0, 0, R::FOCUS_IN, 0));
    EXPECT_TRUE(view->getHasFocusFlag());
    view->documentOpen();
    // The new document takes over the focus that arrived before it existed.
    EXPECT_TRUE(view->getDrawDocument()->getHasFocus());
    view->processFocusEvent(0, 0, R::FOCUS_OUT, 0);
    EXPECT_FALSE(view->getDrawDocument()->getHasFocus());
    // Opening again checks the other direction: a document opened after the focus was lost starts
    // without it.
    view->documentOpen();
    EXPECT_FALSE(view->getDrawDocument()->getHasFocus());
}

TEST_F(ViewInputTest, HitTestAnswersTheElementUnderTheClientPoint)
{
    SVGScriptableRenderer* view = startedView();
    view->processActionQueue();
    XPElement* rect = view->getDrawDocument()->getXPElementById(XPString("r"));
    ASSERT_NE(nullptr, rect);
    // Both sides are cast to the common base class, so that the same node is compared as the same
    // pointer type.
    EXPECT_EQ(static_cast<XPNode*>(rect), static_cast<XPNode*>(view->hitTest(20, 20)));
    // The rectangle covers 10 to 60 in both directions, so (80, 80) misses it.
    EXPECT_EQ(nullptr, view->hitTest(80, 80));
    // Client points follow the origin.
    const SVGInt16Point origin{40, 0};
    view->setViewport(1, &origin);
    // 30 + 40 is 70, beyond the right edge at 60. On the next line -25 + 40 is 15 and hits, so a
    // negative client point is a valid one.
    EXPECT_EQ(nullptr, view->hitTest(30, 20));
    EXPECT_EQ(static_cast<XPNode*>(rect), static_cast<XPNode*>(view->hitTest(-25, 20)));
}

TEST(CursorPictures, TheLinkPictureIsSixteenSquareWithItsHotSpot)
{
    SVGCursorImage image;
    ASSERT_TRUE(SVGDecodeCursorPicture(SVGCursorPictureText(kCursorPictureLink), &image));
    EXPECT_EQ(16, image.width);
    EXPECT_EQ(16, image.height);
    EXPECT_EQ(6, image.hotX);
    EXPECT_EQ(0, image.hotY);
    ASSERT_EQ(16u * 16u * 4u, image.argb.size());
    auto pixel = [&image](int x, int y) {
        // Four bytes a pixel in the order alpha, red, green, blue, row after row: pixel (6, 1)
        // starts at (16 + 6) * 4 = 88.
        const uint8_t* at = &image.argb[(size_t(y) * 16 + size_t(x)) * 4];
        return std::vector<int>{at[0], at[1], at[2], at[3]};
    };
    EXPECT_EQ((std::vector<int>{255, 0, 0, 0}), pixel(6, 0));
    // Alpha 0 makes the corner transparent, whereas the hot spot checked above is opaque black.
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), pixel(0, 0));
    EXPECT_EQ((std::vector<int>{255, 255, 255, 255}), pixel(6, 1));
    for (SVGCursorPicture picture : {kCursorPicturePan, kCursorPictureZoom, kCursorPictureZoomIn,
                                     kCursorPictureZoomOut}) {
        ASSERT_TRUE(SVGDecodeCursorPicture(SVGCursorPictureText(picture), &image));
        EXPECT_EQ(16, image.width);
        EXPECT_EQ(16, image.height);
    }
}

TEST(CursorPictures, BadPicturesGiveNoImage)
{
    SVGCursorImage image;
    // In turn: nothing at all, a header without brackets, a size of zero, a negative size, an
    // excessive size and a header that is never closed.
    for (const char* text : {"", "16 6 0 ....", "[0 0 0]....", "[-3 0 0]...", "[100000 0 0]@", "[16 6 0"})
        EXPECT_FALSE(SVGDecodeCursorPicture(text, &image)) << text;
    // One image served all the failed attempts, so none of them left pixels behind.
    EXPECT_TRUE(image.argb.empty());
    EXPECT_FALSE(SVGDecodeCursorPicture(nullptr, &image));
    // Other characters are skipped and a last partial row dropped.
    ASSERT_TRUE(SVGDecodeCursorPicture("[2 0 0]\n*@\n.x*.", &image));
    // A width of 2 and the five characters * @ . * . that count give two full rows; the fifth is
    // dropped. They come out as white, black, transparent, white.
    EXPECT_EQ(2, image.height);
    EXPECT_EQ((std::vector<uint8_t>{255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255}),
              image.argb);
}

class ViewCursorTest : public ViewInputTest {
protected:
    // A cursor support whose cursors are host objects, noted by the host
    // number of each made.
    CursorSupport* cursorSupport()
    {
        // Answers a creation call with a new host object and notes the call beside it, so that a
        // test can tell which request led to which cursor.
        auto makeCursor = [this](const HostCall& call, SOMVariant_s* result) {
            int number = 0;
            MouseCursor* cursor = host->make<MouseCursor>(viewtest::kCursor, &number);
            made.push_back({call, number, cursor});
            result->type = viewtest::kCursor;
            result->value.handle = SOMGetObjectHandle(host->id(), cursor);
        };
        // Both methods share one answer, so made lists standard and custom cursors together in the
        // order they were requested.
        host->answer("createStandardCursor", makeCursor);
        host->answer("createCustomCursor", makeCursor);
        return host->make<CursorSupport>(viewtest::kCursorSupport);
    }
    struct Made {
        HostCall call;
        int number;
        MouseCursor* cursor;
    };
    // The host number of the cursor last shown.
    int shown() const
    {
        const std::vector<HostCall> calls = host->callsOf("setCursor");
        if (calls.empty())
            return -1;
        for (const Made& cursor : made)
            if (static_cast<long>(SOMHandleValue(SOMGetObjectHandle(host->id(), cursor.cursor)))
                == calls.back().numbers[0])
                return cursor.number;
        return -2;
    }
    std::vector<Made> made;
};

TEST_F(ViewCursorTest, TheSupportMakesEightCursorsAndTheDocumentsValuesSelectThem)
{
    SVGScriptableRenderer* view = makeView();
    view->setCursorSupport(cursorSupport());
    // Setting the support is enough to have the cursors made; none has been shown yet.
    ASSERT_EQ(8u, made.size());
    // In the order of the document's values: the host's default, link,
    // text, zoom, zoom in, zoom out, pan, wait.
    const std::vector<std::string> methods = {"createStandardCursor", "createCustomCursor",
                                              "createStandardCursor", "createCustomCursor",
                                              "createCustomCursor",   "createCustomCursor",
                                              "createCustomCursor",   "createStandardCursor"};
    for (size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(methods[i], made[i].call.method) << i;
    // The standard cursors are requested by number: 1 for the default, 2 for text and 3 for wait.
    EXPECT_EQ(std::vector<long>{1}, made[0].call.numbers);
    EXPECT_EQ(std::vector<long>{2}, made[2].call.numbers);
    EXPECT_EQ(std::vector<long>{3}, made[7].call.numbers);
    // The link picture: 16 x 16 pixels of alpha, red, green, blue with a
    // black one at (6, 0), hot spot (6, 0); pan's hot spot (7, 7).
    EXPECT_EQ((std::vector<long>{16, 16, 6, 0}), made[1].call.numbers);
    ASSERT_EQ(1u, made[1].call.binaries.size());
    const std::string& pixels = made[1].call.binaries[0];
    ASSERT_EQ(16u * 16u * 4u, pixels.size());
    // Pixel (6, 0) lies in the first row, 6 * 4 = 24 bytes in. The length is given explicitly
    // because the string would otherwise end at its first zero byte.
    EXPECT_EQ(std::string("\xFF\0\0\0", 4), pixels.substr(6 * 4, 4));
    EXPECT_EQ(std::string("\0\0\0\0", 4), pixels.substr(0, 4));
    EXPECT_EQ((std::vector<long>{16, 16, 7, 7}), made[6].call.numbers);

    view->setCursor(kSVGCursorPan);
    EXPECT_EQ(made[6].number, shown());
    // A value outside the known cursors falls back to the default.
    view->setCursor(static_cast<SVGCursor>(99));
    EXPECT_EQ(made[0].number, shown());
    view->setCursor(kSVGCursorLink);
    EXPECT_EQ(made[1].number, shown());
}

TEST_F(ViewCursorTest, ChangingTheSupportReleasesEveryOldCursor)
{
    SVGScriptableRenderer* view = makeView();
    view->setCursorSupport(cursorSupport());
    ASSERT_EQ(8u, made.size());
    // The view's references are all that keep them.
    for (const Made& cursor : made)
        host->release(cursor.cursor);
    // The test has given up its own references, and still no cursor is gone.
    EXPECT_TRUE(host->forgotten.empty());
    view->setCursorSupport(cursorSupport());
    std::vector<int> expected;
    // Stops at 8, because made now holds the new support's cursors as well.
    for (size_t i = 0; i < 8; ++i)
        expected.push_back(made[i].number);
    std::vector<int> forgotten = host->forgotten;
    // The order of release is left open, so the list is sorted. The expected numbers are not,
    // which relies on the host numbering its objects upwards.
    std::sort(forgotten.begin(), forgotten.end());
    EXPECT_EQ(expected, forgotten);
    // The new support made its own eight.
    EXPECT_EQ(16u, made.size());
}

TEST_F(ViewCursorTest, CursorsTheHostCannotMakeShowAsTheDefault)
{
    SVGScriptableRenderer* view = makeView();
    // Receives the number of the one cursor this host manages to make, the default.
    int number = 0;
    host->answer("createStandardCursor", [&](const HostCall& call, SOMVariant_s* result) {
        result->type = viewtest::kCursor;
        if (call.numbers[0] != 1)
            return;  // a null cursor
        MouseCursor* cursor = host->make<MouseCursor>(viewtest::kCursor, &number);
        made.push_back({call, number, cursor});
        result->value.handle = SOMGetObjectHandle(host->id(), cursor);
    });
    // A host that fails the call outright.
    host->answer("createCustomCursor", [](const HostCall&, SOMVariant_s*) { throw SOMErrorInfo_s{9, 0, nullptr}; });
    view->setCursorSupport(host->make<CursorSupport>(viewtest::kCursorSupport));
    // Text is a standard cursor that came back null, and pan below a custom one whose creation
    // threw. Both have to end in the default.
    view->setCursor(kSVGCursorText);
    EXPECT_EQ(number, shown());
    view->setCursor(kSVGCursorPan);
    EXPECT_EQ(number, shown());
    // Without a support nothing is shown.
    host->calls.clear();
    view->setCursorSupport(nullptr);
    // The old cursors must not be shown once their support is gone, and the call has to do without
    // one.
    view->setCursor(kSVGCursorPan);
    EXPECT_TRUE(host->callsOf("setCursor").empty());
}

} // namespace
