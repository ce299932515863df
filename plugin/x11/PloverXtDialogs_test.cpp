// SVG dialogs, window titles, keyboard focus and the host actions on a
// real X server.
#include <gtest/gtest.h>

#include <X11/Xatom.h>

#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "EnginePackage.h"
#include "SupportHandOver.h"
#include "XtCaptionSupport.h"
#include "XtHostActionSupport.h"
#include "XtKBDFocusSupport.h"
#include "XtSVGDialogSupport.h"
#include "XtViewHostLink.h"
#include "XtSVGInit.h"
#include "XtVistane.h"
#include "testing/ContextMenuLayout.h"
#include "testing/XtTestDisplay.h"

namespace {

// Holds a host object for the test the way the engine's handle would.
template <typename Support>
struct Held {
    explicit Held(Support* made) : support(made) { support->addRef(); }
    // Gives back the one reference the constructor took. A Held must not be copied, as the copy
    // would release a reference it never added.
    ~Held() { support->release(); }
    Support* operator->() const { return support; }
    Support* support;
};

// Gives each test its own display with a view host attached to the top-level shell, standing for
// the browser's view. The host starts with the one reference added in SetUp.
class Dialogs : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnginePackage::registerFramework());
        m_x = std::make_unique<XtTestDisplay>();
        ASSERT_TRUE(m_x->ready()) << "Xvfb did not start";
        m_host = new XtVistane;
        m_host->addRef();
        m_host->attachTo(m_x->topLevel(), false);
    }
    // m_host is null when SetUp stopped at an assertion. The host is released while the display
    // its widget belongs to still exists.
    void TearDown() override
    {
        if (m_host)
            m_host->release();
        m_x.reset();
    }

    // Static casts check nothing at run time, so this is only for renderers that are an XtVistane,
    // as those of the dialog support are. The result is borrowed: it is good only while something
    // else holds the view host.
    static XtVistane* viewHostOf(const SOMImportedRef& renderer)
    {
        return static_cast<XtVistane*>(static_cast<BaseSVGRenderer*>(renderer.get()));
    }

    std::unique_ptr<XtTestDisplay> m_x;
    XtVistane* m_host = nullptr;
};

TEST_F(Dialogs, ADialogIsATransientShellOfTheGivenPlaceAndSizeWithItsOwnView)
{
    Held<XtSVGDialogSupport> dialogs(new XtSVGDialogSupport(m_x->topLevel()));
    // The same place, size, border and hint are expected whatever the flags, here none and the
    // three lowest bits.
    for (uint32_t flags : {0u, 7u}) {
        SOMImportedRef renderer = dialogs->createSVGDialog();
        ASSERT_TRUE(renderer);
        XtVistane* dialog = viewHostOf(renderer);
        // Different handles show that the dialog runs in an engine view of its own, not in that of
        // the browser's host.
        EXPECT_NE(m_host->asRenderer()->getHandle(), dialog->asRenderer()->getHandle());
        dialogs->showSVGDialog(renderer.get(), 10, 20, 300, 200, flags);
        const Widget shell = static_cast<Widget>(dialog->getWidget());
        ASSERT_NE(nullptr, shell);
        EXPECT_STREQ("DerizEDI.Dialog", XtName(shell));
        EXPECT_EQ(transientShellWidgetClass, XtClass(shell));
        // The window is mapped through the server, so it need not be viewable when showSVGDialog
        // returns.
        ASSERT_TRUE(m_x->pumpUntil([&] { return m_x->isViewable(XtWindow(shell)); }));
        XWindowAttributes attributes{};
        XGetWindowAttributes(m_x->display(), XtWindow(shell), &attributes);
        EXPECT_EQ(10, attributes.x);
        EXPECT_EQ(20, attributes.y);
        EXPECT_EQ(300, attributes.width);
        EXPECT_EQ(200, attributes.height);
        EXPECT_EQ(2, attributes.border_width);
        Window owner = 0;
        EXPECT_TRUE(XGetTransientForHint(m_x->display(), XtWindow(shell), &owner));
        // The view inside has to take the shell's size, or the document would be laid out for
        // another area.
        EXPECT_EQ(300, dialog->getWidth());
        EXPECT_EQ(200, dialog->getHeight());
    }
    // Sizes X would refuse still make a window.
    SOMImportedRef renderer = dialogs->createSVGDialog();
    // X takes no window of width or height 0, sizes travel as unsigned and coordinates as signed
    // 16-bit numbers: 0, -40 and 70000 all have to be brought into range first.
    dialogs->showSVGDialog(renderer.get(), -5, 70000, 0, -40, 0);
    EXPECT_TRUE(m_x->pumpUntil([&] { return m_x->isViewable(XtWindow(static_cast<Widget>(viewHostOf(renderer)->getWidget()))); }));
    // Only view objects the support made get windows.
    dialogs->showSVGDialog(m_host->asRenderer(), 0, 0, 100, 100, 0);
    // The host keeps the shell it was attached to, so no new window was made for it.
    EXPECT_EQ(m_x->topLevel(), m_host->getWidget());
}

