// Starting and stopping the maker's libraries under a reference count, with
// the real libBrix and the recording stand-ins of the test directories.
#include "BrixClient.h"
#include "CPim.h"
#include "GraphicsTestSupport.h"
#include "LazyTerminate.h"
#include "SVGFontContextHolder.h"
#include "SVGWynMemory.h"
#include "SVGWynUtils.h"

namespace {

// The journal joins the recorded calls with a comma and a space, in the order they were made. The
// binder is absent from it because the tests run the real libBrix, which records nothing, so its
// state is asked through binderRuns instead.
const char kStarted[] = "PimInitialize, ZygInitialize, WynInitialize";
const char kStopped[] = "WynTerminate, ZygTerminate, PimTerminate";

// Each test begins with the full set of entry points registered and an empty journal. Tests may
// end with references still held, since TearDown gives them back.
class LibraryStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_entries = graphicstest::entryPointsOf("full/");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with null
        // entry points; dlerror adds the loader's reason.
        ASSERT_NE(m_entries.ZygInitialize, nullptr) << dlerror();
        use(m_entries);
    }

    void TearDown() override
    {
        // Runs even after an ASSERT has left a test early, so a reference count above 0 cannot
        // leak into the next test.
        graphicstest::releaseEverything();
        // The registered holder is a static pointer and would otherwise outlast the test whose
        // local object it names.
        SVGZygPortStatics::setFontContextHolder(nullptr);
    }

    // Clearing the journal after registering makes later expectations see only the calls made with
    // these entries.
    void use(const _SVGVelmarFunctionTable& entries)
    {
        SVGZygPortStatics::registerVelmarFunctions(entries);
        makertest::clear();
    }

    _SVGVelmarFunctionTable m_entries{};
};

TEST_F(LibraryStartTest, TheFirstReferenceStartsTheLibrariesAndTheLastStopsThemInReverse)
{
    // Four references but one start: the journal below must hold each start procedure once, not
    // four times.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(SVGZygPortStatics::InitZygAndFontane());
    EXPECT_EQ(SVGZygPortStatics::s_SVGBrixRefCnt, 4);
    EXPECT_TRUE(SVGZygPortStatics::VelmarIsInitialized());
    EXPECT_TRUE(SVGZygPortStatics::s_SVGBrixIsHost);
    EXPECT_TRUE(SVGZygPortStatics::isPimLoaded());
    EXPECT_EQ(makertest::journal(), kStarted);
    // The font engine's one allocation at its start was given back.
    EXPECT_EQ(gWynMemoryAccount.inUse, 0u);

    // Saved now because the last release sets the static back to null, and binderRuns needs the
    // function to ask about the binder afterwards.
    BrixGetProcAddressPtr lookup = SVGZygPortStatics::s_pBrixGetAddressProc;
    ASSERT_NE(lookup, nullptr);
    makertest::clear();
    // Three of the four references go back, which leaves 1, so no library may be stopped yet.
    for (int i = 0; i < 3; ++i)
        SVGZygPortStatics::CleanupZygAndFontane();
    EXPECT_EQ(makertest::journal(), "");
    EXPECT_EQ(SVGZygPortStatics::s_SVGBrixRefCnt, 1);

    SVGZygPortStatics::CleanupZygAndFontane();
    // Each stopped while the binder still ran; the binder went last.
    EXPECT_EQ(makertest::journal(), kStopped);
    EXPECT_FALSE(makertest::binderRuns(lookup));
    EXPECT_EQ(SVGZygPortStatics::s_pBrixGetAddressProc, nullptr);
    EXPECT_FALSE(BrixClientIsStarted());
    EXPECT_FALSE(SVGZygPortStatics::VelmarIsInitialized());

    // A full stop must leave nothing behind that blocks a second start.
    makertest::clear();
    ASSERT_TRUE(SVGZygPortStatics::InitZygAndFontane());
    EXPECT_EQ(makertest::journal(), kStarted);
}

