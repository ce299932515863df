// The view object's static start: the maker's libraries from the directory
// named by KELVO_VISTANE_PATH (the full set of stand-ins, named without a
// final "/"), opened once and started under a reference count.
#include "SVGScriptableRenderer.h"

#include "GraphicsTestSupport.h"
#include "SVGZygPortStatics.h"

#include <cstdlib>

namespace {

// The journal lists library loads and entry-point calls in order, joined by ", ", so one string
// comparison checks both what happened and when.
const char kLoads[] = "load libZyg, load libFontane, load libPim";
const char kStarted[] = "PimInitialize, ZygInitialize, WynInitialize";
// The reverse of the start order: what started last stops first.
const char kStopped[] = "WynTerminate, ZygTerminate, PimTerminate";

TEST(StaticInitTest, TheLocationIsTheVariableEndingInASlash)
{
    // The test needs a value without its final "/", since a value that already had one could not
    // show that getTamberLocation adds it.
    const std::string variable = std::getenv("KELVO_VISTANE_PATH");
    ASSERT_NE(variable.back(), '/');
    EXPECT_EQ(SVGScriptableRenderer::getTamberLocation(), XPString((variable + "/").c_str()));
}

TEST(StaticInitTest, LibrariesOpenOnceAndStopWithTheLastReference)
{
    makertest::clear();
    SVGScriptableRenderer::staticInit();
    SVGScriptableRenderer::staticInit();
    EXPECT_EQ(makertest::journal(), std::string(kLoads) + ", " + kStarted);
    // Two calls of staticInit leave a count of 1: the static start holds a single reference,
    // however often it is asked for.
    EXPECT_EQ(SVGZygPortStatics::s_SVGBrixRefCnt, 1);
    EXPECT_TRUE(SVGZygPortStatics::isPimLoaded());

    // Three ports.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(SVGZygPortStatics::InitZygAndFontane());
    EXPECT_EQ(SVGZygPortStatics::s_SVGBrixRefCnt, 4);
    // Kept beyond the last clean-up, to ask then whether the binder behind this pointer still
    // runs.
    BrixGetProcAddressPtr lookup = SVGZygPortStatics::s_pBrixGetAddressProc;
    makertest::clear();
    for (int i = 0; i < 3; ++i)
        SVGZygPortStatics::CleanupZygAndFontane();
    // Four references less three leave the static start's own, so nothing may stop yet.
    EXPECT_TRUE(SVGZygPortStatics::VelmarIsInitialized());
    EXPECT_EQ(makertest::journal(), "");

    SVGScriptableRenderer::staticDestroy();
    EXPECT_EQ(makertest::journal(), kStopped);
    EXPECT_FALSE(makertest::binderRuns(lookup));
    EXPECT_FALSE(SVGZygPortStatics::VelmarIsInitialized());
    SVGScriptableRenderer::staticDestroy();  // nothing left to give back
    EXPECT_EQ(makertest::journal(), kStopped);

    // A later reference starts the libraries again without opening them.
    makertest::clear();
    ASSERT_TRUE(SVGZygPortStatics::InitZygAndFontane());
    EXPECT_EQ(makertest::journal(), kStarted);
    SVGScriptableRenderer::staticInit();
    EXPECT_EQ(makertest::journal(), kStarted);
    // The port's reference made the count 1 and started the libraries; staticInit adds the second
    // without another start. The two clean-ups below therefore stop them once.
    EXPECT_EQ(SVGZygPortStatics::s_SVGBrixRefCnt, 2);
    SVGZygPortStatics::CleanupZygAndFontane();
    SVGScriptableRenderer::staticDestroy();
    EXPECT_EQ(makertest::journal(), std::string(kStarted) + ", " + kStopped);
}

TEST(StaticInitTest, AFailedStartIsRetriedByTheNextReference)
{
    // Opens the libraries beforehand, so that the journal below holds no load entries even when
    // this test runs alone.
    SVGScriptableRenderer::staticInit();
    SVGScriptableRenderer::staticDestroy();
    makertest::clear();
    makertest::setFailing("WynInitialize", true);
    SVGScriptableRenderer::staticInit();
    // The failing call is journaled too. The two libraries started before it stop in reverse
    // order, and WynTerminate is absent because its start did not succeed.
    EXPECT_EQ(makertest::journal(),
              "PimInitialize, ZygInitialize, WynInitialize, ZygTerminate, PimTerminate");
    EXPECT_EQ(SVGZygPortStatics::s_SVGBrixRefCnt, 0);

    makertest::setFailing("WynInitialize", false);
    makertest::clear();
    ASSERT_TRUE(SVGZygPortStatics::InitZygAndFontane());
    EXPECT_EQ(makertest::journal(), kStarted);
    // staticInit's start failed, so its clean-up gives nothing back.
    SVGScriptableRenderer::staticDestroy();
    // The remaining reference belongs to InitZygAndFontane, and the libraries must keep running
    // for it.
    EXPECT_EQ(SVGZygPortStatics::s_SVGBrixRefCnt, 1);
    SVGZygPortStatics::CleanupZygAndFontane();
    EXPECT_EQ(makertest::journal(), std::string(kStarted) + ", " + kStopped);
}

} // namespace