TEST_F(Dialogs, ClosedOrNeverShownDialogsFreeTheirViewHosts)
{
    // Declared outside the block so that the links can still be asked after the support has gone.
    // A link does not keep its view host alive; it answers null once the host has ended.
    std::vector<std::unique_ptr<XtViewHostLink>> probes;
    {
        Held<XtSVGDialogSupport> dialogs(new XtSVGDialogSupport(m_x->topLevel()));
        for (int round = 0; round < 10; ++round) {
            SOMImportedRef renderer = dialogs->createSVGDialog();
            XtVistane* dialog = viewHostOf(renderer);
            probes.push_back(std::make_unique<XtViewHostLink>(dialog));
            dialogs->showSVGDialog(renderer.get(), 10, 20, 120, 100, 0);
            // Drops the test's own reference. With it the view host would outlive its window and
            // the link below could not become null.
            renderer = SOMImportedRef();
            // Made with true, where close ends the dialog; the browser's own window gets false,
            // and close leaves it alone. The action support is still held when the link is
            // checked, so it must not keep the view host alive either.
            Held<XtHostActionSupport> actions(new XtHostActionSupport(dialog, true));
            actions->performAction(SOM_STR("close"), SOM_STR());
            // Xt may put off the destruction of a widget until its event dispatch is over, so the
            // events are handled before the link is asked.
            m_x->pump();
            EXPECT_EQ(nullptr, probes.back()->viewHost()) << "round " << round;
        }
        // Made but never shown: held until the support ends.
        SOMImportedRef renderer = dialogs->createSVGDialog();
        // At the end of the block renderer goes first, being declared last, and then dialogs.
        // Between the two only the support still has the view host, so its end has to free it.
        probes.push_back(std::make_unique<XtViewHostLink>(viewHostOf(renderer)));
    }
    EXPECT_EQ(nullptr, probes.back()->viewHost());

    // A dialog still open when its parent widget goes goes with it.
    const Widget parent = XtVaAppCreateShell("other", "Other", applicationShellWidgetClass, m_x->display(),
                                             XtNwidth, 50, XtNheight, 50, nullptr);
    XtRealizeWidget(parent);
    Held<XtSVGDialogSupport> dialogs(new XtSVGDialogSupport(parent));
    SOMImportedRef renderer = dialogs->createSVGDialog();
    // The probe is taken while the view host surely lives; once renderer is cleared and the parent
    // destroyed, the pointer itself could no longer be used.
    XtViewHostLink probe(viewHostOf(renderer));
    dialogs->showSVGDialog(renderer.get(), 10, 20, 120, 100, 0);
    renderer = SOMImportedRef();
    XtDestroyWidget(parent);
    m_x->pump();
    EXPECT_EQ(nullptr, probe.viewHost());
    // The support outlives its widget and shows nothing more.
    renderer = dialogs->createSVGDialog();
    dialogs->showSVGDialog(renderer.get(), 10, 20, 120, 100, 0);
    // A renderer can still be made after the parent has gone, but showing it gives it no widget.
    EXPECT_EQ(nullptr, viewHostOf(renderer)->getWidget());
}

