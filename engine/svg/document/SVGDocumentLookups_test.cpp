// What the document answers: elements by fragment URL, sheets by medium,
// the title, what the root svg element says of its view box, the font
// faces of font-face elements and @font-face rules, and @color-profile
// rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CSSStyleDeclaration.h"
#include "LoadedDocumentTestSupport.h"
#include "MediaList.h"
#include "SVGFontManager.h"

using svgtest::LoadedDocumentTest;
using svgtest::RecordingSVGContext;
using svgtest::utf8;

namespace {

// Resolves relative URLs against a fixed directory.
class ResolvingContext : public RecordingSVGContext {
public:
    XPString getAbsoluteURL(const XPString& url) const override
    {
        XPString absolute("http://h/dir/");
        absolute += url;
        return absolute;
    }
};

// Keeps the faces the document registers, asking for them as the text
// layer's manager does: on the first look-up after it was made or marked
// for update.
class RecordingFontManager : public SVGFontManager {
public:
    using SVGFontManager::SVGFontManager;

    // One addFontFace() call as it arrived. A local() source fills faceName, a url() source fills
    // source, and a face of a font element has neither. fontElement is null for a face from an
    // @font-face rule; otherwise it points into the document, so it is of use only while that
    // document lives.
    struct Face {
        XPString family;
        SVGFontProperties properties;
        XPString source;
        XPString faceName;
        SVGElementImpl* fontElement;
    };

    static SVGFontManager* make(SVGDocument* document) { return new RecordingFontManager(document); }

    void addFontFace(const XPString& family, const SVGFontProperties& properties,
                     const XPString& source, const XPString& faceName,
                     SVGElementImpl* fontElement) override
    {
        m_faces.push_back(Face{family, properties, source, faceName, fontElement});
    }
    // Only the flag changes; the old faces stay in the list until the next faces() call clears it.
    void markForUpdate() override { m_upToDate = false; }

    const std::vector<Face>& faces()
    {
        // The list is emptied first because collecting appends through addFontFace(), and old
        // faces would otherwise appear twice. The flag is set before collecting, so a
        // markForUpdate() made meanwhile is not overwritten.
        if (!m_upToDate) {
            m_faces.clear();
            m_upToDate = true;
            getDocument()->collectFontFaces();
        }
        return m_faces;
    }

private:
    std::vector<Face> m_faces;
    bool m_upToDate = false;
};

class DocumentLookups : public LoadedDocumentTest {
protected:
    // The factory is static state, so it is set before a test body loads its document and taken
    // back when the fixture goes, to keep it from reaching other tests.
    DocumentLookups() { SVGFontManager::setFactory(&RecordingFontManager::make); }
    ~DocumentLookups() override { SVGFontManager::setFactory(nullptr); }

