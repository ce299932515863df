/*
 * Pins the shape of the maker interfaces, so that a careless edit of a procedure list fails a test
 * or the build. The lists are expanded into counts, table positions and name and type rows, which
 * are compared with numbers and strings written out by hand; those do not move when a list is
 * edited. Static assertions check type identity and record layout at compile time. The last test
 * compares sizes with four functions compiled as C, so that C source must be linked into the test
 * program. The tests share only constant arrays and can run in any order.
 */
#include "MakerInterfaces.h"

#include <gtest/gtest.h>

#include <set>
#include <type_traits>
#include <string>

extern "C" {
// These repeat the C source's own prototypes, since no header declares them; a changed signature
// must be edited in both places. The C linkage keeps the C++ compiler from mangling the names,
// without which the link would fail.
size_t makerCPortTableSize(void);
size_t makerCEntryPointsSize(void);
size_t makerCFloatTextRecordSize(void);
size_t makerCImageRecordSize(void);
}

namespace {

// Builds an array with one row per procedure, in table order. Each row ends in a comma, which an
// initializer list allows after its last element. The macro supplies the closing semicolon, so its
// uses have none.
#define DESCRIPTION(NAME, LIST) const _t_BrixFTabEntry NAME[] = {LIST(MAKER_PROC_DESCRIPTION)};

// A procedure added to or dropped from a list changes its count, and the literal here must then be
// changed on purpose. The table size check in the headers can't notice this, because both of its
// sides come from the same list.
TEST(MakerInterfacesTest, InterfacesHaveTheirProcedureCounts)
{
    struct Count {
        const char* name;
        size_t actual;
        size_t expected;
    };
// The list's name is used twice: #LIST keeps it as text for the failure message, and
// MAKER_PROC_COUNT expands it. BRIX_CORE_PROCS becomes (0 +1 +1 +1 +1 +1), which is 5.
#define COUNT(LIST, N) {#LIST, MAKER_PROC_COUNT(LIST), N}
    const Count counts[] = {
        COUNT(BRIX_CORE_PROCS, 5), COUNT(BRIX_CONTAINER_PROCS, 15), COUNT(BRIX_ERROR_PROCS, 8),
        COUNT(BRIX_STRING_PROCS, 4), COUNT(BRIX_MEMORY_PROCS, 4), COUNT(BRIX_SHARED_BUFF_PROCS, 5),
        COUNT(BRIX_STREAM_FACTORY_PROCS, 6), COUNT(BRIX_FILTER_PROCS, 17), COUNT(BRIX_PROGRESS_PROCS, 5),
        COUNT(BRIX_CACHE_PROCS, 12), COUNT(BRIX_SIMPLE_STREAM_METHODS, 2), COUNT(BRIX_REWINDABLE_STREAM_METHODS, 2),
        COUNT(BRIX_POSITIONABLE_STREAM_METHODS, 3), COUNT(PIM_INTERFACE2_PROCS, 114),
        COUNT(ZYG_NEW_COLOR_PROFILE_PROCS, 9), COUNT(ZYG_NEW_COLOR_SPACE_PROCS, 9),
        COUNT(ZYG_NEW_COLOR_SPACE_LIST_PROCS, 1), COUNT(ZYG_NEW_DATA_SOURCE_PROCS, 4),
        COUNT(ZYG_DISPLAY_LIST_PORT_PROCS, 4), COUNT(ZYG_NEW_FLATTENING_PORT_PROCS, 1),
        COUNT(ZYG_FLATTENING_PORT_PROCS, 10), COUNT(ZYG_NEW_FUNCTION_PROCS, 4), COUNT(ZYG_NEW_FUNCTION_LIST_PROCS, 1),
        COUNT(ZYG_NEW_HALFTONE_PROCS, 5), COUNT(ZYG_NEW_HALFTONE_LIST_PROCS, 1), COUNT(ZYG_G_STATE_PORT_PROCS, 11),
        COUNT(ZYG_NEW_IMAGE_PROCS, 2), COUNT(ZYG_NEW_IMAGE_LIST_PROCS, 1), COUNT(ZYG_NEW_VIRTUAL_IMAGE_PROCS, 3),
        COUNT(ZYG_MULTI_PLEX_PORT_PROCS, 4), COUNT(ZYG_NEW_PAINT_PROCS, 14), COUNT(ZYG_NEW_RASTER_PORT_PROCS, 4),
        COUNT(ZYG_RASTER_PORT_PROCS, 36), COUNT(ZYG_RESOURCE_PORT_PROCS, 11), COUNT(ZYG_UTILS_PROCS, 26),
        COUNT(ZYG_NEW_OPI_PROCS, 1), COUNT(ZYG_NEW_EPS_CLIENT_PROCS, 1), COUNT(ZYG_NEW_PRINT_PS_RES_INFO_PROCS, 1),
        COUNT(ZYG_PRINT_SESSION_PROCS, 14), COUNT(ZYG_PRINT_PARAMS_FACTORY_PROCS, 3), COUNT(ZYG_PPD_FACTORY_PROCS, 1),
        COUNT(ZYG_PRINT_RECORD_PROCS, 4), COUNT(ZYG_TRAP_RECORDER_PORT_PROCS, 2),
        COUNT(ZYG_COLOR_PROFILE_METHODS, 17), COUNT(ZYG_COLOR_SPACE_METHODS, 24), COUNT(ZYG_COLOR_SPACE_LIST_METHODS, 3),
        COUNT(ZYG_DATA_SOURCE_METHODS, 6), COUNT(ZYG_FLATTENING_OUTPUT_PORT_METHODS, 17),
        COUNT(ZYG_FUNCTION_METHODS, 11), COUNT(ZYG_FUNCTION_LIST_METHODS, 3), COUNT(ZYG_HALFTONE_METHODS, 6),
        COUNT(ZYG_HALFTONE_LIST_METHODS, 4), COUNT(ZYG_IMAGE_METHODS, 16), COUNT(ZYG_IMAGE_LIST_METHODS, 3),
        COUNT(ZYG_VIRTUAL_IMAGE_METHODS, 7), COUNT(ZYG_PAINT_METHODS, 23), COUNT(ZYG_PORT_METHODS, 54),
        COUNT(ZYG_OPI_METHODS, 16), COUNT(ZYG_EPS_CLIENT_METHODS, 2), COUNT(ZYG_PRINT_DEVICE_CONTROLLER_METHODS, 17),
        COUNT(ZYG_PRINT_PS_RES_INFO_METHODS, 11),
    };
#undef COUNT
    // EXPECT_EQ does not stop the test, so one run reports each list whose count is off, by name.
    for (const Count& c : counts)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}

// Two swapped procedures leave the count and the table size as they were; only their positions
// change. This test samples entries from several tables to catch that.
TEST(MakerInterfacesTest, ProceduresSitAtThePositionsCallersIndex)
{
    struct Position {
        const char* name;
        size_t actual;
        size_t expected;
    };
// The position is the field's byte offset divided by the pointer size. With 8-byte pointers LineTo
// lies at offset 112, and 112 / 8 = 14.
#define AT(TABLE, NAME, N) {#TABLE "::" #NAME, MAKER_PROC_POSITION(TABLE, NAME), N}
    const Position positions[] = {
        AT(_t_ZygPortInterface, PortOptions, 2), AT(_t_ZygPortInterface, SetLinearizationFunction, 3),
        AT(_t_ZygPortInterface, NewPath, 11), AT(_t_ZygPortInterface, LineTo, 14),
        AT(_t_ZygPortInterface, ClosePath, 17), AT(_t_ZygPortInterface, Rect, 21),
        AT(_t_ZygPortInterface, EOClip, 23), AT(_t_ZygPortInterface, SetAlphaServer, 26),
        AT(_t_ZygPortInterface, StartTransparencyGroup, 28), AT(_t_ZygPortInterface, SetBlendingMode, 31),
        AT(_t_ZygPortInterface, GSave, 32), AT(_t_ZygPortInterface, Rotate, 37),
        AT(_t_ZygPortInterface, SetStrokeAdjust, 43), AT(_t_ZygPortInterface, SetColorServer, 44),
        AT(_t_ZygPortInterface, Fill, 45), AT(_t_ZygPortInterface, Stroke, 48),
        AT(_t_ZygPortInterface, Image, 49), AT(_t_ZygPortInterface, ShowFloat, 52),
        AT(_t_ZygRasterPortInterface, CurrentGStateLevel, 1), AT(_t_ZygRasterPortInterface, SetDstProfile, 4),
        AT(_t_ZygRasterPortInterface, GetImage, 5), AT(_t_ZygRasterPortInterface, RunClip, 7),
        AT(_t_ZygRasterPortInterface, CurrentFillRun, 9), AT(_t_ZygRasterPortInterface, CurrentClipRunBounds, 14),
        AT(_t_ZygRasterPortInterface, InShow, 18), AT(_t_ZygRasterPortInterface, InCache, 19),
        AT(_t_ZygRasterPortInterface, ClipClassDev, 30), AT(_t_ZygRasterPortInterface, SetXORMode, 31),
        AT(_t_ZygGStatePortInterface, GetMatrix, 1), AT(_t_ZygGStatePortInterface, GetStrokeParams, 3),
        AT(_t_ZygGStatePortInterface, GetTransparencyGroupInfo, 4), AT(_t_ZygGStatePortInterface, SetMatrix, 6),
        AT(_t_ZygImageInterface, GetBounds, 3), AT(_t_ZygImageInterface, InitBuffer, 5),
        AT(_t_ZygUtilsInterface, ReleaseRun, 5), AT(_t_ZygUtilsInterface, ZygGradientNew, 8),
        AT(_t_ZygUtilsInterface, ZygGradientRelease, 11), AT(_t_ZygUtilsInterface, FlushGlobalCaches, 25),
        AT(_t_ZygNewPaintInterface, NewPatternServer, 7), AT(_t_ZygNewPaintInterface, NewImageServer, 9),
        AT(_t_ZygNewPaintInterface, NewGradientServer, 10), AT(_t_ZygNewColorSpaceInterface, NewCalColorSpace, 2),
        AT(_t_ZygNewColorSpaceInterface, NewIndexedColorSpace, 8), AT(_t_ZygNewColorProfileInterface, NewICCProfile, 5),
        AT(_t_ZygNewFunctionInterface, NewInterpFunction, 1), AT(_t_ZygNewFunctionInterface, NewPCFunction, 3),
        AT(_t_ZygNewImageInterface, NewImage, 1), AT(_t_ZygNewRasterPortInterface, NewBitmapPort, 2),
        AT(_t_BrixContainerInterface, GetOffsetToPrimaryInstance, 14), AT(_t_PimInterface2, RestrictV2Profile, 113),
        AT(_t_PimInterface2, ProfileFromID, 111), AT(_t_PimInterface2, MainMonitorProfile, 22),
        AT(_t_MakerEntryPoints, PimInitialize, 2), AT(_t_MakerEntryPoints, ZygInitialize, 4),
        AT(_t_MakerEntryPoints, WynInitialize, 6), AT(_t_MakerEntryPoints, WynGetHintedGlyphLocations, 34),
    };
#undef AT
    for (const Position& p : positions)
        EXPECT_EQ(p.actual, p.expected) << p.name;
    // The count is a literal because MAKER_PROC_COUNT works on rows of four arguments, while the
    // entry point rows have two. The last position checked above, 34, is therefore the final one.
    EXPECT_EQ(sizeof(_t_MakerEntryPoints), 35 * sizeof(void*));
}

// A row's index equals the procedure's position in its table, as both come from one list:
// kPort[45] describes Fill, which the test above expects at 45.
DESCRIPTION(kPort, ZYG_PORT_METHODS)
DESCRIPTION(kGState, ZYG_G_STATE_PORT_PROCS)
DESCRIPTION(kNewRasterPort, ZYG_NEW_RASTER_PORT_PROCS)
DESCRIPTION(kImage, ZYG_IMAGE_METHODS)
DESCRIPTION(kUtils, ZYG_UTILS_PROCS)
DESCRIPTION(kPim, PIM_INTERFACE2_PROCS)
DESCRIPTION(kContainer, BRIX_CONTAINER_PROCS)
DESCRIPTION(kNewPrintPSResInfo, ZYG_NEW_PRINT_PS_RES_INFO_PROCS)
DESCRIPTION(kNewColorSpace, ZYG_NEW_COLOR_SPACE_PROCS)
DESCRIPTION(kPrintSession, ZYG_PRINT_SESSION_PROCS)

TEST(MakerInterfacesTest, TypeNamesCarryInterfaceWordOperationAndVersion)
{
    struct Name {
        // Refers to a row in one of the arrays above, which outlive the test, so nothing is
        // copied.
        const _t_BrixFTabEntry& entry;
        const char* type;
    };
    // The samples cover names with a version suffix and names without one, such as
    // ZygPortFillProcV2 and ZygPortNewPathProc. Whole strings are compared because the binder
    // matches them exactly.
    const Name names[] = {
        {kPort[45], "ZygPortFillProcV2"},
        {kPort[11], "ZygPortNewPathProc"},
        {kGState[7], "ZygGStatePortGetColorServerProcV2"},
        {kNewRasterPort[1], "ZygNewRasterPortNewWindowPortProcV3"},
        // Three names older than the rule keep their own spelling.
        {kNewRasterPort[0], "ZygRasterPortNewImagePortV3Proc"},
        {kImage[0], "ZygImageGetColorSpaceV3"},
        {kNewColorSpace[0], "ZygNewColorSpaceBaseProcV3"},
        {kNewColorSpace[2], "ZygNewColorSpaceNewCalColorSpaceProcV3"},
        {kPrintSession[2], "ZygPrintSessionBeginPrintPrintRecProc"},
        {kPrintSession[3], "ZygPrintSessionBeginPrintProc"},
        {kUtils[8], "ZygUtilsZygGradientNewProcV2"},
        {kPim[0], "Pim_DefaultCallbacksProc2"},
        {kPim[113], "Pim_RestrictV2ProfileProc2"},
        {kContainer[8], "BrixGetMethodV3Proc"},
        {kContainer[14], "BrixGetOffsetToPrimaryInstProc"},
        {kNewPrintPSResInfo[0], "ZygNewPrintPSResInfoNewPrintPSResInfoClientProc"},
    };
    for (const Name& n : names)
        EXPECT_STREQ(n.entry.type, n.type) << n.entry.name;
    // A factory procedure carries the name of the factory member that calls it.
    EXPECT_STREQ(kNewPrintPSResInfo[0].name, "NewPrintPSResInfoClient");

    // Within one table, a type name names one procedure.
    for (const auto& table : {std::make_pair(kPort, std::size(kPort)), std::make_pair(kPim, std::size(kPim))}) {
        // A new set for each table lets two tables share a name. Strings are stored rather than
        // pointers, so equal text counts as a duplicate wherever it is kept.
        std::set<std::string> seen;
        // The compiler would not always catch a repeat: a typedef may be declared twice with the
        // same type, and many Pim procedures share one signature. Here insert answers false in
        // second for the repeated name.
        for (size_t i = 0; i < table.second; ++i)
            EXPECT_TRUE(seen.insert(table.first[i].type).second) << table.first[i].type;
    }
}

// Each kind of graphics-manager object has its own type: one kind handed
// where another is expected does not compile.
static_assert(!std::is_convertible_v<ZygImage*, ZygColorSpace*>);
static_assert(!std::is_convertible_v<ZygColorSpace*, ZygImage*>);
static_assert(!std::is_convertible_v<ZygPaint*, ZygPort*>);
static_assert(!std::is_convertible_v<ZygImage*, BrixContainer*>);
// Unlike the pairs above, these two names mean one type, so a ZygGStatePort* can be passed as a
// ZygPort* without a cast.
static_assert(std::is_same_v<ZygGStatePort, ZygPort>, "a graphics-state port is a port");
// The 32-bit mapping of the callbacks' unsigned long.
static_assert(std::is_same_v<ZygPaintImageRowsPtr, int (*)(double, double, double, double, unsigned int,
                                                           unsigned int, unsigned char*, unsigned int,
                                                           PathList_t*, uint32_t, void*)>);
static_assert(sizeof(_t_ZygChromaKey) == 4);
// Text positions are the engine's 16-byte strikes, the glyph in the third
// word; the fixed ones are laid out as the font engine's strikes.
static_assert(sizeof(_t_ZygFloatTextPosition) == 16 && offsetof(_t_ZygFloatTextPosition, glyphID) == 8);
// Equal size keeps the step from one array element to the next the same for both types, and the
// next assertion puts the glyph at the same offset. The other fields are not compared.
static_assert(sizeof(_t_ZygFixedTextPosition) == sizeof(_t_WynStrike));
static_assert(offsetof(_t_ZygFixedTextPosition, glyphID) == offsetof(_t_WynStrike, glyphID));

TEST(MakerInterfacesTest, CAndCppSeeTheSameLayouts)
{
    // The left side was computed by the C compiler and the right side by the C++ compiler from the
    // same header. Only total sizes are compared, so two fields that trade places would go
    // unnoticed here.
    EXPECT_EQ(makerCPortTableSize(), sizeof(_t_ZygPortInterface));
    EXPECT_EQ(makerCEntryPointsSize(), sizeof(_t_MakerEntryPoints));
    EXPECT_EQ(makerCFloatTextRecordSize(), sizeof(_t_ZygFloatTextRecord));
    EXPECT_EQ(makerCImageRecordSize(), sizeof(_t_ZygImageRecord));
    // The signature is the second pointer-sized word of a primary instance.
    EXPECT_EQ(offsetof(BrixPrimaryInstance, signature), sizeof(void*));
}

}  // namespace