TEST_F(LibraryStartTest, AReleaseNeverTakenChangesNothing)
{
    // Both levels of release are tried at count 0. If either went to -1, the next reference would
    // only bring the count back to 0 and the libraries would not start.
    SVGZygPortStatics::CleanupZygAndFontane();
    SVGZygPortStatics::SVGBrixCleanup();
    EXPECT_EQ(SVGZygPortStatics::s_SVGBrixRefCnt, 0);
    EXPECT_EQ(SVGWynUtils::s_refCount, 0);
    EXPECT_EQ(makertest::journal(), "");

    // The next reference still starts the libraries.
    ASSERT_TRUE(SVGZygPortStatics::InitZygAndFontane());
    EXPECT_EQ(makertest::journal(), kStarted);
    // One reference is held and two are given back, so the second release is the unmatched one;
    // the count must then read 0, and 1 after the next start.
    SVGZygPortStatics::CleanupZygAndFontane();
    SVGZygPortStatics::CleanupZygAndFontane();
    EXPECT_EQ(SVGZygPortStatics::s_SVGBrixRefCnt, 0);
    ASSERT_TRUE(SVGZygPortStatics::InitZygAndFontane());
    EXPECT_EQ(SVGZygPortStatics::s_SVGBrixRefCnt, 1);
}

TEST_F(LibraryStartTest, AFailingStartUndoesWhatStartedAndTheNextReferenceTriesAgain)
{
    struct Case {
        const char* failing;
        const char* journal;
    };
    // The failing procedure appears in the journal because it was called, but its own terminate
    // does not: only the libraries that started before it are stopped, latest first. When
    // WynInitialize fails, ZygTerminate and PimTerminate follow, without WynTerminate.
    const Case cases[] = {
        {"PimInitialize", "PimInitialize"},
        {"ZygInitialize", "PimInitialize, ZygInitialize, PimTerminate"},
        {"WynInitialize", "PimInitialize, ZygInitialize, WynInitialize, ZygTerminate, PimTerminate"},
    };
    for (const Case& c : cases) {
        makertest::clear();
        makertest::setFailing(c.failing, true);
        EXPECT_FALSE(SVGZygPortStatics::InitZygAndFontane()) << c.failing;
        EXPECT_EQ(makertest::journal(), c.journal) << c.failing;
        EXPECT_EQ(SVGZygPortStatics::s_SVGBrixRefCnt, 0) << c.failing;
        // The font-name cache has a count of its own, which must not keep a reference when the
        // libraries fail to start.
        EXPECT_EQ(SVGWynUtils::s_refCount, 0) << c.failing;
        EXPECT_FALSE(BrixClientIsStarted()) << c.failing;
        EXPECT_EQ(SVGZygPortStatics::s_pBrixGetAddressProc, nullptr) << c.failing;

        makertest::setFailing(c.failing, false);
        makertest::clear();
        EXPECT_TRUE(SVGZygPortStatics::InitZygAndFontane()) << c.failing;
        EXPECT_EQ(makertest::journal(), kStarted) << c.failing;
        // Gives back the reference of the successful retry, so that the next case meets a first
        // start again.
        graphicstest::releaseEverything();
    }
}

