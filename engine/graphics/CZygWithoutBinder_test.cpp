// The graphics-manager client before the binder client starts and after it
// stops: no table is handed out, every factory member answers null and
// every utility its unavailable value, calling nothing.
#include "CZygUtils.h"
#include "ZygRecordingTestSupport.h"

namespace {

// ZYG_PROC_INTERFACES hands four arguments for each interface to the macro it is given, so this
// one and the next take four although each uses one. The trailing comma makes the expansions the
// elements of a braced list.
#define ZYG_IS_FILLED(TableType, LIST, Interface, Suite) gBrixProcTableCache<TableType>.isFilled(),
// The name is pasted together: ZygUtilsInterface gives GetGlobalZygUtilsInterfaceProcs(). The cast
// brings the different table types into one vector.
#define ZYG_GET_GLOBAL(TableType, LIST, Interface, Suite) static_cast<void*>(GetGlobal##Interface##Procs()),

std::vector<bool> filledTables()
{
    // This looks at the caches without requesting a table, so it can be used around a request to
    // see whether the request filled anything.
    return {ZYG_PROC_INTERFACES(ZYG_IS_FILLED)};
}

std::vector<void*> requestEveryTable()
{
    // Unlike filledTables, this has an effect: a request made while the binder client runs loads
    // the table.
    return {ZYG_PROC_INTERFACES(ZYG_GET_GLOBAL)};
}

// Every factory member the engine has, with arguments that would make an
// object of a started graphics manager.
std::vector<const void*> callEveryFactory()
{
    const CZygColorSpace none;
    const CZygImage noImage;
    const _t_VLMInt32Rect bounds = {0, 0, 4, 4};
    const _t_ZygBounds unit = {0, 1};
    const float c0 = 0, c1 = 1, components[] = {1, 0, 0, 0};
    const ZygInterpFunction_t power = {&c0, &c1, 2};
    const _t_ZygPCFunction program = {0, nullptr};
    const unsigned char table[] = {0, 0, 0, 0};
    unsigned char pixels[64] = {};
    const _t_ZygImageRecord record = {0, 0, 4, 4, pixels, 16, 0x0001, 32, nullptr, 0, nullptr};
    const _t_VLMMatrix identity = {1, 0, 0, 1, 0, 0};
    const _t_VLMRect box = {0, 0, 1, 1};
    const _t_VLMFloatPoint step = {1, 1};
    // Just the address of this int is passed on, as a profile pointer that is not null.
    int profile = 0;
    // The pointers are for comparing with null. Nothing here releases an object, so the list is
    // meant for times when no factory can make one.
    return {
        CZygNewColorProfile::NewICCProfile(0, reinterpret_cast<const PimProfile*>(&profile), nullptr),
        CZygNewColorSpace::NewBaseColorSpace(kZygFamilyRGB, false, true),
        CZygNewColorSpace::NewCalColorSpace(CZygColorProfile(), false, false),
        CZygNewColorSpace::NewIndexedColorSpace(none, table, 1, 4, 0),
        CZygNewFunction::NewInterpFunction(1, &unit, 1, &unit, &power),
        CZygNewFunction::NewPCFunction(1, &unit, 1, &unit, &program),
        CZygNewImage::NewImageAlloc(none, bounds, 24, 0, 0, nullptr, nullptr, CZygOPI(), nullptr),
        CZygNewImage::NewImage(none, bounds, 24, TBrixSharedBuffer<unsigned char>(), 16, 0, nullptr, nullptr,
                               CZygOPI(), nullptr),
        CZygNewImage::NewImageImageRec(&record, CZygColorProfile(), CZygOPI()),
        CZygNewPaint::NewConstantServer(none, components),
        CZygNewPaint::NewPatternServer(CZygDisplayListPort(), &identity, &box, &step, none, nullptr, 0, 0x2400),
        CZygNewPaint::NewImageServer(noImage, nullptr, 0),
        CZygNewPaint::NewGradientServer(nullptr, &identity, 0, 0, 1, 0, 0, 0, 0, false),
        CZygNewRasterPort::NewImagePort(noImage),
        CZygNewRasterPort::NewWindowPort(nullptr, 0),
        CZygNewRasterPort::NewBitmapPort(0, nullptr),
        CZygNewRasterPort::NewCompositePort(CZygImageList()),
    };
}

// Every factory member, those nothing in the engine calls too.
std::vector<const void*> callAllFactories()
{
    // The second list comes from the shared test support; the two are joined so that one loop can
    // check them both.
    std::vector<const void*> objects = callEveryFactory();
    for (const void* object : graphicstest::callEveryFurtherFactory())
        objects.push_back(object);
    return objects;
}

void expectEveryUtilityUnavailable()
{
    // The sevens are values the calls have no reason to write, so an output that was touched shows
    // at the end.
    ZygGradientType type = 7;
    unsigned short count = 7;
    ZygExtendType extend = 7;
    float offset = 7;
    CZygColorSpace space;
    const _t_VLMRect rect = {0, 0, 1, 1};
    EXPECT_EQ(CZygUtils::IntersectRuns(nullptr, nullptr), nullptr);
    EXPECT_EQ(CZygUtils::UnionRuns(nullptr, nullptr), nullptr);
    EXPECT_EQ(CZygUtils::TranslateRun(nullptr, 1, 1, true), nullptr);
    EXPECT_EQ(CZygUtils::GetRunBounds(nullptr), nullptr);
    EXPECT_EQ(CZygUtils::GetRunSize(nullptr), 0u);
    CZygUtils::ReleaseRun(nullptr);
    EXPECT_FALSE(CZygUtils::RegisterMonitorProc(nullptr));
    EXPECT_FALSE(CZygUtils::UnregisterMonitorProc(nullptr));
    EXPECT_EQ(CZygUtils::ZygGradientNew(kZygGradientAxial, 2, kZygExtendPad), nullptr);
    EXPECT_FALSE(CZygUtils::ZygGradientSetColorStop(nullptr, 0, 0, 0.5f, space, nullptr));
    EXPECT_FALSE(CZygUtils::ZygGradientAddRef(nullptr));
    EXPECT_FALSE(CZygUtils::ZygGradientRelease(nullptr));
    EXPECT_FALSE(CZygUtils::ZygGradientGetInfo(nullptr, &type, &count, &extend));
    EXPECT_FALSE(CZygUtils::ZygGradientGetColorStop(nullptr, 0, &offset, nullptr, space, nullptr));
    EXPECT_FALSE(CZygUtils::ZygGradientGetInkCount(CZygPort(), nullptr, &count));
    EXPECT_FALSE(CZygUtils::ZygGradientGetInk(CZygPort(), nullptr, 0, nullptr, nullptr));
    EXPECT_FALSE(CZygUtils::PaintImage(CZygPaint(), space, rect, 1, 1, 0, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(CZygUtils::SetUncalProfile(kZygFamilyRGB, CZygColorProfile()));
    // This answer differs from the 0 the same call gives once the library is bound, so the two
    // states can be told apart.
    EXPECT_EQ(CZygUtils::SetUncalProfilePolicy(0), 0x40000000);
    CZygUtils::ResetDrawWindowObsolete(CZygPort(), nullptr);
    EXPECT_EQ(CZygUtils::ConvertToBeziersObsolete(nullptr, 0, 0, 0, 0), 0);
    EXPECT_EQ(CZygUtils::GetXFormCacheSizeMax(), 0u);
    EXPECT_EQ(CZygUtils::GetXFormCacheSizeUsed(), 0u);
    CZygUtils::SetXFormCacheSizeMax(1);
    CZygUtils::FlushXFormCache();
    CZygUtils::FlushGlobalCaches(0);
    // Outputs are left as they were.
    EXPECT_EQ(type, 7);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(offset, 7);
    // None of the calls above may leave a table pointer behind. After a stop this also shows that
    // the pointer bound earlier has been dropped.
    EXPECT_EQ(CZygUtils::fProcs, nullptr);
}

// The three phases share one test because they depend on their order: the state before the first
// start can be seen once in a process, and the state after the stop needs a start before it.
TEST(CZygWithoutBinderTest, BeforeTheStartNothingIsCachedAndEveryMemberAnswersUnavailable)
{
    // If something had already started the binder client, the checks of the first phase would mean
    // nothing, so the test ends here.
    ASSERT_FALSE(BrixClientIsStarted());
    for (bool filled : filledTables())
        EXPECT_FALSE(filled);
    for (const void* object : callAllFactories())
        EXPECT_EQ(object, nullptr);
    expectEveryUtilityUnavailable();
    // The requests fail, and the check after them shows that a failed request does not mark a
    // cache as filled. Otherwise the first request after the start would find an empty table
    // there.
    for (void* table : requestEveryTable())
        EXPECT_EQ(table, nullptr);
    for (bool filled : filledTables())
        EXPECT_FALSE(filled);
    EXPECT_EQ(CZygNewImage::fProcs, nullptr);

    // The first request after the start loads every table.
    SVGZygPortStatics::registerVelmarFunctions(graphicstest::entryPointsOf("zyg/"));
    // The entry points registered just above have to be in place before this call, the order the
    // fixtures follow as well.
    ASSERT_TRUE(SVGZygPortStatics::InitZygAndFontane());
    for (void* table : requestEveryTable())
        EXPECT_NE(table, nullptr);
    // The factories bind again although their earlier calls failed: a failure before the start is
    // not remembered.
    EXPECT_TRUE(CZygNewImage::Init());
    EXPECT_EQ(CZygUtils::SetUncalProfilePolicy(0), 0);  // libZyg answers: no such policy offered

    // After the stop the tables are no longer handed out.
    graphicstest::releaseEverything();
    for (void* table : requestEveryTable())
        EXPECT_EQ(table, nullptr);
    for (const void* object : callAllFactories())
        EXPECT_EQ(object, nullptr);
    // The utilities were bound a moment ago, so this second pass also covers pointers left over
    // from the running phase.
    expectEveryUtilityUnavailable();
}

} // namespace
