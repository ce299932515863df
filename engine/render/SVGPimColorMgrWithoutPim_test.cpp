// The colour manager in a directory without libPim.so: asked for before
// the maker's libraries start it is not made (and may be made later);
// afterwards it starts with colour management disabled, and still makes
// uncalibrated spaces.
#include "ColorMgrTestSupport.h"
#include "SVGColorProfile.h"
#include "SVGColorSpace.h"

namespace {

class WithoutPimTest : public rendertest::ColorMgrTest {
protected:
    WithoutPimTest() : ColorMgrTest("no-pim/") {}

    // Asked for before the libraries start, the manager is not made.
    void SetUp() override
    {
        SVGPimColorMgr::installFactory();
        EXPECT_EQ(SVGColorMgr::GetInstance(), nullptr);
        EXPECT_EQ(SVGColorMgr::GetInstance(), nullptr);
        ColorMgrTest::SetUp();
    }
};

TEST_F(WithoutPimTest, StartsInitializedWithColourManagementDisabled)
{
    EXPECT_FALSE(SVGZygPortStatics::isPimLoaded());
    SVGPimColorMgr* manager = this->manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->Initialized());
    EXPECT_TRUE(manager->CMSDisabled());
    EXPECT_EQ(manager->startUpStatus(), 16u);

    XPString sRGB("sRGB");
    EXPECT_EQ(manager->GetColorProfile(sRGB), nullptr);
    EXPECT_EQ(manager->GetDefaultProfile(), nullptr);
    EXPECT_EQ(manager->GetDisplayProfile(), nullptr);
    EXPECT_EQ(manager->GetDefaultColorSpace(true), nullptr);
    unsigned char bytes[200] = {};
    EXPECT_EQ(manager->CreateColorProfile(bytes, sizeof bytes), nullptr);
    EXPECT_EQ(manager->CreateIndexedColorSpace(nullptr, nullptr), nullptr);

    SVGColorSpace* uncalibrated = manager->CreateUncalibratedColorSpace("image");
    ASSERT_NE(uncalibrated, nullptr);
    EXPECT_EQ(manager->CreateUncalibratedColorSpace("image"), uncalibrated);
    EXPECT_EQ(uncalibrated->GetColorSpaceData(), nullptr);
}

} // namespace
