// The popup menus on a real X server: described by the engine's calls,
// popped up at the pointer, driven with XTEST input, and given back on
// every way a menu can end.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "BaseOffscreenFactory.h"
#include "EnginePackage.h"
#include "MemoryOffscreen.h"
#include "XtMenuSupport.h"
#include "XtVistane.h"
#include "testing/XtTestDisplay.h"

namespace {

// Drives popup menus with simulated pointer and keyboard input, then checks which command ran,
// which level is still open and whether the server's grabs were given back. describe() turns a
// list of strings into the calls the engine would make, and the outermost menuEnd pops the menu up
// at the pointer, so the pointer is moved first. Clicks are aimed by arithmetic on the shown
// window's height. RecordingMenus notes the chosen number instead of running it, and NotingMenus
// notes the labels the engine itself sends.
class RecordingMenus : public XtMenuSupport {
public:
    using XtMenuSupport::XtMenuSupport;
    // Item numbers in the order chosen. They count from 1 through the whole menu, submenus
    // included, while submenu headings and separators get none; the 99 that describe() passes as
    // command does not appear here.
    std::vector<int> commands;

protected:
    void runCommand(int16_t command) override { commands.push_back(command); }
};

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0, border = 0;
    bool overrideRedirect = false;
};

class Menus : public testing::Test {
protected:
    void SetUp() override { start({}); }
    // Does the work of SetUp with the server's arguments left open, so that a derived fixture can
    // run the same tests on a differently equipped server.
    void start(const std::vector<std::string>& serverArguments)
    {
        ASSERT_TRUE(EnginePackage::registerFramework());
        m_x = std::make_unique<XtTestDisplay>(serverArguments);
        ASSERT_TRUE(m_x->ready()) << "Xvfb did not start";
        m_host = new XtVistane;
        m_host->addRef();
        m_host->attachTo(m_x->topLevel(), false);
    }
    // The menu support goes before the view host it was made with, and both before the display.
    // Either may be null, as not every test calls makeMenus() and one releases the host itself.
    void TearDown() override
    {
        if (m_menus)
            m_menus->release();
        if (m_host)
            m_host->release();
        m_x.reset();
    }
    // The fixture keeps the reference and TearDown releases it, so tests must not. Meant for one
    // call per test, since m_menus remembers only the last support made.
    RecordingMenus* makeMenus()
    {
        m_menus = new RecordingMenus(m_x->topLevel(), m_host);
        m_menus->addRef();
        return m_menus;
    }

    // Describes a menu as the engine does; a label starting with ">" opens
    // a submenu, "<" ends it, "-" is a separator, "~" marks a disabled item.
    void describe(XtMenuSupport* menus, const std::vector<std::string>& entries)
    {
        // Opens the outermost level, which only the menuEnd after the loop closes; each ">" entry
        // therefore needs its own "<".
        menus->menuBegin(SOM_STR("menu"), 0);
        for (const std::string& entry : entries) {
            if (entry == "-")
                menus->menuAddSeparator();
            else if (entry == "<")
                menus->menuEnd(0, 0);
            else if (entry[0] == '>')
                menus->menuBegin(SOM_STR(entry.c_str() + 1), 0);
            else if (entry[0] == '~')
                menus->menuAddItem(SOM_STR(entry.c_str() + 1), 1, 99);
            else
                menus->menuAddItem(SOM_STR(entry.c_str()), 0, 99);
        }
        // The result is -1 because nothing has been chosen yet: the choice comes later through
        // runCommand. The 5, 5 does not place the menu, which the tests find at the pointer.
        EXPECT_EQ(-1, menus->menuEnd(5, 5));
        m_x->pump();
    }
    // The window of the innermost open level, 0 with no menu open. Once a submenu opens this is
    // the submenu's window, so a test that needs the parent keeps its id beforehand.
    Window shellWindow() const
    {
        const Widget shell = m_menus->innermostShell();
        return shell ? XtWindow(shell) : 0;
    }
    Geometry geometry(Window window) const
    {
        // The position includes the border, being that of the outer corner on the root, while
        // width and height leave the border out.
        XWindowAttributes attributes{};
        XGetWindowAttributes(m_x->display(), window, &attributes);
        return Geometry{attributes.x,     attributes.y,            attributes.width,
                        attributes.height, attributes.border_width, attributes.override_redirect != 0};
    }
    // The height of one item of a shown level of `count` items without
    // separators.
    int itemHeight(Window window, int count) const { return (geometry(window).height - 6) / count; }
    // The root position of the middle of item `index` of such a level.
    void clickItem(Window window, int count, int index)
    {
        const Geometry g = geometry(window);
        const int h = itemHeight(window, count);
        // Goes past the border, 3 pixels of edge and the items above to the middle of the wanted
        // one. With the menu at (100, 80), border 1, h 20 and index 1 that is (131, 80 + 1 + 3 +
        // 20 + 10 = 114).
        m_x->click(g.x + g.border + 30, g.y + g.border + 3 + index * h + h / 2);
    }
    // Not the opposite of grabsFree(): with just one of the two grabs held, both give false.
    bool grabsHeld() const { return !m_x->pointerIsFree() && !m_x->keyboardIsFree(); }
    bool grabsFree() const { return m_x->pointerIsFree() && m_x->keyboardIsFree(); }

