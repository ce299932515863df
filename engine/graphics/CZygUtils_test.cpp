// Gradient objects through the utilities, over our own libZyg: what is set
// reads back exactly, colour stops hand out counted colour spaces, and
// counting and stale gradients behave.
#include "CZygFactories.h"
#include "CZygUtils.h"
#include "GraphicsTestSupport.h"

namespace {

using graphicstest::StartedZygTest;

// The order in both halves matters: the colour space is made after the base has started the
// graphics manager, because a factory answers null without it, and it is dropped before the base
// shuts down. A derived fixture or a new member holding a graphics object has to follow the same
// order.
class CZygUtilsTest : public StartedZygTest {
protected:
    void SetUp() override
    {
        StartedZygTest::SetUp();
        m_rgba = CZygColorSpace(CZygNewColorSpace::NewBaseColorSpace(kZygFamilyRGB, true, true));
        ASSERT_TRUE(m_rgba.isValid());
    }
    void TearDown() override
    {
        // Assigning an empty wrapper gives up the reference now. Left to the member's destructor
        // it would go only after TearDown has returned, when the base class has already finished.
        m_rgba = CZygColorSpace();
        StartedZygTest::TearDown();
    }

    CZygColorSpace m_rgba;
};

TEST_F(CZygUtilsTest, AColorStopReadsBackExactly)
{
    // Three stops have the indices 0 to 2, so the stop set below is the last one; stops 0 and 1
    // stay unset.
    ZygGradient* gradient = CZygUtils::ZygGradientNew(1, 3, 5);
    ASSERT_NE(gradient, nullptr);
    const float components[] = {0.5f, 1, 0, 0};
    ASSERT_TRUE(CZygUtils::ZygGradientSetColorStop(gradient, 2, 0.75f, 0.5f, m_rgba, components));

    ZygGradientType type = 0;
    unsigned short count = 0;
    ZygExtendType extend = 0;
    ASSERT_TRUE(CZygUtils::ZygGradientGetInfo(gradient, &type, &count, &extend));
    EXPECT_EQ(type, 1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(extend, 5);

    float offset = 0, midpoint = 0;
    float back[4] = {};
    CZygColorSpace space;
    ASSERT_TRUE(CZygUtils::ZygGradientGetColorStop(gradient, 2, &offset, &midpoint, space, back));
    // The offsets and components used here (0.75, 0.5, 1, 0) have exact binary values, so
    // comparing floats for equality is sound.
    EXPECT_EQ(offset, 0.75f);
    EXPECT_EQ(midpoint, 0.5f);
    EXPECT_EQ(std::vector<float>(back, back + 4), std::vector<float>(components, components + 4));
    // The caller's wrapper holds the stop's colour space with a reference of
    // its own: the caller's, the stop's and the wrapper's.
    ASSERT_EQ(space.getObject(), m_rgba.getObject());
    EXPECT_NE(space.getMethods(), nullptr);
    EXPECT_EQ(referencesOf(space.getObject()), 3);

    EXPECT_TRUE(CZygUtils::ZygGradientRelease(gradient));
    // Releasing the last reference to the gradient gives up its stop's reference too: 3 becomes 2,
    // those of m_rgba and space.
    EXPECT_EQ(referencesOf(space.getObject()), 2);
}

TEST_F(CZygUtilsTest, AStopThatCannotBeReadLeavesTheWrapperAlone)
{
    ZygGradient* gradient = CZygUtils::ZygGradientNew(kZygGradientAxial, 2, kZygExtendPad);
    ASSERT_NE(gradient, nullptr);
    const float components[] = {1, 0, 0, 1};
    EXPECT_FALSE(CZygUtils::ZygGradientSetColorStop(gradient, 2, 0, 0.5f, m_rgba, components));  // past the end
    // Index 0 is in range here, so the refusal comes from the empty colour space.
    EXPECT_FALSE(CZygUtils::ZygGradientSetColorStop(gradient, 0, 0, 0.5f, CZygColorSpace(), components));

    // The wrapper starts out holding a colour space and the offset a 7, so a failed read that
    // cleared or overwrote either would show.
    CZygColorSpace space = m_rgba;
    float offset = 7;
    EXPECT_FALSE(CZygUtils::ZygGradientGetColorStop(gradient, 0, &offset, nullptr, space, nullptr));  // never set
    // Index 9 lies past the two stops, a different failure from stop 0, which exists but has no
    // colour.
    EXPECT_FALSE(CZygUtils::ZygGradientGetColorStop(gradient, 9, &offset, nullptr, space, nullptr));
    EXPECT_EQ(space.getObject(), m_rgba.getObject());
    EXPECT_EQ(offset, 7);
    EXPECT_TRUE(CZygUtils::ZygGradientRelease(gradient));
}

TEST_F(CZygUtilsTest, GradientsAreCountedAndAReleasedOneIsRefused)
{
    ZygGradient* gradient = CZygUtils::ZygGradientNew(kZygGradientAxial, 2, kZygExtendPad);
    ASSERT_NE(gradient, nullptr);
    EXPECT_TRUE(CZygUtils::ZygGradientAddRef(gradient));
    // The count goes from 1 to 2 with AddRef and back to 1 here, so the gradient still answers on
    // the next line; the release after that takes it to 0.
    EXPECT_TRUE(CZygUtils::ZygGradientRelease(gradient));
    // With null for each output the call just tells whether the gradient is still known.
    EXPECT_TRUE(CZygUtils::ZygGradientGetInfo(gradient, nullptr, nullptr, nullptr));
    EXPECT_TRUE(CZygUtils::ZygGradientRelease(gradient));
    // Gone: the graphics manager refuses it rather than touching freed memory.
    EXPECT_FALSE(CZygUtils::ZygGradientGetInfo(gradient, nullptr, nullptr, nullptr));
    EXPECT_FALSE(CZygUtils::ZygGradientRelease(gradient));

    // Each of these two calls has one bad argument, the type 7 or the extend 9, with the others as
    // in the valid call above.
    EXPECT_EQ(CZygUtils::ZygGradientNew(7, 2, kZygExtendPad), nullptr);
    EXPECT_EQ(CZygUtils::ZygGradientNew(kZygGradientAxial, 2, 9), nullptr);
}

TEST_F(CZygUtilsTest, AGradientServerCopiesItsStopsAndAStopKeepsItsColorSpace)
{
    ZygGradient* gradient = CZygUtils::ZygGradientNew(kZygGradientAxial, 1, kZygExtendPad);
    const float components[] = {1, 0, 0, 1};
    {
        // The wrapper ends with this block, which leaves the stop as the holder that keeps the
        // colour space alive.
        const CZygColorSpace space(CZygNewColorSpace::NewBaseColorSpace(kZygFamilyRGB, true, true));
        ASSERT_TRUE(CZygUtils::ZygGradientSetColorStop(gradient, 0, 0, 0.5f, space, components));
    }
    // The stop's reference keeps its colour space.
    CZygColorSpace space;
    EXPECT_TRUE(CZygUtils::ZygGradientGetColorStop(gradient, 0, nullptr, nullptr, space, nullptr));
    EXPECT_TRUE(space.isValid());
    const _t_VLMMatrix identity = {1, 0, 0, 1, 0, 0};
    const CZygPaint server(CZygNewPaint::NewGradientServer(gradient, &identity, 0, 0, 1, 0, 0, 0, 0, true));
    ASSERT_TRUE(server.isValid());
    // The server holds a copy of the stops, not the gradient: the last
    // release deletes it.
    EXPECT_TRUE(CZygUtils::ZygGradientRelease(gradient));
    EXPECT_FALSE(CZygUtils::ZygGradientGetInfo(gradient, nullptr, nullptr, nullptr));
}

TEST_F(CZygUtilsTest, RunOperationsAnswerUnavailableUntilPortsDraw)
{
    EXPECT_EQ(CZygUtils::UnionRuns(nullptr, nullptr), nullptr);
    EXPECT_EQ(CZygUtils::GetRunSize(nullptr), 0u);
    CZygUtils::ReleaseRun(nullptr);
    // Null and 0 are also what an unbound interface answers. The table being there shows that the
    // calls above did reach the library.
    EXPECT_NE(CZygUtils::fProcs, nullptr);
}

} // namespace
