// The view host in a real X window on a private server: what the window
// shows, how it follows exposure and resizing, the input it hands the view
// object (driven through XTEST), timers on the Xt loop, the script-engine
// loader and the PRIMARY selection.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "EnginePackage.h"
#include "InternalScriptEngineLoader.h"
#include "XtActionQueueSupport.h"
#include "XtCloseRequest.h"
#include "XtHostActionSupport.h"
#include "XtInputTranslation.h"
#include "XtPartialPicture.h"
#include "XtSVGInit.h"
#include "XtVistane.h"
#include "testing/XtTestApplication.h"
#include "testing/XvfbServer.h"

namespace {

// Colours are 0xRRGGBB values. The tests that read an XImage themselves mask each pixel with
// 0xFFFFFF before comparing, so that bits above the three colour bytes can't upset the match.
const unsigned long kRed = 0xFF0000;
const unsigned long kBlue = 0x0000FF;
const unsigned long kWhite = 0xFFFFFF;
const unsigned long kBlack = 0x000000;

// The real view host with its hooks opened up: each override notes what went past and also calls
// the base class, so the window behaves as it would without the recording. Tests clear `inputs` or
// `paintedAt` just before the action they look at, which leaves out what loading the document
// caused.
class RecordingXtVistane : public XtVistane {
public:
    std::vector<XtViewInput> inputs;

    // Copies the inputs of one kind in the order they were delivered. A key test can so ignore the
    // mouse and focus inputs that come between.
    std::vector<XtViewInput> inputsOf(XtViewInput::Kind kind) const
    {
        std::vector<XtViewInput> found;
        for (const XtViewInput& input : inputs) {
            if (input.kind == kind)
                found.push_back(input);
        }
        return found;
    }

    // The view host's size at each painting into its buffer.
    std::vector<std::pair<int, int>> paintedAt;
    // What is noted is the size of the whole view, not the rectangle passed in, so one entry
    // stands for one painting and tells which layout it was made for.
    void paint(int x, int y, int width, int height) override
    {
        paintedAt.emplace_back(getWidth(), getHeight());
        XtVistane::paint(x, y, width, height);
    }

    // Called after each copy of a drawing in progress to the window.
    std::function<void()> drawingShown;
    // The base class copies to the window first, so the callback can read the window's pixels with
    // the partial picture already in them. The test for null matters because calling an empty
    // std::function throws.
    void showDrawingSoFar(int x, int y, int width, int height) override
    {
        XtVistane::showDrawingSoFar(x, y, width, height);
        if (drawingShown)
            drawingShown();
    }

protected:
    // The input is noted before it is passed on, so anything delivered while it is being handled
    // lands after it in the list.
    void deliverInput(const XtViewInput& input) override
    {
        inputs.push_back(input);
        XtVistane::deliverInput(input);
    }
};

// An expected keyboard input. The position keeps its default here, so a test has to check and
// reset x and y of the recorded inputs before it compares the two.
XtViewInput key(int32_t type, uint32_t modifiers, int32_t charCode, int32_t keyCode)
{
    XtViewInput input;
    input.kind = XtViewInput::kKeyboard;
    input.type = type;
    input.modifiers = modifiers;
    input.charCode = charCode;
    input.keyCode = keyCode;
    return input;
}

class XtWindow : public testing::Test {
protected:
    // The order counts: the server must have a name before the application can connect to it, and
    // the view host needs its loader and widget before its support objects and size. An ASSERT
    // that fails returns from here at once; googletest then skips the test body but still calls
    // TearDown.
    void SetUp() override
    {
        ASSERT_FALSE(m_server.name().empty()) << "Xvfb did not start";
        m_application.reset(new XtTestApplication(m_server.name(), 100, 80));
        ASSERT_TRUE(m_application->ready());
        XtSVG_init(m_application->display());
        ASSERT_TRUE(EnginePackage::registerFramework());
        m_vistane = new RecordingXtVistane;
        // The fixture's own reference, given back in TearDown. It keeps the pointer good for the
        // tests whatever the view host's other users do with theirs.
        m_vistane->addRef();
        m_vistane->setRenderingOptions(0);
        // The loader is held by a reference of the fixture's while it is handed over, and that
        // reference is dropped straight after. From then on the fixture has no claim on it.
        auto* loader = new InternalScriptEngineLoader(m_vistane);
        loader->addRef();
        m_vistane->setScriptEngineLoader(loader);
        loader->release();
        m_vistane->attachTo(m_application->widget(), false);
        m_vistane->setupSupportObjects();
        m_vistane->setSize(100, 80);
    }
    // The view host goes before the application, because it is attached to that application's
    // widget and draws on its display. m_vistane is still null when SetUp gave up early, hence the
    // test.
    void TearDown() override
    {
        if (m_vistane)
            m_vistane->release();
        m_application.reset();
    }

    // Feeds a whole drawing as one piece of stream data: open, write, close, then the actions this
    // has queued. The URL is set first and is just a name, as the bytes come from `drawing`. The
    // const_cast is there because SOMBinary_s takes a pointer to non-const.
    void load(const std::string& drawing)
    {
        m_vistane->setDocumentURL(SOM_STR("file:///tmp/window.svg"));
        m_vistane->documentOpen();
        m_vistane->documentWriteData(SOMBinary_s{const_cast<char*>(drawing.data()), uint32_t(drawing.size())});
        m_vistane->documentClose(false);
        m_vistane->processActionQueue();
    }
    // Runs the application's loop while it waits for the colour, so work still queued, such as an
    // expose or a timer, can be what brings it. A plain pixel() call, by contrast, looks at the
    // window as it is now.
    bool showsAt(int x, int y, unsigned long colour)
    {
        return m_application->runUntil([&] { return m_application->pixel(x, y) == colour; });
    }
    // Clears the window to black without an expose, then with one: true
    // when the point shows `colour` again, so the exposed area was copied
    // from the buffer.
    bool exposeShows(int x, int y, unsigned long colour)
    {
        // Width and height 0 mean "to the window's edge". With False the server sends no Expose,
        // so the view host isn't told and the black stays; seeing it proves that the colour found
        // later was copied anew and isn't left over. The second clear passes True and does send
        // the Expose.
        XClearArea(display(), window(), 0, 0, 0, 0, False);
        XSync(display(), False);
        EXPECT_EQ(kBlack, m_application->pixel(x, y));
        XClearArea(display(), window(), 0, 0, 0, 0, True);
        return showsAt(x, y, colour);
    }
    Display* display() const { return m_application->display(); }
    Window window() const { return m_application->window(); }