    std::unique_ptr<XtTestDisplay> m_x;
    XtVistane* m_host = nullptr;
    RecordingMenus* m_menus = nullptr;
};

// Its top level shows three lines, One, Sub and Four, so clicks there use count 3 and Four is
// index 2; the submenu shows two. The numbers are One 1, Two 2, Three 3 and Four 4.
const std::vector<std::string> kNested = {"One", ">Sub", "Two", "Three", "<", "Four"};

TEST_F(Menus, AMenuPopsUpAtThePointerHoldingBothGrabsAndAClickRunsItsItem)
{
    RecordingMenus* menus = makeMenus();
    m_x->movePointer(100, 80);
    describe(menus, kNested);
    ASSERT_NE(nullptr, menus->innermostShell());
    EXPECT_STREQ("DerizEDI.Menu", XtName(menus->innermostShell()));
    const Geometry g = geometry(shellWindow());
    EXPECT_TRUE(g.overrideRedirect);
    EXPECT_EQ(100, g.x);
    EXPECT_EQ(80, g.y);
    EXPECT_EQ(1, g.border);
    EXPECT_TRUE(grabsHeld());

    clickItem(shellWindow(), 3, 0);
    EXPECT_EQ(std::vector<int>{1}, menus->commands);
    EXPECT_EQ(nullptr, menus->innermostShell());
    EXPECT_TRUE(grabsFree());
}

TEST_F(Menus, ItemsAreNumberedOverTheWholeMenuAndEscapeClosesOnlyTheSubmenu)
{
    RecordingMenus* menus = makeMenus();
    for (int item = 0; item < 2; ++item) {
        m_x->movePointer(100, 80);
        describe(menus, kNested);
        // Kept because shellWindow() answers with the submenu after the next click.
        const Window top = shellWindow();
        const Geometry topGeometry = geometry(top);
        clickItem(top, 3, 1);
        const Window sub = shellWindow();
        ASSERT_NE(top, sub) << "the submenu did not open";
        // The parent covers its width plus two borders of one pixel, so a submenu starting at x +
        // width overlaps it by two pixels.
        EXPECT_EQ(topGeometry.x + topGeometry.width, geometry(sub).x);
        EXPECT_TRUE(m_x->isViewable(top));
        clickItem(sub, 2, item);
    }
    EXPECT_EQ((std::vector<int>{2, 3}), menus->commands);

    m_x->movePointer(100, 80);
    describe(menus, kNested);
    const Window top = shellWindow();
    clickItem(top, 3, 1);
    ASSERT_NE(top, shellWindow());
    m_x->key(XK_Escape);
    // Escape takes away only the innermost level. The top level is still open, so both grabs have
    // to stay until it ends as well.
    EXPECT_EQ(top, shellWindow());
    EXPECT_TRUE(grabsHeld());
    clickItem(top, 3, 2);
    EXPECT_EQ((std::vector<int>{2, 3, 4}), menus->commands);
    EXPECT_TRUE(grabsFree());
}

