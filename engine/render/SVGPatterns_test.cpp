// Patterns painting shapes: tile geometry in both unit systems, content
// taken along the reference chain, tiles too large for the port, caching
// across transform changes, tiles shared within a drawing, the visible
// part of a huge tile, turned and skewed tiles against their content drawn
// in place, cycles and long chains.
#include <sstream>
#include <string>
#include <vector>

#include "SVGDrawPatternElement.h"
#include "ShapeTestSupport.h"

namespace {

using rendertest::ShapePortTest;
using Rgba = std::array<int, 4>;
const Rgba kWhite = {255, 255, 255, 255};
const Rgba kRed = {255, 0, 0, 255};
const Rgba kLime = {0, 255, 0, 255};

class Patterns : public ShapePortTest {
protected:
    SVGDrawPatternElement* pattern(const char* id)
    {
        return m_shapes.shape<SVGDrawPatternElement>(id);
    }
    // Loads the body into a root svg and draws the whole document.
    void drawDocument(const std::string& body)
    {
        ASSERT_TRUE(m_shapes.load(body));
        m_shapes.context.viewRect = SVGRectangle{0, 0, 100, 100};
        m_shapes.document->doLayout(m_port, nullptr, kAnimatedValues, 3);
        m_shapes.document->draw(m_port, kAnimatedValues);
    }
};

TEST_F(Patterns, TilesInBoundingBoxAndUserSpaceUnits)
{
    ASSERT_TRUE(m_shapes.load(
        "<pattern id='p' width='0.5' height='0.5'><rect width='5' height='5'/></pattern>"
        "<pattern id='q' width='50%' height='25%' patternContentUnits='objectBoundingBox'>"
        "<rect width='.1' height='.1'/></pattern>"
        "<pattern id='u' patternUnits='userSpaceOnUse' x='5' y='6' width='20' height='30' "
        "viewBox='0 0 10 10' preserveAspectRatio='none'><rect width='5' height='5'/></pattern>"
        "<rect id='s' x='10' width='200' height='100'/>"));
    const SVGRectangle box{10, 0, 200, 100};
    SVGDrawPatternElement::ChainValues values;
    pattern("p")->getPatternInheritedValues(values);
    EXPECT_EQ(values.units, SVGDrawPatternElement::kObjectBoundingBox);
    EXPECT_EQ(values.contentUnits, SVGDrawPatternElement::kUserSpaceOnUse);
    SVGMatrix content;
    SVGRectangle tile;
    ASSERT_TRUE(pattern("p")->computeTile(m_port, values, box, content, tile));
    EXPECT_EQ(tile.width, 100);
    EXPECT_EQ(tile.height, 50);
    EXPECT_EQ(content, (SVGMatrix{1, 0, 0, 1, 10, 0}));

    // A percentage counts as a fraction; content in box units is scaled
    // by the box.
    SVGDrawPatternElement::ChainValues boxed;
    pattern("q")->getPatternInheritedValues(boxed);
    ASSERT_TRUE(pattern("q")->computeTile(m_port, boxed, box, content, tile));
    EXPECT_FLOAT_EQ(tile.width, 0.5f);
    EXPECT_FLOAT_EQ(tile.height, 0.25f);
    EXPECT_EQ(content, (SVGMatrix{200, 0, 0, 100, 10, 0}));

    // A viewBox maps its units onto the tile.
    SVGDrawPatternElement::ChainValues user;
    pattern("u")->getPatternInheritedValues(user);
    ASSERT_TRUE(pattern("u")->computeTile(m_port, user, box, content, tile));
    EXPECT_EQ(content, (SVGMatrix{2, 0, 0, 3, 5, 6}));
    EXPECT_FLOAT_EQ(tile.width, 10);
    EXPECT_FLOAT_EQ(tile.height, 10);
}

TEST_F(Patterns, AReferencedPatternsChildrenDrawInTheFirstOnesTile)
{
    draw("<pattern id='base' width='80' height='80'><rect width='10' height='10' fill='red'/>"
         "</pattern>"
         "<pattern id='p' xlink:href='#base' patternUnits='userSpaceOnUse' width='50' "
         "height='50'/>"
         "<rect id='s' width='100' height='100' fill='url(#p)'/>");
    EXPECT_EQ(at(5, 5), kRed);
    EXPECT_EQ(at(55, 55), kRed);
    EXPECT_EQ(at(55, 5), kRed);
    EXPECT_EQ(at(30, 30), kWhite);
    EXPECT_EQ(at(85, 85), kWhite);
    SVGDrawPatternElement::ChainValues values;
    pattern("p")->getPatternInheritedValues(values);
    EXPECT_EQ(values.content, pattern("base"));
}

TEST_F(Patterns, ATileTooLargeForThePortIsOutOfMemory)
{
    draw("<pattern id='p' patternUnits='userSpaceOnUse' width='10000' height='10000'>"
         "<rect width='10' height='10' fill='red'/></pattern>"
         "<rect id='s' width='100' height='100' fill='url(#p) lime'/>");
    EXPECT_EQ(at(50, 50), kLime);
    ASSERT_EQ(m_shapes.context.statuses.size(), 1u);
    EXPECT_EQ(m_shapes.context.statuses[0].text, "out of memory");
    EXPECT_EQ(m_shapes.context.statuses[0].priority, 5u);
}

TEST_F(Patterns, ATransformChangeDropsTheCachedPattern)
{
    cacheRects();
    SVGElementImpl* element =
        draw("<pattern id='p' patternUnits='userSpaceOnUse' width='20' height='20'>"
             "<rect width='10' height='10' fill='red'/></pattern>"
             "<rect id='s' width='100' height='100' fill='url(#p)'/>");
    auto* rect = dynamic_cast<SVGBasePathElementImpl*>(element);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(at(25, 25), kRed);
    const SVGCacheKey paint = rect->getFillPaintServer();
    ASSERT_NE(paint, SVGCacheKey::kNone);
    EXPECT_TRUE(rect->transformLayout(*m_port, SVGMatrix{2, 0, 0, 2, 0, 0}));
    EXPECT_EQ(m_cache.LockCacheItem(paint), nullptr);
}

TEST_F(Patterns, ShapesOfOneSizeShareOneTileInADrawing)
{
    // A pattern forty times the size of each of the eight shapes it
    // paints: one tile serves them all.
    std::ostringstream body;
    body << "<pattern id='p' width='40' height='40'><rect width='4' height='4' fill='red'/>"
         << "</pattern>";
    for (int i = 0; i < 8; ++i)
        body << "<rect x='" << i % 4 * 24 << "' y='" << i / 4 * 24
             << "' width='10' height='10' fill='url(#p)'/>";
    drawDocument(body.str());
    EXPECT_EQ(m_recorder->count("beginPattern"), 1);
    for (int i = 0; i < 8; ++i) {
        const int x = i % 4 * 24;
        const int y = i / 4 * 24;
        EXPECT_EQ(at(x + 2, y + 2), kRed) << i;
        EXPECT_EQ(at(x + 7, y + 7), kWhite) << i;
    }
    // The tile is kept only while the drawing lasts.
    EXPECT_EQ(m_port->imageBudget().liveBytes(), 0u);

    // Shapes of other sizes take tiles of their own.
    m_recorder->forget();
    drawDocument("<pattern id='p' width='40' height='40'><rect width='4' height='4'/></pattern>"
                 "<rect width='10' height='10' fill='url(#p)'/>"
                 "<rect x='20' width='10' height='10' fill='url(#p)'/>"
                 "<rect x='40' width='20' height='10' fill='url(#p)'/>");
    EXPECT_EQ(m_recorder->count("beginPattern"), 2);
}

TEST_F(Patterns, ContentAfterANestedPatternStillDrawsInTheOuterTile)
{
    // The inner tile ends inside the outer one; the shapes after it are
    // still pattern content, not shapes culled against the view.
    drawDocument("<pattern id='in' patternUnits='userSpaceOnUse' width='4' height='4'>"
                 "<rect width='4' height='4' fill='lime'/></pattern>"
                 "<pattern id='out' patternUnits='userSpaceOnUse' width='50' height='50'>"
                 "<rect width='10' height='10' fill='url(#in)'/>"
                 "<rect x='20' y='20' width='10' height='10' fill='red'/></pattern>"
                 "<rect width='100' height='100' fill='url(#out)'/>");
    EXPECT_EQ(at(5, 5), kLime);
    EXPECT_EQ(at(25, 25), kRed);
    EXPECT_EQ(at(75, 75), kRed);
    EXPECT_EQ(at(15, 15), kWhite);
}

TEST_F(Patterns, OnlyTheVisiblePartOfAHugeTileIsDrawnAtDeviceResolution)
{
    // A tile of more pixels than the repeated cell may have: the part the
    // shape shows is drawn pixel for pixel, not scaled down.
    draw("<pattern id='p' patternUnits='userSpaceOnUse' width='2100' height='2100'>"
         "<rect x='10' y='10' width='1' height='1' fill='red'/>"
         "<rect x='2090' y='2090' width='10' height='10' fill='red'/></pattern>"
         "<rect id='s' width='100' height='100' fill='url(#p)'/>");
    EXPECT_EQ(at(10, 10), kRed);
    EXPECT_EQ(at(9, 10), kWhite);
    EXPECT_EQ(at(11, 10), kWhite);
    EXPECT_EQ(at(10, 11), kWhite);
    EXPECT_EQ(at(50, 50), kWhite);

    // Where the shape shows the corner of four tiles, the whole cell is
    // repeated as before.
    m_pixels.setAll({255, 255, 255, 255});
    m_port->Translate(-2050, -2050);
    draw("<pattern id='p' patternUnits='userSpaceOnUse' width='2100' height='2100'>"
         "<rect x='10' y='10' width='40' height='40' fill='red'/>"
         "<rect x='2060' y='2060' width='40' height='40' fill='red'/></pattern>"
         "<rect id='s' x='2050' y='2050' width='100' height='100' fill='url(#p)'/>");
    EXPECT_TRUE(rendertest::near(at(30, 30), kRed, 8));
    EXPECT_TRUE(rendertest::near(at(80, 80), kRed, 8));
    EXPECT_EQ(at(55, 55), kWhite);
}

TEST_F(Patterns, TurnedAndSkewedTilesMatchTheirContentDrawnInPlace)
{
    // Thin black bars repeated by a pattern, against the same bars drawn
    // in place under the same transform: a tile drawn at another size
    // than the device shows it, or resampled twice, blurs every edge.
    const char* const transforms[] = {"rotate(-35)", "rotate(20) scale(1.5)", "skewX(25)",
                                      "rotate(-35) translate(0.3 0.7)", "rotate(50) scale(0.8 1.3)"};
    const auto picture = [&](const std::string& body) {
        m_pixels.setAll({255, 255, 255, 255});
        drawDocument(body);
        std::vector<Rgba> pixels;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x)
                pixels.push_back(at(x, y));
        }
        return pixels;
    };
    const std::string bars = "<path d='M 0 0 h 2 v 7 h -2 z M 3 4 h 4 v 1.5 h -4 z'/>";
    // The same bars as one path over the cells around the picture.
    std::ostringstream cells;
    for (int i = -40; i <= 40; ++i) {
        for (int j = -40; j <= 40; ++j)
            cells << " M " << i * 7 << ' ' << j * 7 << " h 2 v 7 h -2 z M " << i * 7 + 3 << ' '
                  << j * 7 + 4 << " h 4 v 1.5 h -4 z";
    }
    for (const char* transform : transforms) {
        const std::vector<Rgba> expected = picture("<path transform='" + std::string(transform)
                                                   + "' d='" + cells.str() + "'/>");
        const std::vector<Rgba> drawn =
            picture("<pattern id='p' patternUnits='userSpaceOnUse' width='7' height='7' "
                    "patternTransform='" + std::string(transform) + "'>" + bars + "</pattern>"
                    "<rect width='100' height='100' fill='url(#p)'/>");
        int off = 0;
        for (size_t k = 0; k < drawn.size(); ++k)
            off += !rendertest::near(drawn[k], expected[k], 32);
        // As many as half a percent of the pixels may differ by more.
        EXPECT_LE(off, 50) << transform;
    }
}

