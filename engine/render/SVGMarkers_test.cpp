// Markers on paths: where the walk places them and which way they turn,
// the markers drawn at vertices, scaling by the stroke width, cycles
// between markers and long chains of them.
#include <cmath>
#include <sstream>

#include "SVGDrawMarker.h"
#include "SVGDrawPolyElements.h"
#include "ShapeTestSupport.h"

namespace {

using rendertest::ShapePortTest;
using Rgba = std::array<int, 4>;
const Rgba kWhite = {255, 255, 255, 255};
const Rgba kRed = {255, 0, 0, 255};

typedef std::vector<SVGDrawMarker::Placement> Placements;

// Callback for ProcessMarkersLoop. The untyped argument has to be a Placements, as placementsOf
// passes it; nothing checks the cast. Placements are appended in the order of the walk, which the
// tests rely on when they index the list.
void collect(const SVGDrawMarker::Placement& placement, void* argument)
{
    static_cast<Placements*>(argument)->push_back(placement);
}

class Markers : public ShapePortTest {
protected:
    // Where the markers of the path "s" go: which property, x and y.
    Placements placementsOf(const std::string& body)
    {
        // The checks here are EXPECT, since an ASSERT returns without a value and so can't be used
        // in a function that returns one. A failed load or lookup therefore yields an empty list,
        // and callers assert the size before they index it.
        Placements placements;
        EXPECT_TRUE(m_shapes.load(body));
        auto* shape = m_shapes.shape<SVGDrawShapeElement>("s");
        EXPECT_NE(shape, nullptr);
        if (!shape)
            return placements;
        const SVGPathType* path = shape->getPathPtrOrNull();
        EXPECT_NE(path, nullptr);
        if (path)
            SVGDrawMarker::ProcessMarkersLoop(*path, &collect, &placements);
        return placements;
    }
    // The number in which is 0 for marker-start, 1 for marker-mid and 2 for marker-end.
    static void expectAt(const SVGDrawMarker::Placement& placement, int which, float x, float y)
    {
        EXPECT_EQ(placement.which, which);
        EXPECT_FLOAT_EQ(placement.vertex.x, x);
        EXPECT_FLOAT_EQ(placement.vertex.y, y);
    }
};

TEST_F(Markers, TheWalkPlacesStartMidAndEndAtTheVertices)
{
    Placements three = placementsOf("<polyline id='s' points='10 10 50 10 50 60'/>");
    ASSERT_EQ(three.size(), 3u);
    expectAt(three[0], 0, 10, 10);
    expectAt(three[1], 1, 50, 10);
    expectAt(three[2], 2, 50, 60);

    // A closed triangle: start and end at its first point.
    Placements closed = placementsOf("<polygon id='s' points='10 10 50 10 50 60'/>");
    // Three points give four placements: closing the path comes back to the first point, which
    // gets the end marker as well as the start.
    ASSERT_EQ(closed.size(), 4u);
    expectAt(closed[0], 0, 10, 10);
    expectAt(closed[1], 1, 50, 10);
    expectAt(closed[2], 1, 50, 60);
    expectAt(closed[3], 2, 10, 10);
    // Its start comes in from the last point and its end goes on along
    // the first side.
    EXPECT_TRUE(closed[0].vertex.hasIncoming);
    // The in and out values are neighbouring points in path coordinates, not direction vectors:
    // here the last corner, 50 60.
    EXPECT_FLOAT_EQ(closed[0].vertex.inX, 50);
    EXPECT_FLOAT_EQ(closed[0].vertex.inY, 60);
    EXPECT_TRUE(closed[3].vertex.hasOutgoing);
    EXPECT_FLOAT_EQ(closed[3].vertex.outX, 50);
    EXPECT_FLOAT_EQ(closed[3].vertex.outY, 10);

    Placements single = placementsOf("<path id='s' d='M10 10'/>");
    // A lone moveto is both first and last vertex, so it gets a start and an end but no mid, and
    // has no neighbour to take a direction from.
    ASSERT_EQ(single.size(), 2u);
    expectAt(single[0], 0, 10, 10);
    expectAt(single[1], 2, 10, 10);
    EXPECT_FALSE(single[0].vertex.hasIncoming || single[0].vertex.hasOutgoing);

    // A curve's end takes its direction from the control points.
    Placements curve = placementsOf("<path id='s' d='M0 0 C 0 10 10 10 10 0 M 20 20 L 30 20'/>");
    // Start and end belong to the whole path, not to each subpath: the curve's end at 10 0 and the
    // second moveto at 20 20 are both mids. The curve arrives from its second control point, 10
    // 10.
    ASSERT_EQ(curve.size(), 4u);
    expectAt(curve[1], 1, 10, 0);
    EXPECT_FLOAT_EQ(curve[1].vertex.inX, 10);
    EXPECT_FLOAT_EQ(curve[1].vertex.inY, 10);
    expectAt(curve[2], 1, 20, 20);
}

TEST_F(Markers, OrientAutoTakesTheBisectorOfARightAngle)
{
    // At 10 0 the path arrives heading (1, 0) and leaves heading (0, 1), so the bisector is 45
    // degrees and both cosine and sine are about 0.707. The last point repeats the one before it,
    // so its direction comes from 10 0, straight along y.
    Placements corner = placementsOf("<polyline id='s' points='0 0 10 0 10 10 10 10'/>");
    ASSERT_EQ(corner.size(), 4u);
    float cosine = 0;
    float sine = 0;
    ASSERT_TRUE(SVGDrawMarker::autoOrientation(corner[1].vertex, cosine, sine));
    EXPECT_NEAR(cosine, std::sqrt(0.5f), 1e-6);
    EXPECT_NEAR(sine, std::sqrt(0.5f), 1e-6);
    // Coinciding neighbours: the nearest distinct point gives the way.
    ASSERT_TRUE(SVGDrawMarker::autoOrientation(corner[3].vertex, cosine, sine));
    EXPECT_NEAR(cosine, 0, 1e-6);
    EXPECT_NEAR(sine, 1, 1e-6);
}

TEST_F(Markers, MarkersAreDrawnAtTheVertices)
{
    draw("<marker id='m' markerUnits='userSpaceOnUse' markerWidth='10' markerHeight='10' "
         "refX='5' refY='5'><rect width='10' height='10' fill='red'/></marker>"
         "<polyline id='s' points='20 20 50 20 50 70' fill='none' stroke='black' "
         "marker-start='url(#m)' marker-mid='url(#m)' marker-end='url(#m)'/>");
    // The reference point 5 5 centres each 10 unit square on its vertex, so the squares cover 15
    // to 25, 45 to 55 and so on. The probes sit inside them but off the black line.
    EXPECT_EQ(at(17, 23), kRed);
    EXPECT_EQ(at(47, 17), kRed);
    EXPECT_EQ(at(53, 73), kRed);
    EXPECT_EQ(at(30, 30), kWhite);
    EXPECT_EQ(at(80, 80), kWhite);
}

TEST_F(Markers, StrokeWidthUnitsScaleTheMarker)
{
    // No markerUnits is given, so stroke width units apply: the 2 unit square grows by 3 to cover
    // 20 to 26. Pixel 25 would stay white without the scaling, and 27 lies just past the edge.
    draw("<marker id='m' overflow='visible'><rect width='2' height='2' fill='red'/></marker>"
         "<path id='s' d='M20 20 L 80 80' stroke='white' stroke-width='3' "
         "marker-start='url(#m)'/>");
    EXPECT_EQ(at(25, 21), kRed);
    EXPECT_EQ(at(21, 25), kRed);
    EXPECT_EQ(at(27, 21), kWhite);
}

TEST_F(Markers, CyclesPlaceNothingAndLongChainsEnd)
{
    // Markers naming each other from their content: each draws once.
    draw("<marker id='a' markerUnits='userSpaceOnUse' overflow='visible'>"
         "<rect width='10' height='3' fill='red'/>"
         "<path d='M0 5 L 10 5' stroke='white' stroke-width='0.1' marker-start='url(#b)'/>"
         "</marker><marker id='b' markerUnits='userSpaceOnUse' overflow='visible'>"
         "<rect y='5' width='10' height='3' fill='red'/>"
         "<path d='M0 10 L 10 10' stroke='white' stroke-width='0.1' marker-start='url(#a)'/>"
         "</marker>"
         "<path id='s' d='M20 20 L 80 20' stroke='white' marker-start='url(#a)'/>");
    // Marker a paints rows 20 to 23. Its path places b at y 25, whose square starts 5 lower and
    // paints rows 30 to 33. The path in b would place a again at y 35, so white at row 36 shows
    // that the cycle was cut there.
    EXPECT_EQ(at(25, 21), kRed);
    EXPECT_EQ(at(25, 31), kRed);
    EXPECT_EQ(at(25, 36), kWhite);
    // A marker whose content holds the shape that names it.
    draw("<marker id='m' markerUnits='userSpaceOnUse' overflow='visible'>"
         "<path id='s' d='M0 0 L 10 10' stroke='red' marker-start='url(#m)'/></marker>");

    std::ostringstream body;
    // Each marker's content names the next, so drawing nests up to this deep. The last one names
    // m10000, which is not defined, and that ends the chain.
    const int count = 10000;
    for (int i = 0; i < count; ++i)
        body << "<marker id='m" << i << "' markerUnits='userSpaceOnUse' overflow='visible'>"
             << "<path d='M0 0 L 1 0' stroke='red' marker-start='url(#m" << i + 1 << ")'/>"
             << "</marker>";
    body << "<path id='s' d='M20 20 L 80 20' stroke='white' marker-start='url(#m0)'/>";
    draw(body.str());
    EXPECT_NE(at(20, 20), kWhite);
}

TEST_F(Markers, LayoutUnitesTheMarkersIntoTheShapesBounds)
{
    SVGElementImpl* shape = nullptr;
    ASSERT_TRUE(m_shapes.load(
        "<marker id='m' markerUnits='userSpaceOnUse' markerWidth='10' markerHeight='10' "
        "refX='5' refY='5'><rect width='10' height='10' fill='red'/></marker>"
        "<path id='s' d='M20 20 L 50 20' stroke='black' marker-end='url(#m)'/>"));
    shape = m_shapes.byId("s");
    const SVGLayout layout = shape->doLayout(m_port, nullptr, kAnimatedValues, false, 3);
    // The marker is centred on 50 20 and reaches x 55 and y 15. The stroked line alone would end
    // near x 50 and y 19.5, so these bounds hold only if the marker is counted.
    EXPECT_LE(layout.rect.right, 56);
    EXPECT_GE(layout.rect.right, 55);
    EXPECT_LE(layout.rect.top, 15);
}

TEST_F(Markers, InPlaceAMarkerOnlyAnnouncesItselfToAnExportingPort)
{
    m_recorder->import = true;
    draw("<marker id='s'><rect id='r' width='10' height='10' fill='red'/></marker>");
    // The whole log is compared, so a logged call for the rect inside the marker would fail the
    // test too.
    EXPECT_EQ(m_recorder->log,
              (std::vector<std::string>{"beginMarkerElement", "endMarkerElement"}));
    m_recorder->import = false;
    // Emptied so that the count below covers only the second draw, made with import off.
    m_recorder->forget();
    m_shapes.byId("s")->draw(m_port, kAnimatedValues);
    EXPECT_EQ(m_recorder->count("Fill"), 0);
    EXPECT_EQ(at(5, 5), kWhite);
}

} // namespace
