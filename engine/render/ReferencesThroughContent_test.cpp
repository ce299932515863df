// Every kind of reference that reaches further content (mask, clip path,
// pattern, marker, use) crossed with every other: cycles of one, two and
// three references, and chains and cycles 10,000 references long, drawn as
// whole documents. Each drawing ends after a bounded amount of work: a
// cycle is cut where it comes back to a reference already being drawn,
// and a chain where it nests deeper than drawing goes.
#include <sstream>
#include <string>
#include <vector>

#include "DrawingLayerTestSupport.h"
#include "SVGDescentGuard.h"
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

const char kSquare[] = "d='M0 0H100V100H0Z'";

// One kind of reference: the element that names a target with it, and the
// target holding its content.
struct ReferenceKind {
    const char* name;
    std::string (*referrer)(const std::string& id);
    std::string (*target)(const std::string& id, const std::string& content);
};

const ReferenceKind kKinds[] = {
    {"mask",
     [](const std::string& id) {
         return std::string("<path ") + kSquare + " fill='white' mask='url(#" + id + ")'/>";
     },
     [](const std::string& id, const std::string& content) {
         return "<mask id='" + id + "' maskUnits='userSpaceOnUse' x='0' y='0' width='100' "
                "height='100'>" + content + "</mask>";
     }},
    {"clip path",
     [](const std::string& id) {
         return std::string("<path ") + kSquare + " fill='red' clip-path='url(#" + id + ")'/>";
     },
     [](const std::string& id, const std::string& content) {
         return "<clipPath id='" + id + "'>" + content + "</clipPath>";
     }},
    {"pattern",
     [](const std::string& id) {
         return std::string("<path ") + kSquare + " fill='url(#" + id + ")'/>";
     },
     [](const std::string& id, const std::string& content) {
         return "<pattern id='" + id + "' patternUnits='userSpaceOnUse' width='100' "
                "height='100'>" + content + "</pattern>";
     }},
    {"marker",
     [](const std::string& id) {
         return std::string("<path ") + kSquare + " fill='red' marker-start='url(#" + id + ")'/>";
     },
     [](const std::string& id, const std::string& content) {
         return "<marker id='" + id + "' markerUnits='userSpaceOnUse' markerWidth='100' "
                "markerHeight='100'>" + content + "</marker>";
     }},
    {"use",
     [](const std::string& id) { return "<use xlink:href='#" + id + "'/>"; },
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
            content = kKinds[kinds[i + 1]].referrer("r" + std::to_string(i + 1));
        else if (cycle)
            content = kKinds[kinds[0]].referrer("r0");
        else
            content = std::string("<path ") + kSquare + " fill='white'/>";
        body << kKinds[kinds[i]].target("r" + std::to_string(i), content);
    }
    body << "</defs>" << kKinds[kinds[0]].referrer("r0");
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
        EXPECT_TRUE(m_shapes.load(document(kinds, cycle)));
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

} // namespace
