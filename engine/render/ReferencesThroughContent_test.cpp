// Every kind of reference that reaches further content (mask, clip path,
// pattern, marker, use) crossed with every other: cycles of one, two and
// three references, chains and cycles 10,000 references long, and
// references that fan out (each level's content naming the level below
// twice), drawn as whole documents. Each drawing ends after a bounded
// amount of work: a cycle is cut where it comes back to a reference
// already being drawn, a chain where it nests deeper than drawing goes,
// and a fan-out where the walk's budget of expansions is spent.
#include <sstream>
#include <string>
#include <vector>

#include "DrawingLayerTestSupport.h"
#include "SVGDescentGuard.h"
#include "SVGDrawDocument.h"
#include "SVGDrawPathElement.h"
#include "ShapeTestSupport.h"

namespace {

// A path that counts how often it is drawn or adds itself to a clip:
// the work a document's references make.
class CountingPath : public SVGDrawPathElement {
public:
    static inline int s_visits = 0;
    using SVGDrawPathElement::SVGDrawPathElement;
    CountingPath(const CountingPath& other) = default;
    XPNode* cloneNodeShallow() const override { return new CountingPath(*this); }
    void draw(SVGPort* port, ValuesBlockSelector block) override
    {
        ++s_visits;
        SVGDrawPathElement::draw(port, block);
    }
    bool clip(SVGPort* port, ValuesBlockSelector block) override
    {
        ++s_visits;
        return SVGDrawPathElement::clip(port, block);
    }
};

const char kSquare[] = "M0 0H100V100H0Z";
// The two halves of the square, which a fan-out draws its level below in:
// a pattern fills each with the part of its tile that it shows, drawn
// afresh, where the whole square would reuse one tile.
const char kLeftHalf[] = "M0 0H50V100H0Z";
const char kRightHalf[] = "M50 0H100V100H50Z";

// One kind of reference: the element that names a target with it (a path
// with the data given, or a use), and the target holding its content.
struct ReferenceKind {
    const char* name;
    std::string (*referrer)(const std::string& id, const std::string& d);
    std::string (*target)(const std::string& id, const std::string& content);
};

const ReferenceKind kKinds[] = {
    {"mask",
     [](const std::string& id, const std::string& d) {
         return "<path d='" + d + "' fill='white' mask='url(#" + id + ")'/>";
     },
     [](const std::string& id, const std::string& content) {
         return "<mask id='" + id + "' maskUnits='userSpaceOnUse' x='0' y='0' width='100' "
                "height='100'>" + content + "</mask>";
     }},
    {"clip path",
     [](const std::string& id, const std::string& d) {
         return "<path d='" + d + "' fill='red' clip-path='url(#" + id + ")'/>";
     },
     [](const std::string& id, const std::string& content) {
         return "<clipPath id='" + id + "'>" + content + "</clipPath>";
     }},
    {"pattern",
     [](const std::string& id, const std::string& d) {
         return "<path d='" + d + "' fill='url(#" + id + ")'/>";
     },
     [](const std::string& id, const std::string& content) {
         return "<pattern id='" + id + "' patternUnits='userSpaceOnUse' width='100' "
                "height='100'>" + content + "</pattern>";
     }},
    {"marker",
     [](const std::string& id, const std::string& d) {
         return "<path d='" + d + "' fill='red' marker-start='url(#" + id + ")'/>";
     },
     [](const std::string& id, const std::string& content) {
         return "<marker id='" + id + "' markerUnits='userSpaceOnUse' markerWidth='100' "
                "markerHeight='100'>" + content + "</marker>";
     }},
    {"use",
     [](const std::string& id, const std::string&) {
         return "<use xlink:href='#" + id + "'/>";
     },
     [](const std::string& id, const std::string& content) {
         return "<g id='" + id + "'>" + content + "</g>";
     }},
    // Filters join here once their primitives draw content of their own
    // (feImage naming an element).
};
const int kKindCount = sizeof kKinds / sizeof kKinds[0];
const int kClipPath = 1;

// Targets r0, r1, ... of the kinds in order, each one's content naming
// the next; the last names r0 again when `cycle`, else holds a plain
// path. The document draws a reference to r0.
std::string document(const std::vector<int>& kinds, bool cycle)
{
    std::ostringstream body;
    body << "<defs>";
    const size_t count = kinds.size();
    for (size_t i = 0; i < count; ++i) {
        std::string content;
        if (i + 1 < count)
            content = kKinds[kinds[i + 1]].referrer("r" + std::to_string(i + 1), kSquare);
        else if (cycle)
            content = kKinds[kinds[0]].referrer("r0", kSquare);
        else
            content = std::string("<path d='") + kSquare + "' fill='white'/>";
        body << kKinds[kinds[i]].target("r" + std::to_string(i), content);
    }
    body << "</defs>" << kKinds[kinds[0]].referrer("r0", kSquare);
    return body.str();
}

// Targets f0 to f`levels`-1 of one kind, each one's content naming the
// one below it twice (in the two halves of the square), f0 holding a plain
// path; the document draws a reference to the top one: two to the power
// of `levels` expansions unless a budget stops them.
std::string fanOut(int kind, int levels)
{
    std::ostringstream body;
    body << "<defs>";
    for (int i = 0; i < levels; ++i) {
        const std::string below = "f" + std::to_string(i - 1);
        const std::string content = i == 0
            ? std::string("<path d='") + kSquare + "' fill='white'/>"
            : kKinds[kind].referrer(below, kLeftHalf) + kKinds[kind].referrer(below, kRightHalf);
        body << kKinds[kind].target("f" + std::to_string(i), content);
    }
    body << "</defs>" << kKinds[kind].referrer("f" + std::to_string(levels - 1), kSquare);
    return body.str();
}

std::string nameOf(const std::vector<int>& kinds, bool cycle)
{
    std::string name = cycle ? "cycle:" : "chain:";
    if (kinds.size() > 3)
        return name + std::to_string(kinds.size()) + " starting with " + kKinds[kinds[0]].name;
    for (int kind : kinds)
        name += std::string(" ") + kKinds[kind].name;
    return name;
}

class ReferencesThroughContent : public rendertest::ShapePortTest {
protected:
    void SetUp() override
    {
        ShapePortTest::SetUp();
        rendertest::installDrawingLayer();
        SVGRegisterElementMaker(SVGElementClassId::SVGDrawPathElement,
                                [](const SVGElementArguments& arguments) -> SVGElementImpl* {
                                    return new CountingPath(arguments);
                                });
        m_shapes.context.viewRect = SVGRectangle{0, 0, 100, 100};
    }