TEST_F(Patterns, CyclesPaintNothingAndLongChainsEnd)
{
    // A pattern whose content is filled with itself: the inner fill has no
    // paint, the rest of the tile draws.
    draw("<pattern id='p' patternUnits='userSpaceOnUse' width='20' height='20'>"
         "<rect width='10' height='10' fill='red'/>"
         "<rect x='10' y='10' width='10' height='10' fill='url(#p)'/></pattern>"
         "<rect id='s' width='100' height='100' fill='url(#p)'/>");
    EXPECT_EQ(at(5, 5), kRed);
    EXPECT_EQ(at(15, 15), kWhite);

    // Two patterns naming each other from their content.
    draw("<pattern id='a' patternUnits='userSpaceOnUse' width='20' height='20'>"
         "<rect width='10' height='10' fill='red'/>"
         "<rect x='10' y='10' width='10' height='10' fill='url(#b)'/></pattern>"
         "<pattern id='b' patternUnits='userSpaceOnUse' width='10' height='10'>"
         "<rect width='10' height='10' fill='url(#a) lime'/></pattern>"
         "<rect id='s' width='100' height='100' fill='url(#a)'/>");
    EXPECT_EQ(at(5, 5), kRed);
    EXPECT_EQ(at(15, 15), kLime);

    // Ten thousand patterns, each filling its content with the next.
    const int count = 10000;
    std::ostringstream nested;
    for (int i = 0; i < count; ++i)
        nested << "<pattern id='p" << i << "' patternUnits='userSpaceOnUse' width='10' "
               << "height='10'><rect width='10' height='10' fill='url(#p" << i + 1
               << ") red'/></pattern>";
    nested << "<rect id='s' width='100' height='100' fill='url(#p0)'/>";
    draw(nested.str());
    EXPECT_EQ(at(50, 50), kRed);

    // And ten thousand, each naming the next; the last holds the content.
    std::ostringstream chain;
    for (int i = 0; i < count - 1; ++i)
        chain << "<pattern id='p" << i << "' xlink:href='#p" << i + 1 << "'/>";
    chain << "<pattern id='p" << count - 1 << "' patternUnits='userSpaceOnUse' width='10' "
          << "height='10'><rect width='10' height='10' fill='red'/></pattern>"
          << "<rect id='s' width='100' height='100' fill='url(#p0)'/>";
    draw(chain.str());
    EXPECT_EQ(at(50, 50), kRed);
}

TEST_F(Patterns, ThePortsMatrixIsLeftAsFound)
{
    m_port->Translate(3, 4);
    draw("<pattern id='p' width='0.5' height='0.5' patternTransform='rotate(30)'>"
         "<rect width='10' height='10' fill='red'/></pattern>"
         "<rect id='s' width='50' height='50' fill='url(#p)'/>");
    SVGMatrix matrix;
    m_port->GetMatrix(&matrix);
    EXPECT_EQ(matrix, (SVGMatrix{1, 0, 0, 1, 3, 4}));
}

} // namespace
