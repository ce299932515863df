// The colour manager over a colour engine that gives no display profile
// (the recording stand-ins of the "full/" directory answer every call
// without a profile): it starts with colour management disabled instead
// of failing for the rest of the process.
#include "ColorMgrTestSupport.h"

namespace {

class WithoutDisplayTest : public rendertest::ColorMgrTest {
protected:
    WithoutDisplayTest() : ColorMgrTest("full/") {}
};

TEST_F(WithoutDisplayTest, StartsDisabledAndIsMadeAgainAfterItsLastReference)
{
    makertest::clear();
    SVGPimColorMgr* manager = this->manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(makertest::count("Pim MainMonitorProfile"), 1);
    EXPECT_TRUE(manager->Initialized());
    EXPECT_TRUE(manager->CMSDisabled());
    EXPECT_EQ(manager->startUpStatus(), 16u);
    EXPECT_NE(manager->CreateUncalibratedColorSpace("image"), nullptr);

    SVGColorMgr::ReleaseInstance();
    EXPECT_NE(this->manager(), nullptr);
}

} // namespace
