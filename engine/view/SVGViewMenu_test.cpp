// The context menu through a recording host: what the menu support is
// sent, how the view's state shows in the items, and what choosing an
// item does.
#include "SVGScriptableRenderer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "SVGBindings.h"
#include "SVGDrawDocument.h"
#include "SVGWindowObject.h"
#include "StyleBindings.h"
#include "ViewTestSupport.h"
#include "XMLDocument.h"
#include "XPDOMBindings.h"
#include "XPElement.h"
#include "XPText.h"

namespace {

using viewtest::HostCall;
using R = SVGScriptableRenderer;

// Opens the view's context menu against a recording host and compares what the menu support was
// told with plain text lines. A test builds a started view with menuView, then popUp fixes the
// number the host will answer and opens the menu, and shown or itemLine turn the recorded calls
// back into lines. The recording belongs to the host and is shared by the views of a test, so it
// has to be emptied before each menu that is to be read. An item's line shows its state before the
// choice took effect, so a changed flag needs a second popUp.
const char kSVG[] = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' ";

// The default menu of a view of a still document with a menu support
// only. Flags: 1 disabled, 2 checked, 4 unchecked.
const std::vector<std::string> kPlainMenu = {
    "begin Kelvo Vistane 0",
    "1 Zoom &In 0",
    "2 Zoom &Out 0",
    "3 Original Vie&w 1",
    "-",
    "4 Higher &Quality 2",
    "5 &Pause 5",
    "6 &Mute 5",
    "-",
    "7 &Copy SVG 0",
    "8 View SV&G 0",
    "9 &View Source 0",
    "10 &Save SVG 0",
    "-",
    "11 &Help 0",
    "12 A&bout Kelvo Vistane... 0",
    "end 100 50",
};

// The helpers share nothing but the host's record of calls: popUp fills it, shown and itemLine
// read it. A test that opens the menu another way, such as by a mouse press, can still use
// itemLine as long as it clears the record first.
class ViewMenuTest : public viewtest::ScriptedViewTest {
protected:
    // A started view of the document (markup after the svg start tag's
    // attributes) with a menu support, client size 200 x 200.
    SVGScriptableRenderer* menuView(const std::string& markup = "width='200' height='200'/>",
                                    const std::string& prologue = "")
    {
        // The client size matters to the zoom test, which works out the new origin from the middle
        // of a 200 x 200 view.
        SVGScriptableRenderer* view = makeListenedView(nullptr, 200, 200);
        view->setMenuSupport(host->make<MenuSupport>(viewtest::kMenuSupport));
        view->documentOpen();
        // The prologue goes in front of the start tag, so a processing instruction stands before
        // the root element. kSVG leaves that tag open, and the markup must therefore begin with
        // attributes or with the end of the tag.
        view->documentWriteString(XPString((prologue + kSVG + markup).c_str()));
        view->documentClose();
        // Work queued while the document was written is run here, before a test opens a menu.
        view->processActionQueue();
        return view;
    }

    // The menu support's calls, one line each.
    std::vector<std::string> shown() const
    {
        // The menu's calls are kept in the order they came and other methods are passed over. An
        // item's call carries its flags first and its number second, and the line turns them
        // round: number, label, flags. So "5 &Pause 5" is item 5 with flags 1 + 4, disabled and
        // unchecked.
        std::vector<std::string> lines;
        for (const HostCall& call : host->calls) {
            if (call.method == "menuBegin")
                lines.push_back("begin " + call.texts.at(0) + " " + std::to_string(call.numbers.at(0)));
            else if (call.method == "menuAddItem")
                lines.push_back(std::to_string(call.numbers.at(1)) + " " + call.texts.at(0) + " "
                                + std::to_string(call.numbers.at(0)));
            else if (call.method == "menuAddSeparator")
                lines.push_back("-");
            else if (call.method == "menuEnd")
                lines.push_back("end " + std::to_string(call.numbers.at(0)) + " " + std::to_string(call.numbers.at(1)));
        }
        return lines;
    }

