// What documents carry besides graphics: titles and descriptions, views and
// the options instruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoadedDocumentTestSupport.h"
#include "SVGDescElementImpl.h"
#include "SVGKelvoVistanePIImpl.h"
#include "SVGTitleElementImpl.h"
#include "SVGViewElementImpl.h"
#include "XPText.h"

namespace {

using Strings = std::vector<std::string>;

class DocumentInformationTest : public svgtest::LoadedDocumentTest {};

TEST_F(DocumentInformationTest, OnlyATitleOfTheRootSetsTheHostTitle)
{
    // Two titles at different depths: 't' is a child of the root, 'inner' a child of the group.
    // Only the first may become the host's title.
    load("<title id='t'>Main</title><g id='g'><title id='inner'>Inner</title></g>");
    ASSERT_FALSE(context.titles.empty());
    EXPECT_EQ("Main", context.titles.back());
    // The host may be sent a title more than once during a load, so every recorded entry is
    // checked, not just the last.
    for (const std::string& title : context.titles)
        EXPECT_NE("Inner", title);

    // Cleared so that the record shows only what the insertion causes. The new title goes under
    // the group, so nothing may be sent.
    context.titles.clear();
    SVGElementImpl* title = create("title");
    title->appendChild(document->createTextNode(XPString("Other")));
    byId("g")->appendChild(title);
    EXPECT_TRUE(context.titles.empty());

    // Removing any title sends the document's title anew, without it.
    delete byId("g")->removeChild(byId("inner"));
    // The group's title was never the host's, yet its removal sends "Main" again, exactly once.
    EXPECT_EQ(Strings{"Main"}, context.titles);
    context.titles.clear();
    delete document->getSVGDocumentElement()->removeChild(byId("t"));
    // With no title left under the root the host hears an empty string, not silence, so the old
    // title does not linger there.
    EXPECT_EQ(Strings{""}, context.titles);
}

TEST_F(DocumentInformationTest, RemovingTheFirstTitleOfTheRootHandsOverToTheNext)
{
    load("<title id='first'>One</title><title id='second'>Two</title>");
    context.titles.clear();
    document->getSVGDocumentElement()->removeChild(byId("first"));
    EXPECT_EQ(Strings{"Two"}, context.titles);
}

TEST_F(DocumentInformationTest, AnEditOfTheTitleTextReachesTheHost)
{
    load("<title id='t'>Old</title>");
    context.titles.clear();
    // The cast holds because the markup gives the title a single text node as its child.
    auto* text = static_cast<XPText*>(byId("t")->getFirstChild());
    text->setData(XPString("New"));
    // The change as a text node passes it up.
    byId("t")->childElementChanged(SVGInt16Rect::emptyRect);
    ASSERT_FALSE(context.titles.empty());
    EXPECT_EQ("New", context.titles.back());
}

TEST_F(DocumentInformationTest, TheTextOfTitleAndDescIsKeptFromTheFirstRequest)
{
    // Text, CDATA section and comment all count here: "a", "b" and "c" join to "abc". A script's
    // text, by contrast, leaves comments out.
    load("<desc id='d'>a<![CDATA[b]]><!--c--></desc><title id='t'>T</title>");
    auto* desc = dynamic_cast<SVGDescElementImpl*>(byId("d"));
    ASSERT_NE(nullptr, desc);
    EXPECT_EQ("abc", svgtest::utf8(desc->getText()));
    // The child changes after the first getText(), which has already fixed the answer, so "abc"
    // must come back again.
    static_cast<XPText*>(desc->getFirstChild())->setData(XPString("changed"));
    EXPECT_EQ("abc", svgtest::utf8(desc->getText()));
    // setText() replaces the kept answer only. The child node below still holds "changed", so the
    // two may differ from here on.
    desc->setText(XPString("set"));
    EXPECT_EQ("set", svgtest::utf8(desc->getText()));
    EXPECT_EQ("changed", svgtest::utf8(desc->getFirstChild()->getNodeValue()));

    auto* title = dynamic_cast<SVGTitleElementImpl*>(byId("t"));
    ASSERT_NE(nullptr, title);
    EXPECT_EQ("T", svgtest::utf8(title->getText()));
    EXPECT_EQ(56, desc->getClass());
    EXPECT_EQ(57, title->getClass());
}

TEST_F(DocumentInformationTest, AViewElementAnswersItsSettings)
{
    load("<view id='v' viewBox='1 2 30 40' preserveAspectRatio='xMinYMax slice'"
         " zoomAndPan='disable' target='frame'/><view id='plain'/>");
    auto* view = dynamic_cast<SVGViewElementImpl*>(byId("v"));
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(3, view->getSVGElementType());
    const SVGRectangle box = view->getViewBox();
    EXPECT_EQ((std::vector<float>{1, 2, 30, 40}),
              (std::vector<float>{box.x, box.y, box.width, box.height}));
    // xMinYMax is align code 7, slice meet-or-slice code 1.
    EXPECT_EQ(7, view->getPreserveAspectRatioAlign());
    // This getter answers a code, 1 for slice and 0 for meet. The document's getter of the same
    // name answers true for meet, the opposite sense.
    EXPECT_EQ(1, view->getPreserveAspectRatioMeet());
    EXPECT_FALSE(view->getAllowZoomAndPan());
    EXPECT_EQ("frame", svgtest::utf8(view->getLinkDestTarget()));

    auto* plain = dynamic_cast<SVGViewElementImpl*>(byId("plain"));
    // Without the attribute the SVG default xMidYMid meet applies: align code 5, meet-or-slice
    // code 0.
    EXPECT_EQ(5, plain->getPreserveAspectRatioAlign());
    EXPECT_EQ(0, plain->getPreserveAspectRatioMeet());
    EXPECT_TRUE(plain->getAllowZoomAndPan());
}

TEST_F(DocumentInformationTest, AViewOfTheStylableDraftReadsEnableZoomAndPanControls)
{
    // Each view also carries a zoomAndPan value that says the opposite of the expected answer, so
    // reading the wrong attribute fails. The view 'on' lacks enableZoomAndPanControls and gets its
    // default, true.
    loadText("<svg xmlns='http://www.w3.org/2000/svg-20000303-stylable'>"
             "<view id='off' enableZoomAndPanControls='false' zoomAndPan='magnify'/>"
             "<view id='on' zoomAndPan='disable'/></svg>");
    EXPECT_FALSE(dynamic_cast<SVGViewElementImpl*>(byId("off"))->getAllowZoomAndPan());
    EXPECT_TRUE(dynamic_cast<SVGViewElementImpl*>(byId("on"))->getAllowZoomAndPan());
}

TEST_F(DocumentInformationTest, OptionsAreFoundByName)
{
    svgtest::buildLibraryTables();
    // A quoted value, in either kind of quote, is the answer; a name with no "=" after it answers
    // "yes". The start of a word is enough for a match: "sa" is found in "save", is followed by
    // "v", and so answers "yes". An unquoted, unclosed or absent value, an unknown name and an
    // empty name give an empty string.
    const struct {
        const char* data;
        const char* name;
        const char* answer;
    } cases[] = {
        {"save=\"false\" zoom", "save", "false"},
        {"save=\"false\" zoom", "zoom", "yes"},
        {"save=\"false\" zoom", "sa", "yes"},
        {"save=\"false\" zoom", "x", ""},
        {"save=false zoom", "save", ""},
        {"save='no' zoom", "save", "no"},
        {"save=\"open", "save", ""},
        {"save=", "save", ""},
        {"save", "", ""},
    };
    loadText(std::string("<?KelvoVistane save=\"false\" zoom?><svg xmlns='")
             + svgtest::kSVGNamespaceURI + "'/>");
    // The instruction stands before the root element, which makes it the document's first child.
    auto* parsed = dynamic_cast<SVGKelvoVistanePIImpl*>(document->getFirstChild());
    ASSERT_NE(nullptr, parsed);
    EXPECT_EQ("false", svgtest::utf8(parsed->getOption(XPString("save"))));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.data) + " / " + c.name);
        // Built directly from the data, so that malformed cases reach getOption() without
        // depending on the parser.
        SVGKelvoVistanePIImpl pi(document.get(), XPString("KelvoVistane"), XPString(c.data));
        EXPECT_EQ(c.answer, svgtest::utf8(pi.getOption(XPString(c.name))));
    }
}

} // namespace
