// The rendering passes of text elements on a port that records what it is
// asked: the callbacks of an exporting port, the groups of spans, layout
// into cached bounds, and text laid out again after its characters or its
// fonts change.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DrawUtils.h"
#include "FontManagerTestSupport.h"
#include "FontaneTestSupport.h"
#include "SVGDrawTextContainerElement.h"
#include "SVGDrawTextNode.h"
#include "SVGPortTestSupport.h"
#include "SVGStructureElementMakers.h"
#include "SVGTextDrawRecord.h"
#include "SVGTextElementMakers.h"
#include "SVGTextRecord.h"
#include "Subject.h"
#include "UDirectoryEntry.h"

namespace {

using Log = std::vector<std::string>;

std::string idOf(const SVGElementImpl* element)
{
    return element ? element->getId().c_str() : "?";
}

// Answers every path with the same device bounds, inside the clip, and
// writes down the calls of interest.
class TextPort : public svgtest::TestPort {
public:
    void GetMatrix(SVGMatrix* out) override
    {
        if (onGetMatrix)
            onGetMatrix();
        TestPort::GetMatrix(out);
    }
    void CurrentFillBounds(SVGInt16Rect& out, bool) override { out = pathBounds; }
    void Show(const _SVGFloatTextRecord* record, const CTextParentTree&,
              const SVGTextFillAndStroke* policy) override
    {
        note(std::string(policy ? "Show " : "ShowClip ")
             + idOf(record && record->span ? record->span->getSVGElementImpl() : nullptr));
    }
    void StartTransparencyGroup(const SVGInt16Rect* bounds, bool isolated, bool knockout,
                                float opacity, float second, SVGBlendingMode mode,
                                SVGColorInterpolation interpolation) override
    {
        note("group " + std::to_string(opacity).substr(0, 3) + (bounds ? "" : " unbounded"));
        TestPort::StartTransparencyGroup(bounds, isolated, knockout, opacity, second, mode,
                                         interpolation);
    }
    void EndTransparencyGroup() override
    {
        note("end group");
        TestPort::EndTransparencyGroup();
    }
    void SetGroupOpacity(bool, bool, float opacity, bool, SVGBlendingMode) override
    {
        note("SetGroupOpacity " + std::to_string(opacity).substr(0, 3));
    }

    bool isImport() override { return exporting; }
    bool canDoGroupOpacity() override { return exporting && groupOpacity; }
    int beginTextElement(const XPNode* node) override { return begin("Text", node); }
    void endTextElement() override { note("endText"); }
    int beginTSpanElement(const XPNode* node) override { return begin("TSpan", node); }
    void endTSpanElement() override { note("endTSpan"); }
    int beginTRefElement(const XPNode* node) override { return begin("TRef", node); }
    void endTRefElement() override { note("endTRef"); }
    int beginTextPathElement(const XPNode* node) override { return begin("TextPath", node); }
    void endTextPathElement() override { note("endTextPath"); }

    // The entries of the log that start with one of the prefixes.
    Log only(const std::vector<std::string>& prefixes) const
    {
        Log kept;
        for (const std::string& entry : log) {
            for (const std::string& prefix : prefixes) {
                if (entry.compare(0, prefix.size(), prefix) == 0) {
                    kept.push_back(entry);
                    break;
                }
            }
        }
        return kept;
    }

    Log log;
    SVGInt16Rect pathBounds{10, 20, 30, 40};
    bool exporting = false;
    bool groupOpacity = false;
    // The answer of the begin callbacks (2 skips the element).
    int exportAnswer = 0;
    std::function<void()> onGetMatrix;

private:
    void note(const std::string& entry) { log.push_back(entry); }
    int begin(const char* kind, const XPNode* node)
    {
        note(std::string("begin") + kind + " "
             + idOf(SVGElementImpl::toSVGElementImpl(const_cast<XPNode*>(node))));
        return exportAnswer;
    }
};

// Documents whose text is laid out in the test fonts.
class TextDrawing : public graphicstest::StartedFontaneTest {
protected:
    static void SetUpTestSuite()
    {
        StartedFontaneTest::SetUpTestSuite();
        UDirectoryEntry::installOperations();
        DrawUtils::installOperations();
        SVGRegisterStructureElementMakers();
        SVGRegisterTextElementMakers();
    }
    static void TearDownTestSuite()
    {
        SVGUnregisterTextElementMakers();
        SVGUnregisterStructureElementMakers();
    }
    void SetUp() override
    {
        StartedFontaneTest::SetUp();
        fonts.host.fontContext = m_context;
        port.setClipRect(SVGInt16Rect(0, 0, 100, 100));
    }
    void TearDown() override
    {
        fonts.document.reset();
        StartedFontaneTest::TearDown();
    }

