// The one budget of pixels a drawing's transparency groups, intermediate
// images, masks and pattern tiles share: what it refuses is drawn without
// pixels of its own or left out, the host is told so, and the bytes held
// never pass it.
#include <dlfcn.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "DrawingLayerTestSupport.h"
#include "MakerEntryPoints.h"
#include "SVGLeftOutContent.h"
#include "ShapeTestSupport.h"
#include "XPAllocationTally.h"

namespace {

using rendertest::near;
using rendertest::Rgba;

const Rgba kWhite = {255, 255, 255, 255};
const Rgba kRed = {255, 0, 0, 255};

// What a group that starts from its backdrop takes over the 100 x 100
// port: four bytes a pixel and one of its own alpha.
const uint64_t kGroupBytes = 100 * 100 * 5;
// A pattern tile over the same pixels.
const uint64_t kTileBytes = 100 * 100 * 4;
// A luminance mask over them, a byte a pixel.
const uint64_t kMaskBytes = 100 * 100;

// The most the engine's allocator and the binder (libZyg's pixels come from
// it) held at once while the work ran, above what they held before: the sum
// of their two peaks, never less than the peak of the sum. Null when the
// binder's tally cannot be found.
template <class Work>
std::optional<uint64_t> mostHeldDuring(Work work)
{
    using BinderTally = void (*)(uint64_t*, uint64_t*, int32_t);
    static const BinderTally binderTally = [] {
        const std::string path = std::string(MAKER_TEST_ROOT) + "zyg/" + MAKER_BRIX_LIBRARY;
        void* brix = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        const auto found = brix ? reinterpret_cast<BinderTally>(dlsym(brix, "BrixMemoryTally")) : nullptr;
        if (brix)
            dlclose(brix);
        return found;
    }();
    if (!binderTally)
        return std::nullopt;
    uint64_t binderBefore = 0;
    binderTally(&binderBefore, nullptr, 1);
    svgRestartAllocationPeak();
    const long long engineBefore = svgAllocationTally().heldBytes;
    work();
    uint64_t binderPeak = 0;
    binderTally(nullptr, &binderPeak, 0);
    const long long enginePeak = svgAllocationTally().peakHeldBytes;
    return (binderPeak - binderBefore) + uint64_t(std::max(0LL, enginePeak - engineBefore));
}

class ImageBudget : public rendertest::ShapePortTest {
protected:
    void SetUp() override
    {
        ShapePortTest::SetUp();
        rendertest::installDrawingLayer();
        m_shapes.context.viewRect = SVGRectangle{0, 0, 100, 100};
    }

    SVGImageBudget& budget() { return m_port->imageBudget(); }

    void drawDocument(const std::string& body)
    {
        ASSERT_TRUE(m_shapes.load(body));
        m_shapes.context.statuses.clear();
        m_shapes.document->doLayout(m_port, nullptr, kAnimatedValues, 3);
        m_shapes.document->draw(m_port, kAnimatedValues);
    }

    // What the host was told: the budget's one line, or nothing.
    std::vector<std::string> told() const { return m_shapes.context.statusTexts(); }
    static std::vector<std::string> budgetLine()
    {
        const std::string text = SVGLeftOutContent::text(SVGLeftOutContent::kImageBudget);
        return {text.substr(text.find('=') + 1)};
    }