TEST_F(Dialogs, CloseActsOnlyOnTheDialogsOwnWindow)
{
    Held<XtHostActionSupport> browser(new XtHostActionSupport(m_host, false));
    // The same action that ends a dialog must not take the browser's window away, so the shell is
    // checked for still being attached and still being visible.
    browser->performAction(SOM_STR("close"), SOM_STR());
    m_x->pump();
    EXPECT_EQ(m_x->topLevel(), m_host->getWidget());
    EXPECT_TRUE(m_x->isViewable(XtWindow(m_x->topLevel())));

    struct Case {
        const char* action;
        bool supported;
    };
    // Names match whole and by case: "Close" and "copy" are refused although they resemble
    // supported ones. The empty string and, below, the null string are refused too.
    const Case cases[] = {{"close", true}, {"copySVG", true}, {"Close", false}, {"copy", false}, {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.supported, browser->supportsAction(SOM_STR(c.action))) << c.action;
    EXPECT_FALSE(browser->supportsAction(SOM_STR()));
}

TEST_F(Dialogs, CopySVGMakesTheWindowOwnThePrimarySelection)
{
    Held<XtHostActionSupport> actions(new XtHostActionSupport(m_host, false));
    actions->performAction(SOM_STR("copySVG"), SOM_STR());
    m_x->pump();
    // Asked over a second connection, so the answer is the server's and not something the first
    // client merely believes.
    EXPECT_EQ(XtWindow(m_x->topLevel()), XGetSelectionOwner(m_x->otherClient(), XA_PRIMARY));

    // Clears the owner, so that an owner seen later could only come from the second copySVG.
    XSetSelectionOwner(m_x->otherClient(), XA_PRIMARY, None, CurrentTime);
    // Requests of two connections have no order between them. Without waiting here, the clearing
    // could reach the server after the action and hide a wrong claim.
    XSync(m_x->otherClient(), False);
    m_host->detach(false);
    // With the view host detached there is no window to own the selection, so the action has to
    // leave it unowned.
    actions->performAction(SOM_STR("copySVG"), SOM_STR());
    m_x->pump();
    EXPECT_EQ(static_cast<Window>(None), XGetSelectionOwner(m_x->otherClient(), XA_PRIMARY));
}

TEST_F(Dialogs, TheTitleBecomesTheWindowsNameInAnyCharacters)
{
    // The Xmb functions convert to and from the encoding of the current locale, so the UTF-8 title
    // can be compared only under a UTF-8 locale.
    ASSERT_NE(nullptr, std::setlocale(LC_ALL, "C.UTF-8"));
    ASSERT_TRUE(XSupportsLocale());
    Held<XtCaptionSupport> caption(new XtCaptionSupport(m_host));
    auto name = [&] {
        XTextProperty property{};
        std::string text = "<none>";
        if (!XGetWMName(m_x->display(), XtWindow(m_x->topLevel()), &property))
            return text;
        EXPECT_EQ(XInternAtom(m_x->display(), "COMPOUND_TEXT", False), property.encoding);
        char** list = nullptr;
        int count = 0;
        // Negative results are errors. A positive one counts characters that could not be
        // converted, and the list is then still filled, hence the test for at least Success.
        if (XmbTextPropertyToTextList(m_x->display(), &property, &list, &count) >= Success && count > 0)
            text = list[0];
        else
            text = "";
        if (list)
            XFreeStringList(list);
        XFree(property.value);
        return text;
    };
    // The literal is split after \x9C because the b and e that follow are hexadecimal digits and
    // would be read as part of the escape. The last character, U+2603, lies outside Latin-1, so a
    // plain Latin-1 name could not carry the title.
    const std::string title = "\xC3\x9C" "ber Vistane \xE2\x98\x83";
    caption->setTitle(SOM_STR(title.c_str()));
    EXPECT_EQ(title, name());
    // A null title empties the name instead of leaving the previous one standing.
    caption->setTitle(SOM_STR());
    EXPECT_EQ("", name());
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, "C");
}

TEST_F(Dialogs, FocusIsTakenOnlyWhenAskedAndOnlyByAWindowThatShows)
{
    Held<XtKBDFocusSupport> focus(new XtKBDFocusSupport(m_host));
    // Pumps first so that a focus change just asked for is done, then asks the server which window
    // has the focus.
    auto focused = [&] {
        m_x->pump();
        Window window = 0;
        int revert = 0;
        XGetInputFocus(m_x->display(), &window, &revert);
        return window;
    };
    const Window before = focused();
    // If the window had the focus from the start, the later checks could not tell taking it from
    // doing nothing.
    ASSERT_NE(XtWindow(m_x->topLevel()), before);
    // False asks for nothing to be taken: the call still succeeds, and the focus stays where it
    // was.
    EXPECT_TRUE(focus->setFocus(false));
    EXPECT_EQ(before, focused());
    EXPECT_TRUE(focus->setFocus(true));
    EXPECT_EQ(XtWindow(m_x->topLevel()), focused());

    // An unmapped window cannot take the focus (X would refuse the request).
    XtUnmapWidget(m_x->topLevel());
    m_x->pump();
    EXPECT_FALSE(focus->setFocus(true));
    m_host->detach(false);
    // Without a window even the call that takes nothing reports failure, whereas with a visible
    // window it reported success.
    EXPECT_FALSE(focus->setFocus(false));
}