    // The pointer to a point of the window (which lies at the screen's
    // origin: there is no window manager).
    void pointTo(int x, int y)
    {
        XTestFakeMotionEvent(display(), DefaultScreen(display()), x, y, CurrentTime);
        m_application->runPending();
    }
    // Looks up the key that carries the keysym, so XK_a presses the plain letter key without any
    // Shift. XKeysymToKeycode gives 0 when the keyboard has no such key. The ASSERT then leaves
    // this helper only: the calling test runs on, marked as failed.
    void pressKey(KeySym keysym, bool down)
    {
        const KeyCode code = XKeysymToKeycode(display(), keysym);
        ASSERT_NE(0, code) << "the server has no key for keysym " << keysym;
        XTestFakeKeyEvent(display(), code, down ? True : False, CurrentTime);
        m_application->runPending();
    }
    // `button` is X's number, counted from 1: 1 is the left button and 3 the right. The view
    // object's own numbers start at 0.
    void pressButton(unsigned button, bool down)
    {
        XTestFakeButtonEvent(display(), button, down ? True : False, CurrentTime);
        m_application->runPending();
    }

    // Declared before the application so that it is destroyed after it: members go in reverse
    // order, and the display connection should not outlive its server.
    XvfbServer m_server{24, "320x240"};
    std::unique_ptr<XtTestApplication> m_application;
    RecordingXtVistane* m_vistane = nullptr;
};

// The width follows the window and the height does not. In the 100x80 window the rectangle covers
// x 10 to 60 and y 10 to 40; in a window 200 wide it reaches x 110. The tests choose their points
// by these edges.
const char kRedRect[] = "<svg xmlns='http://www.w3.org/2000/svg' width='100%' height='100%'>"
                        "<rect x='10' y='10' width='50%' height='30' fill='red'/></svg>";

TEST_F(XtWindow, ARedRectIsRedInsideAndWhiteOutside)
{
    load(kRedRect);
    EXPECT_TRUE(showsAt(20, 20, kRed));
    // (59, 39) is the last pixel inside the rectangle's lower right corner. (61, 20) lies just
    // past its right edge at 60, and (20, 45) below its bottom edge at 40.
    EXPECT_EQ(kRed, m_application->pixel(59, 39));
    EXPECT_EQ(kWhite, m_application->pixel(61, 20));
    EXPECT_EQ(kWhite, m_application->pixel(20, 45));
}

TEST_F(XtWindow, AnExposedAreaIsPaintedAgain)
{
    load(kRedRect);
    ASSERT_TRUE(showsAt(20, 20, kRed));
    EXPECT_TRUE(exposeShows(20, 20, kRed));
    // The bare background has to come back as well: white here, not the black that the clear left.
    EXPECT_TRUE(showsAt(80, 70, kWhite));
}

TEST_F(XtWindow, AResizedWindowIsLaidOutAgain)
{
    load(kRedRect);
    ASSERT_TRUE(showsAt(20, 20, kRed));
    // At 100 wide the rectangle ends at x 60, so x 90 is white. At 200 wide it ends at 10 + 100 =
    // 110, so the same point turns red only if the percentage was worked out again and the old
    // picture was not merely kept.
    ASSERT_EQ(kWhite, m_application->pixel(90, 20));
    XResizeWindow(display(), window(), 200, 160);
    EXPECT_TRUE(showsAt(90, 20, kRed));
    EXPECT_EQ(200, m_vistane->getWidth());
    EXPECT_EQ(160, m_vistane->getHeight());
    // This point lies outside the old 100x80 window, so it shows that the area gained by the
    // resize was painted too.
    EXPECT_TRUE(showsAt(150, 120, kWhite));
}

TEST_F(XtWindow, ConfigureEventsThatPiledUpResizeTheViewOnceToTheLastSize)
{
    load(kRedRect);
    ASSERT_TRUE(showsAt(20, 20, kRed));
    // Drops the paintings made while loading, so that what is left at the end counts those the
    // resizes caused.
    m_vistane->paintedAt.clear();
    // Three sizes while the loop is busy elsewhere: a configure event each,
    // waiting. The view sees them waiting and leaves them there.
    XResizeWindow(display(), window(), 200, 160);
    XResizeWindow(display(), window(), 150, 120);
    XResizeWindow(display(), window(), 180, 140);
    XSync(display(), False);
    // Asked twice on purpose: if the first look took the events off the queue, the second would
    // say no and the resize would be lost.
    EXPECT_TRUE(m_vistane->resizeIsWaiting());
    EXPECT_TRUE(m_vistane->resizeIsWaiting());
    ASSERT_TRUE(m_application->runUntil([&] {
        return m_vistane->getWidth() == 180 && m_vistane->picture() == BaseVistane::Picture::kFinished;
    }));
    // Lets anything still queued run out. A leftover configure event would add a second entry to
    // paintedAt and be caught below.
    m_application->runPending();
    EXPECT_FALSE(m_vistane->resizeIsWaiting());
    EXPECT_EQ(180, m_vistane->getWidth());
    EXPECT_EQ(140, m_vistane->getHeight());
    // One drawing, at the last size, laid out for it.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{180, 140}}), m_vistane->paintedAt);
    // At 180 wide the rectangle ends at 10 + 90 = 100, so x 95 is red. At the middle size, 150, it
    // would end at 85 and this point would be white.
    EXPECT_TRUE(showsAt(95, 20, kRed));
}

TEST_F(XtWindow, AClickRunsTheElementsOnclick)
{
    load("<svg xmlns='http://www.w3.org/2000/svg' width='100%' height='100%'>"
         "<rect x='10' y='10' width='40' height='30' fill='red' onclick=\"evt.target.setAttribute('fill', 'blue')\"/>"
         "</svg>");
    ASSERT_TRUE(showsAt(20, 20, kRed));
    // The pointer has to be over the element before the button goes down, since a faked button
    // event carries no position of its own and happens where the pointer is.
    pointTo(20, 20);
    pressButton(1, true);
    pressButton(1, false);
    EXPECT_TRUE(showsAt(20, 20, kBlue));
}

TEST_F(XtWindow, KeysReachTheViewObjectAsTheTableSays)
{
    load(kRedRect);
    pointTo(30, 30);
    XSetInputFocus(display(), window(), RevertToParent, CurrentTime);
    m_application->runPending();
    // Moving the pointer and setting the focus may have delivered inputs already; they are dropped
    // so that the list starts with the Shift press.
    m_vistane->inputs.clear();

    pressKey(XK_Shift_L, true);
    pressKey(XK_Shift_L, false);
    pressKey(XK_a, true);
    pressKey(XK_a, false);
    pressKey(XK_Delete, true);
    pressKey(XK_Delete, false);

    const std::vector<XtViewInput> expected = {
        // Shift's own bit is set on its press and already cleared on its
        // release.
        key(kKeyDown, kModifierShift, 0, 0x10),
        key(kKeyUp, 0, 0, 0x10),
        // A letter has no key code: it arrives as its character.
        key(kKeyDown, 0, 0, 0),
        key(kKeyPress, 0, 0x61, 0),
        key(kKeyUp, 0, 0, 0),
        // Delete has a code and no character.
        key(kKeyDown, 0, 0, 0x7F),
        key(kKeyUp, 0, 0, 0x7F),
    };
    // A key input carries the pointer's place, here (30, 30) from pointTo. It is checked and then
    // set to 0, so the rest can be compared with key(), which leaves the position alone.
    std::vector<XtViewInput> keys = m_vistane->inputsOf(XtViewInput::kKeyboard);
    for (XtViewInput& input : keys) {
        EXPECT_EQ(30, input.x);
        EXPECT_EQ(30, input.y);
        input.x = input.y = 0;
    }
    EXPECT_EQ(expected, keys);
}

TEST_F(XtWindow, FocusComingInReachesTheElementUnderThePointer)
{
    load("<svg xmlns='http://www.w3.org/2000/svg' width='100%' height='100%'>"
         "<rect x='10' y='10' width='40' height='30' fill='red' "
         "onfocusin=\"evt.target.setAttribute('fill', 'blue')\"/></svg>");
    ASSERT_TRUE(showsAt(20, 20, kRed));
    // The pointer comes to the element while the window has no focus.
    XSetInputFocus(display(), None, RevertToNone, CurrentTime);
    m_application->runPending();
    pointTo(20, 20);
    // Still red: the pointer's arrival alone must not count as focus coming in. Without this check
    // the blue at the end could have come from the move and not from the focus.
    ASSERT_EQ(kRed, m_application->pixel(20, 20));
    XSetInputFocus(display(), window(), RevertToParent, CurrentTime);
    m_application->runPending();
    EXPECT_TRUE(showsAt(20, 20, kBlue));
}

TEST_F(XtWindow, FocusIsToldOnlyWhereTheWindowsKeyboardFocusChanges)
{
    // The input expected for one focus change. A focus-in carries the pointer's place in the
    // window, a focus-out carries 0, 0.
    const auto focusCall = [](int32_t type, int x, int y) {
        XtViewInput input;
        input.kind = XtViewInput::kFocus;
        input.type = type;
        input.x = x;
        input.y = y;
        return input;
    };
    // One step of a chain. Each step starts from the focus and pointer that the step before it
    // left, so steps can't be reordered or taken out alone. `told` is the full list of focus
    // inputs expected, and an empty one means that the change must go unreported.
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<XtViewInput> told;
    };
    const Step steps[] = {
        {"the focus follows the pointer, which is elsewhere",
         [&] {
             // (300, 200) is on the 320x240 screen but outside the 100x80 window, so focus that
             // follows the pointer is not in the window.
             pointTo(300, 200);
             XSetInputFocus(display(), PointerRoot, RevertToPointerRoot, CurrentTime);
         },
         {}},
        {"the pointer brings the focus in", [&] { pointTo(30, 20); }, {focusCall(kFocusIn, 30, 20)}},
        {"focus set on the window under the pointer keeps it",
         [&] { XSetInputFocus(display(), window(), RevertToParent, CurrentTime); },
         {}},
        {"the pointer leaves a window that has the focus itself", [&] { pointTo(300, 200); }, {}},
        {"the focus goes", [&] { XSetInputFocus(display(), None, RevertToNone, CurrentTime); },
         {focusCall(kFocusOut, 0, 0)}},
        {"losing it again tells nothing", [&] { XSetInputFocus(display(), None, RevertToNone, CurrentTime); }, {}},
        {"set on the window, the focus comes in at the pointer",
         [&] {
             pointTo(40, 30);
             XSetInputFocus(display(), window(), RevertToParent, CurrentTime);
         },
         {focusCall(kFocusIn, 40, 30)}},
        {"given to the pointer, which is in the window, it stays",
         [&] { XSetInputFocus(display(), PointerRoot, RevertToPointerRoot, CurrentTime); },
         {}},
        {"the pointer takes it out", [&] { pointTo(300, 200); }, {focusCall(kFocusOut, 0, 0)}},
    };
    load(kRedRect);
    // Deals with what the loading left behind before the first step, so that it isn't taken for an
    // effect of that step.
    m_application->runPending();
    for (const Step& step : steps) {
        // Names the step in a failure message; the EXPECT below is the same line for all of them
        // and would not tell which one failed.
        SCOPED_TRACE(step.what);
        m_vistane->inputs.clear();
        step.act();
        m_application->runPending();
        EXPECT_EQ(step.told, m_vistane->inputsOf(XtViewInput::kFocus));
    }
}

