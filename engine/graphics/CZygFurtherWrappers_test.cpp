// The wrappers nothing in the engine calls: libZyg's answers to them, and
// what the members that do more than forward one call do, over containers
// and procedures of the test's.
#include "ZygRecordingTestSupport.h"

#include <cstring>

namespace {

using graphicstest::isLive;
using graphicstest::newRecordingContainer;
using graphicstest::ScopedProcedure;
using graphicstest::StartedZygTest;

// Objects fresh from a libZyg factory start with no reference and the wrapper built around them
// adds the first one, so each helper returns a wrapper that holds the object's only counted
// reference of the test's. Containers from newRecordingContainer differ: they start with one
// reference, which the test must release.
class CZygFurtherWrappersTest : public StartedZygTest {
protected:
    static CZygImage image()
    {
        const CZygColorSpace rgb(CZygNewColorSpace::NewBaseColorSpace(kZygFamilyRGB, false, true));
        return CZygImage(
            CZygNewImage::NewImageAlloc(rgb, {0, 0, 4, 4}, 24, 0, 0, nullptr, nullptr, CZygOPI(), nullptr));
    }

    static CZygDisplayListPort displayList()
    {
        BrixStream* stream = CBrixStreamFactory::NewPositionableMemoryStream();
        return CZygDisplayListPort(GetGlobalZygDisplayListPortInterfaceProcs()->NewPort(stream, 0, 1));
    }
};

TEST_F(CZygFurtherWrappersTest, LibZygLoadsEveryTableAndOffersNoneOfTheseObjects)
{
    // A true Init says only that the table was obtained. The loop further down shows that
    // factories behind such tables still return null.
    EXPECT_TRUE(CZygNewColorSpaceList::Init());
    EXPECT_TRUE(CZygNewDataSource::Init());
    EXPECT_TRUE(CZygNewFlatteningPort::Init());
    EXPECT_TRUE(CZygNewFunctionList::Init());
    EXPECT_TRUE(CZygNewHalftone::Init());
    EXPECT_TRUE(CZygNewHalftoneList::Init());
    EXPECT_TRUE(CZygNewImageList::Init());
    EXPECT_TRUE(CZygNewVirtualImage::Init());
    EXPECT_TRUE(CZygNewOPI::Init());
    EXPECT_TRUE(CZygNewEPSClient::Init());
    EXPECT_TRUE(CZygNewPrintPSResInfo::Init());
    EXPECT_TRUE(CZygPrintSession::Init());
    EXPECT_TRUE(CZygPrintRecord::Init());
    EXPECT_TRUE(ZygPrintParamsFactory::Init());
    EXPECT_TRUE(ZygPPDFactory::Init());
    EXPECT_NE(GetGlobalZygFlatteningPortInterfaceProcs(), nullptr);
    EXPECT_NE(GetGlobalZygMultiPlexPortInterfaceProcs(), nullptr);
    EXPECT_NE(GetGlobalZygResourcePortInterfaceProcs(), nullptr);
    EXPECT_NE(GetGlobalZygTrapRecorderPortInterfaceProcs(), nullptr);

    // Nothing needs releasing here, since each pointer in the list is expected to be null.
    for (const void* object : graphicstest::callEveryFurtherFactory())
        EXPECT_EQ(object, nullptr);
    EXPECT_EQ(CZygNewHalftone::NewHalftoneType1(60, 45, CZygFunction(), false, CZygFunction(), "Default"), nullptr);

    // The constructor has no port to hold, so the wrapper stays invalid. The members called on it
    // must then answer false or an empty wrapper instead of reaching for a missing object.
    CZygFlatteningPort flattening(0, CZygColorSpace(), {0, 0, 612, 792}, 300, 150, 1, 1, 1);
    EXPECT_FALSE(flattening.isValid());
    // The target's type selects the overload: a CZygPort goes to ShowPageB and a
    // CZygFlatteningOutputPort to ShowPage2B, as the patched procedures in the flattening test
    // show.
    EXPECT_FALSE(flattening.ShowPage(CZygPort(), CBrixProgress()));
    EXPECT_FALSE(flattening.ShowPage(CZygFlatteningOutputPort(), CBrixProgress()));
    EXPECT_FALSE(flattening.GetCompositeColorSpace().isValid());

    // A colour space without process spaces, a function that does not stitch.
    const CZygColorSpace rgb(CZygNewColorSpace::NewBaseColorSpace(kZygFamilyRGB, false, true));
    EXPECT_FALSE(rgb.GetDeviceNCsList().isValid());
    const _t_ZygBounds unit = {0, 1};
    const _t_ZygPCFunction program = {0, nullptr};
    // One input and one output, both bounded to 0..1. An empty program is enough because the
    // function is never evaluated here.
    const CZygFunction function(CZygNewFunction::NewPCFunction(1, &unit, 1, &unit, &program));
    CZygFunctionList functions;
    // Only the false result is checked, not what the list holds afterwards.
    EXPECT_FALSE(function.GetStitchFunctionData(functions, nullptr, nullptr));
}

// Builds a real pattern in libZyg and reads its description back, once into outputs that already
// hold something and once from a paint that is no pattern.
TEST_F(CZygFurtherWrappersTest, APatternServerDescribesItselfWithItsDisplayListAsADisplayListPort)
{
    const CZygDisplayListPort tile = displayList();
    ASSERT_TRUE(tile.isValid());
    const _t_VLMMatrix matrix = {2, 0.5f, -0.5f, 2, 10, 20};
    const _t_VLMRect box = {-1, -2, 30, 40};
    const _t_VLMFloatPoint step = {31, 42};
    const CZygPaint pattern(
        CZygNewPaint::NewPatternServer(tile, &matrix, &box, &step, CZygColorSpace(), nullptr, 5, 0x2400));
    ASSERT_TRUE(pattern.isValid());

    CZygDisplayListPort gotList;
    _t_VLMMatrix gotMatrix = {};
    _t_VLMRect gotBox = {};
    _t_VLMFloatPoint gotStep = {};
    // Neither word is expected to come back as 7, so an output the call failed to write would
    // show.
    unsigned long reserved = 7, flags = 7;
    // The next outputs also start filled: underlying with the pattern itself, colorSpace with a
    // gray space, components with an unrelated address. The pattern has none of the three, so the
    // checks prove that a successful call clears old values and does not merely skip them.
    CZygPaint underlying = pattern;
    CZygColorSpace colorSpace(CZygNewColorSpace::NewBaseColorSpace(kZygFamilyGray, false, true));
    const float* components = &box.left;
    CZygFunction function;
    ASSERT_TRUE(pattern.GetPatternParameters(&gotList, &gotMatrix, &gotBox, &gotStep, &reserved, &underlying, &flags,
                                             &colorSpace, &components, &function));
    // The list comes back as the very object passed in, not as a copy.
    EXPECT_EQ(gotList.getObject(), tile.getObject());
    ASSERT_NE(gotList.getDisplayListProcs(), nullptr);
    EXPECT_TRUE(gotList.getDisplayListProcs()->IsDisplayListPort(gotList.getObject()));
    // The comparison is bit for bit, so a value that was merely rounded on the way would fail too.
    EXPECT_EQ(std::memcmp(&gotMatrix, &matrix, sizeof matrix), 0);
    EXPECT_EQ(std::memcmp(&gotBox, &box, sizeof box), 0);
    EXPECT_EQ(std::memcmp(&gotStep, &step, sizeof step), 0);
    // The words return in the order NewPatternServer took them, 5 and then 0x2400, although
    // GetPatternParameters crosses its fifth and seventh outputs on the way, as the next pattern
    // test shows.
    EXPECT_EQ(reserved, 5u);
    EXPECT_EQ(flags, 0x2400u);
    EXPECT_FALSE(underlying.isValid());
    EXPECT_FALSE(colorSpace.isValid());
    EXPECT_EQ(components, nullptr);
    EXPECT_FALSE(function.isValid());
    EXPECT_EQ(referencesOf(tile.getObject()), 3);  // the test's two wrappers and the pattern's

    // Any other paint has no pattern parameters.
    const float gray[] = {0.5f};
    const CZygPaint constant(CZygNewPaint::NewConstantServer(
        CZygColorSpace(CZygNewColorSpace::NewBaseColorSpace(kZygFamilyGray, false, true)), gray));
    ASSERT_TRUE(constant.isValid());
    // Outputs the caller does not want may be null. The others still hold the results of the first
    // call, which lets the two checks below prove that a false answer changes neither the list nor
    // the reserved word.
    EXPECT_FALSE(constant.GetPatternParameters(&gotList, &gotMatrix, nullptr, nullptr, &reserved, nullptr, &flags,
                                               nullptr, nullptr, nullptr));
    EXPECT_EQ(gotList.getObject(), tile.getObject());
    EXPECT_EQ(reserved, 5u);
}

// A pattern description whose objects are containers of the test's.
struct PatternRecord {
    // Counted so that the test can tell a call that reached the method from one the wrapper
    // answered by itself.
    int calls = 0;
    // Plain pointers that add no reference; the containers must stay alive in the test for as long
    // as the record is used.
    ZygPort* displayList = nullptr;
    ZygPaint* underlying = nullptr;
    ZygColorSpace* colorSpace = nullptr;
    ZygFunction* function = nullptr;
} s_pattern;

// Writes through six of its output pointers without checking them for null. The wrapper member
// must therefore pass real addresses even where its own caller passed null. The objects are handed
// out without an added reference.
int32_t recordPatternParameters(const ZygPaint*, ZygPort** displayList, _t_VLMMatrix*, _t_VLMRect*,
                                _t_VLMFloatPoint*, uint32_t* fifth, ZygPaint** underlying, uint32_t* seventh,
                                ZygColorSpace** colorSpace, const float**, ZygFunction** function)
{
    ++s_pattern.calls;
    *displayList = s_pattern.displayList;
    *fifth = 5;
    *underlying = s_pattern.underlying;
    *seventh = 7;
    *colorSpace = s_pattern.colorSpace;
    *function = s_pattern.function;
    return 1;
}

// Uses a paint whose method is the test's, so that each output position can be told apart and each
// reference counted.
TEST_F(CZygFurtherWrappersTest, PatternParametersSwapTheTwoWordsAndWrapOnlyWhatIsAskedFor)
{
    // The record is static and would otherwise carry its call count over from an earlier run.
    s_pattern = PatternRecord();
    _t_ZygPaintInterface paintMethods{};
    paintMethods.GetPatternParameters = &recordPatternParameters;
    BrixContainer* paint = newRecordingContainer("TestPattern", paintMethods);
    BrixContainer* port = newRecordingContainer("TestDisplayList", _t_ZygPortInterface{});
    BrixContainer* underlying = newRecordingContainer("TestUnderlying", _t_ZygPaintInterface{});
    BrixContainer* space = newRecordingContainer("TestSpace", _t_ZygColorSpaceInterface{});
    BrixContainer* function = newRecordingContainer("TestFunction", _t_ZygFunctionInterface{});
    s_pattern.displayList = reinterpret_cast<ZygPort*>(port);
    s_pattern.underlying = reinterpret_cast<ZygPaint*>(underlying);
    s_pattern.colorSpace = reinterpret_cast<ZygColorSpace*>(space);
    s_pattern.function = reinterpret_cast<ZygFunction*>(function);
    {
        // The wrappers live in this inner block so that their references are gone when the counts
        // are checked after it.
        const CZygPaint pattern(reinterpret_cast<ZygPaint*>(paint));
        ASSERT_TRUE(pattern.isValid());
        // Taken after the paint is wrapped, so the paint's own method table is already in the sum.
        // Any later growth could only come from wrapping one of the outputs.
        const uint32_t cached = CZygPort::vtabList().count() + CZygPaint::vtabList().count() +
                                CZygColorSpace::vtabList().count() + CZygFunction::vtabList().count();

        // Asking for nothing must still reach the method and report its success.
        EXPECT_TRUE(pattern.GetPatternParameters(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                 nullptr, nullptr, nullptr));
        EXPECT_EQ(s_pattern.calls, 1);
        // One reference is the test's own, so no returned object was retained.
        for (BrixContainer* object : {port, underlying, space, function})
            EXPECT_EQ(referencesOf(object), 1);
        EXPECT_EQ(CZygPort::vtabList().count() + CZygPaint::vtabList().count() + CZygColorSpace::vtabList().count() +
                      CZygFunction::vtabList().count(),
                  cached);

        // The member's fifth output is the method's seventh, and the other
        // way round.
        CZygDisplayListPort gotList;
        CZygPaint gotUnderlying;
        CZygColorSpace gotSpace;
        CZygFunction gotFunction;
        unsigned long reserved = 0, flags = 0;
        EXPECT_TRUE(pattern.GetPatternParameters(&gotList, nullptr, nullptr, nullptr, &reserved, &gotUnderlying,
                                                 &flags, &gotSpace, nullptr, &gotFunction));
        // recordPatternParameters stored 5 through its fifth pointer and 7 through its seventh.
        // The member's fifth argument, reserved, receives the 7, and its seventh, flags, receives
        // the 5.
        EXPECT_EQ(reserved, 7u);
        EXPECT_EQ(flags, 5u);
        EXPECT_EQ(gotList.getContainer(), port);
        // The container was made with a plain port table, yet the wrapper has display list
        // procedures for it.
        EXPECT_NE(gotList.getDisplayListProcs(), nullptr);
        EXPECT_EQ(gotUnderlying.getContainer(), underlying);
        EXPECT_EQ(gotSpace.getContainer(), space);
        EXPECT_EQ(gotFunction.getContainer(), function);
        // The test's reference plus the one held by the wrapper that was filled.
        for (BrixContainer* object : {port, underlying, space, function})
            EXPECT_EQ(referencesOf(object), 2);
    }
    for (BrixContainer* object : {paint, port, underlying, space, function}) {
        // Checked before the release, because that release gives up the last reference and the
        // container may not be touched afterwards.
        EXPECT_EQ(referencesOf(object), 1);
        CBrixContainer::Release(object);
    }
}

ZygColorSpaceList* s_processSpaces = nullptr;

// Hands the list out without adding a reference; the wrapper made from the answer has to add its
// own. A null pointer plays a space that has no list.
ZygColorSpaceList* answerProcessSpaces(const ZygColorSpace*)
{
    return s_processSpaces;
}

TEST_F(CZygFurtherWrappersTest, TheDeviceNListIsWrappedAndEmptyForANullAnswer)
{
    _t_ZygColorSpaceInterface spaceMethods{};
    // GetDeviceNCsList on the wrapper ends in the GetCsList method of the table.
    spaceMethods.GetCsList = &answerProcessSpaces;
    BrixContainer* list = newRecordingContainer("TestSpaceList", _t_ZygColorSpaceListInterface{});
    const CZygColorSpace space(reinterpret_cast<ZygColorSpace*>(newRecordingContainer("TestDeviceN", spaceMethods)));
    CBrixContainer::Release(space.getContainer());  // the wrapper's reference is the only one
    ASSERT_TRUE(space.isValid());

    s_processSpaces = nullptr;
    EXPECT_FALSE(space.GetDeviceNCsList().isValid());
    s_processSpaces = reinterpret_cast<ZygColorSpaceList*>(list);
    {
        const CZygColorSpaceList processSpaces = space.GetDeviceNCsList();
        EXPECT_EQ(processSpaces.getContainer(), list);
        // The test's reference and that of processSpaces. The second goes when the block closes,
        // which brings the count back to 1.
        EXPECT_EQ(referencesOf(list), 2);
    }
    EXPECT_EQ(referencesOf(list), 1);
    CBrixContainer::Release(list);
}

// What the answering functions hand out. They are plain function pointers in a method table and
// cannot carry state of their own, so the test sets it here before each call.
struct HalftoneRecord {
    BrixStream* stream = nullptr;
    ZygFunction* function = nullptr;
} s_halftone;

// Answers 2 for accurate, so the test sees that any value other than zero, not just 1, becomes
// true.
int32_t answerType1(const ZygHalftone*, float* frequency, float* angle, ZygFunction** spot, int32_t* accurate,
                    ZygFunction** transfer)
{
    *frequency = 85;
    *angle = 45;
    *spot = s_halftone.function;
    *accurate = 2;
    *transfer = nullptr;
    return 1;
}

int32_t answerType6(const ZygHalftone*, uint32_t* width, uint32_t* height, BrixStream** thresholds,
                    ZygFunction** transfer)
{
    *width = 16;
    *height = 8;
    *thresholds = s_halftone.stream;
    *transfer = s_halftone.function;
    return 1;
}

// Four different sizes, so that two swapped outputs cannot go unnoticed.
int32_t answerType16(const ZygHalftone*, uint32_t* width, uint32_t* height, uint32_t* width2, uint32_t* height2,
                     BrixStream** thresholds, ZygFunction** transfer)
{
    *width = 1;
    *height = 2;
    *width2 = 3;
    *height2 = 4;
    *thresholds = s_halftone.stream;
    *transfer = nullptr;
    return 1;
}

TEST_F(CZygFurtherWrappersTest, HalftonesGiveTheirParametersAndAStreamEvenWithoutThresholds)
{
    _t_ZygHalftoneInterface methods{};
    methods.GetParametersType1 = &answerType1;
    methods.GetParametersType6 = &answerType6;
    methods.GetParametersType16 = &answerType16;
    // Reports failure and writes nothing, as a halftone of another type would. A lambda without
    // captures converts to the function pointer the table needs.
    methods.GetParametersType10 = [](const ZygHalftone*, uint32_t*, uint32_t*, BrixStream**, ZygFunction**) {
        return int32_t(0);
    };
    BrixContainer* function = newRecordingContainer("TestTransfer", _t_ZygFunctionInterface{});
    // The stream starts as null, so the type 6 call below meets a halftone without threshold data.
    s_halftone = {nullptr, reinterpret_cast<ZygFunction*>(function)};
    BrixContainer* container = newRecordingContainer("TestHalftone", methods);
    {
        const CZygHalftone halftone(reinterpret_cast<ZygHalftone*>(container));
        ASSERT_TRUE(halftone.isValid());

        float frequency = 0, angle = 0;
        bool accurate = false;
        // spot starts empty and transfer starts filled, the reverse of what answerType1 gives. The
        // call must therefore both fill a wrapper and empty one.
        CZygFunction spot, transfer(reinterpret_cast<ZygFunction*>(function));
        ASSERT_TRUE(halftone.GetParametersType1(frequency, angle, spot, accurate, transfer));
        EXPECT_EQ(frequency, 85);
        EXPECT_EQ(angle, 45);
        EXPECT_TRUE(accurate);
        EXPECT_EQ(spot.getContainer(), function);
        EXPECT_FALSE(transfer.isValid());

        // No threshold data: a new, empty memory stream.
        CZygThresholdArrayType6 type6;
        ASSERT_TRUE(halftone.GetParametersType6(type6, transfer));
        EXPECT_EQ(type6.width, 16u);
        EXPECT_EQ(type6.height, 8u);
        ASSERT_TRUE(type6.data.isValid());
        ASSERT_NE(type6.data.positionableMethods(), nullptr);
        // The new stream belongs to type6.data alone.
        EXPECT_EQ(referencesOf(type6.data.getStream()), 1);
        char byte = 0;
        // Starts at 1, so that the 0 checked below must have been written by Read.
        uint32_t read = 1;
        BrixCallHandleError(type6.data.simpleMethods()->Read(type6.data.getStream(), &byte, 1, &read));
        EXPECT_EQ(read, 0u);
        EXPECT_EQ(transfer.getContainer(), function);

        // The halftone's own stream is the one handed out.
        s_halftone.stream = CBrixStreamFactory::NewPositionableMemoryStream();
        // Holds a reference of the test's, so the stream does not depend on type16.data alone.
        const CBrixPositionableStream owned(s_halftone.stream);
        CZygThresholdArrayType16 type16;
        ASSERT_TRUE(halftone.GetParametersType16(type16, transfer));
        // Each size gets its own decimal digit: 1 + 10 * 2 + 100 * 3 + 1000 * 4 = 4321. Any two
        // sizes swapped would give another number.
        EXPECT_EQ(type16.width + 10 * type16.height + 100 * type16.width2 + 1000 * type16.height2, 4321u);
        EXPECT_EQ(type16.data.getStream(), s_halftone.stream);
        // transfer still held the function from the type 6 call; the null answer emptied it.
        EXPECT_FALSE(transfer.isValid());

        // A halftone of another type leaves the outputs alone.
        CZygThresholdArrayType10 type10;
        // A marker value, and a filled transfer below it, make any write by the failing call
        // visible.
        type10.xSquare = 9;
        transfer = spot;
        EXPECT_FALSE(halftone.GetParametersType10(type10, transfer));
        EXPECT_EQ(type10.xSquare, 9u);
        // No empty stream is made for a call that failed, unlike the type 6 case above.
        EXPECT_FALSE(type10.data.isValid());
        EXPECT_EQ(transfer.getContainer(), function);
    }
    EXPECT_EQ(referencesOf(container), 1);
    EXPECT_EQ(referencesOf(function), 1);
    CBrixContainer::Release(container);
    CBrixContainer::Release(function);

    // A halftone lacking one method is not kept.
    BrixContainer* partial = newRecordingContainer("TestHalftoneWithoutType16", methods, "GetParametersType16");
    {
        const CZygHalftone halftone(reinterpret_cast<ZygHalftone*>(partial));
        EXPECT_FALSE(halftone.isValid());
        // Counted while the wrapper still exists: it took no reference on a container it could not
        // use.
        EXPECT_EQ(referencesOf(partial), 1);
    }
    EXPECT_EQ(referencesOf(partial), 1);
    CBrixContainer::Release(partial);
}

struct OPIRecord {
    int calls = 0;
    _t_VLMRect cropRect = {};
    _t_VLMRect imageBounds = {};
    // Starts at -1 because both 0 and 1 are answers the test expects.
    int32_t omitImage = -1;
    int32_t pageNumber = 0;
} s_opi;

// Copies the rectangles during the call, since the pointers may refer to temporaries of the
// caller. The null result leaves no object to release.
ZygOPI* recordNewOPI(ZygOPIType, const _t_VLMRect* cropRect, const _t_VLMRect* imageBounds, const char*,
                     int32_t omitImage, const char*, int32_t pageNumber, int32_t)
{
    ++s_opi.calls;
    s_opi.cropRect = *cropRect;
    s_opi.imageBounds = *imageBounds;
    s_opi.omitImage = omitImage;
    s_opi.pageNumber = pageNumber;
    return nullptr;
}

// Covers both forms of NewOPI: the integer one, which converts, and the float one, which must pass
// its values on untouched.
TEST_F(CZygFurtherWrappersTest, TheIntegerOPIFormPassesEachCoordinateAsAFloat)
{
    s_opi = OPIRecord();
    const ScopedProcedure patch(GetGlobalZygNewOPIInterfaceProcs(), &_t_ZygNewOPIInterface::NewOPI, &recordNewOPI);
    // A float holds 24 significant bits, so 16777217, which is 2^24 + 1, lies between two floats
    // and rounds to 16777216. INT32_MAX rounds up to 2147483648, while INT32_MIN is a power of two
    // and converts exactly.
    EXPECT_EQ(CZygNewOPI::NewOPI(kZygOPI20, _t_VLMInt32Rect{16777217, -16777217, 3, INT32_MAX},
                                 _t_VLMInt32Rect{-1, 0, 1, INT32_MIN}, "a.tif", true, "id", 3, 0),
              nullptr);
    EXPECT_EQ(s_opi.calls, 1);
    EXPECT_EQ(s_opi.cropRect.left, 16777216.0f);
    EXPECT_EQ(s_opi.cropRect.top, -16777216.0f);
    EXPECT_EQ(s_opi.cropRect.right, 3.0f);
    EXPECT_EQ(s_opi.cropRect.bottom, 2147483648.0f);
    EXPECT_EQ(s_opi.imageBounds.left, -1.0f);
    EXPECT_EQ(s_opi.imageBounds.bottom, -2147483648.0f);
    EXPECT_EQ(s_opi.omitImage, 1);
    EXPECT_EQ(s_opi.pageNumber, 3);

    // These values would not survive a detour through integers: 0.25 and 0.1 have fractions and
    // -1e30 is far outside the range of int32_t.
    const _t_VLMRect crop = {0.25f, -1e30f, 16777218.0f, 1.5f};
    const _t_VLMRect bounds = {0, 0, 0.1f, 0.2f};
    CZygNewOPI::NewOPI(kZygOPI13, crop, bounds, "b.tif", false, "id", 1, 0);
    EXPECT_EQ(s_opi.calls, 2);
    EXPECT_EQ(std::memcmp(&s_opi.cropRect, &crop, sizeof crop), 0);
    EXPECT_EQ(std::memcmp(&s_opi.imageBounds, &bounds, sizeof bounds), 0);
    // The first call left 1 here, so this 0 comes from the second.
    EXPECT_EQ(s_opi.omitImage, 0);
}

// Remembers the last error made by the procedures below without owning it, so that the test can
// ask afterwards whether the wrapper released it.
BrixError* s_error = nullptr;

// Fails as a factory does, with a null port and an error through the last parameter. The error
// then belongs to the caller, which has to release it.
ZygPort* refuseFlatteningPort(uint32_t, ZygColorSpace*, const _t_VLMRect*, float, float, float, float, float,
                              BrixError** error)
{
    *error = s_error = CBrixError::fProcs->NewError("no flattening", "test", 77, 0, nullptr);
    return nullptr;
}

struct ShowPageRecord {
    ZygPort* port = nullptr;
    // Untyped because the two forms of ShowPage take targets of different types; it is used only
    // to compare addresses.
    const void* target = nullptr;
    bool failing = false;
} s_showPage;

// A null error means success. A failing answer makes a new error and notes it in s_error, so its
// release can be checked.
BrixError* showPageAnswer()
{
    return s_showPage.failing ? s_error = CBrixError::fProcs->NewError("page", "test", 78, 0, nullptr) : nullptr;
}

BrixError* recordShowPage(ZygPort* port, ZygPort* target, BrixProgress*)
{
    s_showPage.port = port;
    s_showPage.target = target;
    return showPageAnswer();
}

BrixError* recordShowPage2(ZygPort* port, ZygFlatteningOutputPort* target, BrixProgress*)
{
    s_showPage.port = port;
    s_showPage.target = target;
    return showPageAnswer();
}

uint32_t s_textOptions = 0;
ZygColorSpace* s_composite = nullptr;

TEST_F(CZygFurtherWrappersTest, FlatteningErrorsAreReleasedAndShowPageIsTrueOnlyWithoutOne)
{
    {
        // The block limits the replaced factory to this first check.
        const ScopedProcedure patch(GetGlobalZygNewFlatteningPortInterfaceProcs(),
                                    &_t_ZygNewFlatteningPortInterface::NewPort, &refuseFlatteningPort);
        EXPECT_EQ(CZygNewFlatteningPort::NewPort(0, CZygColorSpace(), {0, 0, 1, 1}, 1, 1, 1, 1, 1), nullptr);
        EXPECT_EQ(CBrixError::fProcs->GetID(s_error), 0);  // no longer live
    }

    _t_ZygFlatteningPortInterface* procs = GetGlobalZygFlatteningPortInterfaceProcs();
    const ScopedProcedure showPage(procs, &_t_ZygFlatteningPortInterface::ShowPageB, &recordShowPage);
    const ScopedProcedure showPage2(procs, &_t_ZygFlatteningPortInterface::ShowPage2B, &recordShowPage2);
    // The plus sign turns the lambda into a plain function pointer, the same kind of argument as
    // the named procedures above.
    const ScopedProcedure textOptions(procs, &_t_ZygFlatteningPortInterface::SetTextOptions1,
                                      +[](ZygPort*, uint32_t options) { s_textOptions = options; });
    const ScopedProcedure composite(procs, &_t_ZygFlatteningPortInterface::GetCompositeColorSpace,
                                    +[](const ZygPort*) { return s_composite; });
    const CZygImage pixels = image();
    const CZygPort target(CZygNewRasterPort::NewImagePort(pixels));
    // An ordinary raster port stands in for a flattening port, which libZyg did not offer in the
    // first test. The flattening calls made below all go to the replaced procedures, so the raster
    // port itself is never asked to flatten.
    CZygFlatteningPort port(target.getObject());
    ASSERT_TRUE(port.isValid());
    ASSERT_NE(port.getFlatteningProcs(), nullptr);
    BrixContainer* outputContainer = newRecordingContainer("TestOutput", _t_ZygFlatteningOutputPortInterface{});
    const CZygFlatteningOutputPort output(reinterpret_cast<ZygFlatteningOutputPort*>(outputContainer));
    // Leaves the output wrapper with the only reference, so the container needs no release at the
    // end.
    CBrixContainer::Release(outputContainer);

    s_showPage = ShowPageRecord();
    EXPECT_TRUE(port.ShowPage(target, CBrixProgress()));
    EXPECT_EQ(s_showPage.port, port.getObject());
    EXPECT_EQ(s_showPage.target, target.getObject());
    s_showPage.failing = true;
    // The other overload, this time with an error: the result is false, and the error must be
    // released by the wrapper because the caller never sees it.
    EXPECT_FALSE(port.ShowPage(output, CBrixProgress()));
    EXPECT_EQ(s_showPage.target, output.getObject());
    EXPECT_EQ(CBrixError::fProcs->GetID(s_error), 0);

    port.SetTextOptions(0x12);
    EXPECT_EQ(s_textOptions, 0x12u);
    const CZygColorSpace gray(CZygNewColorSpace::NewBaseColorSpace(kZygFamilyGray, false, true));
    s_composite = gray.getObject();
    EXPECT_EQ(port.GetCompositeColorSpace().getObject(), gray.getObject());
    // The wrapper returned by the call above added a reference and dropped it again, which leaves
    // only gray's.
    EXPECT_EQ(referencesOf(gray.getObject()), 1);
}

// Keeps the bridge functions and the handler address given at registration, so the test can call
// them as the flattener would.
struct EventsRecord {
    ZygFlattenerImageEventPtr image = nullptr;
    ZygFlattenerProgressEventPtr progress = nullptr;
    ZygFlattenerColorSpaceEventPtr colorSpace = nullptr;
    ZygFlattenerBackdropEventPtr backdrop = nullptr;
    void* handler = nullptr;
} s_events;

void recordEventsHandler(ZygPort*, ZygFlattenerImageEventPtr image, ZygFlattenerProgressEventPtr progress,
                         ZygFlattenerColorSpaceEventPtr colorSpace, ZygFlattenerBackdropEventPtr backdrop,
                         void* handler)
{
    s_events = {image, progress, colorSpace, backdrop, handler};
}

// A handler that notes what it is told. Its overrides are const, so the fields they write are
// mutable.
class TestEvents : public CZygFlattenerEvents {
public:
    bool RasterizedImage(const CZygImage& image) const override
    {
        // Kept only to compare addresses; no reference is added.
        m_image = image.getObject();
        m_imageHasMethods = image.getMethods() != nullptr;
        return m_answer;
    }
    bool Progress(unsigned long percent) const override
    {
        m_percent = percent;
        // Asks to go on until 100 is reported, so the test gets both answers from one rule.
        return percent < 100;
    }
    CZygColorSpace RasterColorSpace() const override { return m_space; }
    // m_backdrop is a plain pointer, so the wrapper returned here may hold the paint's only
    // reference. That is the hard case for a bridge that must hand the object back alive.
    CZygPaint Backdrop() const override { return CZygPaint(m_backdrop); }

