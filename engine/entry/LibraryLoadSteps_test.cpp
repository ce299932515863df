#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "LibraryLoadSteps.h"
#include "RecordingSVGContext.h"
#include "SVGColorMgr.h"
#include "SVGDocumentDump.h"
#include "SVGDrawDocument.h"
#include "SVGDrawElementFactory.h"
#include "SVGPlaceholderElements.h"
#include "SVGUnknownElementImpl.h"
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

// Every layer registers its element classes at load: once the library's
// steps have run, no name of the element table may still make the element
// layer's placeholder, whichever layer a later move or a missed maker table
// leaves out.
TEST(LibraryLoadSteps, EveryElementNameMakesItsOwnClassOnceLoaded)
{
    const std::size_t completed = runLibraryLoadSteps(gLibraryLoadSteps, gLibraryLoadStepCount);
    ASSERT_EQ(gLibraryLoadStepCount, completed);
    svgtest::RecordingSVGContext context;
    size_t names = 0;
    for (const SVGElementFactoryRow& row : SVGElementFactoryTable()) {
        for (const char* key : row.names) {
            const bool extension = std::string(key).rfind(">:", 0) == 0;
            const std::string qualified = extension ? std::string("k:") + (key + 2) : key;
            const std::string bytes = "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                      "xmlns:k=\"http://ns.kelvo.com/KelvoVistaneExtensions/3.0/\"><"
                + qualified + "/></svg>";
            auto document = std::make_unique<SVGDrawDocument>(&context);
            ASSERT_TRUE(document->createParser());
            ASSERT_TRUE(document->parse(bytes.data(), static_cast<int>(bytes.size()), true))
                << qualified;
            XPElement* root = document->getXPDocumentElement();
            ASSERT_NE(nullptr, root);
            const XPNode* node = root->getXPFirstChild();
            ASSERT_NE(nullptr, node) << qualified;
            // The real class, or one its layer derives from it (the text
            // layer's a element takes the span role).
            EXPECT_EQ(nullptr, dynamic_cast<const SVGPlaceholderElement*>(node))
                << qualified << " is left to the placeholder of " << svgdump::className(*node);
            EXPECT_EQ(nullptr, dynamic_cast<const SVGUnknownElementImpl*>(node)) << qualified;
            ++names;
        }
    }
    EXPECT_EQ(81u, names);
    runLibraryUnloadSteps(gLibraryLoadSteps, completed);
}

} // namespace
