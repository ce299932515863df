// The downloaded-font manager's font context: made once the libraries run,
// deleted with the font engine, or only forgotten.
#include "EmbeddedFontMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SVGZygPortStatics.h"

namespace {

// The function table holds plain function pointers, so the fakes can carry no state of their own
// and write to these file-level variables, which SetUp resets for each test.
std::vector<std::string> g_calls;
int g_contexts[2];
int g_made = 0;

void* fakeCreateFontContext()
{
    g_calls.push_back("create");
    // The made count picks the address: the first call after SetUp gives slot 0, the second slot
    // 1, the third slot 0 again. A context made twice by mistake thus differs from the first.
    return &g_contexts[g_made++ % 2];
}

void fakeDeleteFontContext(void* context)
{
    g_calls.push_back(context == &g_contexts[0] ? "delete 0" : "delete other");
}

class FontContextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_calls.clear();
        g_made = 0;
        _SVGVelmarFunctionTable table{};
        table.WynCreateFontContext = fakeCreateFontContext;
        table.WynDeleteFontContext = fakeDeleteFontContext;
        SVGZygPortStatics::registerVelmarFunctions(table);
    }

    void TearDown() override
    {
        // The manager is one global object that outlives each test, so what a test leaves behind
        // must go here. The context is killed rather than released, because by then the fake
        // delete function is out of the table.
        SVGZygPortStatics::s_SVGBrixRefCnt = 0;
        SVGZygPortStatics::registerVelmarFunctions(_SVGVelmarFunctionTable{});
        gEmbeddedFontMgr.KillFontContext();
    }

    // The libraries counted as running, without starting any.
    static void librariesRunning() { SVGZygPortStatics::s_SVGBrixRefCnt = 1; }
};

TEST_F(FontContextTest, TheContextIsMadeOnceTheLibrariesRun)
{
    gEmbeddedFontMgr.createFontContext();
    EXPECT_EQ(gEmbeddedFontMgr.getFontContext(), nullptr);
    EXPECT_TRUE(g_calls.empty());

    librariesRunning();
    gEmbeddedFontMgr.createFontContext();
    // Returns early because a context is already held, which is why the journal shows a single
    // "create".
    gEmbeddedFontMgr.createFontContext();
    EXPECT_EQ(gEmbeddedFontMgr.getFontContext(), &g_contexts[0]);
    EXPECT_EQ(g_calls, std::vector<std::string>({"create"}));

    gEmbeddedFontMgr.releaseFontContext();
    EXPECT_EQ(gEmbeddedFontMgr.getFontContext(), nullptr);
    EXPECT_EQ(g_calls, std::vector<std::string>({"create", "delete 0"}));
    // Nothing more to release.
    gEmbeddedFontMgr.releaseFontContext();
    EXPECT_EQ(g_calls.size(), 2u);
}

TEST_F(FontContextTest, AKilledContextIsForgottenWithoutTheEngine)
{
    librariesRunning();
    gEmbeddedFontMgr.createFontContext();
    gEmbeddedFontMgr.KillFontContext();
    EXPECT_EQ(gEmbeddedFontMgr.getFontContext(), nullptr);
    // With the pointer already null the delete call is skipped, so the journal stays at "create".
    gEmbeddedFontMgr.releaseFontContext();
    EXPECT_EQ(g_calls, std::vector<std::string>({"create"}));
}

TEST_F(FontContextTest, AnUnknownURLHasNoFont)
{
    // Only the address of this integer is used, as a font pointer the manager cannot know. The
    // lookup compares pointers and never reads through this one.
    int notOurs = 0;
    EXPECT_EQ(gEmbeddedFontMgr.acquireFont(XPString("http://example.com/font.otf")), nullptr);
    // A font it does not hold is left alone.
    gEmbeddedFontMgr.releaseFont(reinterpret_cast<WynFontDict*>(&notOurs));
    gEmbeddedFontMgr.purgeUnreferencedFonts();
    EXPECT_TRUE(g_calls.empty());
}

} // namespace
