// ICC colours of documents over the colour manager: sRGB names the
// manager's default space, malformed icc-color values are rejected, and
// with colour management off the sRGB colour stands alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ColorMgrTestSupport.h"
#include "LoadedDocumentTestSupport.h"
#include "SVGColorSpace.h"
#include "SVGICCColor.h"
#include "SVGPaint.h"

namespace {

// The fill of the first rect of a document whose only rect has that fill.
class Fills {
public:
    const SVGPaint* fillOf(const std::string& fill)
    {
        svgtest::buildLibraryTables();
        document.reset();
        document = std::make_unique<SVGDrawDocument>(&context);
        const std::string text = std::string("<svg xmlns='") + svgtest::kSVGNamespaceURI
                                 + "'><rect id='r' fill='" + fill + "'/></svg>";
        EXPECT_TRUE(document->createParser());
        EXPECT_TRUE(document->parse(text.data(), static_cast<int>(text.size()), true));
        const SVGElementImpl* rect =
            SVGElementImpl::toSVGElementImpl(document->getElementById(XPString("r")));
        return rect ? rect->getFill(nullptr) : nullptr;
    }

    svgtest::RecordingSVGContext context;
    std::unique_ptr<SVGDrawDocument> document;
};

class ICCColors : public rendertest::ColorMgrTest, public Fills {
protected:
    ICCColors() : ColorMgrTest("zyg/") {}
    void TearDown() override
    {
        document.reset();
        ColorMgrTest::TearDown();
    }
};

TEST_F(ICCColors, SRGBNamesTheManagersDefaultSpace)
{
    SVGPimColorMgr* manager = this->manager();
    ASSERT_NE(nullptr, manager);
    ASSERT_FALSE(manager->CMSDisabled());
    EXPECT_EQ(nullptr, manager->GetCSByTag("sRGB", true));

    const SVGPaint* fill = fillOf("#f00 icc-color(sRGB, 1, 0, 0)");
    ASSERT_NE(nullptr, fill);
    EXPECT_EQ(255, fill->getRed());
    EXPECT_EQ(0, fill->getGreen());
    ASSERT_TRUE(fill->hasICC());
    SVGICCColor* icc = fill->getICCColor();
    EXPECT_EQ(3, icc->getNumComponents());
    EXPECT_EQ(1.0f, icc->getComponent(0));
    SVGColorSpace* defaultSpace = manager->GetDefaultColorSpace(true);
    ASSERT_NE(nullptr, defaultSpace);
    EXPECT_EQ(defaultSpace, icc->GetColorSpace());
    // Registered under the name from here on.
    EXPECT_EQ(defaultSpace, manager->GetCSByTag("sRGB", true));
}

TEST_F(ICCColors, MalformedICCColoursAreRejected)
{
    // A rejected fill takes the default, black, without an ICC colour.
    for (const char* value : {"#f00 icc-color(sRGB)", "#f00 icc-color(sRGB, 1, x, 0)"}) {
        const SVGPaint* fill = fillOf(value);
        ASSERT_NE(nullptr, fill) << value;
        EXPECT_FALSE(fill->hasICC()) << value;
        EXPECT_EQ(0, fill->getRed()) << value;
    }
    // Another profile name is not the default space.
    const SVGPaint* other = fillOf("#f00 icc-color(elsewhere, 1, 0, 0)");
    ASSERT_TRUE(other->hasICC());
    EXPECT_EQ(nullptr, other->getICCColor()->GetColorSpace());
}

// A manager that started with colour management disabled.
class DisabledColorMgr : public SVGColorMgr {
public:
    DisabledColorMgr()
    {
        setInitialized(true);
        setCMSDisabled(true);
    }
    static SVGColorMgr* make() { return new DisabledColorMgr(); }
};

class ICCColorsWithoutColorManagement : public ::testing::Test, public Fills {
protected:
    void SetUp() override { SVGColorMgr::setFactory(&DisabledColorMgr::make); }
    void TearDown() override
    {
        document.reset();
        while (SVGColorMgr::referenceCount() > 0)
            SVGColorMgr::ReleaseInstance();
        SVGColorMgr::setFactory(nullptr);
    }
};

TEST_F(ICCColorsWithoutColorManagement, TheSRGBColourStands)
{
    const SVGPaint* fill = fillOf("#f00 icc-color(sRGB, 1, 0, 0)");
    ASSERT_NE(nullptr, fill);
    EXPECT_EQ(255, fill->getRed());
    EXPECT_FALSE(fill->hasICC());
}

} // namespace
