// Clip paths applied to shapes through the drawing frame: one child, the
// union of several, children that do not take part, uses inside, hidden
// children, the clip path's own clip and reference cycles.
#include <sstream>

#include "SVGDrawClipPathElement.h"
#include "SVGRectangle.h"
#include "ShapeTestSupport.h"

namespace {

using rendertest::ShapePortTest;
using Rgba = std::array<int, 4>;
const Rgba kWhite = {255, 255, 255, 255};
const Rgba kRed = {255, 0, 0, 255};

class ClipPaths : public ShapePortTest {
protected:
    // Loads the body and draws the element "s" through its drawing frame
    // (transform, clip path, mask).
    void drawFramed(const std::string& body)
    {
        m_pixels.setAll({255, 255, 255, 255});
        ASSERT_TRUE(m_shapes.load(body));
        SVGElementImpl* element = m_shapes.byId("s");
        ASSERT_NE(element, nullptr);
        element->drawElement(m_port, kAnimatedValues);
    }
    // A red square over the whole port clipped by the clip path "c".
    void drawClipped(const std::string& clipContent, const std::string& clipAttributes = "")
    {
        drawFramed("<clipPath id='c' " + clipAttributes + ">" + clipContent + "</clipPath>"
                   "<rect id='s' width='100' height='100' fill='red' clip-path='url(#c)'/>");
    }
    bool nothingDrawn()
    {
        for (int y = 0; y < 100; y += 3) {
            for (int x = 0; x < 100; x += 3) {
                if (at(x, y) != kWhite)
                    return false;
            }
        }
        return true;
    }
};

TEST_F(ClipPaths, OneRectClipsExactlyAndTwoToTheirUnion)
{
    drawClipped("<rect x='20' y='20' width='30' height='30'/>");
    EXPECT_EQ(at(20, 20), kRed);
    EXPECT_EQ(at(49, 49), kRed);
    EXPECT_EQ(at(19, 30), kWhite);
    EXPECT_EQ(at(50, 30), kWhite);
    EXPECT_EQ(at(30, 50), kWhite);

    drawClipped("<rect x='20' y='20' width='30' height='30'/>"
                "<rect x='40' y='40' width='30' height='30'/>");
    EXPECT_EQ(at(25, 25), kRed);
    EXPECT_EQ(at(45, 45), kRed);
    EXPECT_EQ(at(65, 65), kRed);
    EXPECT_EQ(at(25, 65), kWhite);
    EXPECT_EQ(at(65, 25), kWhite);
}

TEST_F(ClipPaths, OnlyShapesTextAndUsesTakePart)
{
    // A group does not take part, so nothing is left.
    drawClipped("<g><rect width='100' height='100'/></g>");
    EXPECT_TRUE(nothingDrawn());
    drawClipped("");
    EXPECT_TRUE(nothingDrawn());

    // A use of a rect contributes the rect, moved by x and y.
    drawFramed("<defs><rect id='r' width='20' height='20'/></defs>"
               "<clipPath id='c'><use xlink:href='#r' x='30' y='40'/></clipPath>"
               "<rect id='s' width='100' height='100' fill='red' clip-path='url(#c)'/>");
    EXPECT_EQ(at(35, 45), kRed);
    EXPECT_EQ(at(25, 45), kWhite);
    EXPECT_EQ(at(5, 5), kWhite);

    // A use of a use, or of a group, contributes nothing.
    drawFramed("<defs><rect id='r' width='20' height='20'/><use id='u' xlink:href='#r'/>"
               "<g id='g'><rect width='100' height='100'/></g></defs>"
               "<clipPath id='c'><use xlink:href='#u'/><use xlink:href='#g'/></clipPath>"
               "<rect id='s' width='100' height='100' fill='red' clip-path='url(#c)'/>");
    EXPECT_TRUE(nothingDrawn());
}

TEST_F(ClipPaths, HiddenChildrenClipAndTheClipPathsOwnClipIntersects)
{
    drawClipped("<rect x='20' y='20' width='30' height='30' visibility='hidden'/>");
    EXPECT_EQ(at(30, 30), kRed);
    EXPECT_EQ(at(60, 60), kWhite);

    drawFramed("<clipPath id='d'><rect x='0' y='0' width='35' height='100'/></clipPath>"
               "<clipPath id='c' clip-path='url(#d)'><rect x='20' y='20' width='30' "
               "height='30'/></clipPath>"
               "<rect id='s' width='100' height='100' fill='red' clip-path='url(#c)'/>");
    EXPECT_EQ(at(25, 25), kRed);
    EXPECT_EQ(at(40, 25), kWhite);

    // A transform on the clip path moves its children and is taken off
    // again.
    drawClipped("<rect width='10' height='10'/>", "transform='translate(50 50)'");
    EXPECT_EQ(at(55, 55), kRed);
    EXPECT_EQ(at(5, 5), kWhite);
    SVGMatrix matrix{0, 0, 0, 0, 0, 0};
    m_port->GetMatrix(&matrix);
    EXPECT_EQ(matrix, SVGMatrix::identity);
}

TEST_F(ClipPaths, ReferenceCyclesClipEverything)
{
    // The clip path names itself.
    drawClipped("<rect width='100' height='100'/>", "clip-path='url(#c)'");
    EXPECT_TRUE(nothingDrawn());
    // Its child names it.
    drawClipped("<rect width='100' height='100' clip-path='url(#c)'/>");
    EXPECT_TRUE(nothingDrawn());
    // Two clip paths name each other through their children.
    drawFramed("<clipPath id='c'><rect width='100' height='100' clip-path='url(#d)'/></clipPath>"
               "<clipPath id='d'><rect width='100' height='100' clip-path='url(#c)'/></clipPath>"
               "<rect id='s' width='100' height='100' fill='red' clip-path='url(#c)'/>");
    EXPECT_TRUE(nothingDrawn());
}

TEST_F(ClipPaths, ALongChainOfClipPathsEndsWithoutExhaustingTheStack)
{
    std::ostringstream body;
    const int count = 10000;
    for (int i = 0; i < count - 1; ++i)
        body << "<clipPath id='c" << i << "' clip-path='url(#c" << i + 1
             << ")'><rect width='100' height='100'/></clipPath>";
    body << "<clipPath id='c" << count - 1 << "'><rect width='100' height='100'/></clipPath>"
         << "<rect id='s' width='100' height='100' fill='red' clip-path='url(#c0)'/>";
    drawFramed(body.str());
    // Too deep to be followed to its end: clipped away.
    EXPECT_TRUE(nothingDrawn());

    // A short chain is followed.
    drawFramed("<clipPath id='c0' clip-path='url(#c1)'><rect width='50' height='100'/>"
               "</clipPath><clipPath id='c1'><rect width='100' height='50'/></clipPath>"
               "<rect id='s' width='100' height='100' fill='red' clip-path='url(#c0)'/>");
    EXPECT_EQ(at(25, 25), kRed);
    EXPECT_EQ(at(75, 25), kWhite);
    EXPECT_EQ(at(25, 75), kWhite);
}

TEST_F(ClipPaths, TheBoxIsTheUnionOfTheContributingChildren)
{
    ASSERT_TRUE(m_shapes.load("<clipPath id='c'><rect x='10' y='10' width='10' height='10'/>"
                              "<rect x='30' y='5' width='10' height='10'/><g><rect width='90' "
                              "height='90'/></g></clipPath>"));
    SVGRectangle box{-1, -1, -1, -1};
    EXPECT_TRUE(m_shapes.byId("c")->getUserSpaceUnclippedBBox(m_port, box, kAnimatedValues));
    EXPECT_EQ(box.x, 10);
    EXPECT_EQ(box.y, 5);
    EXPECT_EQ(box.width, 30);
    EXPECT_EQ(box.height, 15);
}

} // namespace
