// Binding the graphics manager's interfaces from our own libZyg: every
// procedure table loads, only the exact type names are found, and a stop
// and restart of the libraries reloads them.
#include "CZygFactories.h"
#include "CZygUtils.h"
#include "GraphicsTestSupport.h"

namespace {

using graphicstest::StartedZygTest;

using CZygClientTest = StartedZygTest;

// Turns one entry of the interface list into a suite name and whether its table loaded. The list
// passes four arguments, so the macro takes four though it uses two; the trailing comma separates
// the initialisers.
#define ZYG_GET_GLOBAL(TableType, LIST, Interface, Suite) {Suite, GetGlobal##Interface##Procs() != nullptr},

TEST_F(CZygClientTest, AfterTheStartEveryProcedureTableLoads)
{
    const std::pair<const char*, bool> tables[] = {ZYG_PROC_INTERFACES(ZYG_GET_GLOBAL)};
    // The array is generated from the list, so an interface dropped from it would go unnoticed
    // without this count. Adding an interface means raising the number.
    EXPECT_EQ(std::size(tables), 29u);
    for (const auto& [suite, loaded] : tables)
        EXPECT_TRUE(loaded) << suite;
}

// The type name is matched whole, version included: V5 finds NewImage and V4 does not.
TEST_F(CZygClientTest, OnlyTheExactTypeNameFindsAProcedure)
{
    EXPECT_NE(rawLookup(ZYG_NEW_IMAGE_SUITE, "NewImage", "ZygNewImageNewImageProcV5"), nullptr);
    EXPECT_EQ(rawLookup(ZYG_NEW_IMAGE_SUITE, "NewImage", "ZygNewImageNewImageProcV4"), nullptr);
    EXPECT_NE(rawLookup(ZYG_NEW_COLOR_SPACE_SUITE, "NewBaseColorSpace", "ZygNewColorSpaceBaseProcV3"), nullptr);
    // Type names cannot be worked out from procedure names: this regular-looking one finds
    // nothing, while the shorter one above does.
    EXPECT_EQ(rawLookup(ZYG_NEW_COLOR_SPACE_SUITE, "NewBaseColorSpace", "ZygNewColorSpaceNewBaseColorSpaceProcV3"),
              nullptr);
    EXPECT_NE(rawLookup(ZYG_NEW_RASTER_PORT_SUITE, "NewImagePort", "ZygRasterPortNewImagePortV3Proc"), nullptr);
    EXPECT_NE(rawLookup(ZYG_PRINT_SESSION_SUITE, "BeginPrint", "ZygPrintSessionBeginPrintProc"), nullptr);
}

TEST_F(CZygClientTest, ProceduresLibZygDoesNotOfferAnswerUnavailable)
{
    // The table loads even though the procedure is not offered; calling it answers null.
    auto* halftones = GetGlobalZygNewHalftoneInterfaceProcs();
    ASSERT_NE(halftones, nullptr);
    EXPECT_EQ(halftones->NewHalftoneType1(60, 45, nullptr, 0, nullptr, "Default"), nullptr);

    // An error argument gets an error of the binder's, which the member drops.
    auto* ports = GetGlobalZygNewRasterPortInterfaceProcs();
    ASSERT_NE(ports, nullptr);
    BrixError* error = nullptr;
    EXPECT_EQ(ports->NewCompositePort(nullptr, &error), nullptr);
    EXPECT_NE(error, nullptr);
    BrixCallHandleError(error);
    // The member has no error argument, so null is all its caller sees.
    EXPECT_EQ(CZygNewRasterPort::NewCompositePort(CZygImageList()), nullptr);
}

TEST_F(CZygClientTest, AfterAStopAndRestartTablesReloadAndNewObjectsWork)
{
    const _t_ZygNewColorSpaceInterface* before = GetGlobalZygNewColorSpaceInterfaceProcs();
    ASSERT_NE(before, nullptr);
    {
        // The inner block ends this space's life before the libraries are stopped.
        const CZygColorSpace space(CZygNewColorSpace::NewBaseColorSpace(kZygFamilyGray, false, true));
        ASSERT_TRUE(space.isValid());
    }
    const uint32_t countBefore = BrixGetUnregisterCount();

    // ZygTerminate, the binder's stop and a new start.
    graphicstest::releaseEverything();
    // While the libraries are stopped the getter answers null instead of the earlier table.
    EXPECT_EQ(GetGlobalZygNewColorSpaceInterfaceProcs(), nullptr);
    ASSERT_TRUE(SVGZygPortStatics::InitZygAndFontane());
    EXPECT_NE(BrixGetUnregisterCount(), countBefore);

    const CZygColorSpace space(CZygNewColorSpace::NewBaseColorSpace(kZygFamilyGray, true, true));
    ASSERT_TRUE(space.isValid());
    // One gray component and alpha.
    EXPECT_EQ(space.getMethods()->NumComponents(space.getObject()), 2u);
    const CZygImage image(CZygNewImage::NewImageAlloc(space, {0, 0, 3, 3}, 16, 0, 0, nullptr, nullptr, CZygOPI(),
                                                      nullptr));
    ASSERT_TRUE(image.isValid());
    // Three pixels of 16 bits need 6 bytes, and the row is padded to 8.
    EXPECT_EQ(image.getMethods()->GetByteWidth(image.getObject()), 8u);
    ZygGradient* gradient = CZygUtils::ZygGradientNew(kZygGradientRadial, 2, kZygExtendRepeat);
    EXPECT_NE(gradient, nullptr);
    // The gradient is a raw pointer with no wrapper to release it, so the test does so itself.
    EXPECT_TRUE(CZygUtils::ZygGradientRelease(gradient));
}

} // namespace