// One focus change, from the pointer's to the window under it, as a busy
// machine can deliver it: its focus-out read before its focus-in reached
// the queue. The window never lost the keys, so nothing is told.
TEST_F(XtWindow, AFocusChangeReadInTwoPartsIsNoChange)
{
    load(kRedRect);
    pointTo(30, 20);
    XSetInputFocus(display(), PointerRoot, RevertToPointerRoot, CurrentTime);
    m_application->runPending();
    m_vistane->inputs.clear();

    XSetInputFocus(display(), window(), RevertToParent, CurrentTime);
    // Waits until the server has carried out the focus change, so that both of its events are in
    // Xlib's queue for the checks below, which do not wait.
    XSync(display(), False);
    XEvent out;
    XEvent in;
    // Both events are taken out of the queue by hand, so the loop can't read them together. That
    // allows the focus-out to be dispatched alone while the focus-in is held back.
    ASSERT_TRUE(XCheckTypedWindowEvent(display(), window(), FocusOut, &out));
    ASSERT_TRUE(XCheckTypedWindowEvent(display(), window(), FocusIn, &in));
    // NotifyPointer says that the window had the focus through the pointer. It confirms that the
    // focus-out at hand is the one this case is about, from the pointer's focus to the window's
    // own.
    ASSERT_EQ(NotifyPointer, out.xfocus.detail);
    // The focus-in goes back on the wire, unsent until the next flush,
    // and the focus-out is handled while it is still on its way.
    XSendEvent(display(), window(), False, FocusChangeMask, &in);
    XtDispatchEvent(&out);
    m_application->runPending();
    EXPECT_EQ(std::vector<XtViewInput>(), m_vistane->inputsOf(XtViewInput::kFocus));
}

// Focus that goes and comes back to the window with other input between
// was really gone meanwhile, however late the window reads it.
TEST_F(XtWindow, FocusBackAfterOtherInputIsANewChange)
{
    load(kRedRect);
    pointTo(30, 20);
    XSetInputFocus(display(), window(), RevertToParent, CurrentTime);
    m_application->runPending();
    m_vistane->inputs.clear();

    // Three requests on one connection with no loop run between them, so the window reads
    // focus-out, motion and focus-in in one go. The motion between is what sets this apart from
    // the change read in two parts, and it must bring out both calls: out at 0, 0, then in at the
    // new place 40, 30.
    XSetInputFocus(display(), None, RevertToNone, CurrentTime);
    XTestFakeMotionEvent(display(), DefaultScreen(display()), 40, 30, CurrentTime);
    XSetInputFocus(display(), window(), RevertToParent, CurrentTime);
    m_application->runPending();
    XtViewInput out;
    out.kind = XtViewInput::kFocus;
    out.type = kFocusOut;
    XtViewInput in = out;
    in.type = kFocusIn;
    in.x = 40;
    in.y = 30;
    EXPECT_EQ(std::vector<XtViewInput>({out, in}), m_vistane->inputsOf(XtViewInput::kFocus));
}