TEST_F(Menus, APressOutsideTheItemsClosesEveryLevelAndAReleaseThereDoesNothing)
{
    RecordingMenus* menus = makeMenus();
    // As with a right click: the menu comes up while the button is down,
    // and the release lands on the menu's edge, outside every item.
    m_x->movePointer(100, 80);
    m_x->button(3, true);
    describe(menus, kNested);
    const Window top = shellWindow();
    m_x->button(3, false);
    EXPECT_EQ(top, shellWindow());
    EXPECT_TRUE(grabsHeld());

    clickItem(top, 3, 1);
    ASSERT_NE(top, shellWindow());
    // Outside both open levels, so the press below must end the parent along with the submenu.
    m_x->movePointer(400, 400);
    m_x->button(1, true);
    // Checked before the button is let go: it is the press that closes the menu, not the release.
    EXPECT_EQ(nullptr, menus->innermostShell());
    EXPECT_TRUE(grabsFree());
    m_x->button(1, false);
    EXPECT_TRUE(menus->commands.empty());
}

TEST_F(Menus, LabelsLoseTheirMnemonicMarks)
{
    struct Case {
        const char* label;
        const char* shown;
    };
    // A single "&" is dropped, a double one stands for one "&", and one at the end vanishes. In
    // "&&&x" the first two give "&" and the third merely marks the x.
    const Case cases[] = {{"&Open", "Open"}, {"A&&B", "A&B"}, {"x&", "x"},
                          {"Zoom &In", "Zoom In"}, {"&&&x", "&x"}, {"plain", "plain"}};
    for (const Case& c : cases) {
        SOM_STR shown = XtMenuItem::withoutMnemonics(SOM_STR(c.label));
        EXPECT_STREQ(c.shown, shown.getUTF8Str()) << c.label;
    }
    EXPECT_TRUE(XtMenuItem::withoutMnemonics(SOM_STR()).isNull());

    // Drawn: each marked label looks exactly like its plain twin.
    RecordingMenus* menus = makeMenus();
    // Pops up a one-item menu and returns its pixels. The pointer is at the same place each time
    // and the menu is closed again, so two results differ only through their labels.
    auto drawn = [&](const char* label) {
        m_x->movePointer(100, 80);
        describe(menus, {label});
        int width = 0;
        int height = 0;
        const std::vector<unsigned long> pixels = m_x->pixels(shellWindow(), width, height);
        menus->closeAll();
        return pixels;
    };
    for (const Case& c : cases) {
        // A plain label with "&" cannot be given; the drawing of those is
        // compared with another spelling of the same text.
        if (!std::strchr(c.shown, '&')) {
            EXPECT_EQ(drawn(c.shown), drawn(c.label)) << c.label;
        }
    }
    EXPECT_EQ(drawn("&A&&B"), drawn("A&&B"));
    // Guards the comparisons above, which would also hold if no label were drawn at all.
    EXPECT_NE(drawn("Open"), drawn("Opem")) << "labels do not show";
}

