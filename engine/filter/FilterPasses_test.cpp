// Passes beyond the one draw: results recorded and replayed for print
// tiles, changes that redraw every user, a filter used again inside what
// it filters, and passes that run out of memory.
#include <gtest/gtest.h>

#include "FilterTestSupport.h"
#include "SVGSavedFilterOffscreen.h"
#include "UDirectoryEntry.h"

namespace {

using filtertest::FilterDrawingTest;
using rendertest::Rgba;

const Rgba kBlue = {0, 0, 255, 255};

TEST_F(FilterDrawingTest, ARecordedResultReplaysWithoutTheGraph)
{
    m_port->setFilterCacheMode(SVGPort::kFilterCacheRecord);
    drawDocument("<filter id='f'><feFlood id='flood' flood-color='red'/></filter>"
                 "<rect id='r' width='10' height='10' filter='url(#f)'/>");
    UDirectoryEntry* entry = byId("r")->getOrCreateUDirectoryEntry(m_port);
    ASSERT_NE(nullptr, entry);
    const SVGSavedFilterOffscreen* first = entry->getSavedFilterOffscreen();
    ASSERT_NE(nullptr, first);
    // The region from -1 to 11, cut where the view begins.
    EXPECT_EQ(11, first->getPixelWidth());
    EXPECT_TRUE(isRed(5, 5));

    // A second record takes the place of the first (which is freed).
    redraw();
    EXPECT_NE(nullptr, entry->getSavedFilterOffscreen());

    // The replay draws the record, whatever the graph says now.
    byId("flood")->setAttribute(XPString("flood-color"), XPString("blue"));
    m_port->setFilterCacheMode(SVGPort::kFilterCacheReplay);
    redraw();
    EXPECT_TRUE(isRed(5, 5));
    EXPECT_TRUE(isWhite(11, 5));

    m_port->setFilterCacheMode(SVGPort::kFilterCacheNone);
    redraw();
    EXPECT_EQ(kBlue, at(5, 5));
}

TEST_F(FilterDrawingTest, AChangedPrimitiveRedrawsEveryUserOfTheFilter)
{
    drawDocument("<filter id='f'><feFlood id='flood' flood-color='red'/></filter>"
                 "<rect id='a' width='10' height='10' filter='url(#f)'/>"
                 "<rect id='b' x='50' width='10' height='10' filter='url(#f)'/>");
    EXPECT_FALSE(byId("a")->elementChanged());
    EXPECT_FALSE(byId("b")->elementChanged());
    byId("flood")->setAttribute(XPString("flood-color"), XPString("blue"));
    EXPECT_TRUE(byId("a")->elementChanged());
    EXPECT_TRUE(byId("b")->elementChanged());
    redraw();
    EXPECT_EQ(kBlue, at(5, 5));
    EXPECT_EQ(kBlue, at(55, 5));
}

TEST_F(FilterDrawingTest, ContentUsingItsOwnFilterRendersBothLevels)
{
    drawDocument("<filter id='f' filterUnits='userSpaceOnUse' x='0' y='0' width='100' "
                 "height='100'><feOffset/></filter>"
                 "<g filter='url(#f)'>"
                 "<rect x='10' y='10' width='10' height='10' fill='red' filter='url(#f)'/>"
                 "<rect x='50' y='50' width='10' height='10' fill='blue'/></g>");
    EXPECT_TRUE(isRed(15, 15));
    EXPECT_EQ(kBlue, at(55, 55));
    EXPECT_TRUE(isWhite(35, 35));
    EXPECT_FALSE(as<SVGDrawFilterElement>("f")->isInUse());
}

TEST_F(FilterDrawingTest, APassBeyondThePoolLimitShowsOutOfMemory)
{
    CFilterMemory::setPoolLimitForTesting(100);
    drawDocument("<filter id='f'><feFlood flood-color='red'/></filter>"
                 "<rect width='10' height='10' filter='url(#f)'/>");
    EXPECT_TRUE(isWhite(5, 5));
    EXPECT_TRUE(sawOutOfMemory());
    EXPECT_EQ(0u, CFilterMemory::liveBlockBytes());
}

TEST_F(FilterDrawingTest, AFilterWhoseLastPrimitiveHasNoInputDrawsNothing)
{
    drawDocument("<filter id='f'><feDiffuseLighting in='nothing'><feDistantLight/>"
                 "</feDiffuseLighting></filter>"
                 "<rect width='10' height='10' fill='red' filter='url(#f)'/>");
    EXPECT_TRUE(isWhite(5, 5));
    EXPECT_FALSE(sawOutOfMemory());
}

} // namespace
