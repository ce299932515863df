// The drawing document's input: zoom and pan gestures, mouse events and
// their defaults, links, cursors and key events.
#include <gtest/gtest.h>

#include "InputDocumentTestSupport.h"
#include "RecordingAnimatorList.h"
#include "SVGLinkScheme.h"
#include "SVGPlaceholderElements.h"

using svgtest::InputDocumentTest;

namespace {

const int kButton = SVGDrawDocument::kButton1Held;
const int kShift = SVGDrawDocument::kShiftKey;
const int kControl = SVGDrawDocument::kControlKey;
const int kAlt = SVGDrawDocument::kAltKey;
const int kPan = SVGDrawDocument::kPanModifier;

// Boxes a and b lie side by side and c, inside the link, below a. The gaps matter: (50, 50), (60,
// 60) and (95, 95) hit nothing, while (10, 60) hits c and so the link.
const char kBoxes[] = "<rect id='a' x='0' y='0' width='40' height='40'/>"
                      "<rect id='b' x='50' y='0' width='40' height='40'/>"
                      "<a id='link' xlink:href='http://h/a'>"
                      "<rect id='c' x='0' y='50' width='40' height='40'/></a>";

// Log entries read type@target, with >related added when the event has a related target. The
// context records what the document asks of its host, so the tests compare those lists.
class DrawDocumentInput : public InputDocumentTest {};

// --- Zoom and pan -----------------------------------------------------------------

TEST_F(DrawDocumentInput, ControlClickZoomsInByTwoAboutThePointAndFiresSVGZoom)
{
    load(kBoxes);
    click(kControl, 50, 50);
    ASSERT_EQ(1u, context.viewports.size());
    EXPECT_EQ(2.0f, context.viewports[0].scale);
    // The origin that keeps the clicked point in place is scale * point - point: 2 * 50 - 50 = 50.
    EXPECT_EQ(50, context.viewports[0].x);
    EXPECT_EQ(50, context.viewports[0].y);
    EXPECT_TRUE(log.heard("SVGZoom"));
    EXPECT_FALSE(log.heard("click")) << "a zoom press is no click";

    // Control and Shift zoom out by half about the point.
    context.viewports.clear();
    // The context records the viewport but keeps its own scale of 1, so this click yields 0.5 and
    // not half of the 2 before. The origin is 0.5 * 50 - 50 = -25.
    click(kControl | kShift, 50, 50);
    ASSERT_EQ(1u, context.viewports.size());
    EXPECT_EQ(0.5f, context.viewports[0].scale);
    EXPECT_EQ(0.5f * 50 - 50, context.viewports[0].x);
}

TEST_F(DrawDocumentInput, ZoomOriginsSaturateInsteadOfWrapping)
{
    load(kBoxes);
    // The origin is added to the clicked point before scaling: x is 20050 and y is -19950. The
    // results, 2 * 20050 - 50 = 40050 and 2 * -19950 - 50 = -39950, both fall outside a short.
    port.setOrigin(SVGInt16Point{20000, -20000});
    click(kControl, 50, 50);
    ASSERT_EQ(1u, context.viewports.size());
    EXPECT_EQ(32767, context.viewports[0].x) << "2 * 20050 - 50 wraps to -25486";
    EXPECT_EQ(-32768, context.viewports[0].y);
}

TEST_F(DrawDocumentInput, AtTheScaleLimitTheCursorSaysSoAndNothingZooms)
{
    load(kBoxes);
    // Exactly at the limit, not beyond it, because zoomOrPanCursor compares strictly.
    context.scale = 16;
    document->mouseMoved(&port, kControl, 10, 10);
    EXPECT_EQ(kSVGCursorNoZoom, context.cursors.back());
    // The press takes kSVGCursorNoZoom as its mode, and the release ends in the default case of
    // mouseUp.
    click(kControl, 50, 50);
    EXPECT_TRUE(context.viewports.empty());

    context.scale = 1.0f / 16;
    document->mouseMoved(&port, kControl | kShift, 10, 10);
    EXPECT_EQ(kSVGCursorNoZoom, context.cursors.back());
    click(kControl | kShift, 50, 50);
    EXPECT_TRUE(context.viewports.empty());

    // Below the limit: the zoom kinds; Alt alone pans.
    context.scale = 1;
    document->mouseMoved(&port, kControl, 10, 10);
    EXPECT_EQ(kSVGCursorZoomIn, context.cursors.back());
    document->mouseMoved(&port, kControl | kShift, 10, 10);
    EXPECT_EQ(kSVGCursorZoomOut, context.cursors.back());
    document->mouseMoved(&port, kAlt, 10, 10);
    EXPECT_EQ(kSVGCursorPan, context.cursors.back());
    // This method takes no port and knows no limits, so the flags alone decide.
    EXPECT_EQ(kSVGCursorZoomOut, document->getCursorForFlags(kControl | kShift));
}

TEST_F(DrawDocumentInput, AControlDragZoomsByTheSmallerFactorAndAFlatOneNotAtAll)
{
    load(kBoxes);
    document->mouseDown(&port, kControl | kButton, 0, 0, 0);
    // The frame is drawn from the press to the current point while the button is held.
    document->mouseDragged(&port, kControl | kButton, 25, 50);
    ASSERT_FALSE(context.zoomRects.empty());
    EXPECT_EQ(SVGInt16Rect(0, 0, 25, 50), context.zoomRects.back());
    document->mouseUp(&port, kControl, 0, 25, 50, false);
    ASSERT_EQ(1u, context.viewports.size());
    // The viewport is 100 on each side, so the drag allows 4 across and 2 down; the smaller keeps
    // the whole frame visible.
    EXPECT_EQ(2.0f, context.viewports[0].scale) << "min(100 / 25, 100 / 50)";
    // About the middle (12, 25) of the drag.
    EXPECT_EQ(2 * 12 - 50, context.viewports[0].x);
    EXPECT_EQ(2 * 25 - 50, context.viewports[0].y);
    // mouseUp takes the frame away before it zooms.
    EXPECT_EQ(SVGInt16Rect(0, 0, -1, -1), context.zoomRects.back());

    // Two pixels tall: that axis does not limit, the other allows 4, and
    // the smaller, 1, does nothing.
    context.viewports.clear();
    document->mouseDown(&port, kControl | kButton, 0, 0, 0);
    document->mouseDragged(&port, kControl | kButton, 25, 2);
    document->mouseUp(&port, kControl, 0, 25, 2, false);
    EXPECT_TRUE(context.viewports.empty());
}

TEST_F(DrawDocumentInput, PanStepsSaturateInsteadOfWrapping)
{
    load(kBoxes);
    document->mouseDown(&port, kAlt | kButton, 0, 0, 0);
    // The release pans by itself, without a drag before it. The step of 40000 would wrap to -25536
    // in a short.
    document->mouseUp(&port, kAlt, 0, 40000, 0, false);
    ASSERT_EQ(1u, context.scrolls.size());
    EXPECT_EQ(32767, context.scrolls[0].dx);
    EXPECT_EQ(0, context.scrolls[0].dy);
}

TEST_F(DrawDocumentInput, AnAltDragPansInRelativeStepsAndWithShiftKeepsItsFirstAxis)
{
    load(kBoxes);
    document->mouseDown(&port, kAlt | kButton, 0, 10, 10);
    document->mouseDragged(&port, kAlt | kButton, 12, 11); // within the threshold
    // The step counts from the press, not from the last position within the threshold: 30 - 10 =
    // 20 across and 40 - 10 = 30 down.
    document->mouseDragged(&port, kAlt | kButton, 30, 40);
    document->mouseDragged(&port, kAlt | kButton, 35, 40);
    // Released where the last drag ended, so this adds no third scroll.
    document->mouseUp(&port, kAlt, 0, 35, 40, false);
    ASSERT_EQ(2u, context.scrolls.size());
    EXPECT_EQ(20, context.scrolls[0].dx);
    EXPECT_EQ(30, context.scrolls[0].dy);
    EXPECT_EQ(5, context.scrolls[1].dx);
    EXPECT_EQ(0, context.scrolls[1].dy);
    EXPECT_FALSE(log.heard("click"));

    context.scrolls.clear();
    const int flags = kAlt | kShift | kButton;
    document->mouseDown(&port, flags, 0, 0, 0);
    // The first step goes further across than down, which fixes the axis for the rest of the drag.
    // In the next, 25 - 20 = 5 across counts and the 55 down is dropped.
    document->mouseDragged(&port, flags, 20, 5);
    document->mouseDragged(&port, flags, 25, 60);
    document->mouseUp(&port, kAlt | kShift, 0, 25, 60, false);
    ASSERT_EQ(2u, context.scrolls.size());
    EXPECT_EQ(20, context.scrolls[0].dx);
    EXPECT_EQ(0, context.scrolls[0].dy);
    EXPECT_EQ(5, context.scrolls[1].dx);
    EXPECT_EQ(0, context.scrolls[1].dy) << "the drag stays horizontal";
}

TEST_F(DrawDocumentInput, ArrowKeyReleasesWithThePanModifierPan)
{
    load(kBoxes);
    // Each row is a key code, its flags and the expected scroll. The content moves against the
    // arrow, so the left arrow, 37, gives a positive dx; Shift raises the step from 10 to 100.
    const struct {
        unsigned long key;
        int flags;
        int dx, dy;
    } cases[] = {
        {37, kPan, 10, 0},           {39, kPan, -10, 0},          {38, kPan, 0, 10},
        {40, kPan, 0, -10},          {37, kPan | kShift, 100, 0}, {40, kPan | kShift, 0, -100},
    };
    for (const auto& c : cases) {
        context.scrolls.clear();
        EXPECT_EQ(1, document->keyUp(&port, c.flags, 50, 50, c.key, 0, false));
        // The made-up drag pans in both mouseDragged and mouseUp, but the release is at the same
        // point and must not scroll again.
        ASSERT_EQ(1u, context.scrolls.size()) << c.key;
        EXPECT_EQ(c.dx, context.scrolls[0].dx) << c.key << " " << c.flags;
        EXPECT_EQ(c.dy, context.scrolls[0].dy) << c.key << " " << c.flags;
    }
    // Presses do not pan, releases without the modifier neither, and no
    // listener hears the pan.
    context.scrolls.clear();
    // A press with the modifier is dropped in dispatchUIEvent, and the release after it, without
    // the modifier, is an ordinary key event.
    document->keyDown(&port, kPan, 50, 50, 37, 0, false);
    document->keyUp(&port, 0, 50, 50, 37, 0, false);
    EXPECT_TRUE(context.scrolls.empty());
    // The made-up press carries the pan modifier, which keeps it from the listeners.
    EXPECT_FALSE(log.heard("mousedown"));
}

TEST_F(DrawDocumentInput, ZoomAndPanDisabledIgnoresTheModifiers)
{
    // The third argument puts attributes on the root element, the second says that the load event
    // has fired.
    load(kBoxes, true, "zoomAndPan='disable'");
    EXPECT_FALSE(document->allowZoomAndPan());
    click(kControl, 50, 50);
    document->mouseDown(&port, kAlt | kButton, 0, 0, 0);
    document->mouseUp(&port, kAlt, 0, 40, 0, false);
    document->keyUp(&port, kPan, 50, 50, 37, 0, false);
    EXPECT_TRUE(context.viewports.empty());
    EXPECT_TRUE(context.scrolls.empty());
    // The pointer is over box a, but a modifier that may not zoom leaves the arrow without asking
    // the element.
    document->mouseMoved(&port, kControl, 10, 10);
    EXPECT_EQ(kSVGCursorArrow, context.cursors.back());
    EXPECT_EQ(kSVGCursorArrow, document->getCursorForFlags(kControl));
}

// --- Mouse ------------------------------------------------------------------------

TEST_F(DrawDocumentInput, AReleaseBeyondTheDragThresholdIsNoClick)
{
    load(kBoxes);
    document->mouseDown(&port, kButton, 0, 10, 10);
    // A move of 4 is beyond the threshold. The release below moves 3 on each axis and still
    // clicks, since the axes are tested one by one.
    document->mouseUp(&port, 0, 0, 14, 10, false);
    EXPECT_EQ((std::vector<std::string>{"mousedown@a", "mouseup@a"}), log.entries);

    log.entries.clear();
    document->mouseDown(&port, kButton, 0, 10, 10);
    document->mouseUp(&port, 0, 0, 13, 7, false);
    EXPECT_EQ((std::vector<std::string>{"mousedown", "mouseup", "DOMActivate", "click"}),
              log.types());
    // One request in all: the click asked for focus, the release beyond the threshold did not.
    EXPECT_EQ(std::vector<bool>{true}, context.focusRequests);

    // A release the host made up never clicks.
    log.entries.clear();
    document->mouseDown(&port, kButton, 0, 10, 10);
    document->mouseUp(&port, 0, 0, 10, 10, true);
    EXPECT_EQ((std::vector<std::string>{"mousedown", "mouseup"}), log.types());
}

TEST_F(DrawDocumentInput, PreventingThePressStopsZoomPanAndLink)
{
    load(kBoxes);
    log.prevent = "mousedown";
    // The prevented press keeps the arrow mode, so its release goes down the click path instead of
    // zooming.
    click(kControl, 10, 10);
    document->mouseDown(&port, kAlt | kButton, 0, 10, 10);
    document->mouseUp(&port, kAlt, 0, 40, 10, false);
    click(0, 10, 60);
    EXPECT_TRUE(context.viewports.empty());
    EXPECT_TRUE(context.scrolls.empty());
    EXPECT_TRUE(context.navigations.empty());
    // The element's own handling hears nothing of a prevented press.
    const auto* box = dynamic_cast<svgtest::HitBox*>(byId("c"));
    ASSERT_NE(nullptr, box);
    // Only the last click touched c. Its mousedown is missing because a prevented event is not
    // passed to the handler, while the events of the release are.
    EXPECT_EQ((std::vector<std::string>{"mouseup", "DOMActivate", "click"}), box->handled);
}

TEST_F(DrawDocumentInput, PreventingTheClickOrActivationStopsTheLinkOnly)
{
    for (const char* prevented : {"click", "DOMActivate"}) {
        load(kBoxes);
        log.prevent = prevented;
        click(0, 10, 60);
        EXPECT_TRUE(context.navigations.empty()) << prevented;
        // A zoom press sends neither DOMActivate nor click, so preventing those cannot stop it,
        // even on the link.
        click(kControl, 10, 60);
        EXPECT_EQ(1u, context.viewports.size()) << prevented;
        // The context outlives load, so the next round must start with an empty list.
        context.viewports.clear();
    }
}

TEST_F(DrawDocumentInput, BeforeTheLoadEventPressesWorkUnheard)
{
    // Without the load event dispatchUIEvent skips the listeners but still reports a target, so
    // gestures and links carry on.
    load(kBoxes, false);
    click(kControl, 50, 50);
    EXPECT_EQ(1u, context.viewports.size());
    click(0, 10, 60);
    ASSERT_EQ(1u, context.navigations.size());
    EXPECT_EQ("http://h/a", context.navigations[0].url);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(DrawDocumentInput, MovingBetweenElementsSendsOutOverAndMoveWithRelatedTargets)
{
    load(kBoxes);
    // With focus, each change of element also sends the DOMFocusOut and DOMFocusIn pair ahead of
    // the mouse events.
    document->setHasFocus(true);
    document->mouseMoved(&port, 0, 10, 10);
    document->mouseMoved(&port, 0, 60, 10);
    document->mouseMoved(&port, 0, 61, 10);
    document->mouseMoved(&port, 0, 95, 95);
    // Entering a gives no mousemove; only the step from 60 to 61, within b, does. The last move
    // ends over nothing, so its out events have no related target.
    EXPECT_EQ((std::vector<std::string>{"DOMFocusIn@a", "mouseover@a", "DOMFocusOut@a>b",
                                        "mouseout@a>b", "DOMFocusIn@b>a", "mouseover@b>a",
                                        "mousemove@b", "DOMFocusOut@b", "mouseout@b"}),
              log.entries);
    EXPECT_EQ(nullptr, document->getElementAtMouseAfterEvent());

    // Over a link the status line shows its URL and the cursor is a link.
    context.shownStatuses.clear();
    document->mouseMoved(&port, 0, 10, 60);
    // One entry, as the status is set when the pointer enters the element.
    EXPECT_EQ(std::vector<std::string>{"http://h/a"}, context.shownStatuses);
    EXPECT_EQ(kSVGCursorLink, context.cursors.back());
    document->mouseExit(&port);
    EXPECT_EQ("mouseout@c", log.entries.back());
    EXPECT_EQ(kSVGCursorArrow, context.cursors.back());
}

TEST_F(DrawDocumentInput, AMouseoutListenerThatRemovesTheNewElementLeavesNothingDangling)
{
    load(kBoxes);
    // Makes a the element at mouse, so that the next move sends it the mouseout.
    document->mouseMoved(&port, 0, 10, 10);
    log.onEvent = [this](XPEvent* event) {
        if (svgtest::utf8(event->getType()) != "mouseout")
            return;
        // The element leaves the tree, and what is not held is freed.
        document->getXPDocumentElement()->removeChild(byId("b"));
        // During the listener only the hold in mouseMoved keeps b alive; without it the rest of
        // that method would use a freed element.
        document->garbageCollect();
    };
    document->mouseMoved(&port, 0, 60, 10);
    // No mouseover went to b: mouseMoved noticed that the cursor element was cleared and went on
    // as if over nothing.
    EXPECT_EQ(nullptr, document->getElementAtMouseAfterEvent());
    EXPECT_EQ(kSVGCursorArrow, context.cursors.back());
    EXPECT_EQ(nullptr, byId("b"));
    // The hold has ended, so b can now be freed; a pointer kept to it would show up here.
    document->garbageCollect();
}

TEST_F(DrawDocumentInput, TheCursorComesFromTheElementUnderThePointer)
{
    load("<rect id='t' class='text' x='0' y='0' width='40' height='40'/>");
    document->mouseMoved(&port, 0, 10, 10);
    EXPECT_EQ(kSVGCursorText, context.cursors.back());
    // The press takes the element's cursor as its mode, so the shape does not flicker back to the
    // arrow.
    document->mouseDown(&port, kButton, 0, 10, 10);
    EXPECT_EQ(kSVGCursorText, context.cursors.back());
    // Shows the change of a modifier key under a resting pointer, without any mouse event.
    document->updateCursor(&port, kControl, 10, 10);
    EXPECT_EQ(kSVGCursorZoomIn, context.cursors.back());
    document->updateCursor(&port, 0, 60, 60);
    EXPECT_EQ(kSVGCursorArrow, context.cursors.back());
}

TEST_F(DrawDocumentInput, KeysGoToTheElementUnderThePointAndToTheTimeline)
{
    load(kBoxes);
    auto* animators = new RecordingAnimatorList(document.get());
    document->replaceDocumentAnimatorList(animators);
    // Return sends DOMActivate only while the document has focus.
    document->setHasFocus(true);
    document->keyDown(&port, 0, 10, 10, 13, 13, false);
    document->keyPress(&port, 0, 10, 10, 0, 'k');
    // Nothing lies at (200, 200), so no keyup is logged, yet the animations still hear the
    // character.
    document->keyUp(&port, 0, 200, 200, 65, 'a', false);
    EXPECT_EQ(1, document->keyPress(&port, 0, 10, 10, 0, 0)) << "no character, no event";
    EXPECT_EQ((std::vector<std::string>{"keydown@a", "DOMActivate@a", "keypress@a"}), log.entries);
    EXPECT_EQ((std::vector<char>{13, 'k', 'a'}), animators->keys);

    // A key without a code of its own (a letter, Return, Escape) still goes
    // down and up, around the press of its character.
    log.entries.clear();
    std::vector<std::string> codes;
    log.onEvent = [&codes](XPEvent* event) {
        // The cast holds because only key calls are made while this listener is set, and those
        // events come from createUIEvent.
        const auto* key = static_cast<XPUIEvent*>(event);
        codes.push_back(svgtest::utf8(event->getType()) + " " + std::to_string(key->getKeyCode()) + " "
                        + std::to_string(key->getCharCode()));
    };
    EXPECT_EQ(1, document->keyDown(&port, 0, 10, 10, 0, 0, false));
    EXPECT_EQ(1, document->keyPress(&port, 0, 10, 10, 0, 'a'));
    EXPECT_EQ(1, document->keyUp(&port, 0, 10, 10, 0, 0, false));
    // 97 is the character code of a. The key code stays 0, and the events around the press are
    // sent with both codes 0.
    EXPECT_EQ((std::vector<std::string>{"keydown 0 0", "keypress 0 97", "keyup 0 0"}), codes);
    log.onEvent = nullptr;

    // While a zoom press is held, keys do nothing.
    log.entries.clear();
    // The press is left unreleased on purpose, so that zoomOrPanPressed is true for the key that
    // follows.
    document->mouseDown(&port, kControl | kButton, 0, 10, 10);
    log.entries.clear();
    EXPECT_EQ(1, document->keyPress(&port, 0, 10, 10, 0, 'k'));
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(DrawDocumentInput, FocusComesAndGoesOnceAndOnlyWhereItWasHad)
{
    load(kBoxes);
    // Sent without focus, so it logs mouseover alone and leaves a as the element at mouse.
    document->mouseMoved(&port, 0, 10, 10);
    // Focus the document never had is not lost.
    EXPECT_EQ(0, document->focusOut(&port, 0, 10, 10));
    // Focus comes to the element under the point, once.
    EXPECT_EQ(1, document->focusIn(&port, 0, 10, 10));
    EXPECT_TRUE(document->getHasFocus());
    EXPECT_EQ(0, document->focusIn(&port, 0, 10, 10));
    // With focus, it follows the pointer; it leaves from the element at
    // mouse, once.
    document->mouseMoved(&port, 0, 60, 10);
    EXPECT_EQ(1, document->focusOut(&port, 0, 60, 10));
    EXPECT_FALSE(document->getHasFocus());
    EXPECT_EQ(0, document->focusOut(&port, 0, 60, 10));
    // Focus leaves b with no related target and no mouseout, for the pointer is still there.
    EXPECT_EQ((std::vector<std::string>{"mouseover@a", "DOMFocusIn@a", "DOMFocusOut@a>b", "mouseout@a>b",
                                        "DOMFocusIn@b>a", "mouseover@b>a", "DOMFocusOut@b"}),
              log.entries);
}

// --- Links ------------------------------------------------------------------------

TEST_F(DrawDocumentInput, ALinkToAnAnimationElementStartsItUnlessAimedElsewhere)
{
    load("<a xlink:href='#anim'><rect id='r' x='0' y='0' width='40' height='40'/></a>"
         "<animate id='anim' attributeName='x' dur='1s'/>");
    auto* animation = dynamic_cast<SVGPlaceholderAnimationElement*>(byId("anim"));
    ASSERT_NE(nullptr, animation);
    // The whole path: the press finds the link, the release in place clicks and doLink starts the
    // animation instead of navigating.
    click(0, 10, 10);
    EXPECT_EQ(1, animation->linkStartCount());
    EXPECT_TRUE(context.navigations.empty());

    document->doLink(XPString("#anim"), XPString("_self"));
    EXPECT_EQ(2, animation->linkStartCount());
    // A target other than the document's own frame sends the same fragment to the host, so the
    // count stays at 2.
    document->doLink(XPString("#anim"), XPString("_blank"));
    EXPECT_EQ(2, animation->linkStartCount());
    ASSERT_EQ(1u, context.navigations.size());
    EXPECT_EQ("#anim", context.navigations[0].url);
    EXPECT_EQ("_blank", context.navigations[0].target);
    EXPECT_EQ(1, context.defaultStatusClears);

    // A fragment naming anything else navigates.
    document->doLink(XPString("#r"), XPString());
    EXPECT_EQ(2u, context.navigations.size());
}

TEST_F(DrawDocumentInput, JavascriptLinksAreNeverFollowed)
{
    // Leading spaces and control characters are skipped and tabs and line breaks ignored, as URL
    // parsers do, so these spellings still count as the scheme. A space inside the word, a longer
    // word, a missing colon or a path in front makes it something else.
    const struct {
        const char* url;
        bool followed;
    } cases[] = {
        {"javascript:alert(1)", false}, {" JavaScript:x", false},  {"java\tscript:x", false},
        {"\x01\x1f JAVASCRIPT:x", false}, {"java\r\nscript:x", false}, {"javascript\n:x", false},
        {"http://h/a", true},           {"javascripts:x", true},   {"java script:x", true},
        {"javascript", true},           {"x/javascript:y", true},  {"#frag", true},
    };
    load(kBoxes);
    for (const auto& c : cases) {
        EXPECT_EQ(!c.followed, SVGIsJavaScriptURL(XPString(c.url))) << c.url;
        context.navigations.clear();
        document->doLink(XPString(c.url), XPString());
        EXPECT_EQ(c.followed ? 1u : 0u, context.navigations.size()) << c.url;
    }
    // Nor from a click on the link.
    load("<a xlink:href=' JavaScript:x'><rect x='0' y='0' width='40' height='40'/></a>");
    context.navigations.clear();
    click(0, 10, 10);
    EXPECT_TRUE(context.navigations.empty());
}

TEST_F(DrawDocumentInput, ALinkPressDraggedAwayIsNotFollowed)
{
    load(kBoxes);
    document->mouseDown(&port, kButton, 0, 10, 60);
    EXPECT_EQ(kSVGCursorLink, context.cursors.back());
    // Five across is beyond the threshold, so the link mode turns into a drag.
    document->mouseDragged(&port, kButton, 15, 60);
    EXPECT_EQ(kSVGCursorDrag, context.cursors.back());
    // Released at the very point of the press: the distance alone would make it a click, but the
    // drag mode has already given up the link.
    document->mouseUp(&port, 0, 0, 10, 60, false);
    EXPECT_TRUE(context.navigations.empty());

    // A link's own target goes with it.
    load("<a xlink:href='http://h/b' target='side'><rect x='0' y='0' width='9' height='9'/></a>");
    click(0, 5, 5);
    ASSERT_EQ(1u, context.navigations.size());
    EXPECT_EQ("http://h/b", context.navigations[0].url);
    EXPECT_EQ("side", context.navigations[0].target);
}

TEST_F(DrawDocumentInput, ALinkShownInANewWindowOpensOneUnlessItNamesAFrame)
{
    // A target attribute wins over xlink:show='new', which only supplies _blank when no frame is
    // named; 'replace' adds no target.
    const struct {
        const char* attributes;
        const char* target;
    } cases[] = {
        {"xlink:show='new'", "_blank"},
        {"xlink:show='replace'", ""},
        {"", ""},
        {"xlink:show='new' target='side'", "side"},
    };
    for (const auto& c : cases) {
        load(std::string("<a xlink:href='http://h/b' ") + c.attributes
             + "><rect x='0' y='0' width='9' height='9'/></a>");
        // Each load makes a new document but keeps the context, so the former row's navigation has
        // to go first.
        context.navigations.clear();
        click(0, 5, 5);
        ASSERT_EQ(1u, context.navigations.size()) << c.attributes;
        EXPECT_EQ("http://h/b", context.navigations[0].url) << c.attributes;
        EXPECT_EQ(c.target, context.navigations[0].target) << c.attributes;
    }
}

} // namespace
