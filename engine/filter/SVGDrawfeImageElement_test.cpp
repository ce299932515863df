// feImage drawing a fragment of the document into a filter of the whole
// 100 x 100 document in sRGB, read by the probe: placement, references
// that draw nothing, and filters that draw their own elements. External
// images, which need the image layer too, are tested above both layers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CTraitList.h"
#include "FilterPrimitiveTestSupport.h"
#include "SVGMatrix.h"
#include "TraitAtoms.h"
#include "UDirectoryEntry.h"
#include "UDirectoryEntryList.h"

namespace {

using filtertest::Box;
using filtertest::FilterPrimitiveTest;
using filtertest::Pixel;
using filtertest::ProbeElement;

class FeImage : public FilterPrimitiveTest {
protected:
    // feImage with the attributes, as the only primitive before the probe.
    void drawImage(const std::string& attributes, const std::string& defs = "")
    {
        ProbeElement::s_seen.clear();
        drawFiltered("<feImage " + attributes + "/>",
                     defs + "<rect width='10' height='10' fill='blue'/>");
    }
};

const Pixel kClear = {0, 0, 0, 0};
const Pixel kOpaqueRed = {255, 255, 0, 0};

TEST_F(FeImage, AFragmentIsDrawnInTheFilteredElementsUserSpace)
{
    drawImage("xlink:href='#r'",
              "<defs><rect id='r' x='40' y='30' width='20' height='10' fill='red'/></defs>");
    const Box box = boxOfAlpha(255);
    EXPECT_EQ(40, box.x1);
    EXPECT_EQ(30, box.y1);
    EXPECT_EQ(20, box.width());
    EXPECT_EQ(10, box.height());
    EXPECT_EQ(kOpaqueRed, seen(50, 35));
    EXPECT_EQ(kClear, seen(5, 5)) << "the filtered element itself is not drawn";
    // And the filtered result reaches the view.
    EXPECT_EQ(rendertest::kRed, at(50, 35));
}

// The record the fragment's element keeps for the one feImage instance
// that draws it (null when it has none).
UDirectoryEntry* onlyInstanceEntry(SVGElementImpl* element)
{
    UDirectoryEntryList* entries = element ? element->getUDirectoryEntryList() : nullptr;
    if (!entries || entries->getCount() != 1)
        return nullptr;
    return entries->getEntry(0);
}

TEST_F(FeImage, AFragmentIsLaidOutBeforeItIsDrawnAndMovesWithTheView)
{
    ASSERT_TRUE(m_shapes.load(
        "<defs><rect id='r' x='40' y='30' width='20' height='10' fill='red'/></defs>"
        "<filter id='f' filterUnits='userSpaceOnUse' x='0' y='0' width='100' height='100'>"
        "<feImage xlink:href='#r'/></filter>"
        "<rect width='10' height='10' fill='blue' transform='translate(5 0)' filter='url(#f)'/>",
        "width='100' height='100'"));
    document().doLayout(m_port, nullptr, kAnimatedValues, 3);
    // Laid out in the filtered element's user space, nothing drawn yet.
    UDirectoryEntry* entry = onlyInstanceEntry(byId("r"));
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->isChanged());
    EXPECT_EQ(3, entry->getLayoutStatus());
    rendertest::expectRect(entry->getLayout().rect, 45, 30, 65, 40);
    EXPECT_TRUE(byId("r")->getBoundsDev().isEmpty()) << "only the instance is laid out";

    // The view zooms: the fragment's layout follows without a new layout
    // (a tight layout grows by a pixel before it is scaled).
    const SVGMatrix zoom = {2, 0, 0, 2, 0, 0};
    document().transformLayout(*m_port, zoom);
    rendertest::expectRect(entry->getLayout().rect, 88, 58, 132, 82);
}

TEST_F(FeImage, AFragmentIsLaidOutAndDrawnWithTheValuesFiltersRead)
{
    // Every filter reads the animated values: a drawing of the base values
    // still lays out and draws the fragment where its animation puts it.
    ASSERT_TRUE(m_shapes.load(
        "<defs><rect id='r' x='40' y='30' width='20' height='10' fill='red' "
        "transform='translate(0 0)'/></defs>"
        "<filter id='f' filterUnits='userSpaceOnUse' x='0' y='0' width='100' height='100' "
        "color-interpolation-filters='sRGB'><feImage xlink:href='#r'/><feOffset/></filter>"
        "<rect width='10' height='10' fill='blue' filter='url(#f)'/>",
        "width='100' height='100'"));
    SVGElementImpl* fragment = byId("r");
    CTraitList& traits = fragment->getTraitList();
    traits.prepareForAnimation(fragment);
    auto* animated =
        static_cast<SVGMatrix*>(traits.getTraitValuePtr(kAnimatedValues, kTraitAtomTransform, false));
    ASSERT_NE(animated, nullptr);
    *animated = SVGMatrix{1, 0, 0, 1, 0, 20};

    document().doLayout(m_port, nullptr, kBaseValues, 3);
    UDirectoryEntry* entry = onlyInstanceEntry(fragment);
    ASSERT_NE(entry, nullptr);
    rendertest::expectRect(entry->getLayout().rect, 40, 50, 60, 60);
    ProbeElement::s_seen.clear();
    document().draw(m_port, kBaseValues);
    const Box box = boxOfAlpha(255);
    EXPECT_EQ(40, box.x1);
    EXPECT_EQ(50, box.y1);
    EXPECT_EQ(10, box.height());
}

