// Which still content the animation marks as sprites after parsing: runs
// of more than 50 candidates after their first element, closed by an
// animated or full-quality element or by leaving the animated element
// they lie in, and the picture drawn with sprites being the one drawn
// without them.
#include <gtest/gtest.h>

#include "AnimationTestSupport.h"
#include "SVGSpriteRecord.h"

using namespace animtest;

namespace {

const unsigned kRunFlags = SVGElementImpl::kSpriteRunMember | SVGElementImpl::kSpriteRunHead
    | SVGElementImpl::kSpriteRunEnd;

// `count` small rects drawn for speed, with ids prefix0, prefix1, ...
std::string stillRects(const char* prefix, int count, const char* extra = "")
{
    std::string rects;
    for (int i = 0; i < count; ++i) {
        rects += "<rect id='" + std::string(prefix) + std::to_string(i) + "' x='"
            + std::to_string(i % 10 * 10) + "' y='" + std::to_string(i / 10 * 10)
            + "' width='3' height='3' fill='blue' shape-rendering='optimizeSpeed' " + extra + "/>";
    }
    return rects;
}

const char* const kMovingRect = "<rect id='m' y='90' width='8' height='8' fill='red'>"
                                "<animate attributeName='x' from='0' to='90' dur='1s'/></rect>";

class AnimationSprites : public AnimationTest {
protected:
    unsigned runFlags(const std::string& id)
    {
        SVGElementImpl* element = byId(id.c_str());
        EXPECT_NE(element, nullptr) << id;
        return element ? element->getFlags() & kRunFlags : 0;
    }
    // The ids whose elements carry any run flag, with H for a run's head
    // and E for its end.
    std::string runOf(const char* prefix, int count)
    {
        std::string marks;
        for (int i = 0; i < count; ++i) {
            const unsigned flags = runFlags(prefix + std::to_string(i));
            if (!flags)
                continue;
            marks += prefix + std::to_string(i);
            if (flags & SVGElementImpl::kSpriteRunHead)
                marks += "H";
            if (flags & SVGElementImpl::kSpriteRunEnd)
                marks += "E";
            marks += " ";
        }
        return marks;
    }
    // Draws the document laid out at each time; the pixels after each.
    std::vector<std::vector<uint8_t>> framesAt(std::initializer_list<long> times)
    {
        std::vector<std::vector<uint8_t>> frames;
        for (long time : times) {
            animateAt(time);
            m_pixels.setAll({0xFF, 0xFF, 0xFF, 0xFF});
            document().doLayout(m_port, nullptr, kAnimatedValues, 2);
            document().draw(m_port, kAnimatedValues);
            frames.push_back(m_pixels.bytes());
        }
        return frames;
    }
};

TEST_F(AnimationSprites, ARunNeedsMoreThanFiftyCandidatesAfterItsFirstElement)
{
    struct Case {
        int count;
        const char* marks;
    };
    for (const Case& c : {Case {52, "a0H a1 "}, Case {51, ""}}) {
        start(stillRects("a", c.count) + kMovingRect);
        EXPECT_EQ(c.marks, runOf("a", 2)) << c.count;
        const unsigned last = runFlags("a" + std::to_string(c.count - 1));
        EXPECT_EQ(c.count == 52 ? SVGElementImpl::kSpriteRunMember | SVGElementImpl::kSpriteRunEnd
                                : 0u,
                  last)
            << c.count;
        // The animated rect closes the run and is no part of it.
        EXPECT_EQ(0u, runFlags("m"));
        EXPECT_TRUE(byId("m")->getFlags() & SVGElementImpl::kAnimationTarget);
        EXPECT_TRUE(document().getDrawDocumentElement()->getFlags()
                    & SVGElementImpl::kHasAnimatedContents);
    }
}

TEST_F(AnimationSprites, OnlyShapesDrawnForSpeedOutsideKnockoutGroupsJoinARun)
{
    struct Case {
        const char* between;
        bool oneRun;
    };
    // 30 candidates, the element between, 30 more: one run when the
    // element between is a candidate too; a full-quality shape or a
    // knockout group closes the first run (too short) and opens none.
    for (const Case& c : {Case {"<rect id='x' width='1' height='1' "
                                "shape-rendering='optimizeSpeed'/>",
                                true},
                          Case {"<rect id='x' width='1' height='1'/>", false},
                          Case {"<g id='x' shape-rendering='optimizeSpeed' "
                                "style='kelvo-knockout:true'/>",
                                false}}) {
        start(stillRects("a", 30) + c.between + stillRects("b", 30) + kMovingRect);
        EXPECT_EQ(c.oneRun ? SVGElementImpl::kSpriteRunMember | SVGElementImpl::kSpriteRunHead : 0u,
                  runFlags("a0"))
            << c.between;
        EXPECT_EQ(c.oneRun ? SVGElementImpl::kSpriteRunMember | SVGElementImpl::kSpriteRunEnd : 0u,
                  runFlags("b29"))
            << c.between;
        EXPECT_EQ(c.oneRun ? SVGElementImpl::kSpriteRunMember : 0u, runFlags("x")) << c.between;
    }
}

TEST_F(AnimationSprites, TheHostCanTurnSpritesOff)
{
    m_shapes.context.preferences[{"DebugPreferences", "EnableSprites"}] = "no";
    start(stillRects("a", 60) + kMovingRect);
    EXPECT_EQ("", runOf("a", 60));
    // The animation marks are set all the same.
    EXPECT_TRUE(byId("m")->getFlags() & SVGElementImpl::kAnimationTarget);
}

TEST_F(AnimationSprites, MarksOfAnEarlierPassGoWhenTheTargetsAreMarkedAgain)
{
    start("<rect id='m' width='8' height='8'><animate id='a' attributeName='x' to='90' "
          "dur='1s'/></rect>");
    ASSERT_TRUE(byId("m")->getFlags() & SVGElementImpl::kAnimationTarget);
    // A document without animation marks nothing, and an animation gone
    // takes its marks with it.
    SVGElementImpl* animate = byId("a");
    animate->getXPParentNode()->removeChild(animate);
    document().garbageCollect();
    document().onAfterParse(false);
    EXPECT_FALSE(byId("m")->getFlags() & SVGElementImpl::kAnimationTarget);
    EXPECT_FALSE(document().getDrawDocumentElement()->getFlags()
                 & SVGElementImpl::kHasAnimatedContents);
}

TEST_F(AnimationSprites, ARunInsideAnAnimatedElementEndsWhereTheWalkLeavesIt)
{
    // The group's opacity is animated; its still children form a run that
    // the first still rect after the group closes without opening another;
    // the second opens the next run.
    start("<g id='t'><set attributeName='opacity' to='0.5' begin='1s'/>" + stillRects("a", 55)
          + "</g>" + stillRects("b", 53));
    EXPECT_EQ(0u, runFlags("t"));
    EXPECT_EQ(SVGElementImpl::kSpriteRunMember | SVGElementImpl::kSpriteRunHead, runFlags("a0"));
    EXPECT_EQ(SVGElementImpl::kSpriteRunMember | SVGElementImpl::kSpriteRunEnd, runFlags("a54"));
    EXPECT_EQ(0u, runFlags("b0"));
    EXPECT_EQ(SVGElementImpl::kSpriteRunMember | SVGElementImpl::kSpriteRunHead, runFlags("b1"));
    EXPECT_EQ(SVGElementImpl::kSpriteRunMember | SVGElementImpl::kSpriteRunEnd, runFlags("b52"));
}

TEST_F(AnimationSprites, ARunClosedInsideASiblingEndsBeforeThatSibling)
{
    // The run from a0 counts the still group and its first children, and a
    // full-quality rect in the group closes it: the group is not all still
    // content, and the animated rect after it was never looked at, so
    // neither joins.
    start(stillRects("a", 30) + "<g id='g' shape-rendering='optimizeSpeed'>" + stillRects("c", 30)
          + "<rect id='x' width='1' height='1' shape-rendering='auto'/></g>" + kMovingRect
          + stillRects("d", 5));
    EXPECT_EQ(SVGElementImpl::kSpriteRunMember | SVGElementImpl::kSpriteRunHead, runFlags("a0"));
    EXPECT_EQ(SVGElementImpl::kSpriteRunMember | SVGElementImpl::kSpriteRunEnd, runFlags("a29"));
    EXPECT_EQ(0u, runFlags("g"));
    EXPECT_EQ(0u, runFlags("m"));
    EXPECT_EQ("", runOf("d", 5));
}

TEST_F(AnimationSprites, ThePictureWithSpritesIsThePictureWithout)
{
    const std::string body = stillRects("a", 60) + kMovingRect;
    start(body);
    ASSERT_TRUE(runFlags("a0") & SVGElementImpl::kSpriteRunHead);
    const auto withSprites = framesAt({0, 400, 800});
    // The run was drawn from its picture.
    EXPECT_NE(byId("a0")->getSpriteRecord(), nullptr);

    m_shapes.context.preferences[{"DebugPreferences", "EnableSprites"}] = "no";
    start(body);
    ASSERT_EQ(0u, runFlags("a0"));
    const auto without = framesAt({0, 400, 800});
    ASSERT_EQ(withSprites.size(), without.size());
    for (size_t i = 0; i < without.size(); ++i)
        EXPECT_TRUE(withSprites[i] == without[i]) << "frame " << i;
    // The moving rect did move.
    EXPECT_FALSE(without[0] == without[2]);
}

} // namespace
