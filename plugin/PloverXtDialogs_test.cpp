// SVG dialogs, window titles, keyboard focus and the host actions on a
// real X server.
#include <gtest/gtest.h>

#include <X11/Xatom.h>

#include <clocale>
#include <memory>
#include <string>

#include "EnginePackage.h"
#include "XtCaptionSupport.h"
#include "XtHostActionSupport.h"
#include "XtKBDFocusSupport.h"
#include "XtSVGDialogSupport.h"
#include "XtViewHostLink.h"
#include "XtVistane.h"
#include "testing/XtTestDisplay.h"

namespace {

// Holds a host object for the test the way the engine's handle would.
template <typename Support>
struct Held {
    // Pairs one addRef with the release in the destructor. A Held must not be copied: the copy
    // would release a reference it never added.
    explicit Held(Support* made) : support(made) { support->addRef(); }
    ~Held() { support->release(); }
    Support* operator->() const { return support; }
    Support* support;
};

// Gives each test its own X display and a view host attached to that display's top-level shell.
class Dialogs : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT leaves SetUp at once and skips the test's body, but TearDown still runs.
        ASSERT_TRUE(EnginePackage::registerFramework());
        m_x = std::make_unique<XtTestDisplay>();
        ASSERT_TRUE(m_x->ready()) << "Xvfb did not start";
        m_host = new XtVistane;
        m_host->addRef();
        m_host->attachTo(m_x->topLevel(), false);
    }
    void TearDown() override
    {
        // Null when SetUp stopped early. The host goes before the display, on which its widget
        // lives.
        if (m_host)
            m_host->release();
        m_x.reset();
    }

    static XtVistane* viewHostOf(const SOMImportedRef& renderer)
    {
        // Goes down in two static steps without a run-time check, so it holds only for renderers
        // that really are an XtVistane, as those of createSVGDialog are.
        return static_cast<XtVistane*>(static_cast<BaseSVGRenderer*>(renderer.get()));
    }

    std::unique_ptr<XtTestDisplay> m_x;
    XtVistane* m_host = nullptr;
};

TEST_F(Dialogs, ADialogIsATransientShellOfTheGivenPlaceAndSizeWithItsOwnView)
{
    Held<XtSVGDialogSupport> dialogs(new XtSVGDialogSupport(m_x->topLevel()));
    // Both flag values must give the same window: the checks below do not depend on them.
    for (uint32_t flags : {0u, 7u}) {
        SOMImportedRef renderer = dialogs->createSVGDialog();
        ASSERT_TRUE(renderer);
        XtVistane* dialog = viewHostOf(renderer);
        EXPECT_NE(m_host->asRenderer()->getHandle(), dialog->asRenderer()->getHandle());
        dialogs->showSVGDialog(renderer.get(), 10, 20, 300, 200, flags);
        const Widget shell = static_cast<Widget>(dialog->getWidget());
        ASSERT_NE(nullptr, shell);
        EXPECT_STREQ("DerizEDI.Dialog", XtName(shell));
        EXPECT_EQ(transientShellWidgetClass, XtClass(shell));
        // Mapping is up to the X server and takes a while, so the window is waited for before its
        // geometry is read.
        ASSERT_TRUE(m_x->pumpUntil([&] { return m_x->isViewable(XtWindow(shell)); }));
        XWindowAttributes attributes{};
        XGetWindowAttributes(m_x->display(), XtWindow(shell), &attributes);
        // Position is relative to the parent window, so it equals the requested one only while no
        // window manager has put a frame around the shell.
        EXPECT_EQ(10, attributes.x);
        EXPECT_EQ(20, attributes.y);
        EXPECT_EQ(300, attributes.width);
        EXPECT_EQ(200, attributes.height);
        // X counts the border outside the size: 300 wide with 2 on either side covers 304 pixels.
        EXPECT_EQ(2, attributes.border_width);
        Window owner = 0;
        EXPECT_TRUE(XGetTransientForHint(m_x->display(), XtWindow(shell), &owner));
        EXPECT_EQ(300, dialog->getWidth());
        EXPECT_EQ(200, dialog->getHeight());
    }
    // Sizes X would refuse still make a window.
    SOMImportedRef renderer = dialogs->createSVGDialog();
    // X sizes are 16 bits wide and must not be 0, and positions are signed 16-bit values: 70000
    // cut to 16 bits would be 4464.
    dialogs->showSVGDialog(renderer.get(), -5, 70000, 0, -40, 0);
    EXPECT_TRUE(m_x->pumpUntil([&] { return m_x->isViewable(XtWindow(static_cast<Widget>(viewHostOf(renderer)->getWidget()))); }));
    // Only view objects the support made get windows.
    dialogs->showSVGDialog(m_host->asRenderer(), 0, 0, 100, 100, 0);
    EXPECT_EQ(m_x->topLevel(), m_host->getWidget());
}

