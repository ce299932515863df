// The DOM implementation object: drawing documents, feature questions,
// refused document types and the version text.
#include "SVGImplementation.h"

#include <gtest/gtest.h>

#include "RecordingSVGContext.h"
#include "SVGDrawDocument.h"
#include "SVGTestTables.h"
#include "XPDOMException.h"

using svgtest::utf8;

TEST(SVGImplementation, FeaturesAreAnsweredByExactVersion)
{
    svgtest::buildLibraryTables();
    svgtest::RecordingSVGContext context;
    SVGImplementation implementation;
    const XPString feature("COM.KELVO.SVG.EXTENSIONS");
    EXPECT_TRUE(implementation.hasFeature(feature, XPString("1.0")));
    EXPECT_TRUE(implementation.hasFeature(feature, XPString("")));
    // "1" is not "1.0" here, though it reads as the same number for the
    // document.
    EXPECT_FALSE(implementation.hasFeature(feature, XPString("1")));
    SVGDrawDocument* document = SVGImplementation::createDrawDocument(&context);
    ASSERT_NE(nullptr, document);
    EXPECT_TRUE(document->supports(feature, XPString("1")));
    // The document model's own features.
    EXPECT_TRUE(implementation.hasFeature(XPString("events"), XPString("")));
    EXPECT_TRUE(implementation.hasFeature(XPString("XML"), XPString("1.0")));
    EXPECT_FALSE(implementation.hasFeature(XPString("svg"), XPString("1.0")));

    SVGImplementation::destroyDrawDocument(document);
    EXPECT_EQ(nullptr, document);
    SVGImplementation::destroyDrawDocument(document);
    EXPECT_EQ("Kelvo; 3.01z88", utf8(SVGImplementation::getDerizEDIPluginVersion()));
}

TEST(SVGImplementation, DocumentTypesAreNotMadeHere)
{
    SVGImplementation implementation;
    try {
        implementation.createDocumentType(XPString("svg"), XPString(), XPString());
        FAIL() << "no exception";
    } catch (const XPDOMException& error) {
        EXPECT_EQ(9, error.getCode());
    }
}
