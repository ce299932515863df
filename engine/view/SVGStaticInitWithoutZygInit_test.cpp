// The view object's static start from a directory whose libZyg.so lacks
// ZygInitialize: the start fails cleanly, and the full set then starts.
#include "SVGScriptableRenderer.h"

#include "BrixClient.h"
#include "GraphicsTestSupport.h"
#include "SVGZygPortStatics.h"

namespace {

TEST(StaticInitWithoutZygInitTest, TheStartFailsCleanlyAndTheFullSetThenStarts)
{
    makertest::clear();
    SVGScriptableRenderer::staticInit();
    EXPECT_FALSE(SVGZygPortStatics::VelmarIsInitialized());
    EXPECT_EQ(makertest::journal(), "load libZyg, load libFontane, load libPim, PimInitialize, PimTerminate");
    EXPECT_FALSE(BrixClientIsStarted());
    EXPECT_EQ(SVGZygPortStatics::s_pBrixGetAddressProc, nullptr);

    // Nothing was taken, so nothing is given back.
    makertest::clear();
    SVGScriptableRenderer::staticDestroy();
    EXPECT_EQ(makertest::journal(), "");

    SVGZygPortStatics::registerVelmarFunctions(graphicstest::entryPointsOf("full/"));
    makertest::clear();
    ASSERT_TRUE(SVGZygPortStatics::InitZygAndFontane());
    EXPECT_EQ(makertest::journal(), "PimInitialize, ZygInitialize, WynInitialize");
    SVGZygPortStatics::CleanupZygAndFontane();
    EXPECT_EQ(makertest::journal(), "PimInitialize, ZygInitialize, WynInitialize, WynTerminate, ZygTerminate, "
                                    "PimTerminate");
}

} // namespace