// The About box through the real menu, with an installation of the test's
// own whose About document is narrower and far taller than a dialog may be.
const char kTallAbout[] = "<svg xmlns='http://www.w3.org/2000/svg' width='50' height='1000'>"
                          "<rect width='50' height='1000' fill='#008000'/></svg>";

// The dialog support the view host is given, keeping a link to each view
// host it makes.
class NotedDialogs : public XtSVGDialogSupport {
public:
    using XtSVGDialogSupport::XtSVGDialogSupport;
    // Leaves the making to the base class and adds a link to the result; a failed creation gives
    // no link, so the list counts only real dialogs.
    SOMImportedRef createSVGDialog() override
    {
        SOMImportedRef made = XtSVGDialogSupport::createSVGDialog();
        if (made)
            links.push_back(std::make_unique<XtViewHostLink>(
                static_cast<XtVistane*>(static_cast<BaseSVGRenderer*>(made.get()))));
        return made;
    }
    // Only appended to, in the order of making: back() is the newest dialog, and a grown size
    // shows that one was made. The links hold no reference, so a closed dialog stays in the list
    // as a link that answers null.
    std::vector<std::unique_ptr<XtViewHostLink>> links;
};

// Builds an installation in a temporary directory from links to the real libraries and an About
// document of its own, and points KELVO_VISTANE_PATH at it. That has to happen before the base
// SetUp, which registers the framework. Tests may rewrite the document until they open the box.
class AboutBox : public Dialogs {
protected:
    void SetUp() override
    {
        // Used only up to the setenv below, which may change the storage that getenv's result
        // points to.
        const char* built = std::getenv("KELVO_VISTANE_PATH");
        ASSERT_NE(nullptr, built);
        // A writable array and not a pointer to a literal, because mkdtemp writes the name it
        // chose over the X's.
        char pattern[] = "/tmp/plover-about-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_installation = pattern;
        for (const char* file : kLibraries) {
            const std::string from = std::string(built) + "/" + file;
            ASSERT_EQ(0, symlink(from.c_str(), (m_installation + "/" + file).c_str())) << from;
        }
        // The temporary stream closes at the end of the statement, so the document is completely
        // written before anything can read it.
        std::ofstream(m_installation + "/SVGAbout.svg") << kTallAbout;
        setenv("KELVO_VISTANE_PATH", (m_installation + "/").c_str(), 1);

        Dialogs::SetUp();
        // An assertion that fails in the base SetUp returns only from that function; without this
        // check the lines below would go on without a host.
        if (HasFatalFailure())
            return;
        XtSVG_init(m_x->display());
        m_host->setupSupportObjects();
        // Handed over after setupSupportObjects, so that this is the dialog support in place when
        // About is chosen and its links tell of the box.
        m_dialogs = new NotedDialogs(m_x->topLevel());
        // The fixture's own reference: the links are read by the tests, and TearDown gives the
        // reference back.
        m_dialogs->addRef();
        handOver(m_dialogs, [this](SOMImported* support) { m_host->setSVGDialogSupport(support); });
        m_host->setSize(200, 150);
        m_host->setDocumentURL(SOM_STR("file:///tmp/about-test.svg"));
        m_host->documentOpen();
        m_host->documentWriteString(SOM_STR("<svg xmlns='http://www.w3.org/2000/svg' width='200' height='150'/>"));
        m_host->documentClose(false);
        m_host->processActionQueue();
    }
    // The base fixture goes first, so the view host has ended before the document and the library
    // links are removed. The files are deleted one by one because rmdir takes only an empty
    // directory.
    void TearDown() override
    {
        Dialogs::TearDown();
        if (m_dialogs)
            m_dialogs->release();
        for (const char* file : kLibraries)
            unlink((m_installation + "/" + file).c_str());
        unlink((m_installation + "/SVGAbout.svg").c_str());
        rmdir(m_installation.c_str());
    }

