// Find, the selection's rectangle and the serialised document through a
// recording host.
#include "SVGScriptableRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SVGDrawDocument.h"
#include "SVGElementClasses.h"
#include "SVGElementImpl.h"
#include "SVGTextSelectionData.h"
#include "SystemClipboard.h"
#include "ViewTestSupport.h"
#include "XPUString.h"

namespace {

using viewtest::HostCall;

// A text element that searches its character data and reports the
// selection bounds and focus point the test sets; its selected text is
// the data's characters in the selected range.
class ScriptedText : public SVGElementImpl {
public:
    explicit ScriptedText(const SVGElementArguments& arguments)
        : SVGElementImpl(arguments.name, arguments.prefix, arguments.ns, arguments.attributes,
                         arguments.document, arguments.traitList)
    {
    }
    ScriptedText(const ScriptedText& other) = default;
    // The copy is made through the concrete type, so a cloned text element keeps these overrides
    // instead of being cut down to its base class.
    XPNode* cloneNodeShallow() const override { return new ScriptedText(*this); }
    void setElementChanged(bool changed, bool notifyParent) override
    {
        setSimpleElementChanged(changed, notifyParent);
    }
    // The position is both read and written: on entry it is where the search starts, a negative
    // value meaning the beginning, and on a match it becomes the match's index. A failed search
    // leaves it as it was. In "abc find me", searching for "find" from 0 sets it to 4, while
    // starting at 11, the text's length, fails at once. The flags are ignored.
    bool findNext(SVGPort*, const XPUString& pattern, unsigned int, int* position) override
    {
        const XPUString text = data();
        if (!position || *position >= static_cast<int>(text.unicodeLength()))
            return false;
        const int found = text.find(pattern, *position < 0 ? 0 : *position, false);
        if (found < 0)
            return false;
        *position = found;
        return true;
    }
    // Answers the scripted values whatever the port or selection; the focus point is written only
    // if the caller gave a place for it.
    SVGInt16Rect getSelectionBoundsDev(SVGPort*, SVGSelectionData*, SVGInt16Point* offset) override
    {
        if (offset)
            *offset = s_focus;
        return s_bounds;
    }
    bool isTextSelected(SVGSelectionData* selection) const override { return range(selection).second > 0; }
    void copyToClipboard(SystemClipboard* clipboard, SVGSelectionData* selection) const override
    {
        const auto [start, length] = range(selection);
        const std::string text = XPString(getXPFirstChild()->getNodeValue()).c_str();
        // The length goes along because the selected run has no terminator of its own: for "find"
        // the pointer is 4 characters in and " me" still follows.
        if (clipboard && length > 0)
            clipboard->setText(text.data() + start, static_cast<uint32_t>(length));
    }
    static SVGElementImpl* make(const SVGElementArguments& arguments) { return new ScriptedText(arguments); }

    // Static because the element is created through make and the tests hold no pointer to it. Both
    // are read when asked for, so a test may change them after the document is built, but before
    // it makes the selection.
    static SVGInt16Rect s_bounds;
    static SVGInt16Point s_focus;

private:
    XPUString data() const
    {
        // An element without a child reads as empty text.
        const XPString text = getXPFirstChild() ? getXPFirstChild()->getNodeValue() : XPString("");
        return XPUString(text.c_str(), static_cast<long>(text.length()));
    }
    // Start and length of the selection, the end being exclusive: 4 to 8 gives {4, 4}. A null
    // selection or one of another kind fails the cast and gives {0, 0}, which the callers take as
    // nothing selected.
    static std::pair<int, int> range(SVGSelectionData* selection)
    {
        const auto* text = dynamic_cast<const SVGTextSelectionData*>(selection);
        if (!text)
            return {0, 0};
        return {text->getStart(), text->getEnd() - text->getStart()};
    }
};

SVGInt16Rect ScriptedText::s_bounds;
SVGInt16Point ScriptedText::s_focus;

class ViewFindTest : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // Has to happen before a document is parsed, since it decides which class the text element
        // is built as.
        SVGRegisterElementMaker(SVGElementClassId::SVGDrawTextContainerElement, &ScriptedText::make);
        // Lies inside the 100 x 100 view, so by default a new selection needs no scrolling.
        ScriptedText::s_bounds = SVGInt16Rect(20, 20, 40, 30);
        ScriptedText::s_focus = SVGInt16Point{30, 25};
    }
    void TearDown() override
    {
        ViewTest::TearDown();
        // The maker is registered apart from any view, so it is withdrawn here to keep it out of
        // later tests.
        SVGRegisterElementMaker(SVGElementClassId::SVGDrawTextContainerElement, nullptr);
    }

    // A started 100 x 100 view of a 1000 x 1000 document holding one text
    // element, with an off-screen manager.
    SVGScriptableRenderer* textView()
    {
        SVGScriptableRenderer* view = makeListenedView(&m_listener);
        view->setOffscreenManager(host->make<OffscreenManager>(viewtest::kOffscreenManager));
        view->documentOpen();
        view->documentWriteString(XPString("<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000'>"
                                           "<text>abc find me</text></svg>"));
        view->documentClose();
        // Closing ends the input, but the queued actions still have to run before the document
        // counts as started.
        view->processActionQueue();
        return view;
    }

    std::vector<std::vector<long>> numbersOf(const std::string& method) const
    {
        std::vector<std::vector<long>> found;
        for (const HostCall& call : host->callsOf(method))
            found.push_back(call.numbers);
        return found;
    }

    int m_listener = 0;
};

