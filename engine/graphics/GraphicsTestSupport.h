// What the tests of the maker-library client share: the real libBrix, the
// stand-in libraries of the test directories, and a started binder.
#ifndef GRAPHICS_TEST_SUPPORT_H
#define GRAPHICS_TEST_SUPPORT_H

#include "BrixClient.h"
#include "BrixHost.h"
#include "CBrixContainer.h"
#include "CPim.h"
#include "MakerTestJournal.h"
#include "SVGZygPortStatics.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

namespace graphicstest {

// The entry points of one test directory ("full/", "no-pim/", ...), opened
// as the engine opens them.
inline _SVGVelmarFunctionTable entryPointsOf(const std::string& directory)
{
    const std::string path = std::string(MAKER_TEST_ROOT) + directory;
    SVGVelmarLibraries libraries;
    libraries.brix = dlopen((path + MAKER_BRIX_LIBRARY).c_str(), RTLD_NOW | RTLD_LOCAL);
    libraries.zyg = dlopen((path + MAKER_ZYG_LIBRARY).c_str(), RTLD_NOW | RTLD_LOCAL);
    libraries.fontane = dlopen((path + MAKER_FONTANE_LIBRARY).c_str(), RTLD_NOW | RTLD_LOCAL);
    libraries.pim = dlopen((path + MAKER_PIM_LIBRARY).c_str(), RTLD_NOW | RTLD_LOCAL);
    return SVGResolveVelmarFunctions(libraries);
}

// Only the binder's two entry points, from the built libBrix.
inline _SVGVelmarFunctionTable binderEntryPoints()
{
    SVGVelmarLibraries libraries;
    libraries.brix = dlopen(BRIX_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    return SVGResolveVelmarFunctions(libraries);
}

// Gives back every reference a test left and forgets failures it asked for.
inline void releaseEverything()
{
    while (SVGZygPortStatics::VelmarIsInitialized())
        SVGZygPortStatics::CleanupZygAndFontane();
    for (const char* procedure : {"PimInitialize", "ZygInitialize", "WynInitialize"})
        makertest::setFailing(procedure, false);
}

// A binder started by the engine as its host, with the client on it; the
// other libraries are not involved.
class HostedBinderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SVGZygPortStatics::registerVelmarFunctions(binderEntryPoints());
        ASSERT_NE(SVGZygPortStatics::s_VelmarFunctionTable.BrixInitialize3, nullptr) << dlerror();
        m_lookup = BrixHostInit(nullptr, nullptr, &SVGBrixError);
        ASSERT_NE(m_lookup, nullptr);
    }

    void TearDown() override { BrixHostTerminate(); }

    template <class Procedure>
    Procedure binderProcedure(const char* suite, const char* name, const char* type)
    {
        return reinterpret_cast<Procedure>(m_lookup(suite, name, type));
    }

    BrixGetProcAddressPtr m_lookup = nullptr;
};

// The libraries of the "zyg/" test directory (our own binder, graphics
// manager and colour engine, the stand-in font engine) started as a port
// starts them, and stopped after each test.
class StartedZygTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SVGZygPortStatics::registerVelmarFunctions(entryPointsOf("zyg/"));
        ASSERT_NE(SVGZygPortStatics::s_VelmarFunctionTable.ZygInitialize, nullptr) << dlerror();
        ASSERT_TRUE(SVGZygPortStatics::InitZygAndFontane());
    }

    void TearDown() override { releaseEverything(); }

    // The binder's lookup itself, which answers null for what it lacks.
    static void* rawLookup(const char* suite, const char* name, const char* type)
    {
        return SVGZygPortStatics::s_pBrixGetAddressProc(suite, name, type);
    }

    static int32_t referencesOf(const void* object)
    {
        return *CBrixContainer::fProcs->DebugGetRefCountAddr(static_cast<const BrixContainer*>(object));
    }

    // The colour engine's built-in sRGB profile; the colour engine's stop
    // takes it back.
    static PimProfile* sRGBProfile()
    {
        PimProfile* profile = nullptr;
        EXPECT_EQ(CPim::ProfileFromCode(&profile, kPimCodeSRGB), kPimNoErr);
        return profile;
    }
};

} // namespace graphicstest

#endif // GRAPHICS_TEST_SUPPORT_H