TEST_F(Menus, ADisabledItemIsStippledAndNeverHighlightedOrRun)
{
    RecordingMenus* menus = makeMenus();
    m_x->movePointer(100, 80);
    // Both items have the same label, so the disabled one's pixels can be laid over the enabled
    // one's.
    describe(menus, {"Open", "~Open"});
    const Window window = shellWindow();
    const Geometry g = geometry(window);
    const int h = itemHeight(window, 2);
    int width = 0;
    int height = 0;
    std::vector<unsigned long> before = m_x->pixels(window, width, height);
    // Collects the black pixels of one item, skipping the 3 pixels of edge. The item's offset is
    // taken off y, so that equal points in both sets mean the same spot of the label.
    auto blackIn = [&](const std::vector<unsigned long>& pixels, int index) {
        std::set<std::pair<int, int>> black;
        for (int y = 3 + index * h; y < 3 + (index + 1) * h; ++y) {
            for (int x = 0; x < width; ++x) {
                if (pixels[static_cast<std::size_t>(y * width + x)] == 0)
                    black.insert({x, y - index * h});
            }
        }
        return black;
    };
    const auto enabled = blackIn(before, 0);
    const auto disabled = blackIn(before, 1);
    ASSERT_FALSE(disabled.empty());
    std::set<int> enabledParities;
    for (const auto& point : enabled)
        enabledParities.insert((point.first + point.second + h) % 2);
    // The enabled label has pixels of both checkerboard colours; otherwise finding one colour in
    // the disabled label would not show any stippling.
    EXPECT_EQ(2u, enabledParities.size());
    // Half the enabled label's pixels: those of one colour of the checkerboard.
    for (const auto& point : disabled) {
        EXPECT_EQ(1u, enabled.count(point));
        // The disabled item lies h lower in the window and blackIn took that off, so h is added
        // back to get the window's own checkerboard. With h 15, the point (10, 5) was drawn at
        // (10, 20), and the sum 30 is even.
        EXPECT_EQ(0, (point.first + point.second + h) % 2);
    }

    // The middle of the second item: border 1, edge 3, one whole item and half of the next. The
    // picture to compare with was taken with the pointer on the menu's corner, over no item.
    m_x->movePointer(g.x + 40, g.y + 1 + 3 + h + h / 2);
    EXPECT_EQ(before, m_x->pixels(window, width, height)) << "the disabled item was highlighted";
    m_x->movePointer(g.x + 40, g.y + 1 + 3 + h / 2);
    EXPECT_NE(before, m_x->pixels(window, width, height)) << "the enabled item was not highlighted";

    // A click on a disabled item still ends the menu and frees the grabs; it just runs nothing.
    clickItem(window, 2, 1);
    EXPECT_TRUE(menus->commands.empty());
    EXPECT_EQ(nullptr, menus->innermostShell());
    EXPECT_TRUE(grabsFree());
}

TEST_F(Menus, ASeparatorTakesSixPixelsAndIsNeverRun)
{
    RecordingMenus* menus = makeMenus();
    m_x->movePointer(100, 80);
    describe(menus, {"A", "B"});
    const Geometry plain = geometry(shellWindow());
    menus->closeAll();
    describe(menus, {"A", "-", "B"});
    const Geometry separated = geometry(shellWindow());
    EXPECT_EQ(plain.height + 6, separated.height);

    // Taken from the menu without a separator, where two items and 6 pixels of edge make up the
    // whole height.
    const int h = (plain.height - 6) / 2;
    // The middle of the separator: past the border, the edge and item A, then 3 of its 6 pixels.
    m_x->click(separated.x + 30, separated.y + 1 + 3 + h + 3);
    EXPECT_TRUE(menus->commands.empty());
    EXPECT_EQ(nullptr, menus->innermostShell());
    m_x->movePointer(100, 80);
    describe(menus, {"A", "-", "B"});
    // Past the separator to the middle of B. B is number 2, so the separator was not counted. The
    // earlier position still holds because the pointer was put back to the same place.
    m_x->click(separated.x + 30, separated.y + 1 + 3 + h + 6 + h / 2);
    EXPECT_EQ(std::vector<int>{2}, menus->commands);
}

// Calls start() directly instead of the base SetUp, so just one server is started, with the
// limited fonts.
class MenusWithoutFonts : public Menus {
protected:
    // Only the server's built-in fonts, none of them a menu font.
    void SetUp() override { start({"-fp", "built-ins"}); }
};

TEST_F(MenusWithoutFonts, MenusAreDescribedButNeverShownAndTheMessageComesOnce)
{
    // Capturing begins before the support is made, so the message is caught whether it is printed
    // at the making or at the first menu.
    testing::internal::CaptureStderr();
    RecordingMenus* menus = makeMenus();
    describe(menus, kNested);
    describe(menus, kNested);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ("Could not find font to display menu\n", printed);
    EXPECT_FALSE(menus->canShowMenus());
    EXPECT_EQ(nullptr, menus->innermostShell());
    EXPECT_TRUE(grabsFree());
}