TEST_F(ViewFindTest, AStringThatIsNotFoundIsReportedOncePerCallAndNeverAsAFormat)
{
    SVGScriptableRenderer* view = textView();
    // Without a message-box support nothing is reported.
    host->calls.clear();
    view->findText(XPString("zz"), 0);
    EXPECT_TRUE(host->callsOf("messageBox").empty());

    view->setMessageBoxSupport(host->make<MessageBoxSupport>(viewtest::kMessageBoxSupport));
    struct Case {
        // The repeated "zz" shows that a second failure is reported again. "%s%n" has to come out
        // verbatim, which it would not if the message were expanded as a printf format.
        const char* text;
        const char* message;
    } const cases[] = {
        {"zz", "Cannot find the string 'zz'"},
        {"zz", "Cannot find the string 'zz'"},
        {"%s%n", "Cannot find the string '%s%n'"},
    };
    for (const Case& c : cases) {
        host->calls.clear();
        view->findText(XPString(c.text), 8);
        const std::vector<HostCall> boxes = host->callsOf("messageBox");
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ((std::vector<long>{0x10004}), boxes[0].numbers);
        EXPECT_EQ((std::vector<std::string>{"<null>", "Kelvo Vistane", c.message}), boxes[0].texts);
    }
    // The flags are remembered although the search that carried them found nothing.
    EXPECT_EQ(8u, view->getLastFindFlags());

    // A match is selected, says nothing and is the selected text.
    host->calls.clear();
    view->findText(XPString("find"), 0);
    EXPECT_TRUE(host->callsOf("messageBox").empty());
    EXPECT_EQ("find", std::string(view->getSelectedText().c_str()));

    // With text selected the menu offers to copy it, and not the document.
    view->setMenuSupport(host->make<MenuSupport>(viewtest::kMenuSupport));
    host->calls.clear();
    view->doContextMenu(1, 1);
    std::vector<std::string> labels;
    for (const HostCall& call : host->callsOf("menuAddItem"))
        labels.push_back(call.texts.at(0));
    EXPECT_NE(labels.end(), std::find(labels.begin(), labels.end(), "&Copy Selected Text"));
    EXPECT_EQ(labels.end(), std::find(labels.begin(), labels.end(), "&Copy SVG"));
}

TEST_F(ViewFindTest, ANewSelectionIsScrolledIntoViewKeepingItsFocusPointVisible)
{
    // The view is 100 wide. A right edge at 130 needs an origin of 30, which puts the focus at
    // client 95. The last rectangle is 110 wide and cannot fit, so the focus decides: 195 - 100
    // gives 95, and the left edge ends up at client -5.
    struct Case {
        const char* name;
        SVGInt16Rect bounds;
        SVGInt16Point focus;
        short originX;
    } const cases[] = {
        {"inside the view", SVGInt16Rect(20, 20, 40, 30), {30, 25}, 0},
        {"past the right edge", SVGInt16Rect(80, 20, 130, 30), {125, 25}, 30},
        {"past the edge with its focus far right", SVGInt16Rect(90, 20, 200, 30), {195, 25}, 95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new view for each case, so that the origin starts at 0 again.
        SVGScriptableRenderer* view = textView();
        ScriptedText::s_bounds = c.bounds;
        ScriptedText::s_focus = c.focus;
        host->calls.clear();
        view->findText(XPString("find"), 0);
        EXPECT_EQ(c.originX, view->getViewportOrigin().x);
        EXPECT_EQ(0, view->getViewportOrigin().y);
        // A scroll is expected exactly when the origin had to move.
        EXPECT_EQ(c.originX != 0, !host->callsOf("scroll").empty());
        // The rectangle reaches the manager in client coordinates.
        const std::vector<std::vector<long>> selected = numbersOf("setSelectedRect");
        ASSERT_FALSE(selected.empty());
        // Left, top, width and height, with the origin taken off the left edge: the second case
        // gives 80 - 30 = 50, 20, 130 - 80 = 50 and 10.
        EXPECT_EQ((std::vector<long>{c.bounds.left - c.originX, c.bounds.top, c.bounds.right - c.bounds.left,
                                     c.bounds.bottom - c.bounds.top}),
                  selected.back());
    }
}

TEST_F(ViewFindTest, ClearingTheSelectionTellsTheManagerAndRepaintsTheOldArea)
{
    SVGScriptableRenderer* view = textView();
    view->findText(XPString("find"), 0);
    // Carries out the repaint that the selecting itself queued, so that it cannot be mistaken for
    // the one checked below.
    view->processActionQueue();
    host->calls.clear();
    view->getDrawDocument()->setSelection(nullptr, nullptr);
    // Exactly one call, whose width and height of -1 stand for no selection.
    EXPECT_EQ((std::vector<std::vector<long>>{{0, 0, -1, -1}}), numbersOf("setSelectedRect"));
    view->processActionQueue();
    const std::vector<std::vector<long>> repainted = numbersOf("areaChanged");
    // The old bounds (20, 20, 40, 30) as position and size. Other areas may be repainted too,
    // hence the search rather than a comparison of the whole list.
    EXPECT_NE(repainted.end(), std::find(repainted.begin(), repainted.end(), std::vector<long>{20, 20, 20, 10}));
    EXPECT_TRUE(view->getSelectedText().isNull());
}

TEST_F(ViewFindTest, TheSerializedDocumentIsNullWithoutADocument)
{
    SVGScriptableRenderer* view = makeView();
    EXPECT_TRUE(view->getSerializedSVG().isNull());
    EXPECT_TRUE(view->getSelectedText().isNull());
    // Nothing is checked afterwards: the call just has to return when there is no document to
    // search.
    view->findText(XPString("abc"), 0);
    SVGScriptableRenderer* shown = textView();
    const std::string text = shown->getSerializedSVG().c_str();
    EXPECT_NE(std::string::npos, text.find("abc find me</text>")) << text;
}

} // namespace