TEST_F(Dialogs, ClosedOrNeverShownDialogsFreeTheirViewHosts)
{
    // A link answers null once its view host is gone, so the test can ask without touching freed
    // memory.
    std::vector<std::unique_ptr<XtViewHostLink>> probes;
    {
        Held<XtSVGDialogSupport> dialogs(new XtSVGDialogSupport(m_x->topLevel()));
        for (int round = 0; round < 10; ++round) {
            SOMImportedRef renderer = dialogs->createSVGDialog();
            XtVistane* dialog = viewHostOf(renderer);
            probes.push_back(std::make_unique<XtViewHostLink>(dialog));
            dialogs->showSVGDialog(renderer.get(), 10, 20, 120, 100, 0);
            // The test's own reference has to go first, or it would keep the view host alive and
            // the probe below would not be null.
            renderer = SOMImportedRef();
            // Still alive when the probe is checked, so it also shows that the action support does
            // not keep the view host.
            Held<XtHostActionSupport> actions(new XtHostActionSupport(dialog, true));
            actions->performAction(SOM_STR("close"), SOM_STR());
            m_x->pump();
            EXPECT_EQ(nullptr, probes.back()->viewHost()) << "round " << round;
        }
        // Made but never shown: held until the support ends.
        SOMImportedRef renderer = dialogs->createSVGDialog();
        // The local renderer goes out of scope before dialogs does, which leaves the support as
        // the last holder.
        probes.push_back(std::make_unique<XtViewHostLink>(viewHostOf(renderer)));
    }
    EXPECT_EQ(nullptr, probes.back()->viewHost());

    // A dialog still open when its parent widget goes goes with it.
    const Widget parent = XtVaAppCreateShell("other", "Other", applicationShellWidgetClass, m_x->display(),
                                             XtNwidth, 50, XtNheight, 50, nullptr);
    XtRealizeWidget(parent);
    Held<XtSVGDialogSupport> dialogs(new XtSVGDialogSupport(parent));
    SOMImportedRef renderer = dialogs->createSVGDialog();
    XtViewHostLink probe(viewHostOf(renderer));
    dialogs->showSVGDialog(renderer.get(), 10, 20, 120, 100, 0);
    renderer = SOMImportedRef();
    XtDestroyWidget(parent);
    m_x->pump();
    EXPECT_EQ(nullptr, probe.viewHost());
    // The support outlives its widget and shows nothing more.
    renderer = dialogs->createSVGDialog();
    dialogs->showSVGDialog(renderer.get(), 10, 20, 120, 100, 0);
    EXPECT_EQ(nullptr, viewHostOf(renderer)->getWidget());
}

TEST_F(Dialogs, CloseActsOnlyOnTheDialogsOwnWindow)
{
    Held<XtHostActionSupport> browser(new XtHostActionSupport(m_host, false));
    // Made with false, unlike the dialog's support above: close must leave both the host's widget
    // and the window on the screen.
    browser->performAction(SOM_STR("close"), SOM_STR());
    m_x->pump();
    EXPECT_EQ(m_x->topLevel(), m_host->getWidget());
    EXPECT_TRUE(m_x->isViewable(XtWindow(m_x->topLevel())));

    struct Case {
        const char* action;
        bool supported;
    };
    // Names must match in full and in case, so "Close" and "copy" are refused.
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
    // Asked over a second connection, so the claim must have reached the server and not just this
    // client's queue.
    EXPECT_EQ(XtWindow(m_x->topLevel()), XGetSelectionOwner(m_x->otherClient(), XA_PRIMARY));

    // Clears the owner, so that the last check can tell a new claim from the old one. XSync waits
    // until the server has done it.
    XSetSelectionOwner(m_x->otherClient(), XA_PRIMARY, None, CurrentTime);
    XSync(m_x->otherClient(), False);
    // Without a window the host has nothing to own the selection with.
    m_host->detach(false);
    actions->performAction(SOM_STR("copySVG"), SOM_STR());
    m_x->pump();
    EXPECT_EQ(static_cast<Window>(None), XGetSelectionOwner(m_x->otherClient(), XA_PRIMARY));
}

TEST_F(Dialogs, TheTitleBecomesTheWindowsNameInAnyCharacters)
{
    // Xlib converts the property to the locale's encoding, so only a UTF-8 locale gives back every
    // character of the title.
    ASSERT_NE(nullptr, std::setlocale(LC_ALL, "C.UTF-8"));
    ASSERT_TRUE(XSupportsLocale());
    Held<XtCaptionSupport> caption(new XtCaptionSupport(m_host));
    auto name = [&] {
        XTextProperty property{};
        // Stands for a missing property, so that an emptied title, which must read as "", is told
        // apart from a removed one.
        std::string text = "<none>";
        if (!XGetWMName(m_x->display(), XtWindow(m_x->topLevel()), &property))
            return text;
        EXPECT_EQ(XInternAtom(m_x->display(), "COMPOUND_TEXT", False), property.encoding);
        char** list = nullptr;
        int count = 0;
        // Negative results are errors; a positive one counts characters that could not be
        // converted and still comes with a list.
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
    // would be read into the escape.
    const std::string title = "\xC3\x9C" "ber Vistane \xE2\x98\x83";
    caption->setTitle(SOM_STR(title.c_str()));
    EXPECT_EQ(title, name());
    caption->setTitle(SOM_STR());
    EXPECT_EQ("", name());
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, "C");
}

TEST_F(Dialogs, FocusIsTakenOnlyWhenAskedAndOnlyByAWindowThatShows)
{
    Held<XtKBDFocusSupport> focus(new XtKBDFocusSupport(m_host));
    auto focused = [&] {
        m_x->pump();
        Window window = 0;
        int revert = 0;
        XGetInputFocus(m_x->display(), &window, &revert);
        return window;
    };
    const Window before = focused();
    // If the window had the focus already, the checks below would prove nothing.
    ASSERT_NE(XtWindow(m_x->topLevel()), before);
    // The result tells whether the window could take the focus, not whether it did: true here,
    // though the focus stays where it was.
    EXPECT_TRUE(focus->setFocus(false));
    EXPECT_EQ(before, focused());
    EXPECT_TRUE(focus->setFocus(true));
    EXPECT_EQ(XtWindow(m_x->topLevel()), focused());

    // An unmapped window cannot take the focus (X would refuse the request).
    XtUnmapWidget(m_x->topLevel());
    m_x->pump();
    EXPECT_FALSE(focus->setFocus(true));
    m_host->detach(false);
    EXPECT_FALSE(focus->setFocus(false));
}

} // namespace