    void load(const std::string& body)
    {
        fonts.load("<g xmlns:xlink='http://www.w3.org/1999/xlink' font-family='DejaVu Sans'>"
                   + body + "</g>");
    }
    SVGElementImpl* byId(const char* id) const
    {
        return SVGElementImpl::toSVGElementImpl(fonts.document->getElementById(XPString(id)));
    }

    SVGDrawTextContainerElement* text(const char* id) const
    {
        return dynamic_cast<SVGDrawTextContainerElement*>(byId(id));
    }
    void markAllUnchanged()
    {
        resetBranchBoundsDevAndMarkUnchanged(fonts.document->getDrawDocumentElement(), true);
    }
    SVGLayout layOut(const char* id)
    {
        return byId(id)->doLayout(&port, nullptr, kAnimatedValues, false, 3);
    }

    fonttest::FontDocument fonts;
    TextPort port;
};

TEST_F(TextDrawing, AnExportingPortHearsOfEachTextElementButAltGlyphs)
{
    load("<text id='t'>a<tspan id='s'>b<altGlyph id='g'>c</altGlyph></tspan>"
         "<tref id='r' xlink:href='#s'/></text><text id='e'> </text>");
    port.exporting = true;
    byId("t")->draw(&port, kAnimatedValues);
    const std::vector<std::string> callbacks = {"begin", "end"};
    EXPECT_EQ(port.only(callbacks), (Log{"beginText t", "beginTSpan s", "endTSpan",
                                         "beginTRef r", "endTRef", "endText"}));

    // An answer of 2 skips the element with its spans; text without
    // characters is not exported at all.
    port.log.clear();
    port.exportAnswer = 2;
    byId("t")->draw(&port, kAnimatedValues);
    byId("e")->draw(&port, kAnimatedValues);
    EXPECT_EQ(port.only(callbacks), (Log{"beginText t"}));
}

TEST_F(TextDrawing, ATspanWithOpacityIsAGroupOfItsOwnAndAnOpaqueOneIsDrawnInLine)
{
    struct Case {
        const char* opacity;
        bool exporting;
        bool groupOpacity;
        Log expected;
    };
    const Case cases[] = {
        {"0.5", false, false, {"group 0.5", "end group"}},
        {"1", false, false, {}},
        // An exporting port that carries group opacity gets it handed
        // over; one that cannot gets a group without bounds.
        {"0.5", true, true, {"SetGroupOpacity 0.5"}},
        {"0.5", true, false, {"group 0.5 unbounded", "end group"}},
    };
    for (const Case& c : cases) {
        load(std::string("<text id='t'>a<tspan id='h' opacity='") + c.opacity
             + "'>b</tspan><tspan id='o'>c</tspan></text>");
        port.log.clear();
        port.exporting = c.exporting;
        port.groupOpacity = c.groupOpacity;
        byId("t")->draw(&port, kAnimatedValues);
        EXPECT_EQ(port.only({"group", "end group", "SetGroupOpacity"}), c.expected)
            << c.opacity << " " << c.exporting << c.groupOpacity;
        // Drawing lays out what changed; exporting does not.
        EXPECT_EQ(byId("t")->elementChanged(), c.exporting);
        EXPECT_EQ(byId("h")->elementChanged(), c.exporting);
        // A group's bounds are the span's own, laid out for it; a span
        // drawn in line has none of its own.
        if (!c.exporting) {
            EXPECT_EQ(byId("h")->getLayout().rect.isEmpty(), c.expected.empty());
        }
    }
}

TEST_F(TextDrawing, LayoutAnswersNewBoundsForChangedTextOnly)
{
    load("<text id='t'>ab</text><text id='n' display='none'>c</text>");
    SVGLayout layout = layOut("t");
    // The box of the glyphs' ink, a pixel wider on every side.
    EXPECT_EQ(layout.rect, SVGInt16Rect(9, 19, 31, 41));
    EXPECT_EQ(byId("t")->getLayout().rect, layout.rect);
    EXPECT_FALSE(byId("t")->elementChanged());
    EXPECT_TRUE(layOut("t").rect.isEmpty());
    EXPECT_EQ(byId("t")->getLayout().rect, layout.rect);

    // Bounds at the ends of the device range stay there.
    byId("t")->setElementChanged(true, true);
    port.pathBounds = SVGInt16Rect(-32768, -32768, 32767, 32767);
    EXPECT_EQ(layOut("t").rect, SVGInt16Rect(-32768, -32768, 32767, 32767));

    // Text that is not displayed has no bounds.
    EXPECT_TRUE(layOut("n").rect.isEmpty());
    EXPECT_FALSE(byId("n")->elementChanged());
}

TEST_F(TextDrawing, AppendingToASpansTextNodeLaysTheTextOutAgainAtTheNextUpdate)
{
    load("<text id='t'>a<tspan id='s'>b</tspan></text>");
    layOut("t");
    EXPECT_EQ(text("t")->getLayoutText().getXPString(), XPString("ab"));
    auto* node = dynamic_cast<SVGDrawTextNode*>(byId("s")->getFirstChild());
    ASSERT_NE(node, nullptr);
    node->appendData(XPString("c"));
    EXPECT_FALSE(layOut("t").rect.isEmpty());
    EXPECT_EQ(text("t")->getLayoutText().getXPString(), XPString("abc"));
}

TEST_F(TextDrawing, AFontArrivingDuringLayoutMarksNothingButTheBaseUpdateRuns)
{
    for (const bool duringLayout : {true, false}) {
        load("<g id='g'><text id='t'>x</text></g>");
        SVGDrawTextContainerElement* element = text("t");
        Subject font;
        font.Attach(element);
        element->addObservedSubject(&font);
        const int32_t pending = byId("g")->externalResourcesPending();
        markAllUnchanged();
        if (duringLayout) {
            bool arrived = false;
            port.onGetMatrix = [&] {
                if (arrived)
                    return;
                arrived = true;
                EXPECT_TRUE(element->isInLayout());
                font.Notify(true);
            };
            CTextParentTree tree;
            delete element->createDrawRecord(&port, tree, nullptr);
            port.onGetMatrix = nullptr;
            EXPECT_TRUE(arrived);
        } else {
            font.Notify(true);
        }
        EXPECT_EQ(element->elementChanged(), !duringLayout);
        // The element base heard the font arrive either way.
        EXPECT_EQ(byId("g")->externalResourcesPending(), pending - 1) << duringLayout;
        EXPECT_EQ(element->observedSubjectCount(), 0);
    }
}

TEST_F(TextDrawing, SpansNestedBeyondTheLimitEndTheWalkInsteadOfTheStack)
{
    // Every level is a group of its own, drawn by the level above.
    std::string body = "<text id='t'>";
    for (int i = 0; i < 400; ++i)
        body += "<tspan opacity='0.9'>a";
    for (int i = 0; i < 400; ++i)
        body += "</tspan>";
    load(body + "</text>");
    byId("t")->draw(&port, kAnimatedValues);
    const size_t groups = port.only({"group"}).size();
    EXPECT_GT(groups, 100u);
    EXPECT_LE(groups, size_t(SVGGenericTextSpan::kMaxSpanDepth));
    EXPECT_FALSE(layOut("t").rect.isEmpty() && byId("t")->elementChanged());
}

} // namespace