    // Pops the menu up at (100, 50); the host chooses `choice`.
    std::vector<std::string> popUp(SVGScriptableRenderer* view, short choice = -1)
    {
        // Without this the lines of an earlier menu would stand in front of the new ones, and
        // itemLine would find the old item first.
        host->calls.clear();
        // The host keeps this answer after popUp has returned, so the choice is captured by value.
        // The next popUp replaces it.
        host->answer("menuEnd", [choice](const HostCall&, SOMVariant_s* result) {
            result->type = kSOMTypeShort;
            result->value.i = choice;
        });
        // The host answers within this call, so a positive choice has been carried out by the time
        // the lines are collected. They still show the menu as it was offered.
        view->doContextMenu(100, 50);
        return shown();
    }

    // The line of the item with that label in the last menu.
    std::string itemLine(const std::string& label) const
    {
        // The label is searched for with a space on each side, which ties it to the whole text
        // between number and flags. The first match wins.
        for (const std::string& line : shown())
            if (line.find(" " + label + " ") != std::string::npos)
                return line;
        // A missing item gives an empty line, so a comparison fails with a readable message
        // instead of an exception.
        return "";
    }
};

// The flags are compared along with the labels: at scale 1 Original View is disabled (1), Quality
// is checked (2), and Pause and Mute are disabled and unchecked (5).
TEST_F(ViewMenuTest, TheDefaultMenuHidesWhatTheHostCannotServeWithoutDoubledSeparators)
{
    EXPECT_EQ(kPlainMenu, popUp(menuView()));
}

// Items that are left out take no number. With saving disabled the four items 7 to 10 go together
// with one separator, and Help moves from 11 to 7. With a find dialog two items and a separator
// come in, and Help moves to 13.
TEST_F(ViewMenuTest, WhatTheDocumentAndTheSupportsAllowDecidesTheItemsShown)
{
    struct Case {
        const char* name;
        std::string prologue;
        bool commonDialog;
        bool canFindAgain;
        std::vector<std::string> menu;
    } const cases[] = {
        {"saving disabled", "<?KelvoVistane save='disable'?>", false, false,
         {"begin Kelvo Vistane 0", "1 Zoom &In 0", "2 Zoom &Out 0", "3 Original Vie&w 1", "-",
          "4 Higher &Quality 2", "5 &Pause 5", "6 &Mute 5", "-", "7 &Help 0", "8 A&bout Kelvo Vistane... 0",
          "end 100 50"}},
        {"a find dialog that cannot find again", "", true, false,
         {"begin Kelvo Vistane 0", "1 Zoom &In 0", "2 Zoom &Out 0", "3 Original Vie&w 1", "-",
          "4 Higher &Quality 2", "5 &Pause 5", "6 &Mute 5", "-", "7 &Find... 0", "8 Find &Again 1", "-",
          "9 &Copy SVG 0", "10 View SV&G 0", "11 &View Source 0", "12 &Save SVG 0", "-", "13 &Help 0",
          "14 A&bout Kelvo Vistane... 0", "end 100 50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SVGScriptableRenderer* view = menuView("width='200' height='200'/>", c.prologue);
        if (c.commonDialog)
            view->setCommonDialogSupport(host->make<CommonDialogSupport>(viewtest::kCommonDialogSupport));
        // The case is captured by reference, which holds because the array outlives the loop. Find
        // Again stays in the menu when the answer is false and is only disabled, hence its flag 1.
        host->answer("canFindAgain", [&c](const HostCall&, SOMVariant_s* result) {
            result->type = kSOMTypeBoolean;
            result->value.i = c.canFindAgain;
        });
        EXPECT_EQ(c.menu, popUp(view));
    }
}

// The action is banished twice so that the single call further down, which lifts the ban, shows
// that bans do not add up.
TEST_F(ViewMenuTest, ABanishedItemIsLeftOutAndLaterItemsAreNumberedOneLower)
{
    SVGScriptableRenderer* view = menuView();
    view->banishMenuAction(XPString("ZoomOut"), true);
    view->banishMenuAction(XPString("ZoomOut"), true);
    EXPECT_TRUE(view->isBanishedMenuAction(XPString("ZoomOut")));
    EXPECT_FALSE(view->isBanishedMenuAction(XPString("ZoomIn")));
    // The expected menu is worked out from the plain one: drop the line of item 2, then lower each
    // later number by one. Index 0 is the begin line, so item 2 stands at index 2.
    std::vector<std::string> expected = kPlainMenu;
    expected.erase(expected.begin() + 2);
    for (size_t i = 2; i < expected.size(); ++i) {
        const size_t space = expected[i].find(' ');
        // Separators and the end line start with no digit and stay as they are. For "10 &Save SVG
        // 0" the number is read as 10 and the rest is kept from the first space, which gives "9
        // &Save SVG 0".
        if (std::isdigit(static_cast<unsigned char>(expected[i][0])))
            expected[i] = std::to_string(std::stoi(expected[i]) - 1) + expected[i].substr(space);
    }
    // Number 3 is now Higher Quality: choosing it turns it off.
    EXPECT_EQ(expected, popUp(view, 3));
    EXPECT_FALSE(view->getDefaultAntialias());

    // Unbanished (once is enough), the item is back; 3 is Original View.
    view->banishMenuAction(XPString("ZoomOut"), false);
    EXPECT_FALSE(view->isBanishedMenuAction(XPString("ZoomOut")));
    EXPECT_EQ("2 Zoom &Out 0", popUp(view, 3).at(2));
    // Had 3 still meant Higher Quality, this choice would have switched it on again.
    EXPECT_FALSE(view->getDefaultAntialias());
}

// Each flag is checked from both sides where the view can change it: the state is set, the menu is
// opened to read the flag, and the view is asked whether the choice did anything.
TEST_F(ViewMenuTest, CheckedItemsToggleAndDisabledOnesFollowTheView)
{
    SVGScriptableRenderer* view = menuView();
    // Quality is checked; choosing it passes "unchecked" and so turns
    // higher quality off, which the next menu shows.
    popUp(view, 4);
    EXPECT_FALSE(view->getDefaultAntialias());
    // The popup above recorded the item while it was still checked, so the new flag 4 shows only
    // in a fresh menu.
    popUp(view);
    EXPECT_EQ("4 Higher &Quality 4", itemLine("Higher &Quality"));

    // Original View: disabled at scale 1 and origin (0, 0) only.
    const SVGInt16Point panned{10, 0};
    // The scale stays 1 and only the origin moves, which is enough to enable Original View.
    // Choosing it brings the origin back to 0.
    view->setViewport(1, &panned);
    popUp(view, 3);
    EXPECT_EQ("3 Original Vie&w 0", itemLine("Original Vie&w"));
    EXPECT_EQ(1.0f, view->getViewportScale());
    EXPECT_EQ(0, view->getViewportOrigin().x);

    // At the largest scale Zoom In is disabled and changes no scale.
    view->setViewport(16, nullptr);
    popUp(view, 1);
    EXPECT_EQ("1 Zoom &In 1", itemLine("Zoom &In"));
    // The choice of a disabled item is ignored. One more doubling would have given 32.
    EXPECT_EQ(16.0f, view->getViewportScale());
    // At the smallest, Zoom Out.
    view->setViewport(0.0625f, nullptr);
    popUp(view);
    EXPECT_EQ("2 Zoom &Out 1", itemLine("Zoom &Out"));
}

// Zooming in doubles the scale from 1 to 2, so the menu's point (100, 50) lies at (200, 100) in
// the scaled picture. Taking away half the client size, (100, 100), puts it in the middle and
// leaves the origin (100, 0).
TEST_F(ViewMenuTest, ZoomInCentresThePointTheMenuOpenedAt)
{
    SVGScriptableRenderer* view = menuView();
    popUp(view, 1);
    EXPECT_EQ(2.0f, view->getViewportScale());
    EXPECT_EQ(100, view->getViewportOrigin().x);
    EXPECT_EQ(0, view->getViewportOrigin().y);
    // A document that forbids zoom and pan disables both zoom items.
    SVGScriptableRenderer* fixed = menuView("width='200' height='200' zoomAndPan='disable'/>");
    // Both views record into the same host. popUp clears the record, so the lines below belong to
    // the second view.
    popUp(fixed);
    EXPECT_EQ("1 Zoom &In 1", itemLine("Zoom &In"));
    EXPECT_EQ("2 Zoom &Out 1", itemLine("Zoom &Out"));
}

TEST_F(ViewMenuTest, PauseFollowsTheDocumentsAnimation)
{
    SVGScriptableRenderer* view = menuView();
    auto* animators = new viewtest::ScriptedAnimatorList({});
    // In the plain menu of a still document Pause carries flag 5. Once the document has an
    // animator list the item is enabled and carries 4.
    view->getDrawDocument()->replaceDocumentAnimatorList(animators);
    popUp(view, 5);
    EXPECT_EQ("5 &Pause 4", itemLine("&Pause"));
    EXPECT_TRUE(view->getDrawDocument()->isPaused());
    popUp(view);
    // The first choice paused the document, so the item now comes back checked.
    EXPECT_EQ("5 &Pause 2", itemLine("&Pause"));
}

TEST_F(ViewMenuTest, MenuCommandsReachTheirSupports)
{
    // Each case names the action, the host method it must end in and the texts that method
    // receives.
    struct Case {
        const char* action;
        const char* method;
        std::vector<std::string> texts;
    } const cases[] = {
        {"Copy", "performAction", {"copy", ""}},
        {"CopySVG", "performAction", {"copySVG", ""}},
        {"Find", "showFindDialog", {"Find in SVG"}},
        {"FindAgain", "findAgain", {}},
        {"ViewSVG", "gotoLocation", {"http://example.com/a.svg", "_new"}},
    };
    SVGScriptableRenderer* view = menuView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // Without the support nothing happens.
        host->calls.clear();
        // The action is performed by name, without a menu, so no popup calls mix with the ones
        // being counted.
        view->performMenuAction(XPString(c.action), false);
        EXPECT_TRUE(host->calls.empty());
    }
    // ViewSVG sends this address on, so it must be set before the second round.
    view->setDocumentURL(XPString("http://example.com/a.svg"));
    view->setHostActionSupport(host->make<HostActionSupport>(viewtest::kHostActionSupport));
    view->setCommonDialogSupport(host->make<CommonDialogSupport>(viewtest::kCommonDialogSupport));
    view->setNavigationSupport(host->make<NavigationSupport>(viewtest::kNavigationSupport));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        host->calls.clear();
        view->performMenuAction(XPString(c.action), false);
        // Asserted, since the lines below index the first call. The count also shows that no
        // second support is called for the same action.
        ASSERT_EQ(1u, host->calls.size());
        EXPECT_EQ(c.method, host->calls[0].method);
        EXPECT_EQ(c.texts, host->calls[0].texts);
    }
}

TEST_F(ViewMenuTest, OpenItemsFollowTheLinkTheMenuWasOpenedOver)
{
    SVGScriptableRenderer* view =
        menuView("width='200' height='200'><a xlink:href='next.svg' target='side'>"
                 "<rect width='50' height='50'/></a></svg>");
    view->setDocumentURL(XPString("http://example.com/maps/city.svg"));
    view->setNavigationSupport(host->make<NavigationSupport>(viewtest::kNavigationSupport));
    struct Case {
        short choice;
        const char* target;
    } const cases[] = {{1, "side"}, {2, "_blank"}};
    for (const Case& c : cases) {
        // The press opens the menu without popUp, so the answer and the clearing of the record are
        // done by hand here.
        host->answer("menuEnd", [&c](const HostCall&, SOMVariant_s* result) {
            result->type = kSOMTypeShort;
            result->value.i = c.choice;
        });
        host->calls.clear();
        // The host's popup takes the release; the press opens the menu.
        viewtest::TestClock::now() += 1000;
        // The point lies within the 50 x 50 rectangle inside the link, and the menu, the choice
        // and the navigation all happen during this one call.
        view->processMouseEvent(20, 20, R::MOUSE_DOWN, R::MODIFIER_RIGHT, 2);
        EXPECT_EQ("1 Op&en 0", itemLine("Op&en"));
        EXPECT_EQ("2 Open in &New Window 0", itemLine("Open in &New Window"));
        const std::vector<HostCall> went = host->callsOf("gotoLocation");
        ASSERT_EQ(1u, went.size());
        EXPECT_EQ((std::vector<std::string>{"http://example.com/maps/next.svg", c.target}), went[0].texts);
    }
    // Away from the link both are hidden.
    view->processMouseEvent(150, 150, R::MOUSE_MOVE, 0, 0);
    // The menu is opened directly here, so the pointer had to be moved off the link beforehand.
    // popUp also replaces the answer that referred to the cases.
    popUp(view);
    EXPECT_EQ(kPlainMenu, shown());
}

TEST_F(ViewMenuTest, ItemsScriptsAddRunTheirCodeOrFollowTheirLink)
{
    SVGScriptableRenderer* view = menuView();
    view->setDocumentURL(XPString("http://example.com/a.svg"));
    view->setNavigationSupport(host->make<NavigationSupport>(viewtest::kNavigationSupport));
    // The engine has to be there before the script below can add its items.
    view->enableInternalECMAScriptEngine(view->getDefaultScriptType());
    ASSERT_TRUE(view->evaluateScript(XPString(
        "var menu = contextMenu.documentElement;"
        "var mine = contextMenu.createElement('item');"
        "mine.setAttribute('onactivate', 'status = \"chosen\"');"
        "mine.appendChild(contextMenu.createTextNode('Mine'));"
        "menu.appendChild(mine);"
        "var away = contextMenu.createElement('item');"
        "away.setAttributeNS('http://www.w3.org/1999/xlink', 'xlink:href', 'other.svg');"
        "away.setAttribute('target', 'there');"
        "away.appendChild(contextMenu.createTextNode('Away'));"
        "menu.appendChild(away);")));
    // The twelve items of the plain menu come first, so the two appended ones are 13 and 14. Their
    // labels are the text inside the elements.
    popUp(view, 13);
    EXPECT_EQ("13 Mine 0", itemLine("Mine"));
    EXPECT_EQ("chosen", std::string(view->getWindow()->getStatus().c_str()));
    popUp(view, 14);
    // popUp cleared the record, so the one navigation found here comes from item 14. The relative
    // link is resolved against the document's address.
    const std::vector<HostCall> went = host->callsOf("gotoLocation");
    ASSERT_EQ(1u, went.size());
    EXPECT_EQ((std::vector<std::string>{"http://example.com/other.svg", "there"}), went[0].texts);
}

// A command number means something only against the menu last shown. Item 4, Higher Quality,
// serves as the probe throughout because its effect can be read from the view.
TEST_F(ViewMenuTest, TheCopyLastShownServesOneCommand)
{
    SVGScriptableRenderer* view = menuView();
    // Nothing was shown yet.
    view->doMenuCommand(4);
    EXPECT_TRUE(view->getDefaultAntialias());
    // The host dismissed the menu (0): the copy is gone.
    popUp(view, 0);
    view->doMenuCommand(4);
    EXPECT_TRUE(view->getDefaultAntialias());
    // The host chooses later (no answer from the popup): the copy serves
    // that command once; a number without an item also ends it.
    popUp(view, -1);
    // No item has the number 99, yet the copy is used up by it, so the 4 that follows changes
    // nothing.
    view->doMenuCommand(99);
    view->doMenuCommand(4);
    EXPECT_TRUE(view->getDefaultAntialias());
    popUp(view, -1);
    view->doMenuCommand(4);
    EXPECT_FALSE(view->getDefaultAntialias());
    view->doMenuCommand(4);
    EXPECT_FALSE(view->getDefaultAntialias());
    // What the walk wrote went to the copy only.
    int seen = 0;
    // The menu's direct children are visited, and the cast passes over nodes that are not
    // elements, such as text.
    for (XPNode* node = view->getDefaultContextMenu()->getDocumentElement()->getXPFirstChild(); node;
         node = node->getXPNextSibling()) {
        if (auto* item = dynamic_cast<XPElement*>(node)) {
            ++seen;
            EXPECT_TRUE(item->getAttribute(XPString("checked")).empty());
            EXPECT_TRUE(item->getAttribute(XPString("enabled")).empty());
            EXPECT_TRUE(item->getAttribute(XPString("display")).empty());
        }
    }
    // The count shows that the loop really visited the items. It is higher than the 15 lines a
    // plain menu has between begin and end, since hidden items stay in the document.
    EXPECT_EQ(23, seen);
}

// The default menu's document is changed directly here, and the next popup shows the changes.
TEST_F(ViewMenuTest, DeepMenusAreWalkedAndOnlyAMenuRootShowsAnything)
{
    SVGScriptableRenderer* view = menuView();
    XMLDocument* document = view->getDefaultContextMenu();
    XPElement* root = document->getDocumentElement();
    // Submenus nested deeper than any stack of nested calls would allow;
    // without a header a submenu is "untitled".
    const int depth = 30000;
    XPElement* menu = root;
    // The chain is built from the outside in: each new menu becomes the parent of the next one.
    for (int i = 0; i < depth; ++i) {
        XPElement* inner = document->createElement(XPString("menu"));
        menu->appendXPChild(inner);
        menu = inner;
    }
    XPElement* deepest = document->createElement(XPString("item"));
    deepest->setAttribute(XPString("action"), XPString("Quality"));
    deepest->appendXPChild(document->createTextNode(XPString("Deep")));
    menu->appendXPChild(deepest);

    const std::vector<std::string> lines = popUp(view, 13);
    // Each submenu adds a begin and an end line and the item adds one, so 30000 levels give 60001
    // lines more than the plain menu. The assertion guards the indexing below.
    ASSERT_EQ(kPlainMenu.size() + 2 * depth + 1, lines.size());
    EXPECT_EQ("begin untitled 0", lines[kPlainMenu.size() - 1]);
    // The first submenu begins at index 16, where the plain menu had its end line. After 30000
    // begin lines comes the item. Numbers run on through submenus, so it is 13 after the twelve
    // before it.
    EXPECT_EQ("13 Deep 2", lines[kPlainMenu.size() - 1 + depth]);
    EXPECT_EQ("end 100 50", lines.back());
    EXPECT_FALSE(view->getDefaultAntialias());

    // A root that is no menu shows nothing.
    XPElement* other = document->createElement(XPString("item"));
    // The new child is the first argument and the one it replaces is the second.
    document->replaceXPChild(other, root);
    EXPECT_TRUE(popUp(view, 1).empty());
    // Nor does a menu without a document element.
    document->removeXPChild(other);
    EXPECT_TRUE(popUp(view, 1).empty());
}

TEST_F(ViewMenuTest, WithoutAMenuSupportNothingOpens)
{
    SVGScriptableRenderer* view = menuView();
    view->setMenuSupport(nullptr);
    // With no support there is no popup to answer, so the prepared choice 4 is not carried out. No
    // copy is kept for a later command either, as the next lines show.
    EXPECT_TRUE(popUp(view, 4).empty());
    view->doMenuCommand(4);
    EXPECT_TRUE(view->getDefaultAntialias());
}

} // namespace
