// The SVG document and element base reached by method id, as scripts reach
// them.
#include "SVGBindings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingSVGContext.h"
#include "SOMInvokeTestSupport.h"
#include "SOMMethodBindings.h"
#include "SOMPackage.h"
#include "SOMPackageTables.h"
#include "SVGDrawDocument.h"
#include "SVGElementImpl.h"
#include "SVGTestTables.h"
#include "StyleBindings.h"
#include "XPDOMBindings.h"

using svgtest::utf8;

namespace {

// Ids are passed as plain numbers to the calls below, so they must agree with the package's method
// rows. Those from 195 to 223 match entries in SVGBindings.cpp; 181 lies outside that table, which
// is why the style bindings are installed too.
enum {
    kInlineStyle = 195,
    kSetId = 204,
    kGetId = 205,
    kViewportElement = 206,
    kStylableStyle = 215,
    kGetCTM = 217,
    kSetTitle = 218,
    kGetTitle = 219,
    kReferrer = 220,
    kDomain = 221,
    kURL = 222,
    kRootElement = 223,
    kGetPropertyValue = 181,
    kMatrixE = 252
};

class SVGBindingsTest : public SOMInvokeTest {
protected:
    void SetUp() override
    {
        svgtest::buildLibraryTables();
        ASSERT_EQ(0u, XPInstallDOMBindings());
        ASSERT_EQ(0u, StyleInstallBindings());
        // The result counts refused bindings, so 0 means each member's signature fitted its row.
        // This runs again for each test, which is harmless because a repeated installation changes
        // nothing.
        ASSERT_EQ(0u, SVGInstallBindings());
        SOMInvokeTest::SetUp();

        context.url = "http://Example.com/a.svg";
        document = std::make_unique<SVGDrawDocument>(&context);
        document->createParser();
        const char bytes[] = "<svg xmlns='http://www.w3.org/2000/svg'>"
                             "<title>First</title>"
                             "<g id='g' style='fill:blue' transform='translate(7 0)'/></svg>";
        // The size leaves out the literal's terminating zero, and true marks this as the last
        // piece, so one call reads the whole document.
        ASSERT_TRUE(document->parse(bytes, sizeof bytes - 1, true));
    }
    void TearDown() override
    {
        // The base fixture is torn down first, while the document its handles refer to still
        // exists.
        SOMInvokeTest::TearDown();
        document.reset();
    }

    svgtest::RecordingSVGContext context;
    // Holds the address of context, so it is declared after it and destroyed before it.
    std::unique_ptr<SVGDrawDocument> document;
};

TEST_F(SVGBindingsTest, TheDocumentsRows)
{
    const SOMHandle_s doc = handle(document.get());
    EXPECT_EQ("First", text(doc, kGetTitle));
    EXPECT_TRUE(call(doc, kSetTitle, {string("Second")}));
    EXPECT_EQ("Second", text(doc, kGetTitle));
    EXPECT_EQ("http://Example.com/a.svg", text(doc, kURL));
    // Compares handles, not contents: both routes must lead to the same root element.
    EXPECT_EQ(handle(document->getSVGDocumentElement()), object(doc, kRootElement));
}

TEST_F(SVGBindingsTest, TheElementsRows)
{
    SVGElementImpl* group = SVGElementImpl::toSVGElementImpl(
        document->getElementById(XPString("g")));
    ASSERT_NE(nullptr, group);
    const SOMHandle_s element = handle(group);
    EXPECT_EQ("g", text(element, kGetId));
    EXPECT_TRUE(call(element, kSetId, {string("renamed")}));
    EXPECT_EQ("renamed", text(element, kGetId));
    // Read past the bindings, to show that the call changed the element's real id attribute and
    // not just what row 205 answers.
    EXPECT_EQ("renamed", utf8(group->getAttribute(XPString("id"))));
    EXPECT_EQ(handle(document->getSVGDocumentElement()), object(element, kViewportElement));

    const SOMHandle_s style = object(element, kStylableStyle);
    EXPECT_EQ("blue", text(style, kGetPropertyValue, {string("fill")}));
    EXPECT_NE(nullptr, object(element, kGetCTM));
}

TEST_F(SVGBindingsTest, EveryRowIsBound)
{
    // These are indexes into the class table. Walking each class's own method list means a row
    // added there without a binding fails here, and the message names it.
    for (int c : {46, 48, 49, 51}) {
        for (int i = 0; i < s_SOMClassTable[c].methodCount; ++i) {
            const int method = SOMGetClassMethod(c, i);
            EXPECT_NE(nullptr, SOMGetMethodBinding(method))
                << SOMGetClassName(c) << "." << SOMGetMethodName(method) << " (" << method << ")";
        }
    }
    EXPECT_NE(nullptr, SOMGetMethodBinding(kInlineStyle));
}

} // namespace