    // The pixel at a point of the dialog's window, 0xRRGGBB.
    unsigned long dialogPixel(Widget shell, int x, int y)
    {
        // Asks for a single pixel because XGetImage fails when part of the area of a window lies
        // off the screen.
        XImage* image = XGetImage(m_x->display(), XtWindow(shell), x, y, 1, 1, AllPlanes, ZPixmap);
        // The mask drops bits above the 24 of the colour. No image counts as 0, a colour none of
        // the callers waits for, so they simply try again.
        const unsigned long pixel = image ? XGetPixel(image, 0, 0) & 0xFFFFFF : 0;
        if (image)
            XDestroyImage(image);
        return pixel;
    }

    // Right-clicks the view and chooses About from the menu that pops up;
    // the About box's view host, null when none came.
    XtVistane* openAboutFromTheMenu()
    {
        m_x->movePointer(120, 95);
        m_x->button(3, true);
        EXPECT_TRUE(m_x->pumpUntil([&] { return ContextMenuLayout::shownMenu(m_x->display()) != 0; }))
            << "no menu popped up";
        // Let go only once the menu is up, so that press and release fall on either side of its
        // appearing, as with a real right click.
        m_x->button(3, false);
        const Window menu = ContextMenuLayout::shownMenu(m_x->display());
        int x = 0;
        int y = 0;
        std::string why;
        // The item's place may not be found at the first try, so it is asked for again while
        // events are handled; why then holds the reason for the message.
        const bool found = m_x->pumpUntil(
            [&] { return menu && ContextMenuLayout::itemPoint(m_x->display(), menu, "About", x, y, why); });
        EXPECT_TRUE(found) << why;
        if (!found)
            return nullptr;
        // Counted before the click, so that only a dialog made by this click is taken for the
        // About box.
        const size_t before = m_dialogs->links.size();
        m_x->click(x, y);
        m_x->pumpUntil([&] { return m_dialogs->links.size() > before; });
        // Covers both a wait that ended without a dialog and a click that made more than one; only
        // exactly one new link will do.
        if (m_dialogs->links.size() != before + 1)
            return nullptr;
        return m_dialogs->links.back()->viewHost();
    }

    // Linked into the temporary installation by SetUp and unlinked by TearDown, which both go
    // through this one list.
    static constexpr const char* kLibraries[] = {"libBrix.so", "libZyg.so", "libFontane.so", "libPim.so",
                                                 "libTamber.so"};
    std::string m_installation;
    NotedDialogs* m_dialogs = nullptr;
};

TEST_F(AboutBox, AboutFromTheMenuOpensItsOwnViewInATransientShellOfTheClampedSize)
{
    XtVistane* about = openAboutFromTheMenu();
    ASSERT_NE(nullptr, about) << "About made no dialog";
    EXPECT_NE(m_host->asRenderer()->getHandle(), about->asRenderer()->getHandle());
    const Widget shell = static_cast<Widget>(about->getWidget());
    ASSERT_NE(nullptr, shell);
    EXPECT_STREQ("DerizEDI.Dialog", XtName(shell));
    EXPECT_EQ(transientShellWidgetClass, XtClass(shell));
    ASSERT_TRUE(m_x->pumpUntil([&] { return m_x->isViewable(XtWindow(shell)); }));
    XWindowAttributes attributes{};
    XGetWindowAttributes(m_x->display(), XtWindow(shell), &attributes);
    // 50 x 1000 is held to at least 100 wide and at most 600 high.
    EXPECT_EQ(200, attributes.x);
    EXPECT_EQ(200, attributes.y);
    EXPECT_EQ(100, attributes.width);
    EXPECT_EQ(600, attributes.height);
    // The view is sized by the clamped shell, 100 x 600, and not by the document's own 50 x 1000.
    EXPECT_EQ(100, about->getWidth());
    EXPECT_EQ(600, about->getHeight());
    // Its own view draws the About document (the window reaches below the
    // screen, so one pixel on it is read).
    EXPECT_TRUE(m_x->pumpUntil([&] { return dialogPixel(shell, 10, 10) == 0x008000; }))
        << "the dialog does not show the About document";
}