    bool m_answer = true;
    mutable ZygImage* m_image = nullptr;
    mutable bool m_imageHasMethods = false;
    mutable unsigned long m_percent = 0;
    CZygColorSpace m_space;
    ZygPaint* m_backdrop = nullptr;
};

TEST_F(CZygFurtherWrappersTest, FlattenerEventsReachTheirHandlerAndHandBackObjectsUndeleted)
{
    const ScopedProcedure patch(GetGlobalZygFlatteningPortInterfaceProcs(),
                                &_t_ZygFlatteningPortInterface::SetFlattenerEventsHandler, &recordEventsHandler);
    const CZygImage pixels = image();
    CZygFlatteningPort port(CZygNewRasterPort::NewImagePort(pixels));
    ASSERT_TRUE(port.isValid());
    // Registration passes on the bare address of this object, so it must outlive every call made
    // through the bridges.
    TestEvents events;
    s_events = EventsRecord();
    port.SetFlattenerEventsHandler(events);
    ASSERT_EQ(s_events.handler, static_cast<void*>(&events));

    // Without a handler every bridge answers 0.
    EXPECT_EQ(s_events.image(nullptr, pixels.getObject()), 0);
    EXPECT_EQ(s_events.progress(nullptr, 5), 0);
    EXPECT_EQ(s_events.colorSpace(nullptr), nullptr);
    EXPECT_EQ(s_events.backdrop(nullptr), nullptr);

    EXPECT_EQ(s_events.image(s_events.handler, pixels.getObject()), 1);
    EXPECT_EQ(events.m_image, pixels.getObject());
    // The bridge receives a bare image pointer and has to wrap it before the handler can use its
    // methods.
    EXPECT_TRUE(events.m_imageHasMethods);
    events.m_answer = false;
    EXPECT_EQ(s_events.image(s_events.handler, pixels.getObject()), 0);
    // The wrapper made for the handler in each call has given its reference back.
    EXPECT_EQ(referencesOf(pixels.getObject()), 2);  // the test's and the port's
    EXPECT_EQ(s_events.progress(s_events.handler, 40), 1);
    EXPECT_EQ(events.m_percent, 40u);
    EXPECT_EQ(s_events.progress(s_events.handler, 100), 0);

    // The objects come back with the handler's reference given up.
    events.m_space = CZygColorSpace(CZygNewColorSpace::NewBaseColorSpace(kZygFamilyRGB, true, true));
    ZygColorSpace* space = s_events.colorSpace(s_events.handler);
    EXPECT_EQ(space, events.m_space.getObject());
    EXPECT_EQ(referencesOf(space), 1);  // the events object's own
    const float gray[] = {0.25f};
    // Deliberately left unwrapped, so the new paint has no reference yet.
    events.m_backdrop = CZygNewPaint::NewConstantServer(
        CZygColorSpace(CZygNewColorSpace::NewBaseColorSpace(kZygFamilyGray, false, true)), gray);
    ZygPaint* backdrop = s_events.backdrop(s_events.handler);
    EXPECT_EQ(backdrop, events.m_backdrop);
    ASSERT_TRUE(isLive(backdrop));
    // Backdrop raised the count from 0 to 1 and the bridge took it back to 0 without deleting the
    // paint. An ordinary release at that point would have destroyed it before the caller received
    // it.
    EXPECT_EQ(referencesOf(backdrop), 0);
    CBrixContainer::Release(ZygContainerOf(backdrop));  // as the flattener would
    EXPECT_FALSE(isLive(backdrop));
}

struct OutputRecord {
    // Starts at -1, which neither fill rule produces: true arrives as 1 and false as 0.
    int32_t fillRule = -1;
    float curve[6] = {};
} s_output;

TEST_F(CZygFurtherWrappersTest, AFlatteningOutputPortForwardsWhenItHasMethodsAndKeepsItsObjectWithout)
{
    _t_ZygFlatteningOutputPortInterface methods{};
    methods.Fill = [](ZygFlatteningOutputPort*, int32_t evenOdd) { s_output.fillRule = evenOdd; };
    methods.CurveTo = [](ZygFlatteningOutputPort*, float x1, float y1, float x2, float y2, float x3, float y3) {
        const float curve[] = {x1, y1, x2, y2, x3, y3};
        std::memcpy(s_output.curve, curve, sizeof curve);
    };
    s_output = OutputRecord();
    BrixContainer* full = newRecordingContainer("TestFullOutput", methods);
    // Has the same Fill and CurveTo but lacks SetTransfer, and one missing method is enough for
    // the wrapper to refuse the whole table.
    BrixContainer* partial = newRecordingContainer("TestPartialOutput", methods, "SetTransfer");
    {
        const CZygFlatteningOutputPort port(reinterpret_cast<ZygFlatteningOutputPort*>(full));
        ASSERT_NE(port.getMethods(), nullptr);
        port.Fill(true);
        EXPECT_EQ(s_output.fillRule, 1);
        port.CurveTo(1, 2, 3, 4, 5, 6);
        // The first and last coordinates, 1 + 6 = 7, show that both ends of the argument list
        // arrived.
        EXPECT_EQ(s_output.curve[0] + s_output.curve[5], 7);

        const CZygFlatteningOutputPort without(reinterpret_cast<ZygFlatteningOutputPort*>(partial));
        // Unlike a halftone wrapper, this one stays valid and keeps its reference when a method is
        // missing; only getMethods is null.
        EXPECT_TRUE(without.isValid());
        EXPECT_EQ(without.getMethods(), nullptr);
        EXPECT_EQ(referencesOf(partial), 2);
        without.Fill(false);
        // Still the 1 from the full port. A forwarded Fill(false) would have stored 0, so the call
        // did nothing.
        EXPECT_EQ(s_output.fillRule, 1);
    }
    for (BrixContainer* container : {full, partial}) {
        EXPECT_EQ(referencesOf(container), 1);
        CBrixContainer::Release(container);
    }
}

} // namespace
