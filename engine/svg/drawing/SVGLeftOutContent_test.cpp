// What a walk of a document left out reaches its host once per kind, at
// the end of the walk and only then, each walk with its own kinds.
#include "SVGLeftOutContent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingSVGContext.h"

namespace {

using Kind = SVGLeftOutContent::Kind;

std::string textOf(Kind kind)
{
    const std::string text = SVGLeftOutContent::text(kind);
    return text.substr(text.find('=') + 1);
}

TEST(SVGLeftOutContent, EachKindIsToldOncePerScopeWhenItEnds)
{
    svgtest::RecordingSVGContext outerHost;
    svgtest::RecordingSVGContext innerHost;
    // Outside a scope a note goes nowhere.
    SVGLeftOutContent::note(SVGLeftOutContent::kDeepNesting);
    {
        const SVGLeftOutContent::Scope outer(&outerHost);
        for (int i = 0; i < 1000; ++i)
            SVGLeftOutContent::note(SVGLeftOutContent::kUseInstances);
        {
            // An embedded document's drawing: its kinds are its own.
            const SVGLeftOutContent::Scope inner(&innerHost);
            SVGLeftOutContent::note(SVGLeftOutContent::kDeepMasks);
        }
        ASSERT_EQ(innerHost.statusTexts(),
                  std::vector<std::string>{textOf(SVGLeftOutContent::kDeepMasks)});
        SVGLeftOutContent::note(SVGLeftOutContent::kDeepNesting);
        EXPECT_TRUE(outerHost.statuses.empty());
    }
    ASSERT_EQ(outerHost.statuses.size(), 2u);
    EXPECT_EQ(outerHost.statuses[0].text, textOf(SVGLeftOutContent::kDeepNesting));
    EXPECT_EQ(outerHost.statuses[1].text, textOf(SVGLeftOutContent::kUseInstances));
    for (const auto& status : outerHost.statuses)
        EXPECT_EQ(status.priority, SVGLeftOutContent::kStatusPriority);

    // A layout tells no one; the drawing after it tells what both left
    // out, each kind once.
    outerHost.statuses.clear();
    unsigned laidOut = 0;
    {
        const SVGLeftOutContent::Scope layout(nullptr);
        SVGLeftOutContent::note(SVGLeftOutContent::kDeepInstances);
        SVGLeftOutContent::note(SVGLeftOutContent::kUseInstances);
        laidOut = layout.kinds();
    }
    {
        const SVGLeftOutContent::Scope drawing(&outerHost, laidOut);
        SVGLeftOutContent::note(SVGLeftOutContent::kUseInstances);
    }
    EXPECT_EQ(outerHost.statusTexts(),
              (std::vector<std::string>{textOf(SVGLeftOutContent::kDeepInstances),
                                        textOf(SVGLeftOutContent::kUseInstances)}));

    // The next drawing starts clean.
    {
        const SVGLeftOutContent::Scope next(&outerHost);
    }
    EXPECT_EQ(outerHost.statuses.size(), 2u);
}

TEST(SVGLeftOutContent, EveryKindSaysWhatIsLeftOut)
{
    for (int kind = 0; kind < SVGLeftOutContent::kKindCount; ++kind)
        EXPECT_NE(textOf(Kind(kind)).find("not drawn"), std::string::npos) << kind;
}

} // namespace
