// The work of one filter pass, counted: every result computed once and
// every primitive asked once what it reads, however many primitives read
// it; the BackgroundImage question answered for every primitive; and
// filters past the limits of their image, primitives or work refused with
// a line for the host.
#include <gtest/gtest.h>

#include <string>

#include "FilterTestSupport.h"
#include "SVGLeftOutContent.h"

namespace {

using filtertest::FilterDrawingTest;
using filtertest::ProbeElement;

// A probe (feOffset) over SourceGraphic, then `merges` feMerge primitives,
// each laying the two results before it over each other.
std::string mergeChain(int merges)
{
    std::string filter = "<filter id='f' filterUnits='userSpaceOnUse' x='0' y='0' width='100' "
                         "height='100'><feOffset result='r0'/>"
                         "<feMerge result='r1'><feMergeNode in='r0'/></feMerge>";
    for (int i = 2; i <= merges; ++i) {
        filter += "<feMerge result='r" + std::to_string(i) + "'><feMergeNode in='r"
                  + std::to_string(i - 2) + "'/><feMergeNode in='r" + std::to_string(i - 1)
                  + "'/></feMerge>";
    }
    return filter + "</filter>";
}

class FilterWorkTest : public FilterDrawingTest {
protected:
    SVGDrawFilterElement& filter() { return *as<SVGDrawFilterElement>("f"); }
    // Draws the body; how often the host heard that filters were refused.
    int drawCountingRefusals(const std::string& body)
    {
        m_shapes.context.statuses.clear();
        drawDocument(body);
        std::string text = SVGLeftOutContent::text(SVGLeftOutContent::kFilterLimits);
        text = text.substr(text.find('=') + 1);
        int refusals = 0;
        for (const auto& status : m_shapes.context.statuses)
            refusals += status.text == text && status.priority == SVGLeftOutContent::kStatusPriority;
        return refusals;
    }
};

TEST_F(FilterWorkTest, AResultReadByLaterPrimitivesIsComputedAndAskedOnce)
{
    // Walking every path through the graph asks the probe about 1.3
    // million times here; 40 merges took over a minute.
    const int merges = 30;
    drawDocument(mergeChain(merges) + "<rect width='50' height='50' fill='red' filter='url(#f)'/>");
    EXPECT_EQ(1, ProbeElement::s_runs);
    EXPECT_EQ(1, ProbeElement::s_regionQueries);
    // SourceGraphic, the probe and each merge.
    EXPECT_EQ(unsigned(merges + 2), filter().passCounts().evaluated);
    EXPECT_EQ(unsigned(merges + 1), filter().passCounts().regionQueries);
    EXPECT_TRUE(isRed(10, 10));
    EXPECT_TRUE(isWhite(70, 70));

    ProbeElement::s_backgroundQueries = 0;
    EXPECT_FALSE(filter().referencesBackgroundImage());
    EXPECT_LE(ProbeElement::s_backgroundQueries, 1);
}

TEST_F(FilterWorkTest, EveryPrimitiveIsAskedWhetherItReadsTheBackground)
{
    struct Case {
        const char* primitives;
        bool reads;
    };
    const Case cases[] = {
        {"<feFlood/>", false},
        {"<feOffset in='BackgroundImage'/>", true},
        // Only a later primitive reads it.
        {"<feFlood result='a'/><feBlend in='a' in2='BackgroundImage'/>", true},
        {"<feFlood result='a'/><feComposite in='a' in2='SourceGraphic'/>"
         "<feOffset in='BackgroundAlpha'/>",
         true},
        {"<feFlood result='a'/><feMerge><feMergeNode in='a'/>"
         "<feMergeNode in='BackgroundAlpha'/></feMerge>",
         true},
        // Through a result read later.
        {"<feOffset in='BackgroundImage' result='b'/><feFlood/><feOffset in='b'/>", true},
        {"<feFlood result='a'/><feOffset in='a'/><feGaussianBlur in='SourceAlpha'/>", false},
    };
    for (const Case& c : cases) {
        drawDocument(std::string("<filter id='f'>") + c.primitives
                     + "</filter><rect width='10' height='10' filter='url(#f)'/>");
        EXPECT_EQ(c.reads, filter().referencesBackgroundImage()) << c.primitives;
    }
}

TEST_F(FilterWorkTest, APassPastItsLimitsIsRefusedWithALineAndNoWork)
{
    // filterRes makes a pass of up to 3000 x 3000 pixels out of the view.
    const auto over = [](const std::string& primitives, const char* res = "3000 3000") {
        return "<filter id='f' filterUnits='userSpaceOnUse' x='0' y='0' width='100' "
               "height='100' filterRes='"
               + std::string(res) + "'>" + primitives
               + "</filter><rect width='50' height='50' fill='red' filter='url(#f)'/>";
    };
    std::string order30 = "<feConvolveMatrix order='30' kernelMatrix='";
    for (int i = 0; i < 900; ++i)
        order30 += "1 ";
    order30 += "'/>";
    std::string blurs;
    for (int i = 0; i < 1000; ++i)
        blurs += "<feGaussianBlur stdDeviation='3'/>";
    std::string tooMany;
    for (int i = 0; i < 1001; ++i)
        tooMany += "<feFlood/>";
    struct Case {
        const char* name;
        std::string body;
    };
    const Case cases[] = {
        {"a kernel of 900 entries over 9 million pixels", over(order30)},
        {"1000 blurs over 9 million pixels", over(blurs)},
        {"1001 primitives", over(tooMany, "10 10")},
        {"a pass wider than 20000 pixels", over("<feFlood/>", "20001 10")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(1, drawCountingRefusals(c.body)) << c.name;
        EXPECT_TRUE(sawOutOfMemory()) << c.name;
        EXPECT_EQ(0u, filter().passCounts().evaluated) << c.name;
        EXPECT_TRUE(isWhite(10, 10)) << c.name;
    }
    // The same kernel over fewer pixels is drawn, its work counted.
    EXPECT_EQ(0, drawCountingRefusals(over(order30, "300 300")));
    EXPECT_EQ(2u, filter().passCounts().evaluated);
    const uint64_t perPixel = 900 + SVGDrawFilterElement::kPrimitiveOverhead;
    EXPECT_EQ(0u, filter().passCounts().work % perPixel);
    EXPECT_LE(filter().passCounts().work, 300u * 300u * perPixel);
    EXPECT_GE(filter().passCounts().work, 150u * 150u * perPixel);
}

} // namespace