    // Lays the document out and draws it: the paths visited.
    int visitsToDraw(const std::vector<int>& kinds, bool cycle)
    {
        return visitsToDraw(document(kinds, cycle));
    }
    int visitsToDraw(const std::string& text, int expansionLimit = SVGDrawDocument::kMaxExpansions)
    {
        EXPECT_TRUE(m_shapes.load(text));
        m_shapes.document->setExpansionLimit(expansionLimit);
        CountingPath::s_visits = 0;
        m_shapes.document->doLayout(m_port, nullptr, kAnimatedValues, 3);
        m_shapes.document->draw(m_port, kAnimatedValues);
        return CountingPath::s_visits;
    }
};

TEST_F(ReferencesThroughContent, CyclesAreCutWhereTheyComeBack)
{
    std::vector<std::vector<int>> cycles;
    for (int a = 0; a < kKindCount; ++a) {
        cycles.push_back({a});
        for (int b = 0; b < kKindCount; ++b) {
            cycles.push_back({a, b});
            for (int c = 0; c < kKindCount; ++c)
                cycles.push_back({a, b, c});
        }
    }
    for (const std::vector<int>& kinds : cycles) {
        SCOPED_TRACE(nameOf(kinds, true));
        // The document's reference and each target's content once, and
        // the cut reference again: a few times around, never down to the
        // nesting limit.
        EXPECT_LE(visitsToDraw(kinds, true), 4 * int(kinds.size() + 1));
    }
}

TEST_F(ReferencesThroughContent, LongChainsAndCyclesStopAtTheNestingLimit)
{
    const int length = 10000;
    std::vector<std::vector<int>> runs;
    for (int kind = 0; kind < kKindCount; ++kind)
        runs.push_back(std::vector<int>(length, kind));
    // A clip path's content only clips, so nothing but a clip path follows
    // one in a chain: the mixed chain takes the other kinds in turn.
    std::vector<int> others;
    for (int kind = 0; kind < kKindCount; ++kind) {
        if (kind != kClipPath)
            others.push_back(kind);
    }
    std::vector<int> mixed(length);
    for (int i = 0; i < length; ++i)
        mixed[i] = others[i % others.size()];
    runs.push_back(mixed);
    for (const std::vector<int>& kinds : runs) {
        SCOPED_TRACE(nameOf(kinds, false));
        // Each level draws a path at most, and the levels end at the
        // nesting limit, far short of the chain's end.
        EXPECT_LE(visitsToDraw(kinds, false), 2 * (SVGDescentGuard::kMaxDepth + 1));
    }
    // Closed on itself, the long mixed chain ends the same way.
    SCOPED_TRACE(nameOf(mixed, true));
    EXPECT_LE(visitsToDraw(mixed, true), 2 * (SVGDescentGuard::kMaxDepth + 1));
}

TEST_F(ReferencesThroughContent, FanOutsStopAtTheBudgetOfExpansions)
{
    // Two to the 24th expansions of each kind, where the walk's budget
    // allows a thousand. A pattern's tile, kept for the drawing, is drawn
    // once however often the level above paints with it.
    const int levels = 24;
    const int limit = 1000;
    for (int kind = 0; kind < kKindCount; ++kind) {
        SCOPED_TRACE(kKinds[kind].name);
        // The layout and the drawing each expand at most the budget, each
        // expansion visiting two paths, besides the document's own path. A
        // mask, which makes an image, spends ten expansions.
        const int expansions = std::string(kKinds[kind].name) == "mask" ? limit / 10 : limit;
        EXPECT_LE(visitsToDraw(fanOut(kind, levels), limit), 2 * (2 * expansions + 1));
    }
}

} // namespace