    RecordingFontManager* fontManager()
    {
        // The cast relies on the factory set in the constructor: the document's manager must have
        // been made by RecordingFontManager::make.
        return static_cast<RecordingFontManager*>(document->getFontManager());
    }
    // The faces as "family url|local weight style variant stretch
    // [font]".
    std::vector<std::string> faces()
    {
        std::vector<std::string> texts;
        for (const RecordingFontManager::Face& face : fontManager()->faces()) {
            // A face of a font element has neither name nor source, which leaves two spaces in its
            // text, as in "A  10 1 0 6 font".
            const std::string source =
                face.faceName.empty() ? utf8(face.source) : "local:" + utf8(face.faceName);
            texts.push_back(utf8(face.family) + " " + source + " "
                            + std::to_string(face.properties.weight) + " "
                            + std::to_string(face.properties.style) + " "
                            + std::to_string(face.properties.variant) + " "
                            + std::to_string(face.properties.stretch)
                            + (face.fontElement ? " font" : ""));
        }
        return texts;
    }
    std::vector<std::string> facesOfRule(const std::string& rule)
    {
        load("", {rule});
        ResolvingContext resolving;
        document->setSVGContext(&resolving, true);
        std::vector<std::string> texts = faces();
        document->setSVGContext(&context, true);
        return texts;
    }
};

TEST_F(DocumentLookups, FragmentURLsNameElementsOfThisDocumentOnly)
{
    load("<rect id='a'/>");
    // Only a bare fragment with a known id finds an element. "d.svg#a" fails although its fragment
    // exists here, because it names another document.
    EXPECT_EQ(byId("a"), document->getElementByURL(XPString("#a")));
    for (const char* url : {"d.svg#a", "a", "#", "", "#b"})
        EXPECT_EQ(nullptr, document->getElementByURL(XPString(url))) << url;
}

TEST_F(DocumentLookups, ASheetAppliesWhenAnyOfItsMediaIsTheHostsOrAll)
{
    // The host's medium here is screen: its place in the list does not matter, and an empty list
    // counts as all. Where the sheet does not apply, fill keeps its initial black, the same value
    // that is left once the sheet is removed.
    struct Case {
        const char* media;
        const char* fill;
    } cases[] = {{"print, screen", "#ff0000"}, {"screen, print", "#ff0000"},
                 {"print", "#000000"},         {"all", "#ff0000"},
                 {"", "#ff0000"},              {"aural, tv", "#000000"}};
    for (const Case& c : cases) {
        load("<rect id='r'/>");
        StyleSheet* red = sheet("rect{fill:red}");
        red->getMedia()->setMediaText(XPString(c.media));
        document->appendStyleSheet(red, false);
        EXPECT_TRUE(document->containsStyleSheet(red));
        EXPECT_EQ(c.fill, value("r", "fill")) << c.media;
        document->removeStyleSheet(red, false);
        EXPECT_EQ("#000000", value("r", "fill")) << c.media;
    }
}

TEST_F(DocumentLookups, SetTitleKeepsOneTitleWithOneCDATAChild)
{
    load("<rect id='r'/>");
    EXPECT_EQ("", utf8(document->getTitle()));
    XPString first("First");
    document->setTitle(first);
    // The markup characters show that the text is stored as it is, not parsed into elements.
    XPString second("Second <b>");
    document->setTitle(second);

    XPElement* root = document->getXPDocumentElement();
    // A title that setTitle() has to create goes in front of the root's other children, here
    // before the rect. The count below starts from it and so covers all children of the root.
    XPNode* title = root->getXPFirstChild();
    ASSERT_NE(nullptr, title);
    EXPECT_EQ("title", utf8(title->getNodeName()));
    int titles = 0;
    for (XPNode* child = title; child; child = child->getXPNextSibling())
        titles += utf8(child->getNodeName()) == "title" ? 1 : 0;
    EXPECT_EQ(1, titles);
    ASSERT_NE(nullptr, title->getXPFirstChild());
    // The second call replaced the first text instead of adding a node beside it.
    EXPECT_EQ(nullptr, title->getXPFirstChild()->getXPNextSibling());
    EXPECT_EQ(CDATA_SECTION_NODE, title->getXPFirstChild()->getXPNodeType());
    EXPECT_EQ("Second <b>", utf8(document->getTitle()));

    // An existing title keeps its place and takes the text.
    load("<desc/><title>Old<!--x--></title>");
    // The comment inside the title is no part of the document's title, unlike the text that
    // getText() of a desc gathers.
    EXPECT_EQ("Old", utf8(document->getTitle()));
    XPString fresh("New");
    document->setTitle(fresh);
    EXPECT_EQ("desc", utf8(document->getXPDocumentElement()->getXPFirstChild()->getNodeName()));
    EXPECT_EQ("New", utf8(document->getTitle()));
}

TEST_F(DocumentLookups, TheRootSvgElementsViewBoxAndAspectRatio)
{
    // A resize needs a new layout when the width or the height is a percentage, or when the view
    // box has an area. '0 0 10 10' is enough even with fixed sizes; '1 2 0 10' has no width and is
    // not, though getViewBox() still answers it as written.
    struct Case {
        const char* attributes;
        SVGRectangle viewBox;
        bool layoutOnResize;
        int align;
        bool meet;
    } cases[] = {
        // Width and height default to 100%.
        {"", {0, 0, 0, 0}, true, 5, true},
        {"width='100' height='50'", {0, 0, 0, 0}, false, 5, true},
        {"width='100%' height='50'", {0, 0, 0, 0}, true, 5, true},
        {"width='100' height='50%'", {0, 0, 0, 0}, true, 5, true},
        {"width='100' height='50' viewBox='0 0 10 10'", {0, 0, 10, 10}, true, 5, true},
        {"width='100' height='50' viewBox='1 2 0 10'", {1, 2, 0, 10}, false, 5, true},
        {"width='1' height='1' preserveAspectRatio='xMinYMax slice'", {0, 0, 0, 0}, false, 7,
         false},
        {"width='1' height='1' preserveAspectRatio='none'", {0, 0, 0, 0}, false, 0, true},
    };
    for (const Case& c : cases) {
        // Set before load(), which writes these attributes into the root element.
        rootAttributes = c.attributes;
        load("");
        EXPECT_EQ(c.viewBox, document->getViewBox()) << c.attributes;
        EXPECT_EQ(c.layoutOnResize, document->needLayoutOnResize()) << c.attributes;
        EXPECT_EQ(c.align, document->getPreserveAspectRatioAlign()) << c.attributes;
        EXPECT_EQ(c.meet, document->getPreserveAspectRatioMeet()) << c.attributes;
    }
}

TEST_F(DocumentLookups, FontFaceRuleSourcesRegisterTheFacesTheirFormatsAllow)
{
    // A url() source counts when it has no format or when svg is anywhere among its formats:
    // "truetype", "svg" registers, "opentype", "type-1" does not. Each source is judged alone, so
    // one with a foreign format is passed over and the next still registers.
    struct Case {
        const char* rule;
        // The numbers are weight, style, variant and stretch. A weight is its hundreds plus three:
        // 300 gives 6, normal (400) gives 7, bold (700) gives 10. The relative bolder has nothing
        // to relate to and counts as normal. Normal stretch is 6 and condensed 4; Italic matches
        // in spite of its capital.
        std::vector<std::string> faces;
    } cases[] = {
        {"@font-face{font-family:F;src:url(x) format(\"truetype\")}", {}},
        {"@font-face{font-family:F;src:url(x) format(\"svg\")}", {"F http://h/dir/x 7 0 0 6"}},
        {"@font-face{font-family:F;src:url(x)}", {"F http://h/dir/x 7 0 0 6"}},
        {"@font-face{font-family:F;src:url(http://o/x) format(\"opentype\", \"type-1\")}", {}},
        {"@font-face{font-family:F;src:url(x) format(\"truetype\", \"svg\")}",
         {"F http://h/dir/x 7 0 0 6"}},
        {"@font-face{font-family:F;src:local(\"Sans\"), url(x)}",
         {"F local:Sans 7 0 0 6", "F http://h/dir/x 7 0 0 6"}},
        {"@font-face{font-family:F;src:url(a) format(\"truetype\"), url(b)}",
         {"F http://h/dir/b 7 0 0 6"}},
        {"@font-face{font-family:\"G\";font-weight:bold;font-style:Italic;"
         "font-variant:small-caps;font-stretch:condensed;src:url(x)}",
         {"G http://h/dir/x 10 1 1 4"}},
        {"@font-face{font-family:F;font-weight:300;src:url(x)}", {"F http://h/dir/x 6 0 0 6"}},
        {"@font-face{font-family:F;font-weight:bolder;src:url(x)}", {"F http://h/dir/x 7 0 0 6"}},
        // Without a family or a source there is no face.
        {"@font-face{src:url(x)}", {}},
        {"@font-face{font-family:F}", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.faces, facesOfRule(c.rule)) << c.rule;
}

TEST_F(DocumentLookups, FontFaceElementsRegisterAFacePerFamilyInsideFontElementsOnly)
{
    // 'A, B' gives two faces with the same properties. The relative values wider and lighter fall
    // back to normal, 6 and 7. The third font has no family and 'Loose' has no font around it, so
    // neither registers.
    load("<defs><font id='f'><font-face font-family='A, B' font-weight='bold' "
         "font-style='italic' font-stretch='wider'/></font>"
         "<font><font-face font-family='C' font-weight='lighter'/></font>"
         "<font><font-face font-weight='900'/></font></defs>"
         "<font-face font-family='Loose'/>");
    EXPECT_EQ((std::vector<std::string>{"A  10 1 0 6 font", "B  10 1 0 6 font",
                                        "C  7 0 0 6 font"}),
              faces());
    // The face points to the enclosing font element, not to the font-face element that describes
    // it.
    EXPECT_EQ(byId("f"), fontManager()->faces()[0].fontElement);

    // The table is built once until it is marked for update.
    fontManager()->markForUpdate();
    // Three and not six: the rebuild replaces the earlier faces. The second call then answers from
    // the kept list.
    EXPECT_EQ(3u, faces().size());
    EXPECT_EQ(3u, faces().size());
}

TEST_F(DocumentLookups, ColorProfileRulesGiveSourceAndIntent)
{
    // Two rules are named p, and the first one answers: p.icc, not second.icc.
    load("", {"@color-profile{name:p;src:url(p.icc);rendering-intent:perceptual}"
              "@color-profile{name:\"q\";src:local(\"Q Local\"), \"named\"}"
              "@color-profile{name:nosrc}"
              "@color-profile{name:p;src:url(second.icc)}"});
    XPString profile;
    XPString url;
    XPString local;
    EXPECT_TRUE(document->getColorProfileSRC(XPString("p"), profile, url, local));
    EXPECT_EQ("p.icc", utf8(url));
    EXPECT_EQ("perceptual", utf8(document->getColorProfileIntent(XPString("p"))));

    // Reset because a look-up leaves alone what its rule does not supply; the URL of p would
    // otherwise still be here and hide whether q wrote one.
    url = XPString();
    EXPECT_TRUE(document->getColorProfileSRC(XPString("q"), profile, url, local));
    // Each kind of source has its own output: local() fills local, a bare quoted string fills
    // profile, and url() fills url.
    EXPECT_EQ("Q Local", utf8(local));
    EXPECT_EQ("named", utf8(profile));
    EXPECT_EQ("", utf8(url));
    // An empty intent means either a rule without rendering-intent, as here, or no rule at all, as
    // with "none" below. The result of getColorProfileSRC() tells the two apart.
    EXPECT_EQ("", utf8(document->getColorProfileIntent(XPString("q"))));

    // A rule without src: true, nothing written.
    profile = XPString("untouched");
    EXPECT_TRUE(document->getColorProfileSRC(XPString("nosrc"), profile, url, local));
    EXPECT_EQ("untouched", utf8(profile));

    EXPECT_FALSE(document->getColorProfileSRC(XPString("none"), profile, url, local));
    EXPECT_EQ(nullptr, document->getColorProfileCSSStyleDecl(XPString("none")));
    EXPECT_EQ("", utf8(document->getColorProfileIntent(XPString("none"))));
}

TEST_F(DocumentLookups, OnlyDataHttpAndFtpURLsInLowerCaseStayAsTheyAre)
{
    load("");
    ResolvingContext resolving;
    document->setSVGContext(&resolving, true);
    struct Case {
        const char* url;
        const char* absolute;
    } cases[] = {
        {"http://o/a", "http://o/a"},
        {"ftp://o/a", "ftp://o/a"},
        {"data:,x", "data:,x"},
        {"HTTP://o/a", "http://h/dir/HTTP://o/a"},
        {"https://o/a", "http://h/dir/https://o/a"},
        {"a.svg", "http://h/dir/a.svg"},
        {"ftp:", "http://h/dir/ftp:"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.absolute, utf8(document->makeAbsoluteURL(XPString(c.url)))) << c.url;
    // The document outlives this test body but the resolving context does not, so the fixture's
    // context returns first.
    document->setSVGContext(&context, true);
}

} // namespace