TEST_F(XtWindow, UnderScrollLockAnArrowKeyPansTheView)
{
    // Scroll Lock is kept outside the fixture, so a test can't count on finding it off. It is set
    // to a known state before anything is loaded.
    setScrollLock(false);
    load(kRedRect);
    // The point is chosen near the right edge at x 60. Once the drawing moves 10 to the left the
    // rectangle covers x 0 to 50, so x 55 turns white and x 5 turns red.
    ASSERT_TRUE(showsAt(55, 20, kRed));
    pointTo(30, 30);
    XSetInputFocus(display(), window(), RevertToParent, CurrentTime);
    m_application->runPending();

    // Without Scroll Lock the arrow is only a key.
    pressKey(XK_Right, true);
    pressKey(XK_Right, false);
    m_application->runPending();
    EXPECT_EQ(kRed, m_application->pixel(55, 20));

    // From here on the recorded inputs start with Scroll Lock's own press. It too must carry the
    // bit, so the bit is set before that key is handed on.
    m_vistane->inputs.clear();
    pressKey(XK_Scroll_Lock, true);
    pressKey(XK_Scroll_Lock, false);
    pressKey(XK_Right, true);
    pressKey(XK_Right, false);
    for (const XtViewInput& input : m_vistane->inputsOf(XtViewInput::kKeyboard))
        EXPECT_EQ(kModifierScrollLock, input.modifiers) << std::hex << input.type << " " << input.keyCode;
    // The view follows the arrow: the drawing moves 10 pixels left.
    EXPECT_TRUE(showsAt(55, 20, kWhite));
    EXPECT_TRUE(showsAt(5, 20, kRed));

    // A second press turns it off.
    m_vistane->inputs.clear();
    // The state changes on the press and not on the release: the loop below expects the bit to be
    // gone from this press on. Left is pressed to show that the keys after it are free of the bit
    // as well.
    pressKey(XK_Scroll_Lock, true);
    pressKey(XK_Scroll_Lock, false);
    pressKey(XK_Left, true);
    for (const XtViewInput& input : m_vistane->inputsOf(XtViewInput::kKeyboard))
        EXPECT_EQ(0u, input.modifiers & kModifierScrollLock) << std::hex << input.type;
    pressKey(XK_Left, false);
    EXPECT_FALSE(scrollLockIsOn());
}

// Whether the window says it shows part of a drawing in progress.
bool marksAPartialPicture(Display* display, Window window)
{
    // A property that doesn't exist is reported as type None, and this is the sole thing looked
    // at; its value is of no interest. If the call itself fails, `type` keeps its starting value
    // and the answer is "no mark".
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    XGetWindowProperty(display, window, XInternAtom(display, kPartialPictureProperty, False), 0, 1, False,
                       AnyPropertyType, &type, &format, &count, &after, &value);
    // Xlib may hand out a buffer even when it holds no items, so it is freed by its pointer and
    // not by `count`.
    if (value)
        XFree(value);
    return type != None;
}

std::vector<unsigned long> windowPixels(Display* display, Window window, int width, int height)
{
    // Pixels row by row, so (x, y) is at y * width + x: in a 100 wide window, (20, 20) is entry
    // 2020. The list is empty when the image can't be had. Two pictures can be compared whole this
    // way.
    std::vector<unsigned long> pixels;
    XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image)
        return pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
    }
    XDestroyImage(image);
    return pixels;
}

TEST_F(XtWindow, ALongDrawingShowsHowFarItGotAndMarksTheWindowUntilItEnds)
{
    // Each look the drawing takes (every 16 elements) shows it, however
    // fast the machine draws.
    setenv("KELVO_SVG_OPTIONS", "script-timeout=500 draw-progress-interval=0", 1);
    // 200 red squares over the left half, then blue over the right half.
    std::string drawing = "<svg xmlns='http://www.w3.org/2000/svg' width='100%' height='100%'>";
    // Ten squares to a row, 5 wide, and twenty rows, 4 high. The last one, i = 199, is at x 45 and
    // y 76, so together they fill x 0 to 50 and y 0 to 80.
    for (int i = 0; i < 200; ++i)
        drawing += "<rect x='" + std::to_string(i % 10 * 5) + "' y='" + std::to_string(i / 10 * 4)
                   + "' width='5' height='4' fill='red'/>";
    drawing += "<rect x='50' y='0' width='50' height='80' fill='blue'/></svg>";
    struct Shown {
        unsigned long firstSquare;
        unsigned long lastShape;
        bool marked;
    };
    // Filled from inside the drawing: the callback reads the window right after a partial copy,
    // when the mark and the unfinished picture are both there. Looking after load() has returned
    // would be too late.
    std::vector<Shown> shown;
    m_vistane->drawingShown = [&] {
        shown.push_back({m_application->pixel(2, 2), m_application->pixel(75, 40),
                         marksAPartialPicture(display(), window())});
    };
    load(drawing);
    ASSERT_TRUE(showsAt(75, 40, kBlue));
    ASSERT_FALSE(shown.empty());
    // At the first look the earliest square is drawn and the blue shape, which comes last in the
    // document, is not. The window therefore showed a part and not the finished picture.
    EXPECT_EQ(kRed, shown[0].firstSquare);
    EXPECT_EQ(kWhite, shown[0].lastShape);
    for (const Shown& each : shown)
        EXPECT_TRUE(each.marked);
    // The update's copy of the finished picture takes the mark off.
    EXPECT_FALSE(marksAPartialPicture(display(), window()));

    // The picture drawn in slices is the one drawn in one go (a new buffer
    // is painted outside any update, which is never shown half done).
    const std::vector<unsigned long> sliced = windowPixels(display(), window(), 100, 80);
    // The number of partial copies so far. It must not grow while the buffer is drawn again below,
    // which shows that a drawing outside an update isn't shown in slices.
    const std::size_t slices = shown.size();
    m_vistane->updateOffscreen(false);
    m_vistane->blitToScreen(0, 0, 100, 80);
    EXPECT_EQ(slices, shown.size());
    EXPECT_TRUE(sliced == windowPixels(display(), window(), 100, 80));
}