TEST_F(Menus, AMenuGoesWithTheWidgetItPopsUpOver)
{
    const Widget window = XtVaAppCreateShell("other", "Other", applicationShellWidgetClass, m_x->display(),
                                             XtNwidth, 50, XtNheight, 50, nullptr);
    XtRealizeWidget(window);
    m_host->attachTo(window, false);
    // Not made with makeMenus(), which uses the top-level shell; this support sits on the window
    // that is about to be destroyed, and the test releases it itself.
    auto* menus = new RecordingMenus(window, m_host);
    menus->addRef();
    m_x->movePointer(100, 80);
    describe(menus, kNested);
    // Opens the submenu, so that two levels are up when the widget goes.
    clickItem(XtWindow(menus->innermostShell()), 3, 1);
    XtDestroyWidget(window);
    m_x->pump();
    EXPECT_EQ(nullptr, menus->innermostShell());
    EXPECT_TRUE(grabsFree());
    // With its widget gone the support shows nothing more.
    describe(menus, kNested);
    EXPECT_EQ(nullptr, menus->innermostShell());
    menus->release();
}

TEST_F(Menus, AMenuGoesWithItsViewHostAndItsSupport)
{
    // The real command path: the view host's doMenuCommand.
    auto* menus = new XtMenuSupport(m_x->topLevel(), m_host);
    menus->addRef();
    m_x->movePointer(100, 80);
    describe(menus, kNested);
    // Asks the support for its shell directly, because shellWindow() looks at m_menus, which this
    // test leaves null.
    clickItem(XtWindow(menus->innermostShell()), 3, 0);
    EXPECT_EQ(nullptr, menus->innermostShell());

    m_x->movePointer(100, 80);
    describe(menus, kNested);
    clickItem(XtWindow(menus->innermostShell()), 3, 1);
    ASSERT_NE(nullptr, menus->innermostShell());
    m_host->release();
    // Keeps TearDown from releasing the host a second time.
    m_host = nullptr;
    m_x->pump();
    EXPECT_EQ(nullptr, menus->innermostShell());
    EXPECT_TRUE(grabsFree());
    // A menu chosen afterwards reaches no view host.
    m_x->movePointer(100, 80);
    describe(menus, kNested);
    clickItem(XtWindow(menus->innermostShell()), 3, 0);
    EXPECT_EQ(nullptr, menus->innermostShell());

    describe(menus, kNested);
    EXPECT_TRUE(grabsHeld());
    // Released with a menu still open and holding the grabs, so the end of the support has to give
    // them back.
    menus->release();
    m_x->pump();
    EXPECT_TRUE(grabsFree());
}

TEST_F(Menus, AnEngineFailureInTheChosenCommandIsDroppedWithTheMenuClosed)
{
    struct FailingMenus : XtMenuSupport {
        using XtMenuSupport::XtMenuSupport;
        // Thrown while the click is being handled. If the support let it out, it would pass
        // through clickItem() and fail the test, and the menu might stay up with its grabs.
        void runCommand(int16_t) override { throw SOMErrorInfo_s{3, 0, nullptr}; }
    };
    auto* menus = new FailingMenus(m_x->topLevel(), m_host);
    menus->addRef();
    m_x->movePointer(100, 80);
    describe(menus, kNested);
    clickItem(XtWindow(menus->innermostShell()), 3, 2);
    EXPECT_EQ(nullptr, menus->innermostShell());
    EXPECT_TRUE(grabsFree());
    menus->release();
}

// The menu support as the engine drives it, noting what the engine sent at
// the top level: an item's label, or "-" for a separator, ">" for a
// submenu.
class NotingMenus : public XtMenuSupport {
public:
    using XtMenuSupport::XtMenuSupport;
    void menuBegin(const SOM_STR& label, uint32_t flags) override
    {
        // The first level starts a fresh list, so topLevel describes the latest menu only. m_depth
        // is already raised when the second test runs: 2 means a submenu directly under the top,
        // and deeper ones are not noted.
        if (m_depth++ == 0)
            topLevel.clear();
        else if (m_depth == 2)
            topLevel.push_back(">");
        XtMenuSupport::menuBegin(label, flags);
    }
    void menuAddItem(const SOM_STR& label, uint32_t flags, int16_t command) override
    {
        // Stored without mnemonic marks, so the test can look for "Zoom In" wherever the engine
        // puts its "&".
        SOM_STR shown = XtMenuItem::withoutMnemonics(label);
        if (m_depth == 1)
            topLevel.push_back(shown.getUTF8Str());
        XtMenuSupport::menuAddItem(label, flags, command);
    }
    void menuAddSeparator() override
    {
        if (m_depth == 1)
            topLevel.push_back("-");
        XtMenuSupport::menuAddSeparator();
    }
    int16_t menuEnd(int32_t x, int32_t y) override
    {
        // Matches the increment in menuBegin, so items that follow a submenu are noted as top
        // level again.
        --m_depth;
        return XtMenuSupport::menuEnd(x, y);
    }
    std::vector<std::string> topLevel;

private:
    int m_depth = 0;
};