TEST_F(AboutBox, TheDialogsScriptsRunAndItsButtonClosesIt)
{
    // Replaces the tall document before the menu is opened. At 120 x 120 it is within the limits
    // of at least 100 wide and at most 600 high. The rectangle is green in the markup and only
    // onload makes it blue.
    std::ofstream(m_installation + "/SVGAbout.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='120' height='120' "
           "onload=\"document.getElementById('close').setAttribute('fill', '#0000ff')\">"
           "<rect id='close' width='120' height='120' fill='#008000' onclick='window.close()'/></svg>";
    XtVistane* about = openAboutFromTheMenu();
    ASSERT_NE(nullptr, about) << "About made no dialog";
    const Widget shell = static_cast<Widget>(about->getWidget());
    ASSERT_NE(nullptr, shell);
    ASSERT_TRUE(m_x->pumpUntil([&] { return m_x->isViewable(XtWindow(shell)); }));
    // Green would show only that the document was drawn; blue shows that its script ran as well.
    EXPECT_TRUE(m_x->pumpUntil([&] { return dialogPixel(shell, 10, 10) == 0x0000FF; }))
        << "the dialog's onload did not run";

    // The dialog lies at (200, 200) on the screen.
    m_x->click(250, 250);
    // The click lands about 50 pixels into the 120 x 120 dialog, on the rectangle with the
    // onclick. From here on about and shell may be gone, so the end is observed through the link
    // alone.
    EXPECT_TRUE(m_x->pumpUntil([&] { return m_dialogs->links.back()->viewHost() == nullptr; }))
        << "the button's window.close() left the dialog open";
    EXPECT_EQ(m_x->topLevel(), m_host->getWidget());
}

TEST_F(AboutBox, TheWindowManagersDeleteRequestClosesTheDialogAndFreesItsView)
{
    XtVistane* about = openAboutFromTheMenu();
    ASSERT_NE(nullptr, about) << "About made no dialog";
    const Widget shell = static_cast<Widget>(about->getWidget());
    ASSERT_NE(nullptr, shell);
    ASSERT_TRUE(m_x->pumpUntil([&] { return m_x->isViewable(XtWindow(shell)); }));
    // Noted now because the shell cannot be asked for its window once it is destroyed, and the id
    // is needed to look for it among the root's children.
    const Window window = XtWindow(shell);

    // The window offers the delete protocol, so a window manager asks
    // instead of killing the browser.
    Display* other = m_x->otherClient();
    // Atoms are the same for every client of a server, so those fetched on this connection match
    // the ones the plug-in put on its window.
    const Atom protocolsAtom = XInternAtom(other, "WM_PROTOCOLS", False);
    const Atom deleteAtom = XInternAtom(other, "WM_DELETE_WINDOW", False);
    Atom* protocols = nullptr;
    int count = 0;
    ASSERT_TRUE(XGetWMProtocols(other, window, &protocols, &count));
    // Compared as a whole list: the window offers this one protocol and no other.
    EXPECT_EQ(std::vector<Atom>{deleteAtom}, std::vector<Atom>(protocols, protocols + count));
    XFree(protocols);

    // Sent as a window manager sends it, from another client.
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = protocolsAtom;
    // Format 32 means that the data is read as the longs of data.l, the protocol's atom first and
    // the time second.
    request.xclient.format = 32;
    request.xclient.data.l[0] = long(deleteAtom);
    request.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server sends the event to the client that created the window,
    // here the plug-in, whatever events were selected.
    ASSERT_NE(0, XSendEvent(other, window, False, NoEventMask, &request));
    XSync(other, False);
    EXPECT_TRUE(m_x->pumpUntil([&] { return m_dialogs->links.back()->viewHost() == nullptr; }))
        << "the dialog's view host lives on";
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned childCount = 0;
    // Lists the direct children of the root, where the shell's window would still be found if only
    // the view host had ended and not the window.
    XQueryTree(other, DefaultRootWindow(other), &root, &parent, &children, &childCount);
    EXPECT_EQ(children + childCount, std::find(children, children + childCount, window)) << "the shell's window stays";
    if (children)
        XFree(children);
    // The browser's own view is untouched.
    EXPECT_EQ(m_x->topLevel(), m_host->getWidget());
}

} // namespace