TEST_F(XtWindow, ButtonsCarryTheBitsOfTheButtonsStillHeld)
{
    load(kRedRect);
    // Without a menu support the right button pops up nothing, so no menu
    // grabs the pointer and the window sees the release.
    m_vistane->setMenuSupport(nullptr);
    pointTo(70, 50);
    m_vistane->inputs.clear();
    pressButton(1, true);
    pressButton(3, true);
    pressButton(3, false);
    pressButton(1, false);

    // Only presses and releases are kept; other mouse inputs, such as moves, would shift the
    // numbering used below.
    std::vector<XtViewInput> presses;
    for (const XtViewInput& input : m_vistane->inputsOf(XtViewInput::kMouse)) {
        if (input.type == kMouseDown || input.type == kMouseUp)
            presses.push_back(input);
    }
    ASSERT_EQ(4u, presses.size());
    EXPECT_EQ(kMouseDown, presses[0].type);
    EXPECT_EQ(0, presses[0].button);
    // X describes the buttons as they were before the event, while the view object is told how
    // they are after it. The four inputs so carry left, left and right, left, and none: a press
    // includes its own button, a release leaves it out.
    EXPECT_EQ(kModifierLeft, presses[0].modifiers);
    EXPECT_EQ(kMouseDown, presses[1].type);
    EXPECT_EQ(2, presses[1].button);
    EXPECT_EQ(kModifierLeft | kModifierRight, presses[1].modifiers);
    // Releasing the right button while the left one is held.
    EXPECT_EQ(kMouseUp, presses[2].type);
    EXPECT_EQ(2, presses[2].button);
    EXPECT_EQ(kModifierLeft, presses[2].modifiers);
    EXPECT_EQ(70, presses[2].x);
    EXPECT_EQ(50, presses[2].y);
    EXPECT_EQ(0u, presses[3].modifiers);
}

TEST_F(XtWindow, ScriptTimersFireFromTheXtLoop)
{
    load("<svg xmlns='http://www.w3.org/2000/svg' width='100%' height='100%' "
         "onload=\"setTimeout('document.getElementById(\\'r\\').setAttribute(\\'fill\\', \\'blue\\')', 50)\">"
         "<rect id='r' x='10' y='10' width='40' height='30' fill='red'/></svg>");
    // The script's timer is set for 50 ms and fires only while the loop runs, which is what
    // showsAt does as it waits for the blue.
    EXPECT_TRUE(showsAt(20, 20, kBlue));
}

TEST_F(XtWindow, ARunawayOnloadScriptStillLetsTheWindowRepaint)
{
    // The program runs with "script-timeout=500".
    load("<svg xmlns='http://www.w3.org/2000/svg' width='100%' height='100%' onload='while (true) {}'>"
         "<rect x='10' y='10' width='40' height='30' fill='red'/></svg>");
    // The script never ends by itself, so seeing the rectangle at all means that it was stopped
    // and the loading went on. The expose after it shows that the loop still serves the window.
    ASSERT_TRUE(showsAt(20, 20, kRed));
    EXPECT_TRUE(exposeShows(20, 20, kRed));
}

TEST_F(XtWindow, AWaitingCloseRequestIsSeenAndLeftInTheQueue)
{
    // Empties the queue first, so that "no close request" below is about a known state. A null
    // display is answered with false too.
    m_application->runPending();
    EXPECT_FALSE(closeRequestIsWaiting(display()));
    EXPECT_FALSE(closeRequestIsWaiting(nullptr));
    const XtSVGState& state = xtSVGState();
    const Atom probe = XInternAtom(display(), "PLOVER_PROBE", False);
    // Another message first, then the window manager's delete request, as
    // it sends it.
    struct Message {
        // A close request needs both fields to fit. The first message has the right data under a
        // wrong type, the second the right type with wrong data, and the third has both right.
        Atom type;
        long first;
    } const messages[] = {{probe, long(state.wmDeleteWindow)}, {state.wmProtocols, long(probe)},
                          {state.wmProtocols, long(state.wmDeleteWindow)}};
    for (const Message& m : messages) {
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = window();
        message.xclient.message_type = m.type;
        message.xclient.format = 32;
        message.xclient.data.l[0] = m.first;
        XSendEvent(display(), window(), False, NoEventMask, &message);
        XFlush(display());
        // Only the last is a close request; each is read from the
        // connection while it is looked for.
        if (&m != &messages[2]) {
            EXPECT_FALSE(closeRequestIsWaiting(display()));
        }
    }
    XSync(display(), False);
    // Twice again, since looking must not take the message away: the Xt loop has to find it later
    // and act on it.
    EXPECT_TRUE(closeRequestIsWaiting(display()));
    EXPECT_TRUE(closeRequestIsWaiting(display()));
    // All three are still there, in their order.
    std::vector<long> order;
    // Takes the messages out and passes over other events. The first and third carry the same data
    // and the second the probe, so a message moved or lost while searching would show in `order`.
    while (order.size() < 3 && XPending(display())) {
        XEvent event;
        XNextEvent(display(), &event);
        if (event.type == ClientMessage)
            order.push_back(event.xclient.data.l[0]);
    }
    EXPECT_EQ((std::vector<long>{long(state.wmDeleteWindow), long(probe), long(state.wmDeleteWindow)}), order);
    // The request has just been read out of the queue above, so nothing is waiting any more.
    EXPECT_FALSE(closeRequestIsWaiting(display()));
}

TEST_F(XtWindow, AShortRequestWaitsWhileInputIsQueuedAndTheQueueKeepsItsOrder)
{
    m_application->runPending();
    // An action queue support of the test's own, asked directly for its delays. The loop is not
    // run during this test's checks, so the messages sent below stay queued.
    XtActionQueueSupport support(m_application->context(), m_vistane);
    const Atom probe = XInternAtom(display(), "PLOVER_PROBE", False);
    for (long number : {1L, 2L}) {
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = window();
        message.xclient.message_type = probe;
        message.xclient.format = 32;
        message.xclient.data.l[0] = number;
        XSendEvent(display(), window(), False, NoEventMask, &message);
    }
    XSync(display(), False);
    // QueuedAlready counts what Xlib has read and doesn't go to the connection, so this makes sure
    // that the input is really in the queue before the delays are looked at.
    ASSERT_GE(XEventsQueued(display(), QueuedAlready), 2);

    support.processActionQueueAfter(0);
    // While input is queued a delay below 30 is raised to 30: 0 and 29 both become 30, and 45
    // stays as it is. That gives the queued input its turn before the next action.
    EXPECT_EQ(30, support.pendingDelay());
    support.processActionQueueAfter(29);
    EXPECT_EQ(30, support.pendingDelay());
    support.processActionQueueAfter(45);
    EXPECT_EQ(45, support.pendingDelay());

    std::vector<long> order;
    while (order.size() < 2 && XPending(display())) {
        XEvent event;
        XNextEvent(display(), &event);
        if (event.type == ClientMessage && event.xclient.message_type == probe)
            order.push_back(event.xclient.data.l[0]);
    }
    EXPECT_EQ((std::vector<long>{1, 2}), order);

    // Empties the queue for the opposite case: with no input waiting, a delay of 0 is kept at 0.
    while (XPending(display())) {
        XEvent event;
        XNextEvent(display(), &event);
    }
    support.processActionQueueAfter(0);
    EXPECT_EQ(0, support.pendingDelay());
}