TEST_F(Menus, ARightClickPopsUpTheViewsMenuAndItsZoomInZooms)
{
    // pixels() below casts the view's offscreen to MemoryOffscreen without a check, so the view
    // has to be given its buffers by this factory.
    m_host->setOffscreenFactory(BaseOffscreenFactory::defaultFactory());
    auto* menus = new NotingMenus(m_x->topLevel(), m_host);
    menus->addRef();
    m_host->setMenuSupport(menus);
    m_host->setSize(100, 100);
    m_host->documentOpen();
    m_host->documentWriteString(SOM_STR("<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                                        "<circle cx='50' cy='50' r='30' fill='blue'/></svg>"));
    m_host->documentClose(false);
    m_host->processActionQueue();
    // Runs the queued work first, so that a zoom just chosen is in the picture, and returns a
    // copy, which a later paint cannot change.
    auto pixels = [&] {
        m_host->processActionQueue();
        m_host->paint(0, 0, 100, 100);
        const SVGOffscreenRect* all = static_cast<MemoryOffscreen*>(m_host->getOffscreen())->getOffscreenRect();
        return std::vector<uint8_t>(all->data, all->data + all->byteWidth * all->height);
    };
    const std::vector<uint8_t> before = pixels();

    m_x->movePointer(100, 80);
    // Arguments in the object model's order: x, y, type (press), modifiers
    // (right button), button (the right one).
    m_host->processMouseEvent(50, 50, 1, 4, 2);
    m_x->pump();
    const Widget shell = menus->innermostShell();
    ASSERT_NE(nullptr, shell) << "no menu popped up";
    EXPECT_STREQ("DerizEDI.Menu", XtName(shell));
    EXPECT_TRUE(grabsHeld());

    // Where "Zoom In" lies: items are one line high, separators 6 pixels.
    int items = 0;
    int separators = 0;
    int number = 0;
    int zoomIn = -1;
    int linesAbove = 0;
    int separatorsAbove = 0;
    // Submenu headings take up a line but get no number. For "Open", "-", ">", "Zoom In" this
    // gives number 2, two lines above and one separator above. The number serves the check and the
    // message; the other two place the click.
    for (const std::string& entry : menus->topLevel) {
        if (entry == "-") {
            ++separators;
            continue;
        }
        if (entry != ">")
            ++number;
        if (entry == "Zoom In") {
            zoomIn = number;
            linesAbove = items;
            separatorsAbove = separators;
        }
        ++items;
    }
    ASSERT_GT(zoomIn, 0) << "no Zoom In item";
    const Geometry g = geometry(XtWindow(shell));
    // What is left after the edges and the separators, shared among the lines: 72 pixels with one
    // separator and three lines give (72 - 6 - 6) / 3 = 20.
    const int h = (g.height - 6 - 6 * separators) / items;
    m_x->click(g.x + g.border + 30, g.y + g.border + 3 + linesAbove * h + 6 * separatorsAbove + h / 2);
    EXPECT_EQ(nullptr, menus->innermostShell());
    EXPECT_TRUE(grabsFree());
    EXPECT_NE(before, pixels()) << "Zoom In (item " << zoomIn << ") did not zoom";

    // The view host lets go of the support before the test gives up its own reference.
    m_host->setMenuSupport(nullptr);
    menus->release();
}

} // namespace