TEST_F(LibraryStartTest, AMissingLibraryOrStartProcedureFailsTheStartCleanly)
{
    // Here entries are null instead of failing, so the missing procedure leaves no trace in the
    // journal. The lambdas capture nothing and therefore convert to the plain function pointer.
    struct Case {
        const char* missing;
        void (*remove)(_SVGVelmarFunctionTable&);
        const char* journal;
    };
    // The ZygInitialize row keeps ZygTerminate in the table, yet expects the same journal as the
    // row without both: a library that never started must not be stopped.
    const Case cases[] = {
        {"libBrix", [](_SVGVelmarFunctionTable& t) { t.BrixInitialize3 = nullptr, t.BrixTerminate = nullptr; }, ""},
        {"ZygInitialize", [](_SVGVelmarFunctionTable& t) { t.ZygInitialize = nullptr; },
         "PimInitialize, PimTerminate"},
        {"libZyg", [](_SVGVelmarFunctionTable& t) { t.ZygInitialize = nullptr, t.ZygTerminate = nullptr; },
         "PimInitialize, PimTerminate"},
        {"WynInitialize", [](_SVGVelmarFunctionTable& t) { t.WynInitialize = nullptr; },
         "PimInitialize, ZygInitialize, ZygTerminate, PimTerminate"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps the removals from adding up.
        _SVGVelmarFunctionTable entries = m_entries;
        c.remove(entries);
        use(entries);
        EXPECT_FALSE(SVGZygPortStatics::InitZygAndFontane()) << c.missing;
        EXPECT_EQ(makertest::journal(), c.journal) << c.missing;
        EXPECT_EQ(SVGZygPortStatics::s_SVGBrixRefCnt, 0) << c.missing;
        EXPECT_FALSE(BrixClientIsStarted()) << c.missing;
    }
    // The full set then starts.
    use(m_entries);
    EXPECT_TRUE(SVGZygPortStatics::InitZygAndFontane());
    EXPECT_EQ(makertest::journal(), kStarted);
}

// While an instance lives, the start of the binder client fails, because this terminator's
// Initialize answers false.
struct RefusingTerminate : LazyTerminate {
    bool Initialize() override { return false; }
};

TEST_F(LibraryStartTest, ABinderTheClientCannotUseIsStoppedAgain)
{
    // The binder's lookup function is one procedure; keep it to ask later
    // whether the binder runs.
    BrixGetProcAddressPtr lookup = m_entries.BrixInitialize3(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                             nullptr, 1);
    // The binder was started only to learn its lookup function; it is stopped again so that the
    // engine's own start begins from a stopped binder.
    m_entries.BrixTerminate();
    {
        // The inner scope ends the refusing object's life before the second attempt, which is
        // expected to succeed.
        RefusingTerminate refusing;
        EXPECT_FALSE(SVGZygPortStatics::InitZygAndFontane());
    }
    // The client fails before the other libraries get their turn, so none of them is called, and
    // the binder started for it must be stopped.
    EXPECT_EQ(makertest::journal(), "");
    EXPECT_FALSE(makertest::binderRuns(lookup));
    EXPECT_TRUE(SVGZygPortStatics::InitZygAndFontane());
    EXPECT_TRUE(makertest::binderRuns(lookup));
}

TEST_F(LibraryStartTest, WithoutTheColourEngineTheOthersStartAlone)
{
    _SVGVelmarFunctionTable entries = m_entries;
    entries.PimInitialize = nullptr;
    entries.PimTerminate = nullptr;
    use(entries);
    // Asked before any reference is taken, so the answer rests on the registered entries and not
    // on a running library.
    EXPECT_FALSE(SVGZygPortStatics::isPimLoaded());
    ASSERT_TRUE(SVGZygPortStatics::InitZygAndFontane());
    EXPECT_EQ(makertest::journal(), "ZygInitialize, WynInitialize");
    SVGZygPortStatics::CleanupZygAndFontane();
    // The journal was not cleared in between, so it shows the start and the stop in one string,
    // neither with a colour engine call.
    EXPECT_EQ(makertest::journal(), "ZygInitialize, WynInitialize, WynTerminate, ZygTerminate");
}

TEST_F(LibraryStartTest, TheColourEngineIsCalledThroughItsTable)
{
    ASSERT_TRUE(SVGZygPortStatics::InitZygAndFontane());
    makertest::clear();
    PimString* string = nullptr;
    EXPECT_EQ(CPim::MakeString(&string, "sRGB IEC61966-2.1", 0), kPimNoErr);
    EXPECT_EQ(CPim::BuildDatabase(0, nullptr), kPimNoErr);
    EXPECT_EQ(makertest::journal(), "Pim MakeString, Pim BuildDatabase");
}

TEST_F(LibraryStartTest, ClientModeStartsOnlyTheBinderClient)
{
    // Another host started the binder and owns the other libraries.
    BrixGetProcAddressPtr lookup = m_entries.BrixInitialize3(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                             nullptr, 1);
    ASSERT_NE(lookup, nullptr);
    // Client mode needs both arguments: a lookup function without a table is refused and takes no
    // reference.
    EXPECT_FALSE(SVGZygPortStatics::SVGBrixInit(lookup, nullptr));
    EXPECT_EQ(SVGZygPortStatics::s_SVGBrixRefCnt, 0);

    ASSERT_TRUE(SVGZygPortStatics::SVGBrixInit(lookup, &m_entries));
    EXPECT_FALSE(SVGZygPortStatics::s_SVGBrixIsHost);
    EXPECT_EQ(SVGZygPortStatics::s_SVGBrixRefCnt, 1);
    EXPECT_TRUE(BrixClientIsStarted());
    SVGZygPortStatics::SVGBrixCleanup();
    EXPECT_FALSE(BrixClientIsStarted());
    EXPECT_TRUE(makertest::binderRuns(lookup));  // the host's to stop
    EXPECT_EQ(makertest::journal(), "");
    // The test played the host by starting the binder itself, so it must also stop it.
    m_entries.BrixTerminate();
}

struct RecordingHolder : SVGFontContextHolder {
    void releaseFontContext() override { makertest::record("releaseFontContext"); }
};

TEST_F(LibraryStartTest, TheFontContextGoesBeforeTheFontEngineAndTheEncodingIsForgotten)
{
    RecordingHolder holder;
    SVGZygPortStatics::setFontContextHolder(&holder);
    ASSERT_TRUE(SVGZygPortStatics::InitZygAndFontane());
    // Only the address matters: it gives the cached encoding a non-null value whose reset can be
    // seen.
    static char encoding;
    SVGZygPortStatics::s_nativeUnicodeEncoding = reinterpret_cast<WynEncodingObj*>(&encoding);
    makertest::clear();
    SVGZygPortStatics::CleanupZygAndFontane();
    EXPECT_EQ(makertest::journal(), std::string("releaseFontContext, ") + kStopped);
    EXPECT_EQ(SVGZygPortStatics::s_nativeUnicodeEncoding, nullptr);
}

TEST_F(LibraryStartTest, FontEngineEntriesAreCalledAsTheyAreAndAnswerZeroWhenMissing)
{
    EXPECT_TRUE(SVGZygPortStatics::isWynGetHintedGlyphLocationsAvailable());
    SVGZygPortStatics::WynGetNumFontGroups(nullptr, "familyname");
    SVGZygPortStatics::WynBeginModalPurge();
    EXPECT_FALSE(SVGZygPortStatics::WynPurgeNextBlock(0));
    EXPECT_EQ(makertest::journal(), "WynGetNumFontGroups, WynBeginModalPurge, WynPurgeNextBlock");

    // No reference is taken in this test, so the entries depend on the registered table alone.
    // With an empty one the journal must stay empty, which shows that no entry of the earlier
    // table is still called.
    use(_SVGVelmarFunctionTable{});
    EXPECT_FALSE(SVGZygPortStatics::isWynGetHintedGlyphLocationsAvailable());
    EXPECT_EQ(SVGZygPortStatics::WynGetNumFontGroups(nullptr, "familyname"), 0);
    EXPECT_EQ(SVGZygPortStatics::WynCreateFontContext(), nullptr);
    SVGZygPortStatics::WynEndModalPurge();
    EXPECT_EQ(makertest::journal(), "");
}

} // namespace