TEST(XtKeyCodes, KeysymsMapAsTheViewObjectKnowsThem)
{
    // `modifiersAfterPress` is the bit that the key itself adds, and 0 for a key that isn't a
    // modifier. The same value tells which bit its release has to take away. Code 0 stands for a
    // key without a code, as with XK_a, although XK_A has 0x41.
    struct Case {
        unsigned long keysym;
        int32_t code;
        uint32_t modifiersAfterPress;
    };
    const Case cases[] = {
        {XK_space, 0x20, 0},     {XK_A, 0x41, 0},          {XK_grave, 0x60, 0},      {XK_a, 0, 0},
        {XK_F1, 0x70, 0},        {XK_F12, 0x7B, 0},        {XK_BackSpace, 8, 0},     {XK_Tab, 9, 0},
        {XK_Pause, 0x13, 0},     {XK_Scroll_Lock, 0x91, 0}, {XK_Home, 0x24, 0},      {XK_Down, 0x28, 0},
        {XK_Prior, 0x21, 0},     {XK_End, 0x23, 0},        {XK_Insert, 0x9B, 0},     {XK_Return, 0, 0},
        {XK_Escape, 0, 0},       {XK_Delete, 0x7F, 0},     {XK_Caps_Lock, 0x14, 0},  {XK_Shift_Lock, 0x14, 0},
        {XK_Shift_R, 0x10, kModifierShift}, {XK_Control_L, 0x11, kModifierCtrl},
        {XK_Meta_L, 0x12, kModifierAlt},    {XK_Alt_R, 0x12, kModifierAlt},
    };
    for (const Case& c : cases) {
        // The press starts with no bits, so what is there afterwards came from this key. The
        // release starts with several set and must clear its own alone: for XK_Shift_R, Ctrl, Alt
        // and the left button's bit remain. For a plain key all of them remain.
        uint32_t modifiers = 0;
        EXPECT_EQ(c.code, keyCodeFromKeysym(c.keysym, modifiers, true)) << std::hex << c.keysym;
        EXPECT_EQ(c.modifiersAfterPress, modifiers) << std::hex << c.keysym;
        modifiers = kModifierShift | kModifierCtrl | kModifierAlt | kModifierLeft;
        keyCodeFromKeysym(c.keysym, modifiers, false);
        EXPECT_EQ((kModifierShift | kModifierCtrl | kModifierAlt | kModifierLeft) & ~c.modifiersAfterPress, modifiers)
            << std::hex << c.keysym;
    }
    // Mod1 arrives as Alt. Lock, Mod2 and button 4 are in the state too but have no bit in the
    // result, so Caps Lock being on doesn't change the modifiers.
    EXPECT_EQ(kModifierLeft | kModifierMiddle | kModifierRight | kModifierShift | kModifierCtrl | kModifierAlt,
              modifiersFromState(Button1Mask | Button2Mask | Button3Mask | ShiftMask | ControlMask | Mod1Mask |
                                 LockMask | Mod2Mask | Button4Mask));
}

TEST(XtScriptTypes, OnlyTheExactECMAScriptTypesUseTheInternalEngine)
{
    // The text must match to the letter: capitals, a second space after the semicolon or a space
    // at the end all turn it down. The length is passed apart from the text, so a NUL within the
    // text doesn't end the comparison; the 17 characters tested last are an accepted type of 15, a
    // NUL and an x.
    const std::pair<const char*, bool> cases[] = {
        {"text/ecmascript", true},
        {"text/ecmascript; impl=Kelvo", true},
        {"text/javascript", true},
        {"text/javascript; impl=Kelvo", true},
        {"text/ecmascript; Kelvo", true},
        {"text/javascript; Kelvo", true},
        {"text/ECMAScript; impl=Kelvo", false},
        {"text/ecmascript;  impl=Kelvo", false},
        {"text/ecmascript ", false},
        {"text/vbscript", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, InternalScriptEngineLoader::isInternalScriptType(c.first, int(std::strlen(c.first))))
            << c.first;
    // A type that only begins with an accepted one.
    EXPECT_FALSE(InternalScriptEngineLoader::isInternalScriptType("text/javascript\0x", 17));
    EXPECT_FALSE(InternalScriptEngineLoader::isInternalScriptType(nullptr, 0));
}

} // namespace

namespace {

// A client of its own asking the view host for the PRIMARY selection.
class SelectionRequestor {
public:
    // Opens a second connection, so that the server treats this as another client. The window is
    // never mapped; it exists to own the reply properties and receive the notices. XSync makes
    // sure that the server has it before the view host, on its own connection, is asked to write
    // to it. If the display can't be opened, the pointer stays null for the caller to check.
    explicit SelectionRequestor(const std::string& displayName) : m_display(XOpenDisplay(displayName.c_str()))
    {
        if (!m_display)
            return;
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
        XSync(m_display, False);
    }
    // Closing the connection also makes the server destroy the window and its properties, so these
    // need no clean-up of their own.
    ~SelectionRequestor()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    // A copy would close the same connection a second time.
    SelectionRequestor(const SelectionRequestor&) = delete;
    SelectionRequestor& operator=(const SelectionRequestor&) = delete;

    Display* display() const { return m_display; }
    Window window() const { return m_window; }
    Atom atom(const char* name) const { return XInternAtom(m_display, name, False); }

    // A property as read: `longs` is filled for format 32 and `bytes` for format 8, never both.
    // Xlib hands out 32-bit items as C longs, even where a long has 64 bits, hence the element
    // type.
    struct Property {
        Atom type = None;
        int format = 0;
        std::vector<long> longs;
        std::string bytes;
    };

    // Asks for `target` into `property`; the property the owner's reply
    // names (None when refused). The owner answers while `application`
    // runs its loop.
    Atom convert(XtTestApplication& application, Atom target, Atom property)
    {
        // The request must be flushed by hand, since this connection isn't the one that the
        // application's loop looks after. Unsent, it would leave the owner with nothing to answer.
        XConvertSelection(m_display, XA_PRIMARY, target, property, m_window, CurrentTime);
        XFlush(m_display);
        XEvent reply{};
        const bool answered = application.runUntil([&] {
            // The owner runs in this same thread, so a blocking wait for the reply would never
            // end. The check instead fetches what has arrived on this connection and returns, and
            // the loop goes on serving the owner.
            XSync(m_display, False);
            return XCheckTypedWindowEvent(m_display, m_window, SelectionNotify, &reply) == True;
        });
        EXPECT_TRUE(answered);
        if (!answered)
            return None;
        // The target in the reply is checked so that an answer to some other request isn't taken
        // for this one.
        EXPECT_EQ(target, reply.xselection.target);
        return reply.xselection.property;
    }

    Property read(Atom property) const
    {
        // Stays as it is, with type None and both lists empty, when the property isn't there; a
        // test can so tell that nothing was written. The read asks for up to 1 << 20 units of four
        // bytes, 4 MiB, and leaves the property in place.
        Property read;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_display, m_window, property, 0, 1 << 20, False, AnyPropertyType, &read.type,
                               &read.format, &count, &after, &data) != Success)
            return read;
        if (read.format == 32)
            read.longs.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
        else if (read.format == 8)
            read.bytes.assign(reinterpret_cast<char*>(data), count);
        if (data)
            XFree(data);
        return read;
    }