    // Levels of g, each opened with the text given (the start tag and
    // what comes before the next level), around the content.
    static std::string nested(int depth, const std::string& level, const std::string& content)
    {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += level;
        text += content;
        for (int i = 0; i < depth; ++i)
            text += "</g>";
        return text;
    }
    // Each level holds an empty group beside the next, so that no level
    // can hand its opacity down to a one child instead of taking pixels.
    static std::string nestedGroups(int depth, const std::string& content)
    {
        return nested(depth, "<g opacity='.99'><g/>", content);
    }
};

TEST_F(ImageBudget, GroupsPastTheBudgetDrawWithoutPixelsOfTheirOwn)
{
    budget().setLimit(10 * kGroupBytes);
    drawDocument(nestedGroups(40, "<rect width='100' height='100'/>"));
    EXPECT_EQ(m_recorder->count("StartTransparencyGroup"), 40);
    EXPECT_EQ(budget().peakBytes(), 10 * kGroupBytes);
    EXPECT_EQ(budget().refusals(), 30u);
    EXPECT_EQ(budget().liveBytes(), 0u);
    // The ten outer groups still fade the rect: black at 0.99 to the tenth
    // (0.904) over white. The host hears of the thirty others once.
    EXPECT_TRUE(near(at(50, 50), {24, 24, 24, 255}, 2));
    EXPECT_EQ(told(), budgetLine());

    // Within the budget nothing is told.
    budget().setLimit(40 * kGroupBytes);
    drawDocument(nestedGroups(40, "<rect width='100' height='100'/>"));
    EXPECT_TRUE(told().empty());
}

// A group whose one child is a group or a plain shape hands its opacity
// down instead of taking pixels of its own: 200 levels fade by 0.99 to the
// 200th (0.134) without a buffer, the rect folding it into its paint.
TEST_F(ImageBudget, NestedGroupsOfOneChildHandTheirOpacityDown)
{
    budget().setLimit(kGroupBytes);
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "<g opacity='.99'>";
    text += "<rect width='100' height='100'/>";
    for (int i = 0; i < 200; ++i)
        text += "</g>";
    drawDocument(text);
    EXPECT_EQ(m_recorder->count("StartTransparencyGroup"), 0);
    EXPECT_EQ(budget().refusals(), 0u);
    EXPECT_TRUE(near(at(50, 50), {221, 221, 221, 255}, 2));
    EXPECT_TRUE(told().empty());
}

// What cannot take the handed-down opacity into its own group fades inside
// one more; what is drawn for the child meanwhile (its mask's content)
// does not take it.
TEST_F(ImageBudget, HandedDownOpacityReachesOnlyTheChild)
{
    struct Case {
        const char* child;
        int groups;
    };
    for (const Case& c : {Case{"<g enable-background='new'><rect width='100' height='100'/></g>", 2},
                          // The mask's group alone: the child hands the
                          // opacity on to its rect.
                          Case{"<g mask='url(#m)'><rect width='100' height='100'/></g>", 1},
                          Case{"<g><rect width='100' height='100'/></g>", 0},
                          // A rect folds it into its one paint, or into the
                          // group its fill and stroke need anyway.
                          Case{"<rect width='100' height='100'/>", 0},
                          Case{"<rect x='5' y='5' width='90' height='90' stroke='black' stroke-width='10'/>", 1},
                          // Paths, lines and polys without markers take it
                          // as the rect does.
                          Case{"<path d='M0 0H100V100H0z'/>", 0},
                          Case{"<polygon points='0 0 100 0 100 100 0 100'/>", 0},
                          Case{"<polyline points='0 0 100 0 100 100 0 100'/>", 0},
                          Case{"<line x1='0' y1='50' x2='100' y2='50' fill='none' stroke='black' stroke-width='100'/>", 0},
                          // Markers are drawn after the shape's paint, so the
                          // group that fades them too stays.
                          Case{"<path d='M0 0H100V100H0z' marker-start='url(#k)'/>", 1},
                          Case{"<path d='M0 0H100V100H0z' style='marker-end:url(#k)'/>", 1}}) {
        SCOPED_TRACE(c.child);
        m_pixels.setAll({255, 255, 255, 255});
        m_recorder->forget();
        drawDocument(std::string("<mask id='m'><g><rect width='100' height='100' fill='white'/></g></mask>"
                                 "<marker id='k' markerUnits='userSpaceOnUse' markerWidth='200' markerHeight='200'>"
                                 "<rect x='60' y='60' width='10' height='10'/></marker><g opacity='.5'>")
                     + c.child + "</g>");
        EXPECT_EQ(m_recorder->count("StartTransparencyGroup"), c.groups);
        EXPECT_TRUE(near(at(50, 50), {128, 128, 128, 255}, 2));
        // A marker's rect over the shape is faded with it, not darker.
        EXPECT_TRUE(near(at(65, 65), {128, 128, 128, 255}, 2));
    }
}

TEST_F(ImageBudget, IntermediateImagesAndTilesTakeFromTheSameBudget)
{
    // A mask's image over the port, inside two groups (the empty groups
    // beside their contents keep them from handing their opacity down):
    // the second group leaves no room for it, and what it masks is left out.
    const std::string masked =
        "<mask id='m'><rect width='100' height='100' fill='white'/></mask>"
        "<g opacity='.5'><g/><g opacity='.5'><g/><rect width='100' height='100' fill='red' "
        "mask='url(#m)'/></g></g>";
    budget().setLimit(2 * kGroupBytes);
    drawDocument(masked);
    EXPECT_LE(budget().peakBytes(), budget().limit());
    EXPECT_GE(budget().refusals(), 1u);
    EXPECT_EQ(budget().liveBytes(), 0u);
    EXPECT_EQ(at(50, 50), kWhite);
    EXPECT_EQ(told(), budgetLine());

    // Room for all of it: the mask's image, then the luminance mask made
    // from it and the group the element composites through with it, beside
    // the two.
    m_pixels.setAll({255, 255, 255, 255});
    SVGImageBudget roomy;
    budget() = roomy;
    budget().setLimit(100 * kGroupBytes);
    drawDocument(masked);
    EXPECT_EQ(budget().refusals(), 0u);
    EXPECT_EQ(budget().peakBytes(), 3 * kGroupBytes + kMaskBytes);
    EXPECT_EQ(budget().liveBytes(), 0u);
    EXPECT_TRUE(near(at(50, 50), {255, 191, 191, 255}, 2));

    // Twenty masks, each one's content masked by the one before: every
    // level's images take from the budget too.
    std::ostringstream chain;
    chain << "<mask id='m0'><rect width='100' height='100' fill='white'/></mask>";
    for (int i = 1; i < 20; ++i)
        chain << "<mask id='m" << i << "'><rect width='100' height='100' fill='white' "
              << "mask='url(#m" << i - 1 << ")'/></mask>";
    chain << "<rect width='100' height='100' fill='red' mask='url(#m19)'/>";
    m_pixels.setAll({255, 255, 255, 255});
    budget() = roomy;
    budget().setLimit(5 * kGroupBytes);
    drawDocument(chain.str());
    EXPECT_LE(budget().peakBytes(), budget().limit());
    EXPECT_GE(budget().refusals(), 1u);
    EXPECT_EQ(budget().liveBytes(), 0u);
    EXPECT_EQ(told(), budgetLine());
    budget() = roomy;
    drawDocument(chain.str());
    EXPECT_EQ(budget().refusals(), 0u);
    EXPECT_EQ(at(50, 50), kRed);

    // Six patterns, each filling its tile with the next: tiles past the
    // budget are left out, and what they paint with them.
    std::ostringstream nested;
    for (int i = 0; i < 6; ++i)
        nested << "<pattern id='p" << i << "' patternUnits='userSpaceOnUse' width='100' "
               << "height='100'><rect width='100' height='100' fill='url(#p" << i + 1
               << ")'/></pattern>";
    nested << "<pattern id='p6' patternUnits='userSpaceOnUse' width='100' height='100'>"
           << "<rect width='100' height='100' fill='red'/></pattern>"
           << "<rect width='100' height='100' fill='url(#p0)'/>";
    m_pixels.setAll({255, 255, 255, 255});
    budget() = roomy;
    budget().setLimit(3 * kTileBytes);
    drawDocument(nested.str());
    EXPECT_EQ(budget().peakBytes(), 3 * kTileBytes);
    EXPECT_GE(budget().refusals(), 1u);
    EXPECT_EQ(budget().liveBytes(), 0u);
    EXPECT_EQ(at(50, 50), kWhite);
    EXPECT_EQ(told(), budgetLine());

    // With room for all seven the picture is whole.
    budget() = roomy;
    drawDocument(nested.str());
    EXPECT_EQ(budget().refusals(), 0u);
    EXPECT_EQ(at(50, 50), kRed);
}

// However deep groups or masked elements nest, what the drawing holds at
// once, counted by the engine's allocator and the binder, stays within the
// budget and a few images of the view beside it: each level's pixels, and
// each masked element's mask, are taken from the budget, and what does not
// fit is drawn without them or left out, with one line.
TEST_F(ImageBudget, DeepNestsHoldTheBudgetAndAFewViewsWhateverTheirDepth)
{
    const uint64_t view = 100 * 100 * 4;
    const uint64_t limit = uint64_t(1) << 20;
    m_shapes.context.setPreferenceString(XPString("Cache"), XPString("MaxDrawingImageMB"), XPString("1"));
    const std::string rect = "<rect x='1' y='1' width='98' height='98' fill='blue'/>";
    struct Nest {
        const char* name;
        std::string open;
    };
    for (const Nest& nest : {Nest{"group opacity", "<g opacity='.99'>" + rect},
                             Nest{"masks", "<g mask='url(#m)'>" + rect}}) {
        for (int depth : {8, 80, 250}) {
            SCOPED_TRACE(std::string(nest.name) + " " + std::to_string(depth));
            ASSERT_TRUE(m_shapes.load("<mask id='m'><rect width='100' height='100' fill='white'/></mask>"
                                      + nested(depth, nest.open, "")));
            m_shapes.context.statuses.clear();
            m_shapes.document->doLayout(m_port, nullptr, kAnimatedValues, 3);
            budget() = SVGImageBudget();
            const std::optional<uint64_t> held =
                mostHeldDuring([&] { m_shapes.document->draw(m_port, kAnimatedValues); });
            ASSERT_TRUE(held.has_value());
            EXPECT_EQ(budget().limit(), limit);
            EXPECT_LE(budget().peakBytes(), limit);
            EXPECT_LE(*held, limit + 4 * view) << *held / double(view) << " views";
            EXPECT_EQ(budget().liveBytes(), 0u);
            // The shallow nest fits; the deeper ones are told of once.
            EXPECT_EQ(told(), depth == 8 ? std::vector<std::string>() : budgetLine());
        }
    }
}

// A group that only opens for an anti-aliased clip path (full opacity,
// normal blending, no mask, nothing knocked out) is drawn straight into
// what lies under it and takes nothing from the budget, however deep such
// groups nest; one around a masked element composites through the mask and
// takes its pixels.
TEST_F(ImageBudget, GroupsDrawnThroughTakeNothing)
{
    budget().setLimit(kGroupBytes);
    drawDocument("<clipPath id='c'><circle cx='50' cy='50' r='50'/></clipPath>"
                 + nested(40, "<g clip-path='url(#c)'><rect width='100' height='100' fill='blue'/>",
                          "<rect width='100' height='100' fill='red'/>"));
    EXPECT_EQ(m_recorder->count("StartTransparencyGroup"), 40);
    EXPECT_EQ(budget().peakBytes(), 0u);
    EXPECT_TRUE(told().empty());
    EXPECT_EQ(at(50, 50), kRed);
    EXPECT_EQ(at(1, 1), kWhite);

    budget() = SVGImageBudget();
    drawDocument("<mask id='m'><rect width='100' height='100' fill='white'/></mask>"
                 "<rect width='100' height='100' fill='red' mask='url(#m)'/>");
    EXPECT_EQ(budget().peakBytes(), kGroupBytes + kMaskBytes);
    EXPECT_EQ(budget().liveBytes(), 0u);
}

// Without the preference a drawing holds at most 512 MiB of pixels beside
// its target's on any machine.
TEST_F(ImageBudget, TheDefaultBudgetIsNoShareOfTheMachine)
{
    EXPECT_EQ(SVGImageBudget().limit(), uint64_t(512) << 20);
    drawDocument("<g opacity='.5'><g/><rect width='100' height='100'/></g>");
    EXPECT_EQ(budget().limit(), uint64_t(512) << 20);
}

TEST_F(ImageBudget, KeptTilesMakeRoomForWhatTheDrawingNeedsNext)
{
    // Each pattern's tile is kept for the drawing; the group after them
    // needs their bytes back.
    budget().setLimit(kGroupBytes + kTileBytes);
    drawDocument("<pattern id='a' patternUnits='userSpaceOnUse' width='100' height='100'>"
                 "<rect width='50' height='50' fill='red'/></pattern>"
                 "<pattern id='b' patternUnits='userSpaceOnUse' width='100' height='100'>"
                 "<rect x='50' width='50' height='50' fill='red'/></pattern>"
                 "<rect width='100' height='100' fill='url(#a)'/>"
                 "<rect width='100' height='100' fill='url(#b)'/>"
                 "<g opacity='.5'><rect y='50' width='100' height='50' fill='red'/></g>");
    EXPECT_EQ(budget().refusals(), 0u);
    EXPECT_EQ(budget().liveBytes(), 0u);
    EXPECT_EQ(at(25, 25), kRed);
    EXPECT_EQ(at(75, 25), kRed);
    EXPECT_TRUE(near(at(50, 75), {255, 128, 128, 255}, 2));
}

} // namespace