TEST_F(FeImage, AFragmentLaidOutOffTheViewStillDraws)
{
    // The group's child lies left of the view, where the tile reads the
    // picture it repeats over the view: being laid out beyond the view's
    // clip must not leave it out of the drawing.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        if (pass == 0)
            drawFiltered("<feImage xlink:href='#g' x='-40' y='0' width='20' height='100'/><feTile/>",
                         "<defs><g id='g'><rect x='-40' y='30' width='20' height='10' "
                         "fill='red'/></g></defs><rect width='10' height='10' fill='blue'/>",
                         "x='-100' y='0' width='200' height='100'");
        else
            redraw();
        EXPECT_EQ(rendertest::kRed, at(50, 35));
        EXPECT_EQ(rendertest::kWhite, at(50, 50));
    }
}

TEST_F(FeImage, NothingToDrawGivesAClearOutput)
{
    for (const char* href : {"", "#missing", "#f", "#g"}) {
        SCOPED_TRACE(href);
        // #f is the filter holding the feImage, #g a group around it.
        ProbeElement::s_seen.clear();
        drawDocument(std::string("<g id='g'><filter id='f' filterUnits='userSpaceOnUse' x='0' "
                                 "y='0' width='100' height='100' "
                                 "color-interpolation-filters='sRGB'><feImage xlink:href='")
                     + href + "'/><feOffset/></filter></g>"
                              "<rect width='100' height='100' fill='red' filter='url(#f)'/>");
        ASSERT_EQ(100, seenWidth());
        EXPECT_EQ(100 * 100, boxOfAlpha(0).count);
    }
}

// A filter showing the element's own drawing over what the feImage draws.
std::string imageUnderSource(const char* id, const char* href)
{
    return std::string("<filter id='") + id
           + "' filterUnits='userSpaceOnUse' x='0' y='0' width='100' height='100'>"
             "<feImage xlink:href='"
           + href
           + "' result='i'/><feMerge><feMergeNode in='i'/><feMergeNode in='SourceGraphic'/>"
             "</feMerge></filter>";
}

TEST_F(FeImage, AnElementDrawingItselfThroughItsFilterEnds)
{
    // r's filter draws r, whose filter draws r again: that second feImage
    // is refused as an instance already open, so r shows once.
    drawDocument(imageUnderSource("f", "#r")
                 + "<rect id='r' x='10' y='10' width='30' height='30' fill='red' "
                   "filter='url(#f)'/>");
    EXPECT_EQ(rendertest::kRed, at(20, 20));
    EXPECT_EQ(rendertest::kWhite, at(60, 60));

    // Through a group.
    drawDocument(imageUnderSource("f", "#g")
                 + "<g id='g'><rect x='10' y='10' width='30' height='30' fill='red' "
                   "filter='url(#f)'/></g>");
    EXPECT_EQ(rendertest::kRed, at(20, 20));

    // Through two filters, each drawing the other's element.
    drawDocument(imageUnderSource("f1", "#b") + imageUnderSource("f2", "#a")
                 + "<rect id='a' x='10' y='10' width='30' height='30' fill='red' "
                   "filter='url(#f1)'/>"
                   "<rect id='b' x='50' y='50' width='30' height='30' fill='blue' "
                   "filter='url(#f2)'/>");
    EXPECT_EQ(rendertest::kRed, at(20, 20));
    EXPECT_EQ((rendertest::Rgba{0, 0, 255, 255}), at(60, 60));
}

TEST_F(FeImage, FragmentsNestedPastTheInstanceDepthEndClear)
{
    // Each filter draws the element of the next through its own feImage:
    // 40 levels, beyond the 32 instances that may nest.
    std::string body;
    const int levels = 40;
    for (int i = 0; i < levels; ++i) {
        body += "<filter id='f" + std::to_string(i)
                + "' filterUnits='userSpaceOnUse' x='0' y='0' width='100' height='100'>"
                  "<feImage xlink:href='#r"
                + std::to_string(i + 1) + "'/></filter>";
    }
    body += "<defs>";
    for (int i = 1; i < levels; ++i) {
        body += "<rect id='r" + std::to_string(i)
                + "' width='50' height='50' fill='red' filter='url(#f" + std::to_string(i) + ")'/>";
    }
    body += "<rect id='r" + std::to_string(levels) + "' width='50' height='50' fill='red'/></defs>";
    body += "<rect width='10' height='10' filter='url(#f0)'/>";
    drawDocument(body);
    EXPECT_EQ(rendertest::kWhite, at(20, 20));
}

} // namespace