private:
    Display* m_display;
    Window m_window = 0;
};

int s_requestorErrors = 0;
// Stands in for Xlib's default handler, which would end the program at the first error. Xlib
// ignores the value returned.
int countError(Display*, XErrorEvent*)
{
    ++s_requestorErrors;
    return 0;
}

// The text starts with two characters of different kinds: the first takes two bytes in UTF-8 and
// exists in Latin-1, the second takes three and does not. Selecting (0, 2) picks just these, which
// lets one document test both the UTF-8 reply and the "?" put in for STRING.
const char kSelectableText[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='100%' height='100%' "
    "onload=\"document.getElementById('t').selectSubString(0, 2)\">"
    "<text id='t' x='10' y='40' font-size='20'>\xc3\xbc\xe2\x98\x83 and more</text></svg>";

class XtSelection : public XtWindow {
protected:
    void SetUp() override
    {
        // A failed ASSERT in the base class's SetUp returns from that function alone, so its
        // outcome has to be asked for here before the server's name is used.
        XtWindow::SetUp();
        if (HasFatalFailure())
            return;
        m_requestor.reset(new SelectionRequestor(m_server.name()));
        ASSERT_NE(nullptr, m_requestor->display());
    }
    void TearDown() override
    {
        // The second client goes first, while the server it is connected to still runs.
        m_requestor.reset();
        XtWindow::TearDown();
    }

    // Text replies need the engine's selected text and serialisation;
    // engines without them refuse the calls.
    bool engineServesText()
    {
        // Both calls are tried, because tests that ask this go on to use one or the other. The
        // values don't matter here, just whether the engine throws.
        try {
            m_vistane->getSelectedText();
            m_vistane->getSerializedSVG();
            return true;
        } catch (const SOMErrorInfo_s&) {
            return false;
        }
    }

    // A document without selected text, its window owning PRIMARY.
    void ownWithoutSelection()
    {
        load(kRedRect);
        ASSERT_TRUE(showsAt(20, 20, kRed));
        // The owner is set directly, without the view host having selected anything. XSync is
        // needed because the request comes over another connection, and the server keeps no order
        // between two connections: the asker could otherwise come first and find no owner.
        XSetSelectionOwner(display(), XA_PRIMARY, window(), CurrentTime);
        XSync(display(), False);
    }
    // Text selected by the document's script; the view host takes PRIMARY
    // when it is told where the selection lies.
    void selectText()
    {
        load(kSelectableText);
        // The selection is made by the document's onload script, so the loop is run until the text
        // is there. Ownership is waited for separately, as it follows from a later call to the
        // view host.
        ASSERT_TRUE(m_application->runUntil([&] {
            SOM_STR text = m_vistane->getSelectedText();
            return !text.isNull() && text.getUTF8Strlen() > 0;
        }));
        // The view object tells the view host where the selected glyphs
        // lie, which takes PRIMARY.
        ASSERT_TRUE(m_application->runUntil([&] { return window() == XGetSelectionOwner(display(), XA_PRIMARY); }))
            << "selected text takes PRIMARY";
    }
    SelectionRequestor::Property ask(const char* target)
    {
        // All questions use this one property, so an answer has to be read before the next is
        // asked. A refusal comes back as None and fails the comparison.
        const Atom property = m_requestor->atom("PLOVER_REPLY");
        const Atom answered = m_requestor->convert(*m_application, m_requestor->atom(target), property);
        EXPECT_EQ(property, answered) << target;
        return m_requestor->read(property);
    }

    std::unique_ptr<SelectionRequestor> m_requestor;
};

TEST_F(XtSelection, WithoutSelectedTextTheTargetsIncludeAPixmapAndTextIsTheDocument)
{
    ownWithoutSelection();
    if (!engineServesText())
        GTEST_SKIP() << "the engine has no selected text or serialisation yet";
    const SelectionRequestor::Property targets = ask("TARGETS");
    EXPECT_EQ(XA_ATOM, targets.type);
    EXPECT_EQ(32, targets.format);
    // The order is part of what is tested: the text targets first, the pixmap last.
    EXPECT_EQ((std::vector<long>{long(m_requestor->atom("UTF8_STRING")), long(m_requestor->atom("COMPOUND_TEXT")),
                                 long(m_requestor->atom("TEXT")), long(XA_STRING), long(XA_PIXMAP)}),
              targets.longs);

    SOM_STR document = m_vistane->getSerializedSVG();
    const std::string serialized(document.getUTF8Str(), size_t(document.getUTF8Strlen()));
    // Makes sure that the serialised text is really the document; otherwise two empty strings
    // would pass as equal below.
    ASSERT_NE(std::string::npos, serialized.find("<rect"));
    const SelectionRequestor::Property utf8 = ask("UTF8_STRING");
    EXPECT_EQ(m_requestor->atom("UTF8_STRING"), utf8.type);
    EXPECT_EQ(serialized, utf8.bytes);
    // The document is plain ASCII, so its Latin-1 form has the same bytes as its UTF-8 form.
    EXPECT_EQ(serialized, ask("STRING").bytes);
}

TEST_F(XtSelection, SelectedTextIsOfferedAsTextOnly)
{
    // A plain document is loaded first, as the engine can be asked for its text only with
    // something loaded, and selectText() would fail rather than skip where the engine refuses.
    load(kRedRect);
    if (!engineServesText())
        GTEST_SKIP() << "the engine has no selected text or serialisation yet";
    selectText();
    const SelectionRequestor::Property targets = ask("TARGETS");
    // One fewer than without selected text: the pixmap is no longer offered, though a request for
    // it is still met, as the end of the test shows.
    EXPECT_EQ(4u, targets.longs.size());
    EXPECT_EQ(std::string("\xc3\xbc\xe2\x98\x83"), ask("UTF8_STRING").bytes);
    // Latin-1 where it can, "?" past it.
    const SelectionRequestor::Property latin1 = ask("STRING");
    EXPECT_EQ(XA_STRING, latin1.type);
    EXPECT_EQ(std::string("\xfc?"), latin1.bytes);
    const Atom refused = m_requestor->convert(*m_application, XA_PIXMAP, m_requestor->atom("PLOVER_REPLY"));
    EXPECT_NE(None, refused) << "a pixmap is still made on request";
}

TEST_F(XtSelection, AMultipleRequestAnswersEachPairAndMarksTheFailedOne)
{
    ownWithoutSelection();
    const Atom first = m_requestor->atom("PLOVER_FIRST");
    const Atom second = m_requestor->atom("PLOVER_SECOND");
    const Atom third = m_requestor->atom("PLOVER_THIRD");
    const Atom pairsProperty = m_requestor->atom("PLOVER_PAIRS");
    // Pairs of a target and the property its answer goes to. The bad target stands between two
    // good ones, so the test also shows that a failure doesn't stop the pairs after it.
    const long pairs[] = {long(XA_PIXMAP), long(first), long(m_requestor->atom("PLOVER_NO_SUCH_TARGET")), long(second),
                          long(XA_PIXMAP), long(third)};
    // The list goes into the same property that the request then names; the owner reads it there
    // and writes the outcome back. Items of format 32 are passed as an array of longs, and 6
    // counts items, not bytes.
    XChangeProperty(m_requestor->display(), m_requestor->window(), pairsProperty, m_requestor->atom("ATOM_PAIR"), 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(pairs), 6);
    XSync(m_requestor->display(), False);

    EXPECT_EQ(pairsProperty, m_requestor->convert(*m_application, m_requestor->atom("MULTIPLE"), pairsProperty));
    const SelectionRequestor::Property answered = m_requestor->read(pairsProperty);
    // The failed pair has its target replaced by None and keeps its property name; the other pairs
    // come back unchanged. The property of the failed pair is never written.
    EXPECT_EQ((std::vector<long>{pairs[0], pairs[1], long(None), pairs[3], pairs[4], pairs[5]}), answered.longs);
    EXPECT_EQ(None, m_requestor->read(second).type);
    // Both pixmaps of the one reply are there to be copied.
    for (Atom property : {first, third}) {
        const SelectionRequestor::Property pixmap = m_requestor->read(property);
        ASSERT_EQ(1u, pixmap.longs.size());
        // Reads a single pixel at (20, 20), inside the red rectangle. It goes over the requestor's
        // connection, so the pixmap must still exist on the server after the owner has replied.
        XImage* image = XGetImage(m_requestor->display(), Pixmap(pixmap.longs[0]), 20, 20, 1, 1, AllPlanes, ZPixmap);
        ASSERT_NE(nullptr, image);
        EXPECT_EQ(kRed, XGetPixel(image, 0, 0) & 0xFFFFFF);
        XDestroyImage(image);
    }
}

TEST_F(XtSelection, APixmapReplyShowsTheViewAndIsFreedByTheNextReply)
{
    ownWithoutSelection();
    const SelectionRequestor::Property reply = ask("PIXMAP");
    EXPECT_EQ(XA_PIXMAP, reply.type);
    ASSERT_EQ(1u, reply.longs.size());
    const Pixmap pixmap = Pixmap(reply.longs[0]);
    XImage* image = XGetImage(m_requestor->display(), pixmap, 0, 0, 100, 80, AllPlanes, ZPixmap);
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(kRed, XGetPixel(image, 20, 20) & 0xFFFFFF);
    EXPECT_EQ(kWhite, XGetPixel(image, 80, 70) & 0xFFFFFF);
    XDestroyImage(image);

    // The second reply is what frees the first one's pixmap, so `pixmap` now holds an id that no
    // longer stands for anything.
    ask("PIXMAP");
    // The handler is shared by the whole process, so it is swapped just around the one call that
    // is meant to fail, and XSync comes before the old one is put back, so that the error can't
    // arrive after the change.
    XErrorHandler previous = XSetErrorHandler(countError);
    s_requestorErrors = 0;
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(m_requestor->display(), pixmap, &root, &x, &y, &width, &height, &border, &depth);
    XSync(m_requestor->display(), False);
    XSetErrorHandler(previous);
    EXPECT_EQ(1, s_requestorErrors) << "the earlier reply's pixmap is gone";
}

TEST_F(XtSelection, ARequestorThatVanishesEndsOnlyItsReply)
{
    ownWithoutSelection();
    // A request naming a window that does not exist: the reply fails on
    // the server, and the view host goes on.
    XEvent request{};
    // The request is made up and handed straight to the view host, since a real client could not
    // ask on behalf of a window that doesn't exist.
    request.xselectionrequest.type = SelectionRequest;
    request.xselectionrequest.owner = window();
    request.xselectionrequest.requestor = 0x7FFFFF0;
    request.xselectionrequest.selection = XA_PRIMARY;
    request.xselectionrequest.target = XA_PIXMAP;
    request.xselectionrequest.property = m_requestor->atom("PLOVER_REPLY");
    request.xselectionrequest.time = CurrentTime;
    m_vistane->windowProc(m_application->widget(), &request);
    // A proper request afterwards is answered as usual: the failed reply neither ended the program
    // nor left the owner stuck.
    EXPECT_EQ(1u, ask("PIXMAP").longs.size());
}

TEST_F(XtSelection, AnotherOwnerClearsTheSelection)
{
    load(kRedRect);
    if (!engineServesText())
        GTEST_SKIP() << "the engine has no selected text yet";
    selectText();
    SOM_STR before = m_vistane->getSelectedText();
    // Two UTF-16 units, as both selected characters fit in one unit each. It shows that there was
    // a selection to lose.
    ASSERT_EQ(2, before.getUTF16Strlen());
    // The server tells the old owner that it has lost PRIMARY, and the view host then drops the
    // document's selection. The text may end up null or empty; either counts as no selection.
    XSetSelectionOwner(m_requestor->display(), XA_PRIMARY, m_requestor->window(), CurrentTime);
    XSync(m_requestor->display(), False);
    EXPECT_TRUE(m_application->runUntil([&] {
        SOM_STR text = m_vistane->getSelectedText();
        return text.isNull() || text.getUTF8Strlen() == 0;
    }));
}

TEST_F(XtSelection, CopySVGWithNothingSelectedGivesAnotherClientTheDocument)
{
    load(kRedRect);
    ASSERT_TRUE(showsAt(20, 20, kRed));
    // Another client holds PRIMARY until the copy takes it.
    XSetSelectionOwner(m_requestor->display(), XA_PRIMARY, m_requestor->window(), CurrentTime);
    XSync(m_requestor->display(), False);
    // Lets the view host deal with anything caused by the other client taking PRIMARY, so that it
    // can't undo the copy made next.
    m_application->runPending();
    // The action object is needed for this one call, so it is held by a reference just around it.
    // The copy has to go on working after the release, as the requests below come later.
    auto* actions = new XtHostActionSupport(m_vistane, false);
    actions->addRef();
    actions->performAction(SOM_STR("copySVG"), SOM_STR());
    actions->release();
    m_application->runPending();
    // The window is the owner again, so the answers below come from the view host and not from the
    // client that held PRIMARY before.
    ASSERT_EQ(window(), XGetSelectionOwner(m_requestor->display(), XA_PRIMARY));

    SOM_STR document = m_vistane->getSerializedSVG();
    const std::string serialized(document.getUTF8Str(), size_t(document.getUTF8Strlen()));
    ASSERT_NE(std::string::npos, serialized.find("<rect"));
    const SelectionRequestor::Property utf8 = ask("UTF8_STRING");
    EXPECT_EQ(m_requestor->atom("UTF8_STRING"), utf8.type);
    EXPECT_EQ(8, utf8.format);
    EXPECT_EQ(serialized, utf8.bytes);
}

} // namespace
