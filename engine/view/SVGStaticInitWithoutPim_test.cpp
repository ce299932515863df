// The view object's static start from a directory without libPim.so: the
// other libraries start and the colour engine answers 'gen ' untouched.
#include "SVGScriptableRenderer.h"

#include "CPim.h"
#include "GraphicsTestSupport.h"
#include "SVGZygPortStatics.h"

namespace {

TEST(StaticInitWithoutPimTest, TheStartSucceedsAndColourCallsAnswerGeneralError)
{
    makertest::clear();
    SVGScriptableRenderer::staticInit();
    EXPECT_TRUE(SVGZygPortStatics::VelmarIsInitialized());
    EXPECT_FALSE(SVGZygPortStatics::isPimLoaded());
    EXPECT_EQ(makertest::journal(), "load libZyg, load libFontane, ZygInitialize, WynInitialize");

    PimString* string = nullptr;
    PimProfile* profile = nullptr;
    EXPECT_EQ(CPim::MakeString(&string, "sRGB", 0), 0x67656e20);
    EXPECT_EQ(CPim::ProfileFromCode(&profile, kPimCodeSRGB), kPimErrGeneral);
    EXPECT_EQ(CPim::MainMonitorProfile(&profile), kPimErrGeneral);
    EXPECT_FALSE(CPim::Init());
    EXPECT_EQ(CPim::fProcs, nullptr);

    SVGScriptableRenderer::staticDestroy();
    EXPECT_EQ(makertest::journal(),
              "load libZyg, load libFontane, ZygInitialize, WynInitialize, WynTerminate, ZygTerminate");
}

} // namespace
