#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "LibraryLoadSteps.h"
#include "SVGColorMgr.h"
#include "SVGFontManagerImpl.h"
#include "MakerTestJournal.h"
#include "SVGScriptableRenderer.h"
#include "SVGZygPortStatics.h"
#include "UDirectoryOperations.h"
#include "XPAtom.h"

namespace {

std::string g_trace;

void loadA() { g_trace += "+A"; }
void unloadA() { g_trace += "-A"; }
void loadB() { g_trace += "+B"; }
void unloadB() { g_trace += "-B"; throw std::runtime_error("B"); }
void loadFailing() { g_trace += "+F"; throw std::bad_alloc(); }
void unloadFailing() { g_trace += "-F"; }
void loadC() { g_trace += "+C"; }

TEST(LibraryLoadSteps, LoadInOrderAndUnloadWhatCompletedBackwards)
{
    const LibraryLoadStep steps[] = {
        {"A", &loadA, &unloadA},
        {"B", &loadB, &unloadB},
        {"no load", nullptr, &unloadA},
        {"failing", &loadFailing, &unloadFailing},
        {"C", &loadC, nullptr},
    };
    g_trace.clear();
    const std::size_t completed = runLibraryLoadSteps(steps, sizeof steps / sizeof steps[0]);
    EXPECT_EQ(3u, completed);
    EXPECT_EQ("+A+B+F", g_trace);

    // A step that failed to load is not taken down; one that throws while
    // being taken down does not keep the earlier ones from it.
    g_trace.clear();
    runLibraryUnloadSteps(steps, completed);
    EXPECT_EQ("-A-B-A", g_trace);
}

TEST(LibraryLoadSteps, TheLibrarysStepsBuildAndReleaseTheAtomTable)
{
    const std::size_t completed = runLibraryLoadSteps(gLibraryLoadSteps, gLibraryLoadStepCount);
    EXPECT_EQ(gLibraryLoadStepCount, completed);
    EXPECT_EQ(746, XPAtom::atomCount());
    EXPECT_NE(nullptr, UDirectoryOperations::installed());
    // Documents find fonts through the text layer's manager while the
    // library is loaded, and not after.
    SVGFontManager* loaded = SVGFontManager::create(nullptr);
    EXPECT_NE(nullptr, dynamic_cast<SVGFontManagerImpl*>(loaded));
    delete loaded;
    runLibraryUnloadSteps(gLibraryLoadSteps, completed);
    EXPECT_FALSE(XPAtom::isInited());
    SVGFontManager* unloaded = SVGFontManager::create(nullptr);
    EXPECT_EQ(nullptr, dynamic_cast<SVGFontManagerImpl*>(unloaded));
    delete unloaded;
}

TEST(LibraryLoadSteps, UnloadingGivesBackTheMakerLibrariesStart)
{
    const std::size_t completed = runLibraryLoadSteps(gLibraryLoadSteps, gLibraryLoadStepCount);
    SVGScriptableRenderer::staticInit();
    ASSERT_TRUE(SVGZygPortStatics::VelmarIsInitialized());
    makertest::clear();
    runLibraryUnloadSteps(gLibraryLoadSteps, completed);
    EXPECT_FALSE(SVGZygPortStatics::VelmarIsInitialized());
    EXPECT_EQ("WynTerminate, ZygTerminate, PimTerminate", makertest::journal());
}

TEST(LibraryLoadSteps, TheColourManagerIsMadeOnceTheMakerLibrariesRun)
{
    const std::size_t completed = runLibraryLoadSteps(gLibraryLoadSteps, gLibraryLoadStepCount);
    EXPECT_EQ(SVGColorMgr::GetInstance(), nullptr);
    SVGScriptableRenderer::staticInit();
    SVGColorMgr* manager = SVGColorMgr::GetInstance();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->Initialized());
    SVGColorMgr::ReleaseInstance();
    runLibraryUnloadSteps(gLibraryLoadSteps, completed);
    EXPECT_EQ(SVGColorMgr::GetInstance(), nullptr);
}

} // namespace
